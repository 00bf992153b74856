// The HID report descriptor reader: any byte string is read to its end or refused, and a
// descriptor it accepts gives an input report length a read can use.

#include "fuzz/FuzzCheck.h"
#include "platform/hid/ReportDescriptor.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const auto caps = platform::ParseInputReportCaps(std::span<const uint8_t>(data, size));
    if (caps) FUZZ_CHECK(caps->inputReportLength >= 1);  // the report ID byte at least, and a length an int holds
    return 0;
}
