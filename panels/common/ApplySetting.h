#pragma once
// The road of a setting changed on a page: it always goes into the model's record, and it
// goes to the device at once only in Auto Apply (applyMode 0). In Manual Apply the record
// holds it until the function page's Apply sends all settings together. Some controls keep
// their own order of the two steps, so the order is the caller's.

#include "converters/common/ModelSetting.h"

#include <cstdint>
#include <functional>

// Stores `value` in `field` and, when `applyMode` is 0, calls `send` (in `order`).
void ApplySetting(uint8_t applyMode, uint8_t& field, uint8_t value, const std::function<void()>& send,
                  SettingOrder order = SettingOrder::StoreThenSend);

// The few controls that reach the device whatever the mode: `send`, then store.
void SendThenStoreAlways(uint8_t& field, uint8_t value, const std::function<void()>& send);
