/*
 * Chooses the backend a program runs on and optionally wraps it in a trace. openReplay and
 * openTrace must come before use, which looks at what they opened.
 */
#include "simulator/ProgramHid.h"

#include <cstdio>

namespace sim {

ProgramHid::~ProgramHid() {
    // The wrapper refers to a backend that replay_ may own, so it goes first.
    traced_.reset();
    if (replay_) std::fputs(replay_->unansweredText().c_str(), stderr);
}

bool ProgramHid::openReplay(const std::string& file, std::string& error) {
    if (file.empty()) return true;
    replay_ = ReplaySimulation::FromFile(file, error);
    return replay_ != nullptr;
}

bool ProgramHid::openTrace(const std::string& file, std::string& error) {
    if (file.empty()) return true;
    trace_ = platform::ReportTrace::Open(file, error);
    return trace_ != nullptr;
}

platform::HidBackend& ProgramHid::use(platform::HidBackend* other) {
    platform::HidBackend& base = replay_ ? replay_->hid() : *other;
    if (!trace_) return base;
    // A second call destroys the earlier wrapper, and the reference returned for it dangles.
    traced_ = std::make_unique<platform::TracingBackend>(base, trace_);
    return *traced_;
}

void ProgramHid::setTraceFailureHandler(std::function<void(const std::string& message)> handler) {
    if (trace_) trace_->setFailureHandler(std::move(handler));
}

}  // namespace sim
