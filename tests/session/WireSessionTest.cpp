// A whole session on the three simulated converters, driven through the real window and
// pages: pick each model, change a setting on every page in Auto Apply and again in Manual
// Apply, apply, save and load the settings file, save to a custom slot, load the defaults and
// rename the converter. Every report in and out is traced and compared with the recorded
// session in golden/, so that no change to the code changes what goes on the wire. The trace's
// lines carry the time since the start and DEV lines naming the devices; the recorded session
// holds the reports alone, each without its time, and is compared with those of the trace.
// The session is also captured and replayed (--replay): the replay must trace it again.
//
// KORVENTA_RECORD_SESSION=1 writes the reports over the recorded ones instead (only when the
// change to the wire is meant).

#include "mainwindow/CTaviselDlg.h"
#include "panels/common/CTabbedPanel.h"
#include "platform/MessageBox.h"
#include "platform/hid/TracingBackend.h"
#include "simulator/ReplaySimulation.h"
#include "simulator/Simulation.h"
#include "tests/panels/kv6581/SliderDrag.h"
#include "tests/support/TemporaryCurrentDirectory.h"
#include "widgets/CButtonST.h"
#include "widgets/CColorButton.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QComboBox>
#include <QLineEdit>
#include <QRadioButton>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>
#include <algorithm>

namespace {

std::string ReadAll(const std::filesystem::path& file) {
    std::ifstream in(file, std::ios::binary);
    std::ostringstream text;
    text << in.rdbuf();
    return text.str();
}

// The session's script, run on the window over `backend`, with every report in and out traced
// (platform::TracingBackend) to `log`.
class ScriptedSession {
public:
    ScriptedSession(platform::HidBackend& backend, const std::filesystem::path& log) {
        std::string error;
        auto trace = platform::ReportTrace::Open(log.string(), error);
        EXPECT_TRUE(trace) << error;
        traced = std::make_unique<platform::TracingBackend>(backend, trace);
        window = std::make_unique<CTaviselDlg>(*traced);
        window->wait = [](std::chrono::milliseconds) {};
        window->show();
        window->OnScan();
    }

    void run() {
        // KV4470: five tabs.
        QWidget* panel = pick(1);
        ASSERT_TRUE(panel);
        rename(page(panel, 1), QStringLiteral("Rack A"));
        for (int mode : {0, 1}) {
            choose(page(panel, 5), "settingList", mode);
            QWidget* output = page(panel, 2);
            choose(output, "outputList", 3 + mode);
            choose(output, "colorSpaceList", 1 - mode);
            choose(output, "avOutputList", 1 - mode);
            QWidget* audio = page(panel, 3);
            choose(audio, "deEmbedList", 1 + mode);
            press(audio, mode ? "embedRadio3" : "embedRadio2");
            QWidget* overlay = page(panel, 4);
            choose(overlay, "overlaysList", 1 + mode);
            drag(overlay, "verticalSlider", 20 + mode);
            drag(overlay, "horizontalSlider", 30 + mode);
        }
        functionButtons(page(panel, 5));
        choose(page(panel, 5), "settingList", 0);

        // KV6581: four tabs.
        panel = pick(2);
        ASSERT_TRUE(panel);
        rename(page(panel, 1), QStringLiteral("Rack B"));
        for (int mode : {0, 1}) {
            choose(page(panel, 4), "settingList", mode);
            QWidget* output = page(panel, 2);
            choose(output, "outputFormatList", 3 + mode);
            choose(output, "sdiOutputSourceList", 1 - mode);
            choose(output, "sdiAudioSourceList", 1 + mode);
            QWidget* overlay = page(panel, 3);
            choose(overlay, "overlaysList", 1 + mode);
            drag(overlay, "verticalMarginSlider", 40 + mode);
            drag(overlay, "horizontalMarginSlider", 50 + mode);
            choose(overlay, "imageFlipList", 1 + mode);
        }
        functionButtons(page(panel, 4));
        choose(page(panel, 4), "settingList", 0);

        // KV6580: one page.
        panel = pick(3);
        ASSERT_TRUE(panel);
        rename(panel, QStringLiteral("Rack C"));
        choose(panel, "scalingList", 2);
        choose(panel, "sourceList", 1);
        choose(panel, "audioList", 1);
        choose(panel, "aspectList", 1);

        // Back to the first, which reads its state anew.
        ASSERT_TRUE(pick(1));
        window.reset();
        traced.reset();  // the trace's file is closed with it
    }

private:
    QWidget* pick(int device) {
        window->deviceButton(device)->click();
        return window->currentPanel.data();
    }
    // The page of tab n of a tabbed panel.
    static QWidget* page(QWidget* panel, int n) {
        auto* tabbed = qobject_cast<CTabbedPanel*>(panel);
        EXPECT_TRUE(tabbed);
        tabbed->selectPage(n);
        return tabbed->currentPage();
    }
    static void choose(QWidget* page, const char* list, int row) {
        auto* combo = page->findChild<QComboBox*>(list);
        ASSERT_TRUE(combo) << list;
        combo->setCurrentIndex(row);
    }
    static void drag(QWidget* page, const char* slider, int value) {
        auto* s = page->findChild<QSlider*>(slider);
        ASSERT_TRUE(s) << slider;
        Drag(*s, value);
    }
    static void press(QWidget* page, const char* button) {
        auto* b = page->findChild<QAbstractButton*>(button);
        ASSERT_TRUE(b) << button;
        b->click();
    }
    static void rename(QWidget* page, const QString& name) {
        page->findChild<QLineEdit*>("nameEdit")->setText(name);
        press(page, "saveButton");
    }
    // The function page's file, slot and default buttons, in Manual Apply after the changes.
    static void functionButtons(QWidget* func) {
        press(func, "applyButton");
        press(func, "saveSettingsButton");
        press(func, "loadDefaultsButton");
        press(func, "loadSettingsButton");
        press(func, "saveCustom1Button");
        press(func, "saveCustom2Button");
    }

