#pragma once
// Everything the control panel shares between its window, its panels and the transactions:
// the link state, the three models' records and names, and the screen's dpi. The main
// dialog inherits it; transactions and decoders take it as a plain struct.

#include "devicelink/DeviceLinkState.h"
#include "converters/kv4470/KV4470Status.h"
#include "converters/kv6580/KV6580Status.h"
#include "converters/kv6581/KV6581Status.h"
#include "converters/models/ModelTable.h"

#include <chrono>
#include <cstdint>
#include <functional>
#include <span>
#include <string>

struct ControlPanelState : DeviceLinkState {
    KV4470Status kv4470Status;
    KV6581Status kv6581Status;
    KV6580Status kv6580Status;
    std::u16string kv4470Name;
    std::u16string kv6581Name;
    std::u16string kv6580Name;
    int dpiX = 96;
    int dpiY = 96;

    // The models this state knows (a test may give one state a table of its own).
    ModelList models = ModelTable();

    // The short pauses between the steps of a check (50 ms); tests put a recorder here.
    std::function<void(std::chrono::milliseconds)> wait = SleepFor;

    // Counts the full-state replies decoded so far, and which model sent the last one, so
    // that a caller can tell whether a transaction brought an answer.
    uint32_t repliesDecoded = 0;
    uint8_t lastReplyCommand = 0;

    bool decodeReply(uint8_t command, const ReplyBuffer& reply) override;

    // Whether the converter of the given version number is one this state knows.
    bool knowsModel(uint16_t versionNumber) const { return FindModel(versionNumber, models) != nullptr; }

    static void SleepFor(std::chrono::milliseconds duration);
};

// SendCommand with command 0x58 to the state's selected converter.
void SendCommand58(ControlPanelState& state, uint8_t value);
