#pragma once
// One connected converter: its row of the scan (IDs, version number, instance, path tail) with
// its handle, the path it was opened by and its USB port, its model, its record and custom
// name, the buffer of its last reply, the count of its decoded replies and the pauses of its
// checks. The transactions, the decoders, the PC-control check, the settings files, the
// defaults and the apply-all all work on one. The control panel's state is one (the converter
// it has open); korventa holds one per converter it serves, each used by one thread.

#include "converters/common/ConverterModel.h"
#include "devicelink/DeviceLinkState.h"
#include "devicelink/DeviceTable.h"

#include <chrono>
#include <cstddef>
#include <cstdint>
#include <functional>
#include <new>
#include <string>

// The largest record of any model, in bytes.
constexpr size_t kRecordCapacity = 32;

struct ConverterState : DeviceLinkState {
    DeviceEntry device;          // the converter's row, its handle open while it is served
    std::string path;            // what the backend opened
    std::string port;            // the USB port ("1-1.3") when the backend reports it
    const ConverterModel* model = nullptr;  // its model; null until it is known

    // The short pauses between the steps of a check (50 ms); tests put a recorder here.
    std::function<void(std::chrono::milliseconds)> wait = SleepFor;

    // Counts the full-state replies decoded so far, and which model sent the last one.
    uint32_t repliesDecoded = 0;
    uint8_t lastReplyCommand = 0;

    platform::HidHandle* linkHandle() override { return device.handle.get(); }
    // Decodes the reply with the model replyModel() gives for its command byte and counts it.
    bool decodeReply(uint8_t command, const ReplyBuffer& reply) override;

    // The model whose full-state reply has that command byte: the converter's own model.
    virtual const ConverterModel* replyModel(uint8_t command) const;

    // Where the record and the name of a model (by its version number) are kept. A converter
    // has one model, so one record and one name serve whatever is asked; the control panel's
    // state keeps one of each model, as the window always did.
    virtual void* recordStore(uint16_t versionNumber);
    virtual std::u16string& nameStore(uint16_t versionNumber);

    // The record of a model as its own type.
    template <typename Record>
    Record& recordAs(uint16_t versionNumber) {
        static_assert(sizeof(Record) <= kRecordCapacity && alignof(Record) == 1);
        return *std::launder(static_cast<Record*>(recordStore(versionNumber)));
    }

    // Waits on time (the pauses are steps of the converter's protocol).
    static void SleepFor(std::chrono::milliseconds duration);

private:
    unsigned char record_[kRecordCapacity]{};
    std::u16string name_;
};
