/*
 * Fills lists with their signals blocked and passes later selection changes on to a callback.
 */
#include "panels/common/PageLists.h"

void FillList(QComboBox& list, std::span<const char* const> entries, int row) {
    const QSignalBlocker quiet(list);
    for (size_t i = 0; i < entries.size(); ++i) list.insertItem(static_cast<int>(i), QString::fromUtf8(entries[i]));
    // In a list of three entries, row 2 is chosen but row 3 becomes -1.
    list.setCurrentIndex(row >= 0 && row < list.count() ? row : -1);
}

void ConnectList(QComboBox& list, QObject* context, std::function<void(int row)> chosen) {
    QObject::connect(&list, &QComboBox::currentIndexChanged, context, [chosen = std::move(chosen)](int row) {
        if (row >= 0) chosen(row);
    });
}
