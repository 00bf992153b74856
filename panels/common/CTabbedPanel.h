#pragma once
// A model panel with a bar of image tabs over one page area. Exactly one page lives in the
// area: choosing a tab builds a fresh page in place of the old one (so it reads the state
// anew), choosing the tab already shown does nothing. Esc that reaches the panel or its tabs
// is consumed. The panel frees itself when it is closed.

#include "panels/common/TabArtwork.h"
#include "converters/models/ControlPanelState.h"

#include <QPoint>
#include <QPointer>
#include <QSize>
#include <QWidget>

#include <span>
#include <vector>

class CButtonST;

struct TabSpec {
    const char* templateText;  // the template's text for the tab ("A1"); never shown
    const char* caption;       // what the image says ("STATUS")
    TabGlyph glyph;
    QPoint position;           // pixels on a 96-dpi screen, scaled by the dpi
    QSize imageSize;           // pixels, not scaled: on a screen of 1.5 pixels per unit the image
                               // keeps them and the button is 2/3 as many units
    // Builds the tab's page as a child of the panel.
    QWidget* (*createPage)(QWidget* panel, ControlPanelState& state);
};

class CTabbedPanel : public QWidget {
    Q_OBJECT
public:
    CTabbedPanel(QWidget* parent, ControlPanelState& state, const char* traceName, std::span<const TabSpec> tabs);
    ~CTabbedPanel() override;

    // Shows page n (1-based): nothing happens when tab n is the chosen one.
    void selectPage(int n);

    int chosenTab() const;  // 1-based; 0 before the first choice
    QWidget* currentPage() const { return currentPage_; }
    QRect pageRect() const { return pageRect_; }
    CButtonST* tabButton(int n) const;  // 1-based

    ControlPanelState& state() const { return state_; }

protected:
    // Sizes the panel, places the tabs and the page area, then shows page 1. The model's
    // panel calls it at the end of its constructor.
    void OnInitDialog();

    void paintEvent(QPaintEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;

private:
    // The tab's image at the screen's pixel ratio: its pixels as drawn, shown one to one.
    QImage tabImage(const TabSpec& tab, bool chosen) const;

    ControlPanelState& state_;
    const char* traceName_;
    std::span<const TabSpec> tabs_;
    std::vector<CButtonST*> buttons_;
    std::vector<bool> chosen_;  // at most one set
    QWidget* pageFrame_ = nullptr;  // hidden: marks the page area
    QRect pageRect_;
    QPointer<QWidget> currentPage_;
};
