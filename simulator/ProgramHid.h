#pragma once
// The HID backend a program runs on, from its command line: the devices of a capture with
// --replay FILE, else the simulation or the real devices the program gives, and all of it
// through the trace with --trace FILE (--sim-log FILE in a simulated run).

#include "platform/hid/LockingBackend.h"
#include "platform/hid/TracingBackend.h"
#include "simulator/ReplaySimulation.h"

#include <functional>
#include <memory>
#include <optional>
#include <string>

namespace sim {

class ProgramHid {
public:
    ProgramHid() = default;
    // A replay lists on standard error the OUT reports it had no answer for.
    ~ProgramHid();
    ProgramHid(const ProgramHid&) = delete;
    ProgramHid& operator=(const ProgramHid&) = delete;

    // Each false with `error` set when the file cannot be read (written); empty: nothing to do.
    // openTrace() after openReplay() refuses the capture itself (the same file by any name or
    // link), leaving it as it was.
    bool openReplay(const std::string& file, std::string& error);
    bool openTrace(const std::string& file, std::string& error);
    bool replaying() const { return replay_ != nullptr; }

    // Each converter opened through use() is locked for `program` in `directory` while it
    // is open (platform::LockingBackend), so that no other program talks to it meanwhile. An
    // empty directory locks nothing; a replay is never locked (its devices are its own).
    void lockConversations(const std::string& directory, const std::string& program);

    // The backend to run on: the replay when one is open, else `other` (null when replaying),
    // through the locks when asked for and through the trace when one is open. `other` must
    // outlive what this returns.
    platform::HidBackend& use(platform::HidBackend* other);

    // Told once, on any thread, when a write to the trace fails (see ReportTrace). Nothing
    // happens without a trace.
    void setTraceFailureHandler(std::function<void(const std::string& message)> handler);

    ReplaySimulation* replay() { return replay_.get(); }

private:
    std::unique_ptr<ReplaySimulation> replay_;
    std::optional<platform::FileIdentity> capture_;  // the file the replay was read from
    std::string lockDirectory_;
    std::string program_;
    std::unique_ptr<platform::LockingBackend> locked_;
    std::shared_ptr<platform::ReportTrace> trace_;
    std::unique_ptr<platform::TracingBackend> traced_;
};

}  // namespace sim
