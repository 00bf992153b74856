/*
 * Connects a page's lists, radio buttons and sliders to the model's setting rows. Each binding
 * function finds its row by key, shows the record's present value in the control and then connects
 * a handler. Every handler ends in Choose, which works out the byte, traces the choice and either
 * sends it or leaves storing and sending to ApplySetting. Handlers copy the binding but refer to
 * the page, the model, the row and the apply mode, so these must stay valid while the control can
 * still fire.
 */
#include "panels/common/SettingBinder.h"

#include "converters/common/ModelTransactions.h"
#include "panels/common/ApplySetting.h"
#include "panels/common/CPanelPage.h"
#include "panels/common/LabelBuddy.h"
#include "panels/common/PageLists.h"
#include "panels/common/SliderRelease.h"
#include "platform/Trace.h"

#include <QAbstractButton>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QSlider>

#include <algorithm>
#include <cassert>
#include <cstring>

namespace {

// A choice of `chosen` for `row`, traced: stored and sent the row's way. `applyMode` is null
// for a model without one (its rows only send).
void Choose(ControlPanelState& state, const ConverterModel& model, uint8_t* applyMode, const ModelSetting& row,
            const char* line, ChoiceTrace traceChoice, int chosen) {
    uint8_t* record = model.record(state).data();
    // A row that is not sent has no byte: its code is never asked for.
    const bool sends = SendsRow(row, chosen);
    // Worked out before anything is stored, so SentByte sees the record with this field's old
    // value. A row that is not sent is traced with byte 0.
    const uint8_t sent = sends ? SentByte(row, record, chosen) : 0;
    traceChoice(line, row, chosen, sent);
    // Captures by reference, so it may be called only while Choose is running.
    const auto send = [&] {
        if (sends) SendSetting(state, model, row.command, sent);
    };
    // Returns before the apply mode is dereferenced, which is why a null one is allowed for these
    // rows.
    if (row.order == SettingOrder::SendOnly) {
        send();
        return;
    }
    assert(applyMode && "a row that stores belongs to a model with an apply mode");
    // The record gets the chosen number itself, not the byte sent: choosing row 2 stores 2,
    // whatever code SentByte gave for it.
    ApplySetting(*applyMode, record[row.field], static_cast<uint8_t>(chosen), send, row.order);
}

void Bind(CPanelPage& page, const ConverterModel& model, uint8_t* applyMode, std::span<const ListBinding> bindings,
          const std::function<void(const ModelSetting&)>& after) {
    for (const ListBinding& binding : bindings) {
        const ModelSetting& row = BoundRow(model, binding.key);
        auto* list = page.control<QComboBox>(binding.control);
        FillBoundList(*list, row, model.record(page.state()).data());
        // The binding is captured by value because the loop's reference leads into the caller's
        // span; the row is captured by reference and stays in the model's settings.
        ConnectList(*list, &page, [&page, &model, applyMode, &row, binding, after](int chosen) {
            Choose(page.state(), model, applyMode, row, binding.trace, binding.traceChoice, chosen);
            // The overload without an apply mode passes an empty function, and calling that would
            // throw.
            if (after) after(row);
        });
    }
}

// With "%d%%" the value 7 gives "7%"; with "%02d%%" it gives "07%", while 100 stays "100%".
QString Percent(const char* format, int value) { return QString::asprintf(format, value); }

}  // namespace

void TraceChosenRow(const char* line, const ModelSetting&, int chosen, uint8_t) { platform::Trace(line, chosen); }

// The format needs two conversions, the command first and the byte second; the chosen row is not
// passed.
void TraceCommandAndByte(const char* line, const ModelSetting& row, int, uint8_t sent) {
    platform::Trace(line, row.command, sent);
}

const ModelSetting& BoundRow(const ConverterModel& model, const char* key) {
    const ModelSetting* row = FindModelSetting(model.settings, key);
    assert(row && "a page binds only its model's settings");
    return *row;
}

void FillBoundList(QComboBox& list, const ModelSetting& row, const uint8_t* record) {
    FillList(list, row.entries(record), ShownRow(row, record));
}

