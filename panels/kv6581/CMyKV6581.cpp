#include "panels/kv6581/CMyKV6581.h"

#include "panels/kv6581/CKV6581_PendingPage.h"
#include "panels/kv6581/CKV6581_Status.h"

#include <array>

namespace {

template <const char* Title>
QWidget* PendingPage(QWidget* panel, ControlPanelState* state) {
    return new CKV6581_PendingPage(Title, panel, state);
}

constexpr char kOutputTitle[] = "SCALING / OUTPUT";
constexpr char kOverlaysTitle[] = "TEXT OVERLAYS";
constexpr char kFunctionTitle[] = "FUNC";

// Positions in pixels of a 96-dpi screen (scaled); image sizes in pixels (not scaled).
const std::array<TabSpec, 4> kTabs{{
    {"b1", "STATUS", TabGlyph::Status, {76, 34}, {50, 75},
     [](QWidget* panel, ControlPanelState* state) -> QWidget* { return new CKV6581_Status(panel, state); }},
    {"B2", kOutputTitle, TabGlyph::Plug, {152, 32}, {100, 75}, PendingPage<kOutputTitle>},
    {"B3", kOverlaysTitle, TabGlyph::LetterT, {275, 34}, {85, 75}, PendingPage<kOverlaysTitle>},
    {"B4", kFunctionTitle, TabGlyph::Sliders, {380, 30}, {55, 75}, PendingPage<kFunctionTitle>},
}};

}  // namespace

CMyKV6581::CMyKV6581(QWidget* parent, ControlPanelState* state) : CTabbedPanel(parent, state, "kv6581", kTabs) {
    OnInitDialog();
}
