#pragma once
// Page controls bound to the model's setting rows: lists, a row of radio buttons, margin
// sliders. A bound control shows the record's row; a choice goes the row's way: stored and
// sent in the row's order through ApplySetting (sent at once only in Auto Apply), or only
// sent for a row whose record waits for the device's reply. The byte sent is the row's (an
// output format code, a scaling code) in the model's command frame; a row beyond the row's
// `sentRows` is stored and not sent. A page declares its controls as bindings instead of
// writing a handler per setting.

#include "converters/common/ConverterModel.h"
#include "panels/common/PageTemplate.h"

#include <cstdint>
#include <functional>
#include <span>

class CPanelPage;
class QComboBox;

// Writes a choice's trace line: `line` is the binding's printf format.
using ChoiceTrace = void (*)(const char* line, const ModelSetting& row, int chosen, uint8_t sent);
// The line with the chosen row ("kv6581 overlays %d\n").
void TraceChosenRow(const char* line, const ModelSetting& row, int chosen, uint8_t sent);
// The line with the row's command and the byte sent ("kv6580 audio: command %02x value %02x\n").
void TraceCommandAndByte(const char* line, const ModelSetting& row, int chosen, uint8_t sent);

struct ListBinding {
    const char* control;  // the page's list
    const char* key;      // the model's setting row
    const char* trace;    // the trace line of a choice
    ChoiceTrace traceChoice = TraceChosenRow;
};

// Radio buttons standing for the row's entries, in order, each with the label beside it. The
// labels and the buttons' accessible names are the row's texts.
struct RadioBinding {
    std::span<const char* const> buttons;
    std::span<const char* const> labels;
    const char* key;
    const char* trace;  // with the chosen button's row
};

// A margin: a slider over the row's range and the percentage field beside it. The slider's
// position counts when the left mouse button lets it go (SliderRelease).
struct SliderBinding {
    const char* slider;
    const char* field;
    const char* key;
    const char* trace;       // with the released position
    bool fieldFollowsMoves;  // the field shows every move; otherwise only a released position
};

// Fills the list from the row's texts for the record as it stands, selecting the shown row.
void FillBoundList(QComboBox& list, const ModelSetting& row, const uint8_t* record);

// Fills and connects each binding's list on `page` (after filling: opening sends nothing).
// `applyMode` is the model's record's apply mode; `after` runs after each choice (a list
// whose texts follow another setting refills there).
void BindLists(CPanelPage& page, const ConverterModel& model, uint8_t& applyMode, std::span<const ListBinding> bindings,
               const std::function<void(const ModelSetting&)>& after = {});
// The same for a model without an apply mode: every bound row only sends.
void BindLists(CPanelPage& page, const ConverterModel& model, std::span<const ListBinding> bindings);

// Gives the binding's labels in `controls` (a page template not yet created) the row's texts,
// so that each label is placed and fitted with the text it shows.
void LabelRadios(std::span<PageControl> controls, const ConverterModel& model, const RadioBinding& binding,
                 const uint8_t* record);
// Checks the button of the record's row (none for a row without one), names the buttons by
// the row's texts and connects their clicks (a click acts; checking in code does not).
void BindRadios(CPanelPage& page, const ConverterModel& model, uint8_t& applyMode, const RadioBinding& binding);

// Sets each binding's slider to the row's range and the record's value, the field to "5%",
// and stores and sends a released position in the row's order; the field then reads "07%".
void BindSliders(CPanelPage& page, const ConverterModel& model, uint8_t& applyMode,
                 std::span<const SliderBinding> bindings);

// The row the model's settings name `key` (one that exists: a page binds only its own).
const ModelSetting& BoundRow(const ConverterModel& model, const char* key);
