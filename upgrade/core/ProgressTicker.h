#pragma once
// The progress bar while images are written: a counter from 0 to 10, one step per tick,
// shown as 30 + 5 x counter; it wraps from 10 to 0, so the bar cycles 35 ... 80, 30, 35 ...

namespace flashlane {

class ProgressTicker {
public:
    void reset() { counter_ = 0; }
    // Advances the counter; returns the new bar position.
    int tick() {
        if (++counter_ > 10) counter_ = 0;
        return 30 + 5 * counter_;
    }
    int counter() const { return counter_; }

private:
    int counter_ = 0;
};

}  // namespace flashlane
