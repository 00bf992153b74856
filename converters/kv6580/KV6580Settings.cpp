#include "converters/kv6580/KV6580Settings.h"

#include "converters/kv6580/KV6580Commands.h"
#include "converters/kv6580/KV6580ScalingCodes.h"
#include "converters/kv6580/KV6580Status.h"
#include "converters/kv6580/KV6580Texts.h"

#include <array>
#include <cstddef>

namespace {

const KV6580Status& As(const uint8_t* record) { return *reinterpret_cast<const KV6580Status*>(record); }

uint8_t ScalingCode(const uint8_t*, int row) { return KV6580ScalingCodes[static_cast<size_t>(row)]; }

// The panel selects the first row of the scaling code, row 0 for a code without one, and
// row 0 for a two-entry list's value above 1.
int ScalingShown(const uint8_t* record) { return KV6580ScalingRow(As(record).scalingCode); }
int TwoRows(uint8_t value) { return value < 2 ? value : 0; }
int SourceShown(const uint8_t* record) { return TwoRows(As(record).source); }
int AudioShown(const uint8_t* record) { return TwoRows(As(record).audio); }
int AspectShown(const uint8_t* record) { return TwoRows(As(record).aspectRatio); }

// The panel's lists only send: the record takes the device's reply.
constexpr auto kSend = SettingOrder::SendOnly;

}  // namespace

const std::array<ModelSetting, 4> kKV6580Settings{{
    {"scaling", "Scaling", offsetof(KV6580Status, scalingCode), kKV6580SetScaling,
     FixedEntries<kKV6580ScalingEntries>, ScalingCode, 0, 0, ScalingShown, kSend},
    {"source", "Source", offsetof(KV6580Status, source), kKV6580SetSource, FixedEntries<kKV6580SourceEntries>, nullptr,
     0, 0, SourceShown, kSend},
    {"audio", "Audio", offsetof(KV6580Status, audio), kKV6580SetAudio, FixedEntries<kKV6580AudioEntries>, nullptr, 0,
     0, AudioShown, kSend},
    {"aspect-ratio", "Aspect Ratio", offsetof(KV6580Status, aspectRatio), kKV6580SetAspect,
     FixedEntries<kKV6580AspectEntries>, nullptr, 0, 0, AspectShown, kSend},
}};
