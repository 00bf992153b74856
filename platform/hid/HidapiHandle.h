#pragma once
// An open hidraw interface. A hidraw write can block in the kernel for seconds and cannot be
// cancelled, so writes run on the handle's own writer thread: the caller waits at most its
// limit, and a handle whose write is still stuck refuses further writes until it returns.

#include "platform/hid/HidBackend.h"
#include "platform/hid/ReportDescriptor.h"

#include <memory>

struct hid_device_;

namespace platform {

class HidapiHandle : public HidHandle {
public:
    // `device` may be null: a handle that only proves the interface exists.
    HidapiHandle(hid_device_* device, std::optional<InputReportCaps> caps);
    ~HidapiHandle() override;

    std::optional<int> inputReportLength() const override;
    IoStatus write(std::span<const uint8_t> report, std::chrono::milliseconds limit) override;
    int read(std::span<uint8_t> buffer, std::chrono::milliseconds limit) override;
    void discardPendingInput() override;
    void cancelRead() override;

    struct Shared;  // lives until both the handle and its writer thread are done with it

private:
    std::shared_ptr<Shared> shared_;
    std::optional<InputReportCaps> caps_;
};

}  // namespace platform
