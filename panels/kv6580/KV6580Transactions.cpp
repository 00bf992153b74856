#include "panels/kv6580/KV6580Transactions.h"

#include "devicelink/CommandFrame.h"
#include "devicelink/Transactions.h"
#include "panels/kv6580/KV6580Commands.h"
#include "platform/CodePage.h"
#include "platform/Trace.h"

#include <algorithm>
#include <cstring>

using platform::Trace;

void RefreshKV6580(ControlPanelState& state) {
    state.kv6580Name.clear();
    state.kv6580Status = KV6580Status{};
    SendCommand(state, 0, kKV6580ReadAll);
}

size_t StageKV6580Name(std::u16string_view name, std::array<uint8_t, kKV6580NameStaging>& staging) {
    staging.fill(0);
    // The name is a zero-terminated text: anything after a zero character is not part of it.
    name = name.substr(0, name.find(u'\0'));
    const std::string bytes = platform::ToAnsiCodePage(name);
    // The zero stays inside the area: a longer name loses its tail, never the terminator.
    const size_t kept = std::min(bytes.size(), kKV6580NameStaging - 1);
    if (kept < bytes.size()) Trace("kv6580 name cut from %d to %d bytes\n", static_cast<int>(bytes.size()), static_cast<int>(kept));
    std::memcpy(staging.data(), bytes.data(), kept);
    return kept + 1;
}

void SendKV6580Name(ControlPanelState& state) {
    std::array<uint8_t, kKV6580NameStaging> staging;
    const size_t length = StageKV6580Name(state.kv6580Name, staging);
    Trace("SendKV6580Name length = %d\n", static_cast<int>(length));
    uint8_t frame[1024] = {};
    BuildDataFrame(frame, kKV6580SetName, staging.data(), length);
    TransactFrame(state, frame);
}
