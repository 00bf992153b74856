#pragma once
// The custom-name field of a page: at most 16 typed characters, '#' refused (it would end the
// name in the device's reply), while a longer name read from the device is shown whole.

#include "widgets/TypedLengthLimit.h"

class QLineEdit;

constexpr int kNameTypedLimit = 16;

// Installs the limit on `edit`; show names through the returned limit's setText().
TypedLengthLimit* AttachNameLimit(QLineEdit& edit);
