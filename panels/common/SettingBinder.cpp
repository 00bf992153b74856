#include "panels/common/SettingBinder.h"

#include "converters/common/ModelTransactions.h"
#include "panels/common/ApplySetting.h"
#include "panels/common/CPanelPage.h"
#include "panels/common/PageLists.h"
#include "platform/Trace.h"

#include <QComboBox>

#include <cassert>

const ModelSetting& BoundRow(const ConverterModel& model, const char* key) {
    const ModelSetting* row = FindModelSetting(model.settings, key);
    assert(row && "a page binds only its model's settings");
    return *row;
}

void FillBoundList(QComboBox& list, const ModelSetting& row, const uint8_t* record) {
    FillList(list, row.entries(record), ShownRow(row, record));
}

void BindLists(CPanelPage& page, const ConverterModel& model, uint8_t& applyMode, std::span<const ListBinding> bindings,
               const std::function<void(const ModelSetting&)>& after) {
    for (const ListBinding& binding : bindings) {
        const ModelSetting& row = BoundRow(model, binding.key);
        auto* list = page.control<QComboBox>(binding.control);
        FillBoundList(*list, row, model.record(page.state()).data());
        ConnectList(*list, &page, [&page, &model, &applyMode, &row, trace = binding.trace, after](int chosen) {
            ControlPanelState& state = page.state();
            uint8_t* record = model.record(state).data();
            const auto value = static_cast<uint8_t>(chosen);
            platform::Trace(trace, chosen);
            const uint8_t sent = SentByte(row, record, chosen);
            const auto send = [&] { SendSetting(state, model, row.command, sent); };
            if (row.order == SettingOrder::SendOnly)
                send();
            else
                ApplySetting(applyMode, record[row.field], value, send, row.order);
            if (after) after(row);
        });
    }
}
