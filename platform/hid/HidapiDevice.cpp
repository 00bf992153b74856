#include "platform/hid/HidapiDevice.h"

#include <hidapi/hidapi.h>

namespace platform {

HidapiDevice::HidapiDevice(hid_device* device, std::optional<InputReportCaps> caps, bool readable)
    : device_(device), caps_(caps), readable_(readable) {}

HidapiDevice::~HidapiDevice() { hid_close(device_); }

std::optional<int> HidapiDevice::inputReportLength() const {
    if (!caps_) return std::nullopt;
    return caps_->inputReportLength;
}

int HidapiDevice::write(std::span<const uint8_t> report) { return hid_write(device_, report.data(), report.size()); }

int HidapiDevice::read(std::span<uint8_t> buffer, int timeoutMs) {
    if (!readable_) return -1;
    // hidraw leaves out the report ID of a device without numbered reports; the caller always
    // gets it in byte 0.
    const bool prefixId = !caps_ || !caps_->numberedReports;
    const std::span<uint8_t> target = prefixId ? buffer.subspan(1) : buffer;
    if (target.empty()) return -1;  // hidraw would hand the report to an empty buffer and drop it
    const int got = hid_read_timeout(device_, target.data(), target.size(), timeoutMs);
    if (got <= 0) return got < 0 ? -1 : 0;
    if (!prefixId) return got;
    buffer[0] = 0;
    return got + 1;
}

std::string HidapiDevice::lastError() {
    const wchar_t* text = hid_error(device_);
    std::string narrow;
    for (; text && *text; ++text) narrow += *text < 0x80 ? static_cast<char>(*text) : '?';
    return narrow;
}

}  // namespace platform
