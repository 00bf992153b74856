/*
 * Builds the KV6581's descriptor and the functions it points to: shared code reaches the record,
 * the read-outs, the defaults and the apply-all bytes through it. The KV6581Record of the given
 * ConverterState is the common ground, as the defaults write to it and the read-outs and apply-all
 * read from it. The output format is kept there as a list row and becomes a device code only when
 * the apply-all bytes are built.
 */
#include "converters/kv6581/KV6581Model.h"

#include "converters/kv6581/KV6581Commands.h"
#include "converters/kv6581/KV6581Reply.h"
#include "converters/kv6581/KV6581Settings.h"
#include "converters/kv6581/KV6581Texts.h"
#include "converters/common/NameRules.h"
#include "converters/kv6581/KV6581Transactions.h"

#include <array>
#include <cstddef>

namespace {

// The eight settings and the apply mode, each tied to its byte in the record. Firmware and input
// format have no row, as they come from the device.
const std::array<SettingRow, 9> kKV6581Rows{{
    {"Page_Scale/Output", "Output Format", offsetof(KV6581Status, outputFormat)},
    {"Page_Scale/Output", "Output Source From", offsetof(KV6581Status, sdiOutputSource)},
    {"Page_Scale/Output", "Audio Source From", offsetof(KV6581Status, sdiAudioSource)},
    {"Page_Overlays", "Overlays Enable", offsetof(KV6581Status, overlays)},
    {"Page_Overlays", "Virtical Margin", offsetof(KV6581Status, verticalMargin)},
    {"Page_Overlays", "Horiznoal Margin", offsetof(KV6581Status, horizontalMargin)},
    {"Page_Overlays", "Mirror Image", offsetof(KV6581Status, imageFlip)},
    {"Page_Overlays", "Screen Freeze", offsetof(KV6581Status, freeze)},
    {"Page_Func", "Configuration", offsetof(KV6581Status, applyMode)},
}};

std::span<uint8_t> Record(ConverterState& state) { return RecordBytes(KV6581Record(state)); }

std::string Firmware(ConverterState& state) {
    const KV6581Status& s = KV6581Record(state);
    return FirmwareText(s.firmwareHi, s.firmwareLo);
}

// The same code means different things per source, so the source byte is read too: code 3 is a
// signal on AV but not on HDMI, where the formats start at 47.
InputReading Input(std::span<const uint8_t> record) {
    const uint8_t code = record[offsetof(KV6581Status, inputFormat)];
    return {code, KV6581InputHasSignal(record[offsetof(KV6581Status, sdiOutputSource)], code)};
}

// Output format code, SDI output source, SDI audio source, overlays, vertical and horizontal
// margin, image flip, freeze.
ApplyAllBytes ApplyAllFromRecord(ConverterState& state) {
    const KV6581Status& s = KV6581Record(state);
    // The position in this list is the position in the payload. Only the first byte is converted,
    // from row to device code, with the whole record passed along; the other seven go out as
    // stored.
    return {KV6581FormatCode(s, s.outputFormat), s.sdiOutputSource, s.sdiAudioSource, s.overlays,
            s.verticalMargin, s.horizontalMargin, s.imageFlip, s.freeze};
}

}  // namespace

const char* const kKV6581SettingsFile = "userSettings_kv6581.ini";

std::span<const SettingRow> KV6581SettingRows() { return kKV6581Rows; }

// The audio read-out needs the video source as well, because audio source 0 is worded after the
// source it follows. The output text needs the firmware byte to pick its list.
std::vector<ReadOut> KV6581ReadOuts(ConverterState& state) {
    const KV6581Status& s = KV6581Record(state);
    return {{"firmware", "Firmware Version", Firmware(state)},
            {"input", "Input Source Format", KV6581InputFormatText(s.sdiOutputSource, s.inputFormat)},
            {"output", "Output Source Format", KV6581OutputFormatText(s.firmwareLo, s.outputFormat)},
            {"sdi-output-source", "SDI Output Source from", KV6581SdiOutputSourceText(s.sdiOutputSource)},
            {"sdi-audio-source", "SDI Audio Source from", KV6581SdiAudioSourceText(s.sdiOutputSource, s.sdiAudioSource)}};
}

// Changes the record only and sends nothing. Output row 0 is Follow Input in both the 24-row and
// the 16-row list, so the defaults hold for either firmware range.
void LoadKV6581Defaults(ConverterState& state) {
    KV6581Status& s = KV6581Record(state);
    s.outputFormat = 0;
    s.sdiOutputSource = 0;
    s.sdiAudioSource = 0;
    s.overlays = 0;
    s.verticalMargin = 0;
    s.horizontalMargin = 0;
    s.imageFlip = 0;
    s.freeze = 0;
}

// The settings file rows here are the same table that KV6581SettingRows returns, so both users see
// one order.
const ConverterModel kKV6581Model{
    .versionNumber = kModelKV6581,
    .name = "KV6581",
    .traceName = "kv6581",
    .frames = FrameKind::Extended,
    .readAll = kKV6581ReadAll,
    .saveToCustom = kKV6581SaveToCustom,
    .nameField = kKV6581NameField,
    .decode = DecodeKV6581Reply,
    .customName = KV6581Name,
    .record = Record,
    .applyAllBytes = ApplyAllFromRecord,
    .loadDefaults = LoadKV6581Defaults,
    .settingsFile = kKV6581SettingsFile,
    .settingRows = kKV6581Rows,
    .settings = kKV6581Settings,
    .indexedFormats = KV6581IndexedFormats,
    .firmwareField = offsetof(KV6581Status, firmwareLo),
    .firmwareText = Firmware,
    .readOuts = KV6581ReadOuts,
    .input = Input,
};
