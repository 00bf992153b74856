#pragma once
// The device side of a converter: it checks every report it receives, applies its model's
// commands and answers with its model's full-state reply. Faults can be switched on.

#include "platform/hid/SimulatedBackend.h"
#include "simulator/BootloaderDevice.h"
#include "simulator/LinkTiming.h"

#include <array>
#include <chrono>
#include <cstdint>
#include <mutex>
#include <string>
#include <vector>

namespace sim {

constexpr size_t kConverterReportLength = 256;  // input report, report ID included

struct ConverterFaults {
    bool silent = false;                  // answers nothing, its IAP loader included
    std::chrono::milliseconds replyDelay{0};  // answers after this long
    bool wrongMagic = false;              // answers A5 6D instead of A5 6C
    int unplugAfter = -1;                 // unplugs itself when this many reports have come in
    std::chrono::milliseconds writeStall{0};  // each write stays stuck this long
};

class ConverterDevice : public platform::SimulatedDevice {
public:
    ~ConverterDevice() override = default;

    // Where the device is plugged, so that it can unplug itself.
    void attach(platform::SimulatedBackend* backend, std::string path);
    const std::string& path() const { return path_; }

    std::vector<Reply> onOutputReport(std::span<const uint8_t> report) override;
    std::optional<int> inputReportLength() const override { return static_cast<int>(kConverterReportLength); }
    std::chrono::milliseconds writeStall() const override;

    // What a test or the demo sets and reads; all of it thread-safe.
    void setFaults(const ConverterFaults& faults);
    // The time the link takes, on top of any fault's delay.
    void setLinkTiming(const LinkTiming& link);
    void setPcControl(bool on);
    bool pcControl() const;
    void setName(const std::string& name);  // raw bytes, as the device stores them (cut to its capacity)
    std::string name() const;
    void setFirmware(uint8_t hi, uint8_t lo);
    // The code of the signal at the input, as the full-state reply reports it.
    void setInputFormat(uint8_t code);
    int reportsReceived() const;  // well-formed or not
    int reportsRejected() const;  // failed the frame check
    std::vector<std::vector<uint8_t>> acceptedFrames() const;
    void unplugNow();

    // The converter's IAP side: the upgrade's frames (version queries, the MCU and FPGA
    // steps) go to it, and its restart into the loader takes this interface off the bus. It
    // keeps the converter's silence.
    void attachLoader(std::shared_ptr<BootloaderDevice> loader);
    std::shared_ptr<BootloaderDevice> loader() const;

    // What it keeps over a power cycle: settings, custom name, custom slots and input format,
    // as "key=value" lines.
    std::string stateText() const;
    // Takes the state of such a text (keys it does not know are left alone); false, changing
    // nothing, when it is no state of this model.
    bool restoreState(const std::string& text);
    // From now on writes its state to `file` (whole, never half) whenever a frame changed it,
    // and now when the file does not hold it yet.
    void keepStateIn(std::string file);

    virtual uint16_t model() const = 0;

protected:
    // Applies a well-formed frame (only while PC control is on).
    virtual void apply(const uint8_t* frame) = 0;
    // Writes the reply command byte and payload from offset 18 on.
    virtual void fillReply(uint8_t* reply) const = 0;
    // Stores a name from `bytes`, up to the first zero byte, at most as many bytes as the
    // model's name field holds.
    void storeName(const uint8_t* bytes, size_t available);
    // The reply's name field where the model's layout puts it: '#', the name, '#' (the name
    // may run to the end of the reply, leaving no room for the closing '#').
    void writeNameField(uint8_t* reply) const;
    // The model's part of the kept state (settings, slots ...), with the device locked.
    virtual void writeModelState(std::vector<std::pair<std::string, std::string>>& fields) const = 0;
    virtual void readModelState(const std::string& key, const std::string& value) = 0;

    mutable std::mutex mutex_;  // guards the state of this class and of the model
    uint8_t firmwareHi_ = 0;
    uint8_t firmwareLo_ = 0;
    uint8_t inputFormat_ = 0;
    bool pcControl_ = true;  // DIP switches at "Controls-PC"

private:
    platform::SimulatedBackend* backend_ = nullptr;
    std::string path_;
    ConverterFaults faults_;
    LinkTiming link_;
    std::string name_;
    int received_ = 0;
    int rejected_ = 0;
    std::vector<std::vector<uint8_t>> accepted_;
    std::shared_ptr<BootloaderDevice> loader_;
    std::string stateFile_;   // --sim-state: where it keeps its state; empty: nowhere
    std::string savedState_;  // what the file holds
    bool stateWriteFailed_ = false;

    std::string stateTextLocked() const;
    void saveStateLocked();
};

}  // namespace sim
