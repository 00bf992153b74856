/*
 * Builds a CTaviselDlg on a simulation and lets tests press its buttons and read back what they
 * show. window() makes the dialog on first use and returns the same one afterwards, and the button
 * helpers go through it. A test that sets backend must do so before that first call, because the
 * choice is made only there. The panel factory appends to events, so a test can check the order in
 * which panels come and go.
 */
#pragma once
// A main window on simulated converters, with message boxes recorded and the model panels'
// creation and destruction written down in order.

#include "mainwindow/CTaviselDlg.h"
#include "panels/factory/PanelFactory.h"
#include "widgets/CColorButton.h"
#include "platform/MessageBox.h"
#include "simulator/Simulation.h"

#include <gtest/gtest.h>

#include <QLabel>

#include <memory>
#include <string>
#include <vector>

class MainWindowTest : public ::testing::Test {
protected:
    MainWindowTest() { simulation.addForeignInterfaces(); }

    void addConverters(const std::vector<std::string>& models) {
        for (const auto& model : models) {
            sim::DeviceSetup setup;
            setup.model = model;
            simulation.addConverter(setup);
        }
    }

    CTaviselDlg& window() {
        if (!dialog) {
            dialog = std::make_unique<CTaviselDlg>(backend ? *backend : simulation.backend());
            dialog->setPanelFactory([this](uint16_t versionNum, QWidget* parent, ControlPanelState& state) {
                QWidget* panel = CreateModelPanel(versionNum, parent, state);
                const std::string name = "panel " + std::to_string(++panelsMade);
                events.push_back("create " + name);
                // The name is captured by value, so "destroy panel 1" still matches its "create
                // panel 1" after later panels have raised the counter.
                QObject::connect(panel, &QObject::destroyed, [this, name] { events.push_back("destroy " + name); });
                return panel;
            });
            dialog->show();
        }
        return *dialog;
    }

    QString buttonText(int k) { return window().deviceButton(k)->text(); }
    uint32_t buttonColour(int k) { return window().deviceButton(k)->textColor(); }
    bool buttonShown(int k) { return !window().deviceButton(k)->isHidden(); }
    int openHandles() {
        int open = 0;
        for (const auto& row : window().deviceTable) open += row.handle != nullptr;
        return open;
    }
    void click(QAbstractButton* button) { button->click(); }

    sim::Simulation simulation;
    platform::HidBackend* backend = nullptr;  // what the window talks to, when not the simulation itself
    platform::ScopedMessageRecorder messages;
    std::vector<std::string> events;
    int panelsMade = 0;
    // Declared last and so destroyed first: panels that die with it still write to events.
    std::unique_ptr<CTaviselDlg> dialog;
};
