#pragma once
// Page controls bound to the model's setting rows. A bound list is filled from its row's
// texts and shows the record's row; a choice goes the row's way: stored and sent in the
// row's order through ApplySetting (sent at once only in Auto Apply), or only sent for a row
// whose record waits for the device's reply. The byte sent is the row's (an output format
// code, a scaling code) in the model's command frame. A page declares its lists as bindings
// instead of writing a handler per setting.

#include "converters/common/ConverterModel.h"

#include <cstdint>
#include <functional>
#include <span>

class CPanelPage;
class QComboBox;

struct ListBinding {
    const char* control;  // the page's list
    const char* key;      // the model's setting row
    const char* trace;    // the trace line of a choice, with the row ("kv6581 overlays %d\n")
};

// Fills the list from the row's texts for the record as it stands, selecting the shown row.
void FillBoundList(QComboBox& list, const ModelSetting& row, const uint8_t* record);

// Fills and connects each binding's list on `page` (after filling: opening sends nothing).
// `applyMode` is the model's record's apply mode; `after` runs after each choice (a list
// whose texts follow another setting refills there).
void BindLists(CPanelPage& page, const ConverterModel& model, uint8_t& applyMode, std::span<const ListBinding> bindings,
               const std::function<void(const ModelSetting&)>& after = {});

// The row the model's settings name `key` (one that exists: a page binds only its own).
const ModelSetting& BoundRow(const ConverterModel& model, const char* key);
