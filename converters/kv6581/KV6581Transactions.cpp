/*
 * Lets the second firmware byte decide how an output format row becomes a device code, for the
 * single setting and the apply-all alike.
 */
#include "converters/kv6581/KV6581Transactions.h"

#include "converters/kv6581/KV6581Reply.h"
#include "devicelink/FormatIndexTable.h"

uint8_t KV6581FormatCode(const KV6581Status& status, uint8_t row) {
    return OutputCodeFromRow(FormatColumn::KV6581, KV6581IndexedFormats(status.firmwareLo), row);
}
