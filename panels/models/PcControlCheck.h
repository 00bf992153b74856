#pragma once
// Whether a converter takes settings from the computer (its DIP switches at "Controls-PC"):
// the check writes a changed name, reads it back and gives the device its own name again.
// Shared by the models with a status page; each gives its own record refresh and name send.

#include "panels/models/ControlPanelState.h"

#include <string>

struct PcControlModel {
    const char* traceName;                      // "kv4470": begins the check's trace lines
    uint8_t replyCommand;                       // the model's full-state reply
    std::u16string ControlPanelState::*name;    // the model's name in the state
    void (*refresh)(ControlPanelState& state);  // empties name and record, reads the device
    void (*sendName)(ControlPanelState& state); // sends the name in the state
};

enum class PcControl {
    Accepted,    // the device took the changed name and has its own name back
    Ignored,     // the device did not take it, or did not answer: tell the user
    NotChecked,  // the device's name is too long to be sent back whole, so none was written
};

// Runs the check: read; wait 50 ms; make the changed name; wait 50 ms; send it; read; compare;
// wait 50 ms; send the device's own name back. The changed name is compared as the device can
// hold it (after the cut to the staging area). The program never leaves a device holding the
// changed name: nothing is written when the first read brings no answer (the device's own
// name is then unknown), and when the read-back shows neither the changed name nor the
// device's own name (no answer, or another name) the own name is sent back all the same.
// The state's name is left as the device last reported it.
PcControl ProbePcControl(ControlPanelState& state, const PcControlModel& model);
