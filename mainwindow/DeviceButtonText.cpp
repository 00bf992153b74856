#include "mainwindow/DeviceButtonText.h"

const char* ModelName(uint16_t versionNum) {
    switch (versionNum) {
    case DeviceModel::KV4470: return "KV4470";
    case DeviceModel::KV6581: return "KV6581";
    case DeviceModel::KV6580: return "KV6580";
    default: return nullptr;
    }
}

bool HoldsConverter(const DeviceEntry& row) { return row.isFilled() && ModelName(row.versionNum) != nullptr; }

QString DeviceButtonText(DeviceMark mark, uint16_t versionNum) {
    QChar symbol;
    switch (mark) {
    case DeviceMark::Found: symbol = QChar(0x00A4); break;
    case DeviceMark::Opened: symbol = QChar(0x221A); break;
    case DeviceMark::Failed: symbol = QChar('!'); break;
    }
    const char* model = ModelName(versionNum);
    return QString(symbol) + QLatin1Char(' ') + QLatin1String(model ? model : "") + QLatin1String(" >>");
}
