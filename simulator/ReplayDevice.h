#pragma once
// A device of a capture, replayed: it answers an OUT report that the capture holds with the IN
// reports that followed it there, and nothing else. When the capture holds the same OUT report
// several times with other answers, they are given in the capture's order, and once they are
// used up the last one is given again (a device asked once more than in the capture most
// likely answers as it did last). An OUT report the capture does not hold gets no answer and
// is remembered.

#include "platform/hid/SimulatedBackend.h"
#include "simulator/ReplayCapture.h"

#include <map>
#include <mutex>
#include <vector>

namespace sim {

class ReplayDevice : public platform::SimulatedDevice {
public:
    explicit ReplayDevice(const CapturedDevice& captured);

    // The longest IN report of the capture (a hidraw read returns whole reports); 65 for a
    // device that sent none.
    std::optional<int> inputReportLength() const override { return inputReportLength_; }
    std::vector<Reply> onOutputReport(std::span<const uint8_t> report) override;

    struct Unanswered {
        std::vector<uint8_t> report;
        int times = 0;
    };
    // The OUT reports without an answer, in the order they first came.
    std::vector<Unanswered> unanswered() const;

private:
    struct Answers {
        std::vector<std::vector<std::vector<uint8_t>>> inOrder;  // one list of IN reports per occurrence
        size_t next = 0;
    };
    std::optional<int> inputReportLength_;
    mutable std::mutex mutex_;
    std::map<std::vector<uint8_t>, Answers> answers_;
    std::vector<Unanswered> unanswered_;
};

}  // namespace sim
