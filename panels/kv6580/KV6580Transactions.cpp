/*
 * Sends the KV6580's read-all command and its name, the latter staged and framed in local buffers.
 */
#include "panels/kv6580/KV6580Transactions.h"

#include "devicelink/CommandFrame.h"
#include "devicelink/Transactions.h"
#include "panels/kv6580/KV6580Commands.h"
#include "panels/models/NameRules.h"
#include "platform/Trace.h"

using platform::Trace;

void RefreshKV6580(ControlPanelState& state) {
    // Name and status are emptied before the command goes out, so an unanswered read leaves blanks
    // and not the previous values.
    state.kv6580Name.clear();
    state.kv6580Status = KV6580Status{};
    SendCommand(state, 0, kKV6580ReadAll);
}

void SendKV6580Name(ControlPanelState& state) {
    NameStaging staging;
    const size_t length = StageName(state.kv6580Name, staging);
    Trace("SendKV6580Name length = %d\n", static_cast<int>(length));
    uint8_t frame[1024] = {};
    BuildDataFrame(frame, kKV6580SetName, staging.data(), length);
    TransactFrame(state, frame);
}
