#include "simulator/ProgramHid.h"

#include <cstdio>

namespace sim {

ProgramHid::~ProgramHid() {
    traced_.reset();
    locked_.reset();
    if (replay_) std::fputs(replay_->unansweredText().c_str(), stderr);
}

bool ProgramHid::openReplay(const std::string& file, std::string& error) {
    if (file.empty()) return true;
    platform::FileIdentity identity;
    replay_ = ReplaySimulation::FromFile(file, error, &identity);
    if (replay_) capture_ = identity;
    return replay_ != nullptr;
}

bool ProgramHid::openTrace(const std::string& file, std::string& error) {
    if (file.empty()) return true;
    // The trace must not empty the capture it is replaying, under whatever name.
    trace_ = platform::ReportTrace::Open(file, error, capture_);
    return trace_ != nullptr;
}

void ProgramHid::lockConversations(const std::string& directory, const std::string& program) {
    lockDirectory_ = directory;
    program_ = program;
}

platform::HidBackend& ProgramHid::use(platform::HidBackend* other) {
    platform::HidBackend* base = replay_ ? &replay_->hid() : other;
    // Beneath the trace: what the locks look up is no part of the program's reports.
    if (!replay_ && !lockDirectory_.empty()) {
        locked_ = std::make_unique<platform::LockingBackend>(*base, lockDirectory_, program_);
        base = locked_.get();
    }
    if (!trace_) return *base;
    traced_ = std::make_unique<platform::TracingBackend>(*base, trace_);
    return *traced_;
}

void ProgramHid::setTraceFailureHandler(std::function<void(const std::string& message)> handler) {
    if (trace_) trace_->setFailureHandler(std::move(handler));
}

}  // namespace sim
