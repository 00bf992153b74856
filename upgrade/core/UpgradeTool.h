#pragma once
// Everything the Flashlane window drives: the link, its worker threads, the removal notices
// and the handlers behind the buttons. The window owns one and calls the handlers on the UI
// thread; it implements UpgradeUi for the tool.

#include "platform/hid/HidBackend.h"
#include "upgrade/core/LinkWorkers.h"
#include "upgrade/core/ToolContext.h"

#include <memory>

namespace flashlane {

class UpgradeTool {
public:
    UpgradeTool(platform::HidBackend& backend, UpgradeUi& ui, UpgradeTiming timing = {});
    // Stops the worker threads and the removal notices; queued calls already posted to the
    // UI thread then do nothing.
    ~UpgradeTool();
    UpgradeTool(const UpgradeTool&) = delete;
    UpgradeTool& operator=(const UpgradeTool&) = delete;

    // Once, when the window is shown: the two worker threads and the removal notices.
    void StartLinkWorkers();

    // Handlers (UI thread). While an upgrade runs (its waits deliver queued calls),
    // Connect, the version queries and Upgrade do nothing.
    void OnConnect();
    void OnDisconnect();
    void QueryMcuVersion();
    void QueryFpgaVersion();
    void OnUpgrade();

    UpgradeLink& link() { return link_; }
    UpgradeState& state() { return state_; }
    ToolContext& context() { return context_; }

private:
    struct Guard;
    // Any thread: the device at `path` went away (removal notice, or a refused read/write).
    void noteRemoval(const std::string& path);
    void noteLinkLost();
    // UI thread: the disconnect that a removal asks for, unless a newer scan came since.
    void finishRemoval(uint64_t generation);

    UpgradeLink link_;
    UpgradeState state_;
    ToolContext context_;
    std::shared_ptr<Guard> guard_;
    std::unique_ptr<LinkWorkers> workers_;
    std::unique_ptr<platform::HidBackend::Subscription> removals_;
};

}  // namespace flashlane
