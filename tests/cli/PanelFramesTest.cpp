// korventa against the panels: a `set` sends the very frames that the page sends for the same
// change in Auto Apply (the two simulator logs compared), and the settings files of `save`
// and of the function page's Save Settings are the same text and load into each other.

#include "tests/cli/RunKorventa.h"
#include "cli/SettingKeys.h"
#include "tests/panels/kv6581/SliderDrag.h"
#include "tests/support/TemporaryCurrentDirectory.h"

#include "converters/common/ModelTransactions.h"
#include "converters/kv4470/KV4470Model.h"
#include "converters/kv6581/KV6581Model.h"
#include "converters/models/ControlPanelState.h"
#include "devicelink/DeviceDiscovery.h"
#include "panels/kv4470/CKV4470_Audio.h"
#include "panels/kv4470/CKV4470_Func.h"
#include "panels/kv4470/CKV4470_Output.h"
#include "panels/kv4470/CKV4470_Overlay.h"
#include "panels/kv6580/CMyKV6580.h"
#include "panels/kv6581/CKV6581_Func.h"
#include "panels/kv6581/CKV6581_Output.h"
#include "panels/kv6581/CKV6581_Overlay.h"
#include "simulator/Simulation.h"

#include <QComboBox>
#include <QLabel>
#include <QRadioButton>

#include <functional>
#include <memory>

namespace {

// The two refresh wrappers fix the model argument of RefreshModel, so that they fit the `refresh`
// column of the case tables, which takes a function of the state alone.
void RefreshKV4470(ControlPanelState& state) { RefreshModel(state, kKV4470Model); }
void RefreshKV6581(ControlPanelState& state) { RefreshModel(state, kKV6581Model); }

// The full-state reads of the three models: not changes.
const std::vector<std::string> kReads = {
    "00 A5 6C 14 02 81 01 03 00 00 00 00 00 00 00 00 00 50 00 ",
    "00 A5 6C 14 02 81 01 03 00 00 00 00 00 00 00 00 00 80 C9 F0 80 00 ",
    "00 A5 6C 14 02 81 01 03 00 00 00 00 00 00 00 00 00 A0 00 ",
};

// The panel's side: one simulated converter, read as the panel opens it, with a report log.
struct PanelRun {
    // Declared before `state` and therefore destroyed after it: the device that the state's table
    // holds was opened on this simulation's HID side. It is a pointer because the simulation can
    // be made only once the constructor body has parsed its options.
    std::unique_ptr<sim::Simulation> sim;
    ControlPanelState state;

