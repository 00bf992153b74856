#pragma once
// Everything the Flashlane window drives: the link, its worker threads, the removal notices
// and the handlers behind the buttons. The window owns one and calls the handlers on the UI
// thread; it implements UpgradeUi for the tool.

#include "platform/hid/HidBackend.h"
#include "upgrade/core/ConverterUpgrade.h"
#include "upgrade/core/LinkWorkers.h"
#include "upgrade/core/SerialBackend.h"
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

    // Handlers, one at a time, on whatever thread the window runs them. While an upgrade
    // runs, Connect, the version queries and Upgrade do nothing. A scan checks the window's
    // hidden ID fields given as `idFields` (the rescan of an upgrade too); without them it
    // checks none. The upgrade takes the package path from the window's field.
    void OnConnect();
    void OnConnect(const IdFieldTexts& idFields);
    void OnDisconnect();
    void QueryMcuVersion();
    void QueryFpgaVersion();
    void OnUpgrade();
    void OnUpgrade(const IdFieldTexts& idFields);

    UpgradeLink& link() { return converter_.link(); }
    UpgradeState& state() { return converter_.state(); }
    ToolContext& context() { return converter_.context(); }

private:
    struct Guard;
    void connect(const std::optional<IdFieldTexts>& idFields);
    void upgrade(const std::optional<IdFieldTexts>& idFields);
    // Notice thread: the node at `path` went away. It counts only when it is the node in
    // use while connected and that node no longer holds the device plugged in when the
    // link was connected: a node left by an earlier device (the converter before its
    // restart) is given to the next one, whose notice of that earlier removal may come late.
    void noteRemoval(const std::string& path);
    // Any thread: the device of connection `generation` is gone (a notice, or a refused
    // read or write).
    void noteLinkLost(uint64_t generation);
    // UI thread: the disconnect that a removal asks for, unless a newer scan came since.
    void finishRemoval(uint64_t generation);

    SerialBackend backend_;
    // The window's one converter.
    ConverterUpgrade converter_;
    UpgradeLink& link_;
    UpgradeState& state_;
    ToolContext& context_;
    std::shared_ptr<Guard> guard_;
    std::unique_ptr<LinkWorkers> workers_;
    std::unique_ptr<platform::HidBackend::Subscription> removals_;
};

}  // namespace flashlane
