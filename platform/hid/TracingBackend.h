#pragma once
// A HidBackend around another one that writes every report in and out of its handles, and
// every interface its enumeration shows, to a ReportTrace. The programs wrap whichever backend
// they run on (hidapi, simulated, replayed) in it, so that every path traces alike.

#include "platform/hid/HidBackend.h"
#include "platform/hid/ReportTrace.h"

#include <memory>
#include <mutex>
#include <set>
#include <string>

namespace platform {

class TracingBackend : public HidBackend {
public:
    // `inner` must outlive this backend and the handles it opens.
    TracingBackend(HidBackend& inner, std::shared_ptr<ReportTrace> trace);

    // Each interface gets a DEV line the first time the enumeration shows it (again when what
    // it shows of it changes).
    std::optional<std::vector<HidInterfaceInfo>> enumerate() override;
    // The handle traces a report it writes as OUT before the write (a reply read on another
    // thread cannot come before it) and a report it reads as IN.
    OpenResult open(const std::string& path, HidAccess access) override;
    std::unique_ptr<Subscription> watchRemovals(std::function<void(const std::string& path)> onRemoved) override;

    ReportTrace& trace() { return *trace_; }

private:
    HidBackend& inner_;
    std::shared_ptr<ReportTrace> trace_;
    std::mutex mutex_;
    std::set<std::string> described_;  // the DEV texts written so far
};

}  // namespace platform
