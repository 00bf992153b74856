/*
 * Ties the KV4470's record, commands, texts and file rows into the one descriptor that the shared
 * code works from. The small functions in the unnamed namespace adapt KV4470 code to the
 * descriptor's function pointers, mostly by fetching the typed record from the state. Settings,
 * file rows and the input reading all address the same record by byte offset, so a change to the
 * layout of KV4470Status reaches each of them.
 */
#include "converters/kv4470/KV4470Model.h"

#include "converters/kv4470/KV4470Commands.h"
#include "converters/kv4470/KV4470Reply.h"
#include "converters/kv4470/KV4470Settings.h"
#include "converters/kv4470/KV4470Texts.h"
#include "converters/common/NameRules.h"
#include "converters/kv4470/KV4470Transactions.h"

#include <array>
#include <cstddef>

namespace {

// Stored in this order; "Output Format" stands in two sections with two meanings.
const std::array<SettingRow, 15> kKV4470Rows{{
    {"Page_Scale/Output", "Output Format", offsetof(KV4470Status, outputFormat)},
    {"Page_Scale/Output", "HDMI Output Type", offsetof(KV4470Status, colorSpace)},
    {"Page_Scale/Output", "CVBS Output Type", offsetof(KV4470Status, avOutputType)},
    {"Page_Audio", "Audio De-Embedding", offsetof(KV4470Status, deEmbedSource)},
    {"Page_Audio", "Audio Embedding", offsetof(KV4470Status, embedSource)},
    {"Page_Overlays", "Input Format", offsetof(KV4470Status, overlayItems) + 0},
    {"Page_Overlays", "Output Format", offsetof(KV4470Status, overlayItems) + 1},
    {"Page_Overlays", "AES/EBU Embedding", offsetof(KV4470Status, overlayItems) + 2},
    {"Page_Overlays", "AES/EBU De-Embedding", offsetof(KV4470Status, overlayItems) + 3},
    {"Page_Overlays", "Analog Embedding", offsetof(KV4470Status, overlayItems) + 4},
    {"Page_Overlays", "Analog De-Embedding", offsetof(KV4470Status, overlayItems) + 5},
    {"Page_Overlays", "Overlays Enable", offsetof(KV4470Status, overlays)},
    {"Page_Overlays", "Virtical Margin", offsetof(KV4470Status, verticalMargin)},
    {"Page_Overlays", "Horiznoal Margin", offsetof(KV4470Status, horizontalMargin)},
    {"Page_Func", "Configuration", offsetof(KV4470Status, applyMode)},
}};

// A view of the live record, not a copy: RefreshModel zeroes the record through it, applyMode
// included.
std::span<uint8_t> Record(ConverterState& state) { return RecordBytes(KV4470Record(state)); }

ApplyAllBytes ApplyAllFromRecord(ConverterState& state) { return KV4470ApplyAllPayload(KV4470Record(state)); }

std::string Firmware(ConverterState& state) {
    const KV4470Status& s = KV4470Record(state);
    return FirmwareText(s.firmwareHi, s.firmwareLo);
}

// Works on bare record bytes, without a state; the span must reach at least past inputFormat. The
// code is returned even when it means no signal.
InputReading Input(std::span<const uint8_t> record) {
    const uint8_t code = record[offsetof(KV4470Status, inputFormat)];
    return {code, KV4470InputHasSignal(code)};
}

}  // namespace

// The extern declaration in the header gives this constant external linkage; a namespace-scope
// const would otherwise be private to this source file.
const char* const kKV4470SettingsFile = "userSettings_kv4470.ini";

// Section and key together are what loading looks up: after renaming one, a file saved earlier
// lacks that key and the byte loads as 0.
std::span<const SettingRow> KV4470SettingRows() { return kKV4470Rows; }

// The output text is made from the whole record, the other format and audio texts from a single
// byte each.
std::vector<ReadOut> KV4470ReadOuts(ConverterState& state) {
    const KV4470Status& s = KV4470Record(state);
    return {{"firmware", "Firmware Version", Firmware(state)},
            {"input", "SDI Input Status", KV4470InputFormatText(s.inputFormat)},
            {"output", "HDMI Output Status", KV4470OutputFormatText(s)},
            {"av-output", "AV Output Status", KV4470AvOutputText(s.avOutputType)},
            {"de-embedding", "Audio De-Embedding Status", KV4470DeEmbedText(s.deEmbedSource)},
            {"embedding", "HDMI Audio Embedding Status", KV4470EmbedText(s.embedSource)},
            {"colour-space", "HDMI Color Space", KV4470ColorSpaceText(s.colorSpace)}};
}

// Changes the record only; nothing is sent here. Zero does not mean the same everywhere: for
// `overlays` it is ON, while for each of the six overlay items it is off.
void LoadKV4470Defaults(ConverterState& state) {
    KV4470Status& s = KV4470Record(state);
    s.outputFormat = 0;
    s.deEmbedSource = 0;
    s.embedSource = 0;
    s.colorSpace = 0;
    s.avOutputType = 0;
    s.overlays = 0;
    s.verticalMargin = 0;
    s.horizontalMargin = 0;
    s.overlayItems.fill(0);
}

// dipAtPcControl is not set and stays null, so this model is asked by the name check. The
// initializers must follow the order of the members in ConverterModel. firmwareField points at
// firmwareLo, the byte KV4470IndexedFormats takes.
const ConverterModel kKV4470Model{
    .versionNumber = kModelKV4470,
    .name = "KV4470",
    .traceName = "kv4470",
    .frames = FrameKind::Short,
    .readAll = kKV4470ReadAll,
    .setName = kKV4470SetName,
    .applyAll = kKV4470ApplyAll,
    .saveToCustom = kKV4470SaveCustom,
    .nameField = kKV4470NameField,
    .decode = DecodeKV4470Reply,
    .customName = KV4470Name,
    .record = Record,
    .applyAllBytes = ApplyAllFromRecord,
    .loadDefaults = LoadKV4470Defaults,
    .settingsFile = kKV4470SettingsFile,
    .settingRows = kKV4470Rows,
    .settings = kKV4470Settings,
    .indexedFormats = KV4470IndexedFormats,
    .firmwareField = offsetof(KV4470Status, firmwareLo),
    .firmwareText = Firmware,
    .readOuts = KV4470ReadOuts,
    .input = Input,
};
