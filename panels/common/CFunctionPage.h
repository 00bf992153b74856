#pragma once
// The function page of the tabbed models: Auto or Manual Apply, Apply, the settings file,
// the device's two custom slots and the defaults. A model gives its template; its descriptor
// gives the settings file, the record (its first byte is applyMode), the defaults and the
// transactions. Everything else is the same for every model.

#include "converters/common/ConverterModel.h"
#include "panels/common/CPanelPage.h"

#include <span>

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
    // `controls`: the template, with the controls named above.
    CFunctionPage(QWidget* parent, ControlPanelState& state, const ConverterModel& model,
                  std::span<const PageControl> controls);

    void OnSettingChosen(int row);
    void OnApply();
    void OnSaveSettings();
    void OnLoadSettings();
    void OnSaveToCustom(uint8_t slot);
    void OnLoadDefaults();

protected:
    uint8_t& applyMode() const { return model_.record(state())[0]; }
    const ConverterModel& model() const { return model_; }

private:
    const ConverterModel& model_;
};
