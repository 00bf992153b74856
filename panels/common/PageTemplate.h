#pragma once
// A page's dialog template: one row per control with its name, kind, text and rectangle. The
// page base creates and places the controls from it.

#include "widgets/DialogTemplate.h"

enum class ControlKind {
    Label,        // static text, right-aligned (the labels left of the fields)
    Text,         // static text, left-aligned
    Edit,         // edit field
    ReadOnly,     // read-only edit field (a read-out)
    List,         // drop-down list
    PushButton,   // owner-drawn push button (CButtonST)
    CheckBox,
    RadioButton,
    Slider,       // horizontal track bar
    GroupBox,     // group frame (CMyGroupBox)
    Frame,        // a plain static that only marks an area
};

struct PageControl {
    const char* name;  // the control's object name, for finding it
    ControlKind kind;
    const char* text;  // UTF-8; empty where the program sets the text
    DialogRect rect;   // in the template's units
    bool visible = true;
};
