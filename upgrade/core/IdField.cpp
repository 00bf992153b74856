/*
 * Turns the text typed for an ID into four upper-case hexadecimal digits or refuses it.
 * CheckIdFields passes each field through NormaliseIdText, stores an accepted text in both the
 * caller's copy and the window, and takes the wording of a refusal from IdFieldMessage.
 */
#include "upgrade/core/IdField.h"

#include <cstdio>

namespace flashlane {

std::optional<std::string> NormaliseIdText(const std::string& text) {
    if (text.size() > 4 || text.find('-') != std::string::npos) return std::nullopt;
    unsigned int value = 0;
    // "12G" reads as 0x12 and ends up as "0012"; an empty or blank text converts nothing and is
    // refused.
    if (std::sscanf(text.c_str(), "%x", &value) != 1 || value > 0xFFFF) return std::nullopt;
    char normalised[8];
    std::snprintf(normalised, sizeof normalised, "%04X", value);
    return std::string(normalised);
}

const char* IdFieldMessage(IdField field) {
    switch (field) {
    case IdField::Vid: return "厂商ID(VID)输入格式错误。请重新输入。";
    case IdField::Pid: return "产品ID(PID)输入格式错误。请重新输入。";
    case IdField::Pvn: return "产品版本号(PVN)输入格式错误。请重新输入。";
    }
    return "";
}

bool CheckIdFields(IdFieldTexts& texts, UpgradeUi& ui) {
    bool allAccepted = true;
    for (const IdField field : {IdField::Vid, IdField::Pid, IdField::Pvn}) {
        if (const auto normalised = NormaliseIdText(texts[field])) {
            texts[field] = *normalised;
            ui.setIdFieldText(field, *normalised);
            continue;
        }
        allAccepted = false;
        UiMessage message;
        message.text = IdFieldMessage(field);
        ui.showMessage(message);
        // The loop goes on after a refusal, so the last refused field is the last to take the
        // focus.
        ui.focusAndSelectIdField(field);
    }
    return allAccepted;
}

}  // namespace flashlane
