#pragma once
// Drop-down lists on the pages: filled at explicit positions with the row to show chosen, and
// connected only afterwards, so that filling a list never sends anything.

#include <QComboBox>

#include <functional>
#include <span>

// Inserts the entries at positions 0, 1, ... and chooses `row`; a row that is not in the
// list chooses nothing (the list shows no selection).
void FillList(QComboBox& list, std::span<const char* const> entries, int row);

// Calls `chosen` with the row each time the list's selection changes to a row of the list
// (never with -1, the row of an empty selection).
void ConnectList(QComboBox& list, QObject* context, std::function<void(int row)> chosen);
