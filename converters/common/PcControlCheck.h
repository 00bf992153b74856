#pragma once
// Whether a converter takes settings from the computer (its DIP switches at "Controls-PC"):
// the check writes a changed name, reads it back and gives the device its own name again.
// Shared by the models with a status page, driven by the model's descriptor (its refresh and
// name send).

#include "converters/common/ConverterModel.h"
#include "converters/common/ConverterState.h"

#include <string>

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
PcControl ProbePcControl(ConverterState& state, const ConverterModel& model);
