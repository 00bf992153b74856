#include "simulator/ReplayDevice.h"

#include <algorithm>

namespace sim {

ReplayDevice::ReplayDevice(const CapturedDevice& captured) : inputReportLength_(captured.longestIn.value_or(65)) {
    for (const auto& exchange : captured.exchanges) answers_[exchange.out].inOrder.push_back(exchange.in);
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
    const auto& in = answers.inOrder[std::min(answers.next, answers.inOrder.size() - 1)];
    ++answers.next;
    std::vector<Reply> replies;
    for (const auto& bytes : in) replies.push_back({bytes, std::chrono::milliseconds(0)});
    return replies;
}

std::vector<ReplayDevice::Unanswered> ReplayDevice::unanswered() const {
    std::lock_guard lock(mutex_);
    return unanswered_;
}

}  // namespace sim
