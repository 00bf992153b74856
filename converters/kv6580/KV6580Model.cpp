/*
 * Fills the KV6580's descriptor so that shared code can read, name and set the device. The members
 * for apply-all, custom slots, defaults and the settings file are not named and so keep their
 * defaults.
 */
#include "converters/kv6580/KV6580Model.h"

#include "converters/kv6580/KV6580Commands.h"
#include "converters/kv6580/KV6580Reply.h"
#include "converters/kv6580/KV6580Settings.h"
#include "converters/models/ControlPanelState.h"

namespace {

// The offsets in kKV6580Settings count from the start of this view.
std::span<uint8_t> Record(ControlPanelState& state) { return RecordBytes(state.kv6580Status); }

}  // namespace

const ConverterModel kKV6580Model{
    .versionNumber = kModelKV6580,
    .name = "KV6580",
    .traceName = "kv6580",
    .frames = FrameKind::Short,
    .readAll = kKV6580ReadAll,
    .setName = kKV6580SetName,
    .nameField = kKV6580NameField,
    .decode = DecodeKV6580Reply,
    .customName = &ControlPanelState::kv6580Name,
    .record = Record,
    .settings = kKV6580Settings,
    .firmwareField = offsetof(KV6580Status, firmwareLo),
};
