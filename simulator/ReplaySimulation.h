#pragma once
// The devices of a capture, replayed (--replay FILE): each device its DEV line names is plugged
// in the capture's order, with the capture's path, IDs, version number and interface path, so
// that a scan finds them as the capture's program found them. They stay plugged to the end.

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

    // Reads the capture in `file`; null with `error` set ("cannot read the capture FILE: why")
    // when it cannot be read or is malformed.
    static std::unique_ptr<ReplaySimulation> FromFile(const std::string& file, std::string& error);

    // One line per OUT report that got no answer, as its trace line with the number of times
    // it came: "no answer in the capture for OUT /dev/hidraw0 00 A5 ... (2 times)"; empty when
    // every report was answered.
    std::string unansweredText() const;

    const std::vector<std::shared_ptr<ReplayDevice>>& devices() const { return devices_; }

private:
    std::vector<std::shared_ptr<ReplayDevice>> devices_;
    std::vector<std::string> paths_;
};

}  // namespace sim