    std::unique_ptr<platform::TracingBackend> traced;
    std::unique_ptr<CTaviselDlg> window;
};

std::vector<std::string> Lines(const std::string& text) {
    std::vector<std::string> lines;
    std::istringstream in(text);
    for (std::string line; std::getline(in, line);) lines.push_back(line);
    return lines;
}

// The lines of a trace without their time column; with `reportsOnly`, its OUT and IN lines
// alone (the recorded session predates the DEV and GONE lines and the time column, and stays as
// it was recorded: it is compared with the reports of the trace, each without its time).
std::vector<std::string> TraceLines(const std::string& text, bool reportsOnly) {
    std::vector<std::string> lines;
    for (const std::string& line : Lines(text)) {
        const std::string report(platform::TraceLineWithoutTime(line));
        if (reportsOnly && report.rfind("OUT ", 0) != 0 && report.rfind("IN  ", 0) != 0) continue;
        lines.push_back(report);
    }
    return lines;
}

// Compared line by line, so that a difference names its report.
void ExpectSameLines(const std::vector<std::string>& got, const std::vector<std::string>& want) {
    for (size_t line = 0; line < std::max(got.size(), want.size()); ++line) {
        ASSERT_LT(line, got.size()) << "report " << line + 1 << " missing: " << want[line].substr(0, 120);
        ASSERT_LT(line, want.size()) << "report " << line + 1 << " too many: " << got[line].substr(0, 120);
        ASSERT_EQ(got[line], want[line]) << "report " << line + 1 << " of the session";
    }
}

class WireSession : public testing::Test {
protected:
    WireSession() {
        for (const char* model : {"kv4470", "kv6581", "kv6580"}) {
            sim::DeviceSetup setup;
            setup.model = model;
            simulation.addConverter(setup);
        }
        simulation.addForeignInterfaces();
    }

    TemporaryCurrentDirectory directory;
    std::filesystem::path log = std::filesystem::current_path() / "session.log";
    sim::Simulation simulation;
    platform::ScopedMessageRecorder messages;
};

TEST_F(WireSession, EveryReportOfTheScriptedSessionIsTheRecordedOne) {
    ScriptedSession(simulation.backend(), log).run();

    const std::string recorded = KORVENTA_SESSION_GOLDEN;
    const std::string session = ReadAll(log);
    ASSERT_FALSE(session.empty());
    if (std::getenv("KORVENTA_RECORD_SESSION")) {
        std::string reports;
        for (const std::string& line : TraceLines(session, true)) reports += line + '\n';
        std::ofstream(recorded, std::ios::binary) << reports;
        GTEST_SKIP() << "recorded " << recorded;
    }
    const std::string expected = ReadAll(recorded);
    ASSERT_FALSE(expected.empty()) << "no recorded session at " << recorded;
    ExpectSameLines(TraceLines(session, true), Lines(expected));
}

// A capture of the session, replayed (--replay), gives the same trace again: the same devices,
// the same reports in and out, in the same order; nothing is left without an answer.
TEST_F(WireSession, TheReplayOfItsCaptureGivesTheSameTrace) {
    ScriptedSession(simulation.backend(), log).run();
    const std::string capture = ReadAll(log);
    std::string error;
    const auto captured = sim::ReadCapture(capture, error);
    ASSERT_TRUE(captured) << error;

    sim::ReplaySimulation replay(*captured);
    const std::filesystem::path replayed = std::filesystem::current_path() / "replayed.log";
    ScriptedSession(replay.hid(), replayed).run();
    ExpectSameLines(TraceLines(ReadAll(replayed), false), TraceLines(capture, false));
    EXPECT_EQ(replay.unansweredText(), "");
}

}  // namespace
