#pragma once
// An open hidraw interface through hidapi: its blocking calls, for TimedHidHandle.

#include "platform/hid/BlockingHidDevice.h"
#include "platform/hid/ReportDescriptor.h"

struct hid_device_;

namespace platform {

class HidapiDevice : public BlockingHidDevice {
public:
    // Takes over `device` (closed by the destructor); `caps` come from its report descriptor.
    // A device opened for writing only is never read: hidraw still queues every input report
    // for it, which nobody is waiting for; its reads fail at once.
    HidapiDevice(hid_device_* device, std::optional<InputReportCaps> caps, bool readable = true);
    ~HidapiDevice() override;

    std::optional<int> inputReportLength() const override;
    int write(std::span<const uint8_t> report) override;
    int read(std::span<uint8_t> buffer, int timeoutMs) override;
    std::string lastError() override;

private:
    hid_device_* device_;
    std::optional<InputReportCaps> caps_;
    bool readable_;
};

}  // namespace platform
