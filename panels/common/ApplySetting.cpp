/*
 * Both functions call `send` before they return, so the order decides whether a `send` that reads
 * `field` finds the old or the new value there.
 */
#include "panels/common/ApplySetting.h"

#include "platform/Trace.h"

void ApplySetting(uint8_t applyMode, uint8_t& field, uint8_t value, const std::function<void()>& send,
                  SettingOrder order) {
    const bool sendNow = applyMode == 0;
    // Neither send below runs then; the store still does.
    if (!sendNow) platform::Trace("manual apply: %d kept for Apply\n", value);
    if (order == SettingOrder::SendThenStore && sendNow) send();
    field = value;
    if (order == SettingOrder::StoreThenSend && sendNow) send();
}

void SendThenStoreAlways(uint8_t& field, uint8_t value, const std::function<void()>& send) {
    send();
    field = value;
}
