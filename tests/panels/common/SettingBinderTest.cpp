// The setting binder on a simulated KV4470, with a row of the test's own: a row beyond the
// row's sent rows is stored and never sent, and its byte is never asked for.

#include "panels/common/CPanelPage.h"
#include "panels/common/SettingBinder.h"
#include "converters/kv4470/KV4470Commands.h"
#include "converters/kv4470/KV4470Model.h"
#include "tests/converters/kv4470/SimulatedKV4470.h"

#include <gtest/gtest.h>

#include <QComboBox>

#include <array>
#include <cstddef>

namespace {

constexpr std::array<const char*, 3> kEntries = {"zero", "one", "two"};
int bytesAsked = 0;
uint8_t PlusTen(const uint8_t*, int row) {
    ++bytesAsked;
    return static_cast<uint8_t>(row + 10);
}
// Three rows, the last of which has no byte to send.
constexpr std::array<ModelSetting, 1> kRows{{
    {"test", "Test", offsetof(KV4470Status, colorSpace), kKV4470SetColorSpace, FixedEntries<kEntries>, PlusTen, 0, 0,
     nullptr, SettingOrder::StoreThenSend, 2},
}};

ConverterModel TestModel() {
    ConverterModel model = kKV4470Model;
    model.settings = kRows;
    return model;
}

class ListPage : public CPanelPage {
public:
    ListPage(ControlPanelState& state, const ConverterModel& model) : CPanelPage(nullptr, state) {
        static constexpr std::array<PageControl, 1> kTemplate{{{"list", ControlKind::List, "", {0, 0, 60, 40}}}};
        static constexpr std::array<ListBinding, 1> kLists{{{"list", "test", "test %d\n"}}};
        createFromTemplate(kTemplate);
        BindLists(*this, model, state.kv4470Status.applyMode, kLists);
    }
};

TEST(SettingBinder, RowsBeyondTheSentRowsAreStoredNotSent) {
    const struct {
        uint8_t applyMode;
        int row;
        int sent;  // the value byte sent; -1: nothing sent
    } cases[] = {{0, 1, 11}, {0, 2, -1}, {1, 1, -1}, {1, 2, -1}};
    const ConverterModel model = TestModel();
    for (const auto& c : cases) {
        SimulatedKV4470 kv;
        kv.state.kv4470Status.applyMode = c.applyMode;
        ListPage page(kv.state, model);
        bytesAsked = 0;
        page.control<QComboBox>("list")->setCurrentIndex(c.row);
        SCOPED_TRACE(testing::Message() << "mode " << int(c.applyMode) << " row " << c.row);
        // Stored; a sent byte comes back in the device's reply.
        EXPECT_EQ(kv.state.kv4470Status.colorSpace, c.sent < 0 ? c.row : c.sent);
        const auto frames = kv.framesWith(kKV4470SetColorSpace);
        if (c.sent < 0) {
            EXPECT_TRUE(frames.empty());
        } else {
            ASSERT_EQ(frames.size(), 1u);
            EXPECT_EQ(frames[0][18], c.sent);
        }
        if (c.row == 2) {
            EXPECT_EQ(bytesAsked, 0) << "a row with no code had its code asked for";
        }
    }
}

}  // namespace
