// A model the program did not know: one more entry in the model table (for this window only)
// is enough for discovery, the device buttons, the reply dispatch and the panel hand-over.

#include "MainWindowFixture.h"

#include "devicelink/CommandFrame.h"
#include "devicelink/ReplyDispatch.h"
#include "devicelink/ReportEnvelope.h"
#include "devicelink/Transactions.h"

#include <array>

namespace {

constexpr uint16_t kTestModel = 9;
constexpr uint8_t kTestReply = 0xC0;

// What the test model's decoder saw: the payload byte of its last reply.
int g_lastPayload = -1;

void DecodeTestReply(ConverterState&, const ReplyBuffer& reply) { g_lastPayload = reply[kReplyPayloadOffset]; }

const ConverterModel kTestModelEntry{
    .versionNumber = kTestModel, .name = "KV9000", .readAll = kTestReply, .nameField = {40, 16}, .decode = DecodeTestReply};

const std::array<const ConverterModel*, 4> kModelsWithTest{
    ModelTable()[0],
    ModelTable()[1],
    ModelTable()[2],
    &kTestModelEntry,
};

// The device side of the test model: answers every command with its reply, carrying the value.
class TestModelDevice : public platform::SimulatedDevice {
public:
    std::optional<int> inputReportLength() const override { return 256; }
    std::vector<Reply> onOutputReport(std::span<const uint8_t> report) override {
        Reply reply;
        reply.bytes.assign(256, 0);
        reply.bytes[kReplyMagicOffset] = envelope::kMagic1;
        reply.bytes[kReplyMagicOffset + 1] = envelope::kMagic2;
        reply.bytes[kReplyCommandOffset] = kTestReply;
        reply.bytes[kReplyPayloadOffset] = report[frame::kValue];
        return {reply};
    }
};

TEST_F(MainWindowTest, AModelTableEntryIsAllANewModelNeeds) {
    platform::HidInterfaceInfo info;
    info.vendorId = 0x0483;
    info.productId = 0x5750;
    info.versionNumber = kTestModel;
    info.interfacePath = sim::Simulation::InterfacePath(0x0483, 0x5750, 0x7E57);
    info.path = "/dev/hidraw-test";
    simulation.backend().plug(info, std::make_shared<TestModelDevice>());
    addConverters({"kv6580"});

    // Without the entry, the converter is passed over.
    click(window().scanButton());
    EXPECT_EQ(window().statusLabel()->text(), QStringLiteral("    have connected - 1"));

    window().models = kModelsWithTest;
    click(window().scanButton());
    EXPECT_EQ(window().statusLabel()->text(), QStringLiteral("    have connected - 2"));
    EXPECT_EQ(buttonText(1), QString(QChar(0x00A4)) + QStringLiteral(" KV9000 >>"));
    EXPECT_TRUE(buttonShown(1));

    // Picked: opened, no panel of its own (the panel table has none), and its replies go to
    // its decoder.
    click(window().deviceButton(1));
    EXPECT_EQ(buttonText(1), QString(QChar(0x221A)) + QStringLiteral(" KV9000 >>"));
    EXPECT_EQ(window().currentPanel, nullptr);
    g_lastPayload = -1;
    SendCommand(window(), 42, 0x01);
    EXPECT_EQ(g_lastPayload, 42);
    EXPECT_EQ(window().lastReplyCommand, kTestReply);

    // The process-wide table is untouched: another state knows nothing of the model.
    ControlPanelState other;
    EXPECT_FALSE(other.knowsModel(kTestModel));
    EXPECT_EQ(FindModel(kTestModel), nullptr);
}

// Only the known full-state replies are decoded, each into its own model's record.
TEST(ControlPanelStateDispatch, EachReplyReachesItsOwnModel) {
    const struct {
        uint8_t magic2, command;
        int kv4470Hi, kv6581Hi, kv6580Hi;
    } cases[] = {
        {0x6C, 0x50, 7, 0, 0}, {0x6C, 0x80, 0, 7, 0}, {0x6C, 0xA0, 0, 0, 7}, {0x6C, 0x51, 0, 0, 0}, {0x6D, 0x50, 0, 0, 0},
    };
    for (const auto& c : cases) {
        ControlPanelState state;
        state.replyBuffer[1] = 0xA5;
        state.replyBuffer[2] = c.magic2;
        state.replyBuffer[kReplyCommandOffset] = c.command;
        state.replyBuffer[19] = 7;
        const bool decoded = DispatchReply(state);
        SCOPED_TRACE(testing::Message() << std::hex << int(c.command) << " " << int(c.magic2));
        EXPECT_EQ(decoded, c.kv4470Hi + c.kv6581Hi + c.kv6580Hi > 0);
        EXPECT_EQ(state.kv4470Status.firmwareHi, c.kv4470Hi);
        EXPECT_EQ(state.kv6581Status.firmwareHi, c.kv6581Hi);
        EXPECT_EQ(state.kv6580Status.firmwareHi, c.kv6580Hi);
        EXPECT_EQ(state.repliesDecoded, decoded ? 1u : 0u);
    }
}

}  // namespace

namespace {

// Every model of the table is whole: a panel, a simulated device of its own, a descriptor that
// finds itself again by its reply byte and version number, and, when it keeps a settings file,
// rows inside its record with the apply-all and the defaults that the function page needs.
TEST(ModelTable, EveryModelHasAPanelASimulatedDeviceAndItsSettingsRows) {
    platform::ScopedMessageRecorder messages;  // a panel without a device says so
    ControlPanelState state;
    state.wait = [](std::chrono::milliseconds) {};
    for (const ConverterModel* model : ModelTable()) {
        SCOPED_TRACE(model->name);
        EXPECT_EQ(FindModel(model->versionNumber), model);
        EXPECT_EQ(FindModelByReply(model->readAll), model);
        EXPECT_EQ(FindModelByName(model->traceName), model);
        EXPECT_TRUE(model->decode && model->customName && model->record);

        QWidget parent;
        EXPECT_TRUE(CreateModelPanel(model->versionNumber, &parent, state));

        sim::Simulation simulation;
        sim::DeviceSetup setup;
        setup.model = model->traceName;
        const auto device = simulation.addConverter(setup);
        ASSERT_TRUE(device);
        EXPECT_EQ(device->model(), model->versionNumber);

        const size_t recordSize = model->record(state).size();
        // The firmware byte is named (no record starts with it) and lies in the record.
        EXPECT_GT(model->firmwareField, 0u);
        EXPECT_LT(model->firmwareField, recordSize);
        if (model->settingsFile) {
            EXPECT_FALSE(model->settingRows.empty());
            for (const SettingRow& row : model->settingRows) EXPECT_LT(row.offset, recordSize) << row.key;
            EXPECT_TRUE(model->applyAllBytes && model->loadDefaults && model->saveToCustom);
        } else {
            EXPECT_TRUE(model->settingRows.empty());
        }
    }
}

}  // namespace
