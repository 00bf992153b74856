/*
 * Hands a full-state reply to its model's decoder and finds a state record for callers that may
 * have none.
 */
#include "panels/models/ControlPanelState.h"

#include "devicelink/Transactions.h"

#include <thread>

ControlPanelState* g_pMainDlg = nullptr;

bool ControlPanelState::decodeReply(uint8_t command, const ReplyBuffer& reply) {
    const ModelEntry* model = FindModelByReply(command, models);
    if (!model || !model->decode) return false;
    model->decode(*this, reply);
    // Counted only after decoding, so a reply that no model claims leaves both the count and the
    // last command unchanged.
    ++repliesDecoded;
    lastReplyCommand = command;
    return true;
}

void ControlPanelState::SleepFor(std::chrono::milliseconds duration) { std::this_thread::sleep_for(duration); }

ControlPanelState& StateOrMain(ControlPanelState* state) {
    if (state) return *state;
    if (g_pMainDlg) return *g_pMainDlg;
    // One record shared by all such callers: what one writes, the next one reads.
    static ControlPanelState empty;
    return empty;
}

void SendCommand58(uint8_t value) {
    if (g_pMainDlg) SendCommand(*g_pMainDlg, value, 0x58);
}
