#pragma once
// A HidBackend around another one that writes every report in and out of its handles, and
// every interface its enumeration shows or that goes away, to a ReportTrace. The programs wrap whichever backend
// they run on (hidapi, simulated, replayed) in it, so that every path traces alike.

#include "platform/hid/HidBackend.h"
#include "platform/hid/ReportTrace.h"

#include <map>
#include <memory>
#include <mutex>
#include <string>

namespace platform {

class TracingBackend : public HidBackend {
public:
    // `inner` must outlive this backend and the handles it opens.
    TracingBackend(HidBackend& inner, std::shared_ptr<ReportTrace> trace);

    // Each interface gets a DEV line when the enumeration shows it and the one before did not
    // (the first time, and again after it went); an interface that the one before showed and
    // this one does not gets a GONE line, unless its removal notice wrote it already. A path
    // that shows another interface than before (another device on the same node) gets both:
    // GONE, then DEV. The GONE lines come before the DEV lines.
    std::optional<std::vector<HidInterfaceInfo>> enumerate() override;
    // The handle traces a report it writes as OUT when the write has gone out (marked failed or
    // timed-out when it did not; a late write and the input dropped while its reply is awaited
    // come from the inner handle's listener) and a report it reads as IN.
    OpenResult open(const std::string& path, HidAccess access) override;
    // A removal notice of a listed interface writes its GONE line before `onRemoved` hears of it
    // (whatever the program does about it comes after it in the trace).
    std::unique_ptr<Subscription> watchRemovals(std::function<void(const std::string& path)> onRemoved) override;

    ReportTrace& trace() { return *trace_; }

private:
    // What the last enumeration showed, shared with the removal notices (which may come after
    // this backend went).
    struct Listing {
        std::mutex mutex;
        std::map<std::string, std::string> devices;  // path -> its DEV text
    };

    HidBackend& inner_;
    std::shared_ptr<ReportTrace> trace_;
    std::shared_ptr<Listing> listing_;
};

}  // namespace platform
