#include "cli/Readback.h"

ExitStatus ReadBack(ConverterRun& run, const std::vector<ExpectedSetting>& expected, nlohmann::json& entry,
                    std::string& error) {
    ConverterLink& access = run.link();
    if (!access.refresh()) {
        error = "the converter does not answer after the settings were sent";
        return ExitStatus::NoAnswer;
    }
    std::vector<std::string> notTaken;
    std::vector<const ExpectedSetting*> sent;
    for (const ExpectedSetting& e : expected) {
        // A row without a device code is kept in the record and never sent: no refusal.
        if (!SendsRow(*e.key, e.row)) continue;
        sent.push_back(&e);
        if (ShownRow(*e.key, access.record()) != e.row) notTaken.push_back(e.key->key);
    }
    entry["not-taken"] = notTaken;
    if (notTaken.empty()) return ExitStatus::Done;

    // Took none of them: ask whether the converter takes settings from the computer at all.
    if (notTaken.size() == sent.size() && access.checkPcControl() == PcControlResult::Ignored) {
        entry["pc-control"] = false;
        error = std::string("the converter takes no settings from the computer: ") + kDipSwitchMessage;
        return ExitStatus::Refuses;
    }
    error = "the converter did not take:";
    for (const std::string& key : notTaken) error += " " + key;
    return ExitStatus::Refuses;
}
