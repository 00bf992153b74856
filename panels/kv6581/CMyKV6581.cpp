/*
 * Describes the tabs in one table and leaves the switching between them to CTabbedPanel. Each
 * entry carries its image data, its position and the function that makes its page. The table's
 * order gives the tab numbers, so SelectKV6581Page(2) means the SCALING / OUTPUT entry.
 */
#include "panels/kv6581/CMyKV6581.h"

#include "panels/common/MakeTabPage.h"
#include "panels/kv6581/CKV6581_Func.h"
#include "panels/kv6581/CKV6581_Output.h"
#include "panels/kv6581/CKV6581_Overlay.h"
#include "panels/kv6581/CKV6581_Status.h"

#include <array>

namespace {

// Positions in pixels of a 96-dpi screen (scaled); image sizes in pixels (not scaled).
const std::array<TabSpec, 4> kTabs{{
    {"b1", "STATUS", TabGlyph::Status, {76, 34}, {50, 75}, MakeTabPage<CKV6581_Status>},
    {"B2", "SCALING / OUTPUT", TabGlyph::Plug, {152, 32}, {100, 75}, MakeTabPage<CKV6581_Output>},
    {"B3", "TEXT OVERLAYS", TabGlyph::LetterT, {275, 34}, {85, 75}, MakeTabPage<CKV6581_Overlay>},
    {"B4", "FUNC", TabGlyph::Sliders, {380, 30}, {55, 75}, MakeTabPage<CKV6581_Func>},
}};

}  // namespace

CMyKV6581::CMyKV6581(QWidget* parent, ControlPanelState& state) : CTabbedPanel(parent, state, "kv6581", kTabs) {
    OnInitDialog();
}
