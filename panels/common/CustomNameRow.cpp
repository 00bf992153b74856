/*
 * Moves a model's custom name between the shared state and the edit field: show() fills the field
 * from the state, save() writes the field back and then sends the name. The model descriptor
 * selects which name in the state is used.
 */
#include "panels/common/CustomNameRow.h"

#include "converters/common/ConverterModel.h"
#include "converters/common/NameRules.h"
#include "converters/common/ModelTransactions.h"
#include "converters/models/ControlPanelState.h"
#include "panels/common/DipSwitchMessage.h"
#include "panels/common/NameField.h"
#include "platform/CodePage.h"
#include "platform/Trace.h"

#include <QAbstractButton>
#include <QLineEdit>

using platform::Trace;

CustomNameRow::CustomNameRow(QLineEdit& edit, QAbstractButton& save, ControlPanelState& state,
                             const ConverterModel& model)
    : edit_(edit), limit_(AttachNameLimit(edit)), state_(state), model_(model) {
    QObject::connect(&save, &QAbstractButton::clicked, &save, [this] { this->save(); });
}

void CustomNameRow::show() {
    const std::u16string& name = model_.customName(state_);
    // A stored name of zero or one character is traced as no name of its own; from two characters
    // on it is traced as the device's.
    if (name.size() > 1)
        Trace("%s name from the device: %s\n", model_.traceName, platform::ToUtf8(name).c_str());
    else
        Trace("%s has no name of its own; showing the model\n", model_.traceName);
    limit_->setText(QString::fromStdU16String(ShownName(name, model_.name)));
    // Puts the cursor at the start, so a name wider than the field shows its beginning.
    edit_.setCursorPosition(0);
}

void CustomNameRow::save() {
    // The state is written first because SendModelName receives only the state and the model, not
    // the text.
    model_.customName(state_) = edit_.text().toStdU16String();
    Trace("%s save name: %s\n", model_.traceName, edit_.text().toUtf8().constData());
    SendModelName(state_, model_);
}

void CustomNameRow::traceEnterIgnored(QWidget* focus) const {
    if (focus == &edit_) Trace("%s Enter in the name field ignored\n", model_.traceName);
}

void ReportPcControl(PcControl result, const ConverterModel& model) {
    switch (result) {
    case PcControl::Accepted: break;
    case PcControl::Ignored: ShowDipSwitchMessage(); break;
    case PcControl::NotChecked: Trace("%s status: PC control not checked; no message\n", model.traceName); break;
    }
}
