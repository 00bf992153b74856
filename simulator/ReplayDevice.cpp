/*
 * Looks each written report up byte for byte in a table built once from the capture and hands back
 * the recorded replies with no delay; one mutex guards the position in each report's answers and
 * the list of misses.
 */
#include "simulator/ReplayDevice.h"

#include <algorithm>

namespace sim {

ReplayDevice::ReplayDevice(const CapturedDevice& captured, std::function<void(size_t exchange)> onAnswered)
    : onAnswered_(std::move(onAnswered)), inputReportLength_(captured.longestIn.value_or(65)) {
    for (size_t i = 0; i < captured.exchanges.size(); ++i) {
        answers_[captured.exchanges[i].out].exchanges.push_back(i);
        in_.push_back(captured.exchanges[i].in);
    }
}

std::vector<platform::SimulatedDevice::Reply> ReplayDevice::onOutputReport(std::span<const uint8_t> report) {
    std::lock_guard lock(mutex_);
    const std::vector<uint8_t> key(report.begin(), report.end());
    const auto found = answers_.find(key);
    if (found == answers_.end()) {
        auto seen = std::find_if(unanswered_.begin(), unanswered_.end(), [&](const auto& u) { return u.report == key; });
        if (seen == unanswered_.end()) seen = unanswered_.insert(unanswered_.end(), {key, 0});
        ++seen->times;
        return {};
    }
    Answers& answers = found->second;
    // The clamp repeats the last answer once `next` has run past the end: exchanges {0, 3} give 0,
    // 3, 3 for three writes. The list is never empty, since an entry is created together with its
    // first index.
    const size_t exchange = answers.exchanges[std::min(answers.next, answers.exchanges.size() - 1)];
    // Runs with mutex_ held, so the callback must not call back into this device.
    if (answers.next++ < answers.exchanges.size() && onAnswered_) onAnswered_(exchange);
    std::vector<Reply> replies;
    for (const auto& bytes : in_[exchange]) replies.push_back({bytes, std::chrono::milliseconds(0)});
    return replies;
}

std::vector<ReplayDevice::Unanswered> ReplayDevice::unanswered() const {
    std::lock_guard lock(mutex_);
    return unanswered_;
}

}  // namespace sim
