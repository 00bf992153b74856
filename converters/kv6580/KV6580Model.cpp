/*
 * Builds the descriptor through which shared converter code handles a KV6580: plain functions and
 * constants that find its record, decode its reply and word its state. The functions keep no state
 * of their own; each works on the ConverterState or the record bytes it is given.
 */
#include "converters/kv6580/KV6580Model.h"

#include "converters/kv6580/KV6580Commands.h"
#include "converters/kv6580/KV6580Reply.h"
#include "converters/kv6580/KV6580Settings.h"
#include "converters/kv6580/KV6580Texts.h"
#include "converters/common/NameRules.h"

namespace {

std::span<uint8_t> Record(ConverterState& state) { return RecordBytes(KV6580Record(state)); }

std::string Firmware(ConverterState& state) {
    const KV6580Status& s = KV6580Record(state);
    return FirmwareText(s.firmwareHi, s.firmwareLo);
}

// The KV6580 reports its DIP switches in its record (1: not at "Controls-PC").
bool DipAtPcControl(ConverterState& state) { return KV6580Record(state).dipState != 1; }

// Gets only the record's bytes, so the field is found by its offset in KV6580Status. Code 18 gives
// {18, true} and code 19 gives {19, false}.
InputReading Input(std::span<const uint8_t> record) {
    const uint8_t code = record[offsetof(KV6580Status, inputStatus)];
    return {code, KV6580InputHasSignal(code)};
}

}  // namespace

std::vector<ReadOut> KV6580ReadOuts(ConverterState& state) {
    return {{"firmware", "Firmware Version", Firmware(state)},
            {"input", "Input Status", KV6580InputStatusText(KV6580Record(state).inputStatus)}};
}

// Designated initializers must follow the declaration order of ConverterModel; members not named
// here keep their defaults.
const ConverterModel kKV6580Model{
    .versionNumber = kModelKV6580,
    .name = "KV6580",
    .traceName = "kv6580",
    .frames = FrameKind::Short,
    .readAll = kKV6580ReadAll,
    .setName = kKV6580SetName,
    .nameField = kKV6580NameField,
    .decode = DecodeKV6580Reply,
    .customName = KV6580Name,
    .record = Record,
    .settings = kKV6580Settings,
    .firmwareField = offsetof(KV6580Status, firmwareLo),
    .firmwareText = Firmware,
    .readOuts = KV6580ReadOuts,
    .dipAtPcControl = DipAtPcControl,
    .input = Input,
};
