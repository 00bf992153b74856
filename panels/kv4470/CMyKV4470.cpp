/*
 * Describes the KV4470 panel to CTabbedPanel as a table that ties each tab's caption, glyph and
 * place to the function that makes its page. The constructor then adds a hidden divider and calls
 * OnInitDialog last, once the panel's own parts exist.
 */
#include "panels/kv4470/CMyKV4470.h"

#include "panels/common/MakeTabPage.h"
#include "panels/kv4470/CKV4470_Audio.h"
#include "panels/kv4470/CKV4470_Output.h"
#include "panels/kv4470/CKV4470_Overlay.h"
#include "panels/kv4470/CKV4470_Func.h"
#include "panels/kv4470/CKV4470_Ststus.h"
#include "widgets/Scale.h"

#include <QLabel>
#include <QPainter>
#include <QPixmap>

#include <array>

namespace {

// Tab images keep their pixel sizes; positions are design pixels of a 96-dpi screen.
const std::array<TabSpec, 5> kTabs{{
    {"A1", "STATUS", TabGlyph::Status, QPoint(76, 34), QSize(50, 75), MakeTabPage<CKV4470_Ststus>},
    {"A2", "SCALING / OUTPUT", TabGlyph::Plug, QPoint(152, 32), QSize(100, 75), MakeTabPage<CKV4470_Output>},
    {"A3", "AUDIO", TabGlyph::Speaker, QPoint(275, 30), QSize(55, 75), MakeTabPage<CKV4470_Audio>},
    {"A4", "TEXT OVERLAYS", TabGlyph::LetterT, QPoint(360, 34), QSize(85, 75), MakeTabPage<CKV4470_Overlay>},
    {"A5", "FUNC", TabGlyph::Sliders, QPoint(480, 30), QSize(55, 75), MakeTabPage<CKV4470_Func>},
}};

// The divider line of the template: 513 x 15 pixels, a grey line across its middle.
QPixmap DividerPicture() {
    QPixmap picture(513, 15);
    picture.fill(QColor(46, 49, 54));
    QPainter painter(&picture);
    painter.setPen(QColor(128, 128, 128));
    // Row 7 is the middle of rows 0 to 14, and columns 0 to 512 span the full width of 513.
    painter.drawLine(0, 7, 512, 7);
    return picture;
}

}  // namespace

CMyKV4470::CMyKV4470(QWidget* parent, ControlPanelState& state) : CTabbedPanel(parent, state, "kv4470", kTabs) {
    setObjectName(QStringLiteral("modelPanel"));
    divider_ = new QLabel(this);
    divider_->setObjectName(QStringLiteral("divider"));
    divider_->setPixmap(DividerPicture());
    // Only the position follows the screen's dpi. The size stays at 513 x 15 because the picture
    // is not scaled.
    divider_->setGeometry(QRect(QPoint(Scale(38, this->state().dpiX), Scale(118, this->state().dpiY)), QSize(513, 15)));
    divider_->hide();
    OnInitDialog();
}
