#pragma once
// The texts of the device buttons: a mark, a blank, the model name and " >>".

#include <QString>

enum class DeviceMark {
    Found,   // "¤": found by the scan, not the open one
    Opened,  // "√": picked and opened
    Failed   // "!": picked, but opening failed
};

// `model` is the model's name from the model table ("KV4470").
QString DeviceButtonText(DeviceMark mark, const char* model);
