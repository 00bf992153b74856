#include "upgrade/core/UpgradeTool.h"

#include "upgrade/core/DeviceConnection.h"
#include "upgrade/core/UpgradeProcedure.h"
#include "upgrade/core/VersionQueries.h"

#include <algorithm>
#include <cctype>
#include <mutex>

namespace flashlane {

namespace {

bool SameNameIgnoringCase(const std::string& a, const std::string& b) {
    return a.size() == b.size() && std::equal(a.begin(), a.end(), b.begin(), [](char x, char y) {
               return std::tolower(static_cast<unsigned char>(x)) == std::tolower(static_cast<unsigned char>(y));
           });
}

}  // namespace

// Lets notices that arrive on other threads, and calls queued for the UI thread, reach the
// tool only while it lives.
struct UpgradeTool::Guard {
    std::mutex mutex;
    UpgradeTool* tool = nullptr;
};

UpgradeTool::UpgradeTool(platform::HidBackend& backend, UpgradeUi& ui, UpgradeTiming timing)
    : backend_(backend),
      converter_(backend_, ui, timing),
      link_(converter_.link()),
      state_(converter_.state()),
      context_(converter_.context()),
      guard_(std::make_shared<Guard>()) {
    guard_->tool = this;
    context_.onLinkLost = [this](uint64_t generation) { noteLinkLost(generation); };
}

UpgradeTool::~UpgradeTool() {
    {
        std::lock_guard lock(guard_->mutex);
        guard_->tool = nullptr;
    }
    removals_.reset();
    workers_.reset();
    link_.closeHandles();
}

void UpgradeTool::StartLinkWorkers() {
    if (workers_) return;
    workers_ = std::make_unique<LinkWorkers>(link_, context_.ui, context_.timing.monitorSlice,
                                             [this](uint64_t generation) { noteLinkLost(generation); });
    std::weak_ptr<Guard> weak = guard_;
    removals_ = context_.backend.watchRemovals([weak](const std::string& path) {
        if (auto guard = weak.lock()) {
            std::lock_guard lock(guard->mutex);
            if (guard->tool) guard->tool->noteRemoval(path);
        }
    });
}

void UpgradeTool::noteRemoval(const std::string& path) {
    // Only the device in use, and only while connected; other devices change nothing.
    const UpgradeLink::Connection connection = link_.connection();
    if (link_.connected.load() != 1 || !SameNameIgnoringCase(path, connection.devicePath)) return;
    // The node may hold the device again by now; it is ours when it shows the identity of
    // the plug-in we opened.
    const auto interfaces = backend_.enumerate();
    for (const auto& info : interfaces.value_or(std::vector<platform::HidInterfaceInfo>{})) {
        if (SameNameIgnoringCase(info.path, path) && info.interfacePath == connection.identity) return;
    }
    noteLinkLost(connection.generation);
}

void UpgradeTool::noteLinkLost(uint64_t generation) {
    if (!link_.markLost(generation)) return;
    std::weak_ptr<Guard> weak = guard_;
    context_.ui.postToUiThread([weak, generation] {
        auto guard = weak.lock();
        if (guard && guard->tool) guard->tool->finishRemoval(generation);
    });
}

void UpgradeTool::finishRemoval(uint64_t generation) {
    // A rescan since the removal has opened the device anew: that connection stays. The
    // restart that the upgrade asked for changes nothing on show: the upgrade's rescan
    // alone sets the status.
    if (link_.closeHandlesOf(generation) && !link_.departureExpected(generation)) ShowDisconnected(context_.ui);
}

void UpgradeTool::OnConnect() { connect(std::nullopt); }
void UpgradeTool::OnConnect(const IdFieldTexts& idFields) { connect(idFields); }

void UpgradeTool::connect(const std::optional<IdFieldTexts>& idFields) {
    // The upgrade rescans by itself; a scan from the button would take its device away.
    if (state_.upgrading) return;
    context_.idFields = idFields;
    ScanAndOpenDevice(context_, ScanVariant::Connect);
}

void UpgradeTool::OnDisconnect() { flashlane::OnDisconnect(context_); }
void UpgradeTool::QueryMcuVersion() { flashlane::QueryMcuVersion(context_, QueryOrigin::Button); }
void UpgradeTool::QueryFpgaVersion() { flashlane::QueryFpgaVersion(context_); }
void UpgradeTool::OnUpgrade() { upgrade(std::nullopt); }
void UpgradeTool::OnUpgrade(const IdFieldTexts& idFields) { upgrade(idFields); }

void UpgradeTool::upgrade(const std::optional<IdFieldTexts>& idFields) {
    if (state_.upgrading) return;
    context_.idFields = idFields;
    flashlane::OnUpgrade(context_, context_.ui.packagePathText());
}

}  // namespace flashlane
