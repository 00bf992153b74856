#pragma once
// What every panel page shares: it reads and writes the shared state, draws the common page
// background, colours its controls by kind, is built from its dialog template, consumes Enter
// wherever the focus is (Enter neither sends nor closes anything), stops Esc so that it never
// reaches the main window, and frees itself when it is closed.

#include "panels/common/PageColours.h"
#include "panels/common/PageTemplate.h"
#include "converters/models/ControlPanelState.h"

#include <QWidget>

#include <functional>
#include <span>

class CPanelPage : public QWidget {
    Q_OBJECT
public:
    // The page reads and writes `state`, which outlives it.
    CPanelPage(QWidget* parent, ControlPanelState& state);

    ControlPanelState& state() const { return state_; }

    // The control of the template row `name`, or null.
    template <typename T = QWidget>
    T* control(const char* name) const {
        return findChild<T*>(QString::fromLatin1(name), Qt::FindDirectChildrenOnly);
    }

    // Called when Enter was consumed while `focus` had the keyboard focus (for trace lines).
    std::function<void(QWidget* focus)> onEnterConsumed;

protected:
    // Creates every control of the template as a child, named and placed. Positions and sizes
    // are dialog units of `font` at 96 dpi, scaled by the state's dpi; a list's height is
    // its dropped-down height.
    void createFromTemplate(std::span<const PageControl> controls, const DialogFont& font = kShellDlg8);
    // The same with positions and sizes in pixels of a 96-dpi screen, scaled by the state's dpi.
    void createFromDesign(std::span<const PageControl> controls);

    // Gives the controls their colours and makes every control of the page pass its keys
    // through the page first. Call once all controls exist.
    void finishPage(const PageColours& colours);

    void paintEvent(QPaintEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;

private:
    void createControls(std::span<const PageControl> controls, const std::function<QRect(const DialogRect&)>& place,
                        bool droppedListHeights);
    void linkLabelsToFields(std::span<const PageControl> controls);

    ControlPanelState& state_;
};
