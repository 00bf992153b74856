/*
 * Runs the custom name row against a simulated converter of each model, from the name shown at the
 * start to the name stored after Save. RowOnDevice plugs in the converter, scans, opens it and
 * reads its state before building the row, so the row has a name to show. The one parameterized
 * test then types into the field, presses Save and compares device, state and field.
 */
#include "panels/common/CustomNameRow.h"

#include "converters/common/ModelTransactions.h"
#include "converters/kv4470/KV4470Model.h"
#include "converters/kv6580/KV6580Model.h"
#include "converters/kv6581/KV6581Model.h"
#include "converters/models/ControlPanelState.h"
#include "converters/models/ModelTable.h"
#include "devicelink/DeviceDiscovery.h"
#include "simulator/Simulation.h"

#include <gtest/gtest.h>

#include <QLineEdit>
#include <QPushButton>
#include <QTest>

namespace {

// The row of each model on one simulated device of that model, read once.
struct RowOnDevice {
    sim::Simulation sim;
    std::shared_ptr<sim::ConverterDevice> device;
    ControlPanelState state;
    QLineEdit edit;
    QPushButton save;
    // Declared last so that it goes before the widgets and the state it was given.
    std::unique_ptr<CustomNameRow> row;

    RowOnDevice(const ConverterModel& model, const std::string& name) {
        sim::DeviceSetup setup;
        setup.model = sim::Simulation::ModelName(model.versionNumber);
        setup.name = name;
        device = sim.addConverter(setup);
        ScanDevices(sim.backend(), state.deviceTable, IsConverterModel);
        // Selections count from 1, so this picks the row deviceTable[0] opened on the next line.
        state.selectedDevice = 1;
        OpenDevice(sim.backend(), state.deviceTable[0]);
        state.wait = [](std::chrono::milliseconds) {};
        RefreshModel(state, model);
        row = std::make_unique<CustomNameRow>(edit, save, state, model);
        row->show();
    }
};

struct NameCase {
    const ConverterModel* model;
    const char* deviceName;
    const char* shown;  // what the field shows when the row opens
};

void PrintTo(const NameCase& c, std::ostream* os) { *os << c.model->name << " '" << c.deviceName << "'"; }

class CustomNameRowTest : public testing::TestWithParam<NameCase> {};

// The shown-name rule, the typed limit and Save, the same for every model.
TEST_P(CustomNameRowTest, ShowsTheNameAndSaveSendsTheField) {
    const NameCase& c = GetParam();
    RowOnDevice r(*c.model, c.deviceName);
    EXPECT_EQ(r.edit.text(), QString::fromUtf8(c.shown));
    EXPECT_EQ(r.edit.cursorPosition(), 0);

    r.edit.setFocus();
    r.edit.selectAll();
    // The selected name is replaced by the typing. The '#' is dropped, "RackB " takes 6 of the 16
    // places, and ten digits fill the rest; the last nine are refused.
    QTest::keyClicks(&r.edit, "Rack#B 1234567890123456789");
    EXPECT_EQ(r.edit.text(), "RackB 1234567890") << "sixteen typed characters, no '#'";

    QTest::mouseClick(&r.save, Qt::LeftButton);
    EXPECT_EQ(r.device->name(), "RackB 1234567890");
    EXPECT_EQ(c.model->customName(r.state), u"RackB 1234567890");
    EXPECT_EQ(r.edit.text(), "RackB 1234567890");
}

// Each model gets a name that is shown as it is and one that gives way to the model's name: an
// empty one, or for the KV6581 the single character "X".
INSTANTIATE_TEST_SUITE_P(ThreeModels, CustomNameRowTest,
                         testing::Values(NameCase{&kKV4470Model, "Studio 1", "Studio 1"},
                                         NameCase{&kKV4470Model, "", "KV4470"},
                                         NameCase{&kKV6581Model, "Truck", "Truck"},
                                         NameCase{&kKV6581Model, "X", "KV6581"},
                                         NameCase{&kKV6580Model, "Desk", "Desk"},
                                         NameCase{&kKV6580Model, "", "KV6580"}));

}  // namespace
