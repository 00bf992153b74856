/*
 * Builds what the KV4470 is sent from its record, choosing the output format rule by the firmware
 * stored there.
 */
#include "converters/kv4470/KV4470Transactions.h"

#include "converters/kv4470/KV4470Reply.h"
#include "devicelink/FormatIndexTable.h"

uint8_t KV4470FormatCode(const KV4470Status& status, uint8_t row) {
    return OutputCodeFromRow(FormatColumn::KV4470, KV4470IndexedFormats(status.firmwareLo), row);
}

std::array<uint8_t, 8> KV4470ApplyAllPayload(const KV4470Status& status) {
    // Only this byte is translated; the other seven go out as stored.
    return {KV4470FormatCode(status, status.outputFormat),
            status.deEmbedSource,
            status.embedSource,
            status.colorSpace,
            status.avOutputType,
            status.overlays,
            status.verticalMargin,
            status.horizontalMargin};
}
