#pragma once
// The window as the upgrade core sees it, recording what the core did. Its hidden ID fields
// are what the core writes back (the core reads none of them). Calls posted to the
// UI thread run when the test pumps them, as the window's event loop would.

#include "upgrade/core/IdField.h"
#include "upgrade/core/UpgradeUi.h"

#include <algorithm>
#include <deque>
#include <map>
#include <mutex>
#include <string>
#include <vector>

class FakeUpgradeUi : public flashlane::UpgradeUi {
public:
    void AppendLog(const std::string& text, bool withTime, bool withNewline) override {
        std::lock_guard lock(mutex_);
        log_.push_back(text + (withTime ? " (time)" : "") + (withNewline ? "\n" : ""));
    }
    void postToUiThread(std::function<void()> task) override {
        std::lock_guard lock(mutex_);
        posted_.push_back(std::move(task));
    }
    void setStatusText(const std::string& text) override {
        std::lock_guard lock(mutex_);
        status = text;
        statuses_.push_back(text);
    }
    void setMcuVersionText(const std::string& text) override { mcuVersion = text; }
    void setFpgaVersionText(const std::string& text) override { fpgaVersion = text; }
    std::string packagePathText() const override { return packagePath; }
    void setPackagePathText(const std::string& text) override { packagePath = text; }
    void setProgressRange(int, int) override {}
    void setProgressPosition(int position) override { progress.push_back(position); }
    void setButtonEnabled(flashlane::LinkButton button, bool enabled) override {
        (button == flashlane::LinkButton::Connect ? connectEnabled : disconnectEnabled) = enabled;
    }
    void showMessage(const flashlane::UiMessage& message) override { messages.push_back(message); }
    void setIdFieldText(flashlane::IdField field, const std::string& text) override { idFields[field] = text; }
    void focusAndSelectIdField(flashlane::IdField field) override { focused.push_back(field); }

    // Runs the calls posted so far (and those they post).
    void pump() {
        // The lock covers only the queue access. A task may log, set the status or post again, and
        // each of these takes the same non-recursive mutex, so running it under the lock would
        // deadlock. The queue is looked at afresh each round, which is how tasks posted by tasks
        // run in the same call.
        for (;;) {
            std::function<void()> task;
            {
                std::lock_guard lock(mutex_);
                if (posted_.empty()) return;
                task = std::move(posted_.front());
                posted_.pop_front();
            }
            task();
        }
    }
    std::vector<std::string> log() const {
        std::lock_guard lock(mutex_);
        return log_;
    }
    int logCount(const std::string& line) const {
        // Counts exact matches only, so the expected line must include the " (time)" and newline
        // endings that AppendLog adds.
        const auto lines = log();
        return static_cast<int>(std::count(lines.begin(), lines.end(), line));
    }
    // Every status text set so far, in order.
    std::vector<std::string> statuses() const {
        std::lock_guard lock(mutex_);
        return statuses_;
    }
    void clearLog() {
        std::lock_guard lock(mutex_);
        log_.clear();
    }

    // The starting text is not an entry in statuses_, which holds only texts that were set.
    std::string status = "Disconnected";
    std::string mcuVersion, fpgaVersion, packagePath;
    std::vector<int> progress;
    bool connectEnabled = true;
    bool disconnectEnabled = true;
    std::vector<flashlane::UiMessage> messages;
    std::map<flashlane::IdField, std::string> idFields{
        {flashlane::IdField::Vid, "0483"}, {flashlane::IdField::Pid, "5750"}, {flashlane::IdField::Pvn, "0200"}};
    std::vector<flashlane::IdField> focused;

private:
    mutable std::mutex mutex_;
    std::vector<std::string> log_;
    std::vector<std::string> statuses_;
    std::deque<std::function<void()>> posted_;
};
