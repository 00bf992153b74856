#pragma once
// Creates the model panel for a converter's version number (1 KV4470, 2 KV6581, 3 KV6580)
// as a child of `parent`; null for any other number. The caller places and shows it. A panel
// frees itself when it is closed (Qt::WA_DeleteOnClose): its owner only closes it.

#include <QWidget>

#include <cstdint>

QWidget* CreateModelPanel(uint16_t versionNum, QWidget* parent);
