#pragma once
// The custom-name row of a status page: the name field with its limit, the Save button, the
// shown-name rule (the device's own name, or the model's when it has none) and their trace
// lines, for any model through its descriptor. Also what a page does with the PC-control
// result when it opens.

#include "converters/common/PcControlCheck.h"

class QAbstractButton;
class QLineEdit;
class QWidget;
class TypedLengthLimit;
struct ConverterModel;
struct ControlPanelState;

class CustomNameRow {
public:
    // Puts the limit on `edit` and sends the name when `save` is clicked.
    CustomNameRow(QLineEdit& edit, QAbstractButton& save, ControlPanelState& state, const ConverterModel& model);
    CustomNameRow(const CustomNameRow&) = delete;
    CustomNameRow& operator=(const CustomNameRow&) = delete;

    // Shows the name the state holds (the model's name for a device without one of its own).
    void show();
    // The field's text goes out as it stands; the field shows what it showed.
    void save();
    // Enter is no Save: says so when the field has the focus.
    void traceEnterIgnored(QWidget* focus) const;

private:
    QLineEdit& edit_;
    TypedLengthLimit* limit_;
    ControlPanelState& state_;
    const ConverterModel& model_;
};

// The DIP-switch message when the device ignored the computer; a trace line when the name was
// too long to check.
void ReportPcControl(PcControl result, const ConverterModel& model);
