#pragma once
// A converter's hidraw node for the tests of the hidapi path: its sysfs identity and report
// descriptor in a FakeSysfs tree, its device in the stand-in hidapi library.

#include "tests/platform/fakehid/FakeHid.h"
#include "tests/platform/fakehid/FakeSysfs.h"

#include <cstdio>
#include <memory>
#include <string>
#include <vector>

namespace fakehid {

// The converter's report descriptor: vendor page, 255 bytes in and 576 out, no report IDs.
inline const std::vector<uint8_t> kConverterDescriptor = {
    0x06, 0x00, 0xFF, 0x09, 0x01, 0xA1, 0x01, 0x15, 0x00, 0x26, 0xFF, 0x00, 0x75, 0x08, 0x96,
    0xFF, 0x00, 0x09, 0x01, 0x81, 0x02, 0x96, 0x40, 0x02, 0x09, 0x01, 0x91, 0x02, 0xC0};

// Converter node number `n` (hidraw<n>, USB port 1-<n>, instance 0x10 + n).
inline std::shared_ptr<Device> PlugConverter(FakeSysfs& sysfs, int n, int collections = 1, int openErrno = 0,
                                             const std::vector<uint8_t>& descriptor = kConverterDescriptor) {
    char hidName[32], usbInterface[16];
    std::snprintf(hidName, sizeof hidName, "0003:0483:5750.%04X", 0x10 + n);
    std::snprintf(usbInterface, sizeof usbInterface, "1-%d:1.0", n);
    DeviceSetup setup;
    setup.path = sysfs.addHidraw("hidraw" + std::to_string(n), hidName, usbInterface, descriptor);
    setup.collections = collections;
    setup.openErrno = openErrno;
    return Plug(setup);
}

}  // namespace fakehid
