// A capture to replay (--replay FILE) as a user may hand it over: it is read or refused with a
// reason, each device of a capture that reads comes once and goes at most once, and each
// answers its first OUT report with the IN reports that followed it.

#include "fuzz/FuzzCheck.h"
#include "simulator/ReplayDevice.h"

#include <string_view>
#include <vector>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    std::string error;
    const auto capture = sim::ReadCapture(std::string_view(reinterpret_cast<const char*>(data), size), error);
    FUZZ_CHECK(capture.has_value() == error.empty());
    if (!capture) return 0;
    FUZZ_CHECK(!capture->devices.empty());
    std::vector<int> plugs(capture->devices.size()), unplugs(capture->devices.size());
    const auto count = [&](const std::vector<sim::DeviceEvent>& events) {
        for (const auto& event : events) {
            FUZZ_CHECK(event.device < capture->devices.size());
            ++(event.plug ? plugs : unplugs)[event.device];
        }
    };
    count(capture->atStart);
    for (const auto& device : capture->devices)
        for (const auto& exchange : device.exchanges) count(exchange.then);
    for (size_t i = 0; i < plugs.size(); ++i) FUZZ_CHECK(plugs[i] == 1 && unplugs[i] <= 1);
    for (const auto& device : capture->devices) {
        FUZZ_CHECK(!device.info.path.empty() && device.info.path.find(' ') == std::string::npos);
        FUZZ_CHECK(!device.info.interfacePath.empty());
        sim::ReplayDevice replay(device);
        FUZZ_CHECK(replay.inputReportLength().value_or(0) > 0);
        if (device.exchanges.empty()) continue;
        const auto& first = device.exchanges.front();
        FUZZ_CHECK(!first.out.empty() && first.out.size() <= 4096);
        const auto replies = replay.onOutputReport(first.out);
        FUZZ_CHECK(replies.size() == first.in.size());
        for (size_t i = 0; i < replies.size(); ++i) FUZZ_CHECK(replies[i].bytes == first.in[i]);
        FUZZ_CHECK(replay.unanswered().empty());
    }
    return 0;
}
