#pragma once
// What the upgrade core shows in Flashlane's window: window-only calls. The window
// implements it, tests use a fake, and a program without a window passes NoWindow; what an
// upgrade did reaches every program as values (UpgradeObserver, UpgradeOutcome).
// Texts are UTF-8.
//
// Threads: AppendLog() and postToUiThread() may be called from any thread (the worker
// threads, the removal notices) and must return without waiting for the UI thread. Every
// other call comes from the thread that runs a handler (one handler at a time; the window
// decides which thread: it runs the version queries and the upgrade on a worker of its
// own) or from a task posted with postToUiThread(), which runs on the UI thread and may
// overlap a handler on the worker.

#include <functional>
#include <string>

namespace flashlane {

enum class IdField { Vid, Pid, Pvn };
enum class LinkButton { Connect, Disconnect };

struct UiMessage {
    std::string text;
    std::string caption;       // empty: the window's usual caption
    bool okCancel = false;     // OK and Cancel (English button texts) instead of OK alone
    bool withoutOwner = false; // not owned by the main window
};

class UpgradeUi {
public:
    virtual ~UpgradeUi() = default;

    // --- any thread ---
    // Appends `text` to the message log; withTime adds " (hh:mm:ss)" with the local time,
    // withNewline adds "\r\n".
    virtual void AppendLog(const std::string& text, bool withTime, bool withNewline) = 0;
    // Runs `task` later on the UI thread (queued).
    virtual void postToUiThread(std::function<void()> task) = 0;

    // --- UI thread only ---
    virtual void setStatusText(const std::string& text) = 0;
    virtual void setMcuVersionText(const std::string& text) = 0;
    virtual void setFpgaVersionText(const std::string& text) = 0;
    // The package path as the bytes to open (a file name need not be UTF-8).
    virtual std::string packagePathText() const = 0;
    virtual void setPackagePathText(const std::string& text) = 0;
    virtual void setProgressRange(int minimum, int maximum) = 0;
    virtual void setProgressPosition(int position) = 0;
    virtual void setButtonEnabled(LinkButton button, bool enabled) = 0;
    // Modal; returns when it was answered.
    virtual void showMessage(const UiMessage& message) = 0;

    // The hidden VID, PID and PVN fields: their texts come to the core as a value
    // (IdFieldTexts); the core only writes the normalised texts back.
    virtual void setIdFieldText(IdField field, const std::string& text) = 0;
    // Keyboard focus into the field, its whole text selected, the caret scrolled into view.
    virtual void focusAndSelectIdField(IdField field) = 0;
};

}  // namespace flashlane
