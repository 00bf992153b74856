#pragma once
// The devices of a capture, replayed (--replay FILE): each device its DEV line names is plugged
// with the capture's path, IDs, version number and interface path, so that a scan finds them as
// the capture's program found them. Those listed before the capture's first OUT report are there
// from the start, in the capture's order; a device that came or went (DEV, GONE) after an OUT
// report comes or goes once that report has been answered, at the program's next enumeration,
// opening or report written (so that a converter restarting into its loader is found as its
// loader by the rescan that follows, and its last answer is read before it goes).

#include "platform/RegularFile.h"
#include "simulator/ReplayCapture.h"
#include "simulator/ReplayDevice.h"
#include "simulator/SimulatedHid.h"

#include <memory>
#include <string>
#include <vector>

namespace sim {

class ReplaySimulation : public SimulatedHid {
public:
    explicit ReplaySimulation(const Capture& capture, const std::string& logFile = "");

    // Reads the capture in `file`, which must be a regular file (a FIFO, a directory or a device
    // is refused, also when swapped in under the name); null with `error` set ("cannot read the
    // capture FILE: why") when it cannot be read or is malformed. `identity`, when given, is
    // set to the file that was read.
    static std::unique_ptr<ReplaySimulation> FromFile(const std::string& file, std::string& error,
                                                      platform::FileIdentity* identity = nullptr);

    // One line per OUT report that got no answer, as its trace line with the number of times
    // it came: "no answer in the capture for OUT /dev/hidraw0 00 A5 ... (2 times)"; empty when
    // every report was answered.
    std::string unansweredText() const;

    // One per device of the capture, in its order.
    const std::vector<std::shared_ptr<ReplayDevice>>& devices() const;

private:
    struct Schedule;
    std::shared_ptr<Schedule> schedule_;
};

}  // namespace sim
