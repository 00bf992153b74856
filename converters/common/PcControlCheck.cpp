/*
 * Finds out whether a converter accepts names by writing a changed one and comparing what a fresh
 * read returns. The state's name is the working buffer throughout: RefreshModel empties it, the
 * decoded reply refills it and SendModelName sends whatever it holds. Each step therefore depends
 * on the one before it.
 */
#include "converters/common/PcControlCheck.h"

#include "converters/common/ModelTransactions.h"
#include "converters/common/NameRules.h"
#include "platform/CodePage.h"
#include "platform/Trace.h"

using platform::Trace;

namespace {

constexpr std::chrono::milliseconds kStepPause{50};

std::string Printable(const std::u16string& name) { return platform::ToUtf8(name); }

// Runs a refresh and tells whether the model's full-state reply came back.
bool RefreshAnswered(ConverterState& state, const ConverterModel& model) {
    return RefreshModel(state, model).answeredWith(model.readAll);
}

}  // namespace

PcControl ProbePcControl(ConverterState& state, const ConverterModel& model) {
    std::u16string& name = model.customName(state);
    const char* who = model.traceName;

    if (!RefreshAnswered(state, model)) {
        Trace("%s check: no answer to the read; nothing written\n", who);
        return PcControl::Ignored;
    }
    // A copy, since `name` refers to the state's own string and the next refresh clears it.
    const std::u16string saved = name;
    Trace("%s check: device name %s\n", who, Printable(saved).c_str());
    if (!FitsStaging(saved)) {
        Trace("%s check: the name is too long to be sent back whole; not checked\n", who);
        return PcControl::NotChecked;
    }
    state.wait(kStepPause);

    // "Studio" becomes "!tudio", "!A" becomes "@A" and an empty name "abc", so the probe always
    // differs from the saved name.
    name = ProbeName(saved);
    state.wait(kStepPause);
    const std::u16string expected = StagedName(name);
    Trace("%s check: probe name %s\n", who, Printable(expected).c_str());
    // The result is not looked at; the read-back below decides.
    SendModelName(state, model);

    const bool answered = RefreshAnswered(state, model);
    Trace("%s check: read back %s\n", who, Printable(name).c_str());
    if (answered && name == expected) {
        state.wait(kStepPause);
        name = saved;
        Trace("%s check: restoring %s\n", who, Printable(saved).c_str());
        SendModelName(state, model);
        return PcControl::Accepted;
    }
    if (!answered || name != saved) {
        // The device may hold the changed name: give it its own back. A device that ignores
        // names ignores this one too.
        const std::u16string readBack = name;
        // Must precede the send, which takes the name from the state.
        name = saved;
        Trace("%s check: sending the device's name back\n", who);
        SendModelName(state, model);
        // With no answer, the state goes back to what the failed refresh left, not a name the
        // device never confirmed.
        if (!answered) name = readBack;
    }
    return PcControl::Ignored;
}
