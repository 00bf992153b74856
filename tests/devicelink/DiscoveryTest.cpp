/*
 * Runs ScanDevices and OpenDevice on a simulated backend with changing sets of plugged interfaces.
 * A scan fills the table from the interface paths without opening anything; opening then
 * enumerates again, looks for the interface that matches a row and stores its handle there. Rows
 * must therefore come from a scan before they are opened. OpenDevice returns 0 even when nothing
 * was opened, so the tests look at the row's handle and at OpenFailure for the outcome.
 */
#include "devicelink/DeviceDiscovery.h"
#include "converters/models/ModelTable.h"
#include "simulator/KV4470Device.h"
#include "simulator/KV6580Device.h"
#include "simulator/KV6581Device.h"
#include "simulator/Simulation.h"

#include <gtest/gtest.h>

#include <cstring>

namespace {

// Each test gets a fresh simulation and an empty table.
class Discovery : public testing::Test {
protected:
    sim::Simulation sim;
    DeviceTable table;

    // Takes a device number counted from 1, as selectedDevice does, so 0 must not be passed.
    std::string tailOf(int device) { return table[device - 1].pathTail.data(); }
};

TEST_F(Discovery, NoInterfacesLeavesTheTableEmpty) {
    EXPECT_EQ(ScanDevices(sim.backend(), table, IsConverterModel), 0);
    for (const auto& row : table) EXPECT_FALSE(row.isFilled());
}

TEST_F(Discovery, ConvertersInEnumerationOrderOthersPassedOver) {
    sim.add<sim::KV6581Device>();
    // Plugged in between the two converters, so the result also shows that skipped interfaces
    // leave no gap in the table.
    sim.addForeignInterfaces();  // another vendor, version number 4, IDs of 0
    sim.add<sim::KV4470Device>();
    ASSERT_EQ(ScanDevices(sim.backend(), table, IsConverterModel), 2);
    EXPECT_EQ(table[0].versionNum, kModelKV6581);
    EXPECT_EQ(table[1].versionNum, kModelKV4470);
    EXPECT_NE(table[0].addr, table[1].addr);
    EXPECT_EQ(tailOf(1), "{4d1e55b2-f16f-11cf-88cb-001111000030}");
    EXPECT_FALSE(table[2].isFilled());
    // Scanning lists devices but leaves them closed.
    for (const auto& row : table) EXPECT_EQ(row.handle, nullptr);
}

TEST_F(Discovery, RowsComeFromTheInterfacePathAndOpenTakesTheNode) {
    // What open() takes (a hidraw node) and what tells converters apart (the interface path)
    // differ, as they do on Linux: taking one for the other loses the instance or opens nothing.
    sim.add<sim::KV6581Device>();
    sim.add<sim::KV6580Device>();
    const auto interfaces = sim.backend().enumerate();
    ASSERT_EQ(interfaces->size(), 2u);
    // Parsed as an interface path, this node would give zero IDs and no instance.
    EXPECT_EQ((*interfaces)[1].path, "/dev/hidraw1");
    ASSERT_EQ(ScanDevices(sim.backend(), table, IsConverterModel), 2);
    EXPECT_EQ(table[0].addr, 0x2A6C0001u);
    EXPECT_EQ(table[1].addr, 0x2A6C1112u);
    EXPECT_EQ(tailOf(2), "{4d1e55b2-f16f-11cf-88cb-001111000030}");
    ASSERT_EQ(OpenDevice(sim.backend(), table[1]), 0);
    EXPECT_NE(table[1].handle, nullptr);
}

// The return value is capped along with the table, so it counts stored rows and not the 130
// interfaces present.
TEST_F(Discovery, TableHoldsAtMost128) {
    for (int i = 0; i < 130; ++i) sim.add<sim::KV6580Device>();
    EXPECT_EQ(ScanDevices(sim.backend(), table, IsConverterModel), 128);
    EXPECT_TRUE(table[127].isFilled());
}

// A new scan drops the old handle even though the same converter is found again; callers have to
// reopen after scanning.
TEST_F(Discovery, ScanClosesTheOpenHandleAndRefills) {
    sim.add<sim::KV6580Device>();
    ScanDevices(sim.backend(), table, IsConverterModel);
    ASSERT_EQ(OpenDevice(sim.backend(), table[0]), 0);
    ASSERT_NE(table[0].handle, nullptr);
    EXPECT_EQ(ScanDevices(sim.backend(), table, IsConverterModel), 1);
    EXPECT_EQ(table[0].handle, nullptr);
}

// Both converters have the same IDs and tail, so only the instance number tells them apart.
// Matching on the tail alone would open the first device for the second row.
TEST_F(Discovery, OpenFindsTheRowByInstanceWhenTailsAreShared) {
    auto first = sim.add<sim::KV6580Device>();
    auto second = sim.add<sim::KV6580Device>();
    ASSERT_EQ(ScanDevices(sim.backend(), table, IsConverterModel), 2);
    ASSERT_EQ(OpenDevice(sim.backend(), table[1]), 0);
    ASSERT_NE(table[1].handle, nullptr);
    uint8_t frame[577] = {};
    frame[1] = 0xA5;  // whatever arrives, the second device must be the one that sees it
    // The result of the write is ignored; the counters below show which device received the
    // report.
    table[1].handle->write(frame, std::chrono::milliseconds(100));
    EXPECT_EQ(first->reportsReceived(), 0);
    EXPECT_EQ(second->reportsReceived(), 1);
}

TEST_F(Discovery, OpenOfAnUnpluggedConverterFindsNothing) {
    auto device = sim.add<sim::KV4470Device>();
    ScanDevices(sim.backend(), table, IsConverterModel);
    // Unplugged after the scan, so the row is still filled while the next enumeration no longer
    // lists the interface.
    device->unplugNow();
    OpenFailure failure;
    // 0 with a null handle means that the interfaces could be listed but the device was not
    // opened; found separates a missing converter from one that refused.
    EXPECT_EQ(OpenDevice(sim.backend(), table[0], &failure), 0);
    EXPECT_EQ(table[0].handle, nullptr);
    EXPECT_FALSE(failure.found);
}

TEST_F(Discovery, AConverterThatRefusesToOpenIsListedAndItsFailureExplained) {
    sim::DeviceSetup setup;
    setup.permissionDenied = true;
    sim.add<sim::KV6581Device>(setup);
    // The refusal does not keep the device out of the table, because a scan does not need to open
    // it.
    ASSERT_EQ(ScanDevices(sim.backend(), table, IsConverterModel), 1);
    OpenFailure failure;
    EXPECT_EQ(OpenDevice(sim.backend(), table[0], &failure), 0);
    EXPECT_EQ(table[0].handle, nullptr);
    EXPECT_TRUE(failure.found);
    EXPECT_EQ(failure.error, platform::OpenError::PermissionDenied);
}

TEST_F(Discovery, NoInterfaceSet) {
    sim.add<sim::KV4470Device>();
    // Fills a row first, so that the last check shows the failed scan emptied it.
    ScanDevices(sim.backend(), table, IsConverterModel);
    sim.backend().setEnumerationFails(true);
    // A failed enumeration is the case here that gets its own return code; a missing or refusing
    // device returns 0.
    EXPECT_EQ(OpenDevice(sim.backend(), table[0]), kOpenNoInterfaceSet);
    EXPECT_EQ(ScanDevices(sim.backend(), table, IsConverterModel), 0);
    EXPECT_FALSE(table[0].isFilled());
}

TEST_F(Discovery, RowWithoutInstanceMatchesOnIdsAlone) {
    // A path whose product ID is followed by '&' yields no instance and no tail: still a row,
    // and opening it takes the first interface with the same IDs.
    platform::HidInterfaceInfo info;
    info.vendorId = 0x0483;
    info.productId = 0x5750;
    info.versionNumber = 3;
    // Both paths are the same here, so the string that yields no instance also serves for opening.
    info.path = info.interfacePath = "\\\\?\\hid#vid_0483&pid_5750&mi_00#7&1&0&0000#{x}";
    sim.backend().plug(info, std::make_shared<sim::KV6580Device>());
    ASSERT_EQ(ScanDevices(sim.backend(), table, IsConverterModel), 1);
    EXPECT_EQ(table[0].addr, 0u);
    EXPECT_STREQ(table[0].pathTail.data(), "");
    EXPECT_EQ(OpenDevice(sim.backend(), table[0]), 0);
    EXPECT_NE(table[0].handle, nullptr);
}

}  // namespace
