#pragma once
// The window of a program that has none (korventa): it shows nothing, and a task for the
// UI thread runs at once on the caller's. Such a program learns what happened from the
// values the core reports (UpgradeObserver, UpgradeState), not from a window's texts.

#include "upgrade/core/UpgradeUi.h"

namespace flashlane {

class NoWindow final : public UpgradeUi {
public:
    void AppendLog(const std::string&, bool, bool) override {}
    void postToUiThread(std::function<void()> task) override { task(); }
    void setStatusText(const std::string&) override {}
    void setMcuVersionText(const std::string&) override {}
    void setFpgaVersionText(const std::string&) override {}
    std::string packagePathText() const override { return {}; }
    void setPackagePathText(const std::string&) override {}
    void setProgressRange(int, int) override {}
    void setProgressPosition(int) override {}
    void setButtonEnabled(LinkButton, bool) override {}
    void showMessage(const UiMessage&) override {}
    void setIdFieldText(IdField, const std::string&) override {}
    void focusAndSelectIdField(IdField) override {}
};

}  // namespace flashlane
