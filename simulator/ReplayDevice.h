#pragma once
// A device of a capture, replayed: it answers an OUT report that the capture holds with the IN
// reports that followed it there, and nothing else. When the capture holds the same OUT report
// several times with other answers, they are given in the capture's order, and once they are
// used up the last one is given again (a device asked once more than in the capture most
// likely answers as it did last). An OUT report the capture does not hold gets no answer and
// is remembered. Each exchange of the capture that is answered for the first time is told to
// the replay (what came and went after it in the capture is due then).

#include "platform/hid/SimulatedBackend.h"
#include "simulator/ReplayCapture.h"

#include <functional>
#include <map>
#include <mutex>
#include <vector>

namespace sim {

class ReplayDevice : public platform::SimulatedDevice {
public:
    // `onAnswered` gets the index of the capture's exchange (in captured.exchanges) that
    // answered a report, the first time it does, on the writing thread, before the replies are
    // handed out.
    explicit ReplayDevice(const CapturedDevice& captured, std::function<void(size_t exchange)> onAnswered = {});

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
        std::vector<size_t> exchanges;  // the capture's exchanges of this report, in order
        size_t next = 0;
    };
    std::vector<std::vector<std::vector<uint8_t>>> in_;  // per exchange of the capture: its IN reports
    std::function<void(size_t)> onAnswered_;
    std::optional<int> inputReportLength_;
    mutable std::mutex mutex_;
    std::map<std::vector<uint8_t>, Answers> answers_;
    std::vector<Unanswered> unanswered_;
};

}  // namespace sim
