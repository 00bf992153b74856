/*
 * Builds the function page and turns its buttons into work on the model's record, which lives in
 * the shared state. Loading a file or the defaults changes the record first and then hands it to
 * ApplyAll, whatever the apply mode is. Changing the mode or saving to a file makes no such call.
 */
#include "panels/common/CFunctionPage.h"

#include "converters/common/ModelTransactions.h"
#include "converters/common/SettingsFile.h"
#include "panels/common/PageLists.h"
#include "platform/MessageBox.h"
#include "platform/Trace.h"
#include "widgets/CButtonST.h"
#include "widgets/SkinButtonSetups.h"

#include <QComboBox>
#include <QDir>

#include <array>

using platform::Trace;

namespace {

// The row is stored as the apply mode itself: row 0 sends at once, row 1 waits for Apply.
// Reordering the entries would swap the modes.
constexpr std::array<const char*, 2> kSettingEntries = {"Auto Apply", "Manual Apply"};

// A relative name is completed with the working directory, so a message shows the full path; an
// absolute one stays as it is.
QString FileShown(const char* file) { return QDir::current().absoluteFilePath(QString::fromUtf8(file)); }

}  // namespace

CFunctionPage::CFunctionPage(QWidget* parent, ControlPanelState& state, const ConverterModel& model,
                             std::span<const PageControl> controls)
    : CPanelPage(parent, state), model_(model) {
    using namespace functionpage;
    // Creates the controls that the lookups below dereference, so `controls` must hold the names
    // in `functionpage`.
    createFromTemplate(controls);
    auto* setting = control<QComboBox>(kSettingList);
    FillList(*setting, kSettingEntries, applyMode());
    for (CButtonST* button : findChildren<CButtonST*>(QString(), Qt::FindDirectChildrenOnly)) SetUpSkinColourButton(*button);
    control(kApply)->setVisible(applyMode() != 0);
    finishPage(kCommonPageColours);

    // Connected after the list is filled, so filling it cannot reach OnSettingChosen.
    ConnectList(*setting, this, [this](int row) { OnSettingChosen(row); });
    auto onClick = [this](const char* name, auto handler) {
        // With `this` as context the connection ends with the page.
        connect(control<CButtonST>(name), &QAbstractButton::clicked, this, handler);
    };
    onClick(kApply, [this] { OnApply(); });
    onClick(kSaveSettings, [this] { OnSaveSettings(); });
    onClick(kSaveCustom1, [this] { OnSaveToCustom(1); });
    onClick(kLoadSettings, [this] { OnLoadSettings(); });
    onClick(kSaveCustom2, [this] { OnSaveToCustom(2); });
    onClick(kLoadDefaults, [this] { OnLoadDefaults(); });
}

// Only the record changes: what Manual Apply held so far is not sent.
void CFunctionPage::OnSettingChosen(int row) {
    Trace("%s apply mode %d\n", model_.traceName, row);
    // applyMode() returns a reference to the record's first byte, so this writes the shared state.
    applyMode() = static_cast<uint8_t>(row);
    control(functionpage::kApply)->setVisible(row == 1);
}

void CFunctionPage::OnApply() {
    Trace("%s apply all\n", model_.traceName);
    ApplyAll(state(), model_);
}

// A save that fails is said, and the file stays as it was.
void CFunctionPage::OnSaveSettings() {
    const auto result = SaveSettings(model_.settingsFile, model_.settingRows, model_.record(state()).data());
    if (!result)
        platform::ShowMessage(this,
                              QStringLiteral("The settings could not be saved to %1:\n%2.")
                                  .arg(FileShown(model_.settingsFile), QString::fromStdString(result.error)),
                              QStringLiteral("Save Settings"), QMessageBox::Warning);
}

// Without a usable file nothing changes and nothing is sent: the user is told which file.
void CFunctionPage::OnLoadSettings() {
    const SettingsLoad load = LoadSettings(model_.settingsFile, model_.settingRows, model_.record(state()).data());
    if (!load.loaded) {
        platform::ShowMessage(this,
                              QStringLiteral("No settings were loaded from %1:\n%2.\nThe settings and the device are "
                                             "unchanged.")
                                  .arg(FileShown(model_.settingsFile), QString::fromStdString(load.reason)),
                              QStringLiteral("Load Settings"), QMessageBox::Warning);
        return;
    }
    // The record's own memory was handed to LoadSettings, so this sends the loaded values, in
    // Manual Apply too.
    ApplyAll(state(), model_);
}

// The page's two buttons pass 1 and 2, and the number goes on unchanged.
void CFunctionPage::OnSaveToCustom(uint8_t slot) {
    Trace("%s save to custom %d\n", model_.traceName, slot);
    SaveToCustom(state(), model_, slot);
}

void CFunctionPage::OnLoadDefaults() {
    Trace("%s load defaults\n", model_.traceName);
    // The defaults must be in the state before ApplyAll reads it; the other way round the device
    // would get the previous settings.
    model_.loadDefaults(state());
    ApplyAll(state(), model_);
}
