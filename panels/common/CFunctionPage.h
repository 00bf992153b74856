#pragma once
// The function page of the tabbed models: Auto or Manual Apply, Apply, the settings file,
// the device's two custom slots and the defaults. A model gives its template, its settings
// file and its transactions; everything else is the same for every model.

#include "panels/common/CPanelPage.h"
#include "panels/models/SettingsFile.h"

#include <span>

struct FunctionPageModel {
    const char* traceName;                  // "kv4470"
    std::span<const PageControl> controls;  // the template, with the controls named below
    const char* settingsFile;               // in the current directory
    std::span<const SettingRow> settingRows;
    uint8_t* (*record)(ControlPanelState& state);  // the model's record; its first byte is applyMode
    void (*applyAll)(ControlPanelState& state);
    void (*saveToCustom)(ControlPanelState& state, uint8_t slot);
    // Puts every setting back to its default; applyMode, firmware and input stay.
    void (*loadDefaults)(ControlPanelState& state);
};

// Controls every function page template holds.
namespace functionpage {
inline constexpr const char* kSettingList = "settingList";
inline constexpr const char* kApply = "applyButton";
inline constexpr const char* kSaveSettings = "saveSettingsButton";
inline constexpr const char* kSaveCustom1 = "saveCustom1Button";
inline constexpr const char* kLoadSettings = "loadSettingsButton";
inline constexpr const char* kSaveCustom2 = "saveCustom2Button";
inline constexpr const char* kLoadDefaults = "loadDefaultsButton";
}  // namespace functionpage

class CFunctionPage : public CPanelPage {
    Q_OBJECT
public:
    CFunctionPage(QWidget* parent, ControlPanelState& state, const FunctionPageModel& model);

    void OnSettingChosen(int row);
    void OnApply();
    void OnSaveSettings();
    void OnLoadSettings();
    void OnSaveToCustom(uint8_t slot);
    void OnLoadDefaults();

protected:
    uint8_t& applyMode() const { return model_.record(state())[0]; }
    const FunctionPageModel& model() const { return model_; }

private:
    const FunctionPageModel& model_;
};