void BindLists(CPanelPage& page, const ConverterModel& model, uint8_t& applyMode, std::span<const ListBinding> bindings,
               const std::function<void(const ModelSetting&)>& after) {
    Bind(page, model, &applyMode, bindings, after);
}

void BindLists(CPanelPage& page, const ConverterModel& model, std::span<const ListBinding> bindings) {
    Bind(page, model, nullptr, bindings, {});
}

void LabelRadios(std::span<PageControl> controls, const ConverterModel& model, const RadioBinding& binding,
                 const uint8_t* record) {
    const auto texts = BoundRow(model, binding.key).entries(record);
    assert(texts.size() == binding.labels.size() && "one label for each of the row's entries");
    for (size_t k = 0; k < binding.labels.size(); ++k) {
        // Names are compared by their characters, since equal literals in two tables need not
        // share an address.
        auto label = std::find_if(controls.begin(), controls.end(),
                                  [&](const PageControl& c) { return std::strcmp(c.name, binding.labels[k]) == 0; });
        assert(label != controls.end() && "the binding's labels are the template's");
        label->text = texts[k];
    }
}

void BindRadios(CPanelPage& page, const ConverterModel& model, uint8_t& applyMode, const RadioBinding& binding) {
    const ModelSetting& row = BoundRow(model, binding.key);
    const uint8_t* record = model.record(page.state()).data();
    const auto texts = row.entries(record);
    const int shown = ShownRow(row, record);
    // Entry k, button k and label k belong together, so the spans must be as long as the row's
    // texts and in the same order.
    for (size_t k = 0; k < binding.buttons.size(); ++k) {
        auto* button = page.control<QAbstractButton>(binding.buttons[k]);
        button->setAccessibleName(QString::fromStdString(TrimTrailingBlanks(texts[k])));
        // The label beside the button is its buddy, as a page's other labels are their fields'.
        auto* label = page.control<QLabel>(binding.labels[k]);
        if (label) LinkLabelToField(*label, *button);
        // A row without a button checks none.
        if (shown == static_cast<int>(k)) button->setChecked(true);
        // Uses clicked because setChecked above emits toggled but not clicked. Clicking the button
        // that is already checked emits clicked as well, so the same row goes through Choose
        // again.
        QObject::connect(button, &QAbstractButton::clicked, &page, [&page, &model, &applyMode, &row, binding, k] {
            Choose(page.state(), model, &applyMode, row, binding.trace, TraceChosenRow, static_cast<int>(k));
        });
    }
}

void BindSliders(CPanelPage& page, const ConverterModel& model, uint8_t& applyMode,
                 std::span<const SliderBinding> bindings) {
    for (const SliderBinding& binding : bindings) {
        const ModelSetting& row = BoundRow(model, binding.key);
        auto* slider = page.control<QSlider>(binding.slider);
        auto* field = page.control<QLineEdit>(binding.field);
        // A record value beyond the range puts the slider at its end; the field shows the value.
        const int value = model.record(page.state())[row.field];
        // The range must be set before the value, because setValue clamps to the range in force:
        // under QSlider's default of 0 to 99, a value of 100 would end up as 99.
        slider->setRange(row.min, row.max);
        slider->setTickPosition(QSlider::NoTicks);
        slider->setTickInterval(1);
        slider->setValue(value);
        field->setText(Percent("%d%%", value));
        // A move changes only the text; storing and sending wait for the release below.
        if (binding.fieldFollowsMoves)
            QObject::connect(slider, &QSlider::valueChanged, field,
                             [field](int moved) { field->setText(Percent("%02d%%", moved)); });
        OnLeftButtonRelease(*slider, [&page, &model, &applyMode, &row, binding, field](int position) {
            // The position is passed as it is, with no offset for the row's minimum: a release at
            // 7 stores 7.
            Choose(page.state(), model, &applyMode, row, binding.trace, TraceChosenRow, position);
            if (!binding.fieldFollowsMoves) field->setText(Percent("%02d%%", position));
        });
    }
}
