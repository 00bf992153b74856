#pragma once
// The road of a setting changed on a page: it always goes into the model's record; it goes to
// the device at once only in Auto Apply (applyMode 0). In Manual Apply it waits for the
// apply-all of the function page. Model-neutral: `send` makes whatever frame the model uses.

#include <cstdint>
#include <utility>

constexpr uint8_t kAutoApply = 0;
constexpr uint8_t kManualApply = 1;

// Stores `value` in `field`, then calls `send(value)` when `applyMode` is Auto Apply. Returns
// whether it sent.
template <typename Field, typename Send>
bool ApplySetting(Field& field, uint8_t value, uint8_t applyMode, Send&& send) {
    field = value;
    if (applyMode != kAutoApply) return false;
    std::forward<Send>(send)(value);
    return true;
}
