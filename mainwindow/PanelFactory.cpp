/*
 * Turns a version number into a new panel: two models get a placeholder given only their name, one
 * its own panel, and other numbers build nothing.
 */
#include "mainwindow/PanelFactory.h"

#include "devicelink/DeviceTable.h"
#include "mainwindow/PlaceholderPanel.h"
#include "panels/kv6580/CMyKV6580.h"

QWidget* CreateModelPanel(uint16_t versionNum, QWidget* parent) {
    switch (versionNum) {
    case DeviceModel::KV4470: return new CPlaceholderPanel(QStringLiteral("KV4470"), parent);
    case DeviceModel::KV6581: return new CPlaceholderPanel(QStringLiteral("KV6581"), parent);
    case DeviceModel::KV6580: return new CMyKV6580(parent);
    default: return nullptr;
    }
}
