/*
 * Joins symbol, model name and arrows, so Found with "KV4470" gives "¤ KV4470 >>"; a null model
 * leaves the name empty.
 */
#include "mainwindow/DeviceButtonText.h"

QString DeviceButtonText(DeviceMark mark, const char* model) {
    QChar symbol;
    switch (mark) {
    case DeviceMark::Found: symbol = QChar(0x00A4); break;
    case DeviceMark::Opened: symbol = QChar(0x221A); break;
    case DeviceMark::Failed: symbol = QChar('!'); break;
    }
    return QString(symbol) + QLatin1Char(' ') + QLatin1String(model ? model : "") + QLatin1String(" >>");
}
