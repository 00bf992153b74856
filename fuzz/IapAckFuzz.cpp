// Input reports from the converter's loader through the upgrade tool's exchange: the two
// version queries and an acknowledgement test. Whatever the reply holds, the version text
// comes from its bytes 1 and 2 and an acknowledgement needs A5 6C within the bytes that came.

#include "fuzz/FuzzCheck.h"
#include "platform/Trace.h"
#include "platform/hid/SimulatedBackend.h"
#include "upgrade/core/Exchange.h"
#include "upgrade/core/IapFrames.h"
#include "upgrade/core/UpgradeTool.h"
#include "upgrade/core/VersionQueries.h"

#include <algorithm>
#include <memory>
#include <mutex>
#include <vector>

namespace {

// Answers every report with the bytes of the current input.
class EchoDevice : public platform::SimulatedDevice {
public:
    std::vector<Reply> onOutputReport(std::span<const uint8_t>) override {
        std::lock_guard lock(mutex);
        if (reply.empty()) return {};
        return {Reply{reply, std::chrono::milliseconds(0)}};
    }
    std::mutex mutex;
    std::vector<uint8_t> reply;
};

class QuietUi : public flashlane::UpgradeUi {
public:
    void AppendLog(const std::string&, bool, bool) override {}
    void postToUiThread(std::function<void()>) override {}
    void setStatusText(const std::string&) override {}
    void setMcuVersionText(const std::string& text) override { mcuText = text; }
    void setFpgaVersionText(const std::string& text) override { fpgaText = text; }
    std::string packagePathText() const override { return {}; }
    void setPackagePathText(const std::string&) override {}
    void setProgressRange(int, int) override {}
    void setProgressPosition(int) override {}
    void setButtonEnabled(flashlane::LinkButton, bool) override {}
    void showMessage(const flashlane::UiMessage&) override {}
    void setIdFieldText(flashlane::IdField, const std::string&) override {}
    void focusAndSelectIdField(flashlane::IdField) override {}
    std::string mcuText, fpgaText;
};

struct Rig {
    Rig() {
        platform::SetTraceEnabled(false);
        platform::HidInterfaceInfo info;
        info.vendorId = 0x2EE4;
        info.productId = 0x001A;
        backend.plug(info, device);
        flashlane::UpgradeTiming timing;
        timing.replyLimit = std::chrono::milliseconds(20);
        tool = std::make_unique<flashlane::UpgradeTool>(backend, ui, timing);
        tool->OnConnect();
        FUZZ_CHECK(tool->link().connected.load() == 1);
    }
    platform::SimulatedBackend backend;
    std::shared_ptr<EchoDevice> device = std::make_shared<EchoDevice>();
    QuietUi ui;
    std::unique_ptr<flashlane::UpgradeTool> tool;
};

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    using namespace flashlane;
    static Rig rig;
    if (size == 0) return 0;  // no reply: the query would wait its whole time limit
    {
        std::lock_guard lock(rig.device->mutex);
        rig.device->reply.assign(data, data + size);
    }
    // The reply as the exchange sees it: at most the 512 bytes of the receive buffer.
    std::vector<uint8_t> seen(data, data + std::min(size, kReceiveBufferSize));
    seen.resize(std::max<size_t>(seen.size(), 3), 0);

    rig.tool->QueryMcuVersion();
    FUZZ_CHECK(rig.ui.mcuText == McuVersionText(seen[1], seen[2]));
    FUZZ_CHECK(rig.tool->state().mcuIapMode == (seen[1] == 0xFF ? 0xFF : 0));
    rig.tool->QueryFpgaVersion();
    FUZZ_CHECK(rig.ui.fpgaText == FpgaVersionText(seen[1]));

    uint8_t frame[kIapReportSize];
    BuildIapCommandFrame(frame, iap::kFpgaFinish);
    ExchangeOptions options;
    options.limit = std::chrono::milliseconds(20);
    UpgradeLink::MonitorPause pause(rig.tool->link());
    const int received = ExchangeReport(rig.tool->link(), frame, true, options);
    FUZZ_CHECK(received == static_cast<int>(std::min(size, kReceiveBufferSize)));
    FUZZ_CHECK(IsIapAck(rig.tool->link(), received) == (size >= 3 && data[1] == 0xA5 && data[2] == 0x6C));
    return 0;
}