    // The simulator runs inside the test process here, while the tool runs as a program with a
    // simulator of its own. A parse error is reported with EXPECT, since the ASSERT macros return
    // from their function and cannot be used in a constructor.
    PanelRun(const std::string& devices, const std::string& log) {
        std::string error;
        auto options = sim::ParseSimulationArguments({"--simulate=" + devices, "--sim-log", log}, error);
        EXPECT_TRUE(options) << error;
        sim = std::make_unique<sim::Simulation>(*options);
        ScanDevices(sim->hid(), state.deviceTable, IsConverterModel);
        // The selection counts from 1 and the table from 0: device 1 is deviceTable[0], opened on
        // the next line.
        state.selectedDevice = 1;
        OpenDevice(sim->hid(), state.deviceTable[0]);
        // Pauses between transactions return at once, so the panel's side loses no time on them.
        state.wait = [](std::chrono::milliseconds) {};
    }
    PanelRun(const PanelRun&) = delete;
    PanelRun& operator=(const PanelRun&) = delete;
};

// Makes a step that builds the page on the given state, finds the combo box by its object name and
// selects a row. Qt signals a new index only if it differs from the current one, so the row must
// not be the one the page already shows, or no frame goes out. A failed ASSERT leaves only this
// lambda; the caller notices it by the missing frame.
template <typename Page>
std::function<void(ControlPanelState&)> Pick(const char* list, int row) {
    return [=](ControlPanelState& state) {
        Page page(nullptr, state);
        auto* combo = page.template findChild<QComboBox*>(list);
        ASSERT_NE(combo, nullptr) << list;
        combo->setCurrentIndex(row);
    };
}

// Drags a margin slider as a user does: the page stores and sends on the button's release.
template <typename Page>
std::function<void(ControlPanelState&)> Drag(const char* slider, int value) {
    // The lambda copies its arguments because it runs long after this function has returned; the
    // name pointer stays valid since the callers pass string literals. The `::` in the last call
    // picks the global helper for a slider, not this template.
    return [=](ControlPanelState& state) {
        Page page(nullptr, state);
        page.show();
        // The page has to be on screen before the slider is dragged, so that its layout has given
        // the slider its real size.
        ASSERT_TRUE(QTest::qWaitForWindowExposed(&page));
        auto* control = page.template findChild<QSlider*>(slider);
        ASSERT_NE(control, nullptr) << slider;
        ::Drag(*control, value);
    };
}

TEST(KorventaPanelFrames, SetSendsThePagesFramesForTheSameChange) {
    // Each row states one change twice: as the text for `set` and as the row in the page's list,
    // and both must mean the same value. The firmware matters for that: row 2 of outputList is
    // 1080p59.94 with fw=12.44 but 1080p50 with fw=12.43.
    const struct {
        std::string devices;
        std::string assignment;
        // Null for the KV6580 cases, whose page is built without a status read before it.
        std::function<void(ControlPanelState&)> refresh;
        std::function<void(ControlPanelState&)> page;
    } cases[] = {
        {"kv4470:fw=12.44", "output-format=1080p59.94", RefreshKV4470, Pick<CKV4470_Output>("outputList", 2)},
        {"kv4470:fw=12.43", "output-format=1080p50", RefreshKV4470, Pick<CKV4470_Output>("outputList", 2)},
        {"kv4470", "colour-space=YUV 4:2:2", RefreshKV4470, Pick<CKV4470_Output>("colorSpaceList", 1)},
        {"kv4470", "av-output=PAL", RefreshKV4470, Pick<CKV4470_Output>("avOutputList", 1)},
        {"kv4470", "de-embedding=SDI Channel 9-10", RefreshKV4470, Pick<CKV4470_Audio>("deEmbedList", 4)},
        {"kv4470", "embedding=Analog Audio", RefreshKV4470,
         [](ControlPanelState& s) {
             // The embedding is not a combo box, so Pick does not fit; a mouse click on button 3
             // makes the choice that the tool calls "Analog Audio".
             CKV4470_Audio page(nullptr, s);
             QTest::mouseClick(page.embedButton(3), Qt::LeftButton);
         }},
        {"kv4470", "overlays=Delay 5 seconds", RefreshKV4470, Pick<CKV4470_Overlay>("overlaysList", 2)},
        {"kv4470", "vertical-margin=7", RefreshKV4470,
         Drag<CKV4470_Overlay>("verticalSlider", 7)},
        {"kv4470", "horizontal-margin=93", RefreshKV4470,
         Drag<CKV4470_Overlay>("horizontalSlider", 93)},
        {"kv6581", "vertical-margin=42", RefreshKV6581, Drag<CKV6581_Overlay>("verticalMarginSlider", 42)},
        {"kv6581", "horizontal-margin=7", RefreshKV6581, Drag<CKV6581_Overlay>("horizontalMarginSlider", 7)},
        {"kv6581:fw=11.17", "output-format=720p23.98", RefreshKV6581,
         Pick<CKV6581_Output>("outputFormatList", 19)},
        {"kv6581:fw=11.16", "output-format=625i50_Cut", RefreshKV6581,
         Pick<CKV6581_Output>("outputFormatList", 15)},
        {"kv6581", "sdi-output-source=AV", RefreshKV6581, Pick<CKV6581_Output>("sdiOutputSourceList", 1)},
        {"kv6581", "sdi-audio-source=Analog Audio Input", RefreshKV6581,
         Pick<CKV6581_Output>("sdiAudioSourceList", 2)},
        {"kv6581", "overlays=OFF", RefreshKV6581, Pick<CKV6581_Overlay>("overlaysList", 1)},
        {"kv6581", "image-flip=Horizonal & Vertical", RefreshKV6581, Pick<CKV6581_Overlay>("imageFlipList", 3)},
        {"kv6581", "freeze=ON", RefreshKV6581, Pick<CKV6581_Overlay>("freezeList", 1)},
        {"kv6580", "scaling=720p59.94", nullptr, Pick<CMyKV6580>("scalingList", 12)},
        {"kv6580", "source=Auto", nullptr, Pick<CMyKV6580>("sourceList", 1)},
        {"kv6580", "audio=Follow Input", nullptr, Pick<CMyKV6580>("audioList", 1)},
        {"kv6580", "aspect-ratio=16:9", nullptr, Pick<CMyKV6580>("aspectList", 1)},
    };
    // Both logs are used again by every case. The count of one frame below holds only because each
    // run starts its log afresh.
    const std::string panelLog = testing::TempDir() + "/korventa-panel.log";
    const std::string toolLog = testing::TempDir() + "/korventa-tool.log";
    for (const auto& c : cases) {
        SCOPED_TRACE(c.devices + " " + c.assignment);
        {
            // The inner block ends the panel's simulation before its log is read.
            PanelRun panel(c.devices, panelLog);
            if (c.refresh) c.refresh(panel.state);  // what the status page reads first
            c.page(panel.state);
        }
        // The tool gets a new converter from the same device text, so it starts from the same
        // settings as the page did and not from what the page has just changed.
        const KorventaRun run = RunKorventa({"--simulate=" + c.devices, "--sim-log", toolLog, "set", c.assignment});
        EXPECT_EQ(run.status, 0) << run.err;
        // Frames that begin with an entry of kReads are dropped, so the two sides may read the
        // state a different number of times and still compare equal.
        const auto panelFrames = ChangeFrames(panelLog, kReads);
        // Without this count, two empty lists would pass as equal, for instance when the page's
        // control was not found or its value did not change.
        ASSERT_EQ(panelFrames.size(), 1u);
        EXPECT_EQ(ChangeFrames(toolLog, kReads), panelFrames);
    }
}

// Every key's values are the entries of the page's list, in the page's order.
TEST(KorventaPanelLists, KeyValuesAreThePagesListEntries) {
    const struct {
        std::string devices;
        // The number that FindSettingKey takes: 1 is the KV4470, 2 the KV6581, 3 the KV6580. It
        // also chooses the refresh and the status record below.
        uint16_t model;
        const char* key;
        // Builds the page on demand, because it must see the state after the refresh; the common
        // QWidget type lets one table hold pages of different classes.
        std::function<std::unique_ptr<QWidget>(ControlPanelState&)> page;
        const char* list;
    } cases[] = {
        {"kv4470:fw=12.44", 1, "output-format", [](ControlPanelState& s) { return std::make_unique<CKV4470_Output>(nullptr, s); }, "outputList"},
        {"kv4470:fw=12.43", 1, "output-format", [](ControlPanelState& s) { return std::make_unique<CKV4470_Output>(nullptr, s); }, "outputList"},
        {"kv4470", 1, "colour-space", [](ControlPanelState& s) { return std::make_unique<CKV4470_Output>(nullptr, s); }, "colorSpaceList"},
        {"kv4470", 1, "av-output", [](ControlPanelState& s) { return std::make_unique<CKV4470_Output>(nullptr, s); }, "avOutputList"},
        {"kv4470", 1, "de-embedding", [](ControlPanelState& s) { return std::make_unique<CKV4470_Audio>(nullptr, s); }, "deEmbedList"},
        {"kv4470", 1, "overlays", [](ControlPanelState& s) { return std::make_unique<CKV4470_Overlay>(nullptr, s); }, "overlaysList"},
        {"kv6581:fw=11.17", 2, "output-format", [](ControlPanelState& s) { return std::make_unique<CKV6581_Output>(nullptr, s); }, "outputFormatList"},
        {"kv6581:fw=11.16", 2, "output-format", [](ControlPanelState& s) { return std::make_unique<CKV6581_Output>(nullptr, s); }, "outputFormatList"},
        {"kv6581", 2, "sdi-output-source", [](ControlPanelState& s) { return std::make_unique<CKV6581_Output>(nullptr, s); }, "sdiOutputSourceList"},
        {"kv6581", 2, "sdi-audio-source", [](ControlPanelState& s) { return std::make_unique<CKV6581_Output>(nullptr, s); }, "sdiAudioSourceList"},
        {"kv6581", 2, "overlays", [](ControlPanelState& s) { return std::make_unique<CKV6581_Overlay>(nullptr, s); }, "overlaysList"},
        {"kv6581", 2, "image-flip", [](ControlPanelState& s) { return std::make_unique<CKV6581_Overlay>(nullptr, s); }, "imageFlipList"},
        {"kv6581", 2, "freeze", [](ControlPanelState& s) { return std::make_unique<CKV6581_Overlay>(nullptr, s); }, "freezeList"},
        {"kv6580", 3, "scaling", [](ControlPanelState& s) { return std::make_unique<CMyKV6580>(nullptr, s); }, "scalingList"},
        {"kv6580", 3, "source", [](ControlPanelState& s) { return std::make_unique<CMyKV6580>(nullptr, s); }, "sourceList"},
        {"kv6580", 3, "audio", [](ControlPanelState& s) { return std::make_unique<CMyKV6580>(nullptr, s); }, "audioList"},
        {"kv6580", 3, "aspect-ratio", [](ControlPanelState& s) { return std::make_unique<CMyKV6580>(nullptr, s); }, "aspectList"},
    };
    const std::string log = testing::TempDir() + "/korventa-lists.log";
    for (const auto& c : cases) {
        SCOPED_TRACE(c.devices + " " + c.key);
        PanelRun panel(c.devices, log);
        // Read before the page is built, as the entries can depend on the firmware. Model 3 has no
        // refresh here.
        if (c.model == 1) RefreshKV4470(panel.state);
        if (c.model == 2) RefreshKV6581(panel.state);
        const auto page = c.page(panel.state);
        const auto* list = page->findChild<QComboBox*>(c.list);
        ASSERT_NE(list, nullptr);
        std::vector<std::string> entries;
        for (int row = 0; row < list->count(); ++row) entries.push_back(list->itemText(row).toStdString());
        const SettingKey* key = FindSettingKey(c.model, c.key);
        ASSERT_NE(key, nullptr);
        // ValueTexts takes the status record as plain bytes. The record decides the values too:
        // both KV4470 output-format cases look up the same key, and only their records, read from
        // fw=12.44 and fw=12.43, tell the lists apart.
        const uint8_t* record = c.model == 1   ? reinterpret_cast<const uint8_t*>(&panel.state.kv4470Status)
                                : c.model == 2 ? reinterpret_cast<const uint8_t*>(&panel.state.kv6581Status)
                                               : reinterpret_cast<const uint8_t*>(&panel.state.kv6580Status);
        EXPECT_EQ(ValueTexts(*key, record), entries);
    }
    // The KV4470's embedding is four radio buttons beside these labels.
    PanelRun panel("kv4470", log);
    CKV4470_Audio audio(nullptr, panel.state);
    std::vector<std::string> labels;
    // A label that is not found is skipped here and shows up as a shorter list in the comparison.
    for (const char* name : {"embedLabel1", "embedLabel2", "embedLabel3", "embedLabel4"})
        if (const auto* label = audio.findChild<QLabel*>(name)) labels.push_back(label->text().toStdString());
    // No record is passed: the texts of this key are expected to be the same whatever the
    // converter's status.
    EXPECT_EQ(ValueTexts(*FindSettingKey(1, "embedding"), nullptr), labels);
}

// The tool's file is the function page's file, byte for byte, and each loads the other's.
TEST(KorventaPanelFiles, SaveAndLoadSettingsReadEachOthersFiles) {
    // The page's save and load take no file name and use the current directory, and the tool,
    // started through the shell, inherits that directory. Both sides thus meet in one empty place.
    TemporaryCurrentDirectory cwd;
    const std::string panelLog = testing::TempDir() + "/korventa-panel-file.log";
    const std::string toolLog = testing::TempDir() + "/korventa-tool-file.log";
    const struct {
        std::string devices;
        // The fixed name that the page itself uses; it is never handed to `press`.
        const char* file;
        std::function<void(ControlPanelState&)> refresh;
        std::function<void(ControlPanelState&)> setUp;  // non-default settings in the panel's record
        std::function<void(ControlPanelState&, int)> press;  // 0 Save Settings, 1 Load Settings
    } cases[] = {
        {"kv4470:fw=12.44", "userSettings_kv4470.ini", RefreshKV4470,
         [](ControlPanelState& s) {
             // Only the panel's record is changed, nothing is sent. The values differ from the
             // start settings, so that a later load can be told from no load at all.
             s.kv4470Status.outputFormat = 3;
             s.kv4470Status.colorSpace = 2;
             s.kv4470Status.verticalMargin = 42;
         },
         [](ControlPanelState& s, int button) {
             // The handler is called directly on a page made for this one press, without a click.
             CKV4470_Func page(nullptr, s);
             button == 0 ? page.OnSaveSettings() : page.OnLoadSettings();
         }},
        {"kv6581:fw=11.17", "userSettings_kv6581.ini", RefreshKV6581,
         [](ControlPanelState& s) {
             s.kv6581Status.outputFormat = 19;
             s.kv6581Status.imageFlip = 2;
             s.kv6581Status.horizontalMargin = 9;
         },
         [](ControlPanelState& s, int button) {
             CKV6581_Func page(nullptr, s);
             button == 0 ? page.OnSaveSettings() : page.OnLoadSettings();
         }},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.devices);
        // A converter read afresh: the tool's file and the panel's file are the same text.
        const std::string toolFile = std::string("tool-") + c.file;
        // The "tool-" prefix keeps this file apart from the page's own, which the panel writes
        // next and which is overwritten again further down.
        const KorventaRun save = RunKorventa({"--simulate=" + c.devices, "save", toolFile});
        ASSERT_EQ(save.status, 0) << save.err;
        {
            PanelRun panel(c.devices, panelLog);
            c.refresh(panel.state);
            c.press(panel.state, 0);
        }
        EXPECT_EQ(ReadWhole(toolFile), ReadWhole(c.file));

        // The panel saves other settings; the tool loads them: the same apply-all frame as the
        // panel's Load Settings, and the converter takes them.
        {
            PanelRun panel(c.devices, panelLog);
            c.refresh(panel.state);
            c.setUp(panel.state);
            c.press(panel.state, 0);
            // Puts the converter's start settings back into the record after the save, so the
            // values that Load Settings sends can come only from the file.
            c.refresh(panel.state);
            c.press(panel.state, 1);
        }
        // Again a fresh converter, given the file that the panel saved from the changed settings.
        const KorventaRun load = RunKorventa({"--simulate=" + c.devices, "--sim-log", toolLog, "load", c.file});
        EXPECT_EQ(load.status, 0) << load.err;
        EXPECT_EQ(ChangeFrames(toolLog, kReads), ChangeFrames(panelLog, kReads));
        // Rules out two empty logs. It also shows that Save Settings sends no change, since the
        // panel's run saved and loaded but left a single frame.
        EXPECT_EQ(ChangeFrames(toolLog, kReads).size(), 1u);

        // The panel loads the tool's file: its record takes the saved (start) settings.
        std::filesystem::copy_file(toolFile, c.file, std::filesystem::copy_options::overwrite_existing);
        // The tool's file has just been copied over the page's fixed name, because the page can
        // load no other. It holds the start settings saved at the top of this case.
        PanelRun panel(c.devices, panelLog);
        c.refresh(panel.state);
        // Makes the record differ from the file first: on the KV4470 verticalMargin goes from 0 to
        // 42, and only a load that works brings it back to 0.
        c.setUp(panel.state);
        c.press(panel.state, 1);
        // All four checks run for both models. The record of the model that is not under test was
        // never set up, so its fields simply stay 0.
        EXPECT_EQ(panel.state.kv4470Status.outputFormat, 0);
        EXPECT_EQ(panel.state.kv6581Status.outputFormat, 0);
        EXPECT_EQ(panel.state.kv4470Status.verticalMargin, 0);
        EXPECT_EQ(panel.state.kv6581Status.imageFlip, 0);
    }
}

}  // namespace
