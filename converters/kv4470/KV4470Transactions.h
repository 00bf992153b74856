#pragma once
// What the KV4470's transactions do differently: the output format code and the order of the
// apply-all's bytes. Refresh, name and apply-all are the shared ones (ModelTransactions),
// driven by kKV4470Model.

#include "converters/kv4470/KV4470Status.h"

#include <array>
#include <cstdint>

// The device format code of an output format row: the row itself below firmware 44; from
// firmware 44 on, the KV4470 column of the format index table. The table has no row above
// 23 (a settings file can hold any byte): such a row is sent as Follow Input (0x00), with a
// trace line; the record keeps its row.
uint8_t KV4470FormatCode(const KV4470Status& status, uint8_t row);

// The eight setting bytes of the apply-all, in frame order: output format code,
// de-embedding, embedding, colour space, AV output type, overlays, vertical and horizontal
// margin.
std::array<uint8_t, 8> KV4470ApplyAllPayload(const KV4470Status& status);
