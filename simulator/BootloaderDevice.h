#pragma once
// The device side of the upgrade protocol: a converter with its IAP loader. Answers the MCU
// and FPGA version queries (in IAP mode the MCU reply is FF and the loader's version),
// acknowledges the MCU and FPGA step sequences in order, checks every frame (577 bytes,
// checksum, end marker, block numbering) and answers a bad one with nothing, keeps every
// image it received, and restarts into its loader after the MCU enter command: it leaves
// the bus and comes back as a new interface (0483:5750, 2EE4:001A or 2EE4:001B).
// Any step can be made to fail: no reply, wrong magic, or unplugged; a silent one hears and
// acts on every frame and answers none.

#include "platform/hid/SimulatedBackend.h"
#include "simulator/LinkTiming.h"

#include <chrono>
#include <cstdint>
#include <functional>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <vector>

namespace sim {

enum class BootFaultKind { NoReply, WrongMagic, Unplug };

struct BootFault {
    uint8_t command = 0;
    int block = -1;  // for the block commands: only this block number; -1 any
    BootFaultKind kind = BootFaultKind::NoReply;
};

struct BootloaderSetup {
    uint8_t mcuVersion = 23;     // shown as V2.3
    uint8_t fpgaVersion = 12;    // V1.2
    uint8_t loaderVersion = 7;   // V0.7, the MCU version in IAP mode
    bool iapMode = false;        // already running its loader
    uint16_t vendorId = 0x0483;  // as it enumerates now
    uint16_t productId = 0x5750;
    uint16_t loaderVendorId = 0x0483;  // as it enumerates after the MCU enter command
    uint16_t loaderProductId = 0x5750;
    std::vector<BootFault> faults;
    std::chrono::milliseconds replyDelay{0};
    std::chrono::milliseconds eraseDelay{0};  // more for 0x10 and 0x40, which erase flash
    std::chrono::milliseconds writeStall{0};  // each write takes this long
    LinkTiming link;  // the time the USB link takes each report, on top of the two above
    bool silent = false;  // answers nothing
    // From the enter command to leaving the bus, and again until it is back.
    std::chrono::milliseconds restartDelay{300};
    bool comesBack = true;  // false: it leaves the bus and dies in its restart
    int inputReportLength = 65;  // report ID and one 64-byte packet
    bool permissionDenied = false;
    // The USB port it hangs on ("1-1.3"), the same for its loader after the restart; empty:
    // the next port by position.
    std::string usbPort;
    // Where its loader comes back instead: another port ("1-9"), or empty for a port sysfs
    // cannot say; unset: on usbPort.
    std::optional<std::string> backPort;
};

struct ReceivedImage {
    bool mcu = false;
    std::vector<uint8_t> bytes;
};

class BootloaderDevice : public platform::SimulatedDevice, public std::enable_shared_from_this<BootloaderDevice> {
public:
    // Makes a device and plugs it at the end of the enumeration order.
    static std::shared_ptr<BootloaderDevice> Plug(const std::shared_ptr<platform::SimulatedBackend>& backend,
                                                  const BootloaderSetup& setup, uint32_t instance);
    // The IAP side of a converter already plugged at `path`: it answers the frames the
    // converter hands it, and its restart takes the converter's interface off the bus and
    // brings the loader back in its place.
    static std::shared_ptr<BootloaderDevice> Embed(const std::shared_ptr<platform::SimulatedBackend>& backend,
                                                   const BootloaderSetup& setup, const std::string& path,
                                                   uint32_t instance);
    explicit BootloaderDevice(const BootloaderSetup& setup);
    ~BootloaderDevice() override;

    std::vector<Reply> onOutputReport(std::span<const uint8_t> report) override;
    std::optional<int> inputReportLength() const override;
    std::chrono::milliseconds writeStall() const override;

    // What a test or the demo reads and sets; all of it thread-safe.
    std::string path() const;
    bool iapMode() const;
    int restarts() const;                    // times it came back after the enter command
    std::vector<ReceivedImage> images() const;  // every image completed, in order
    int framesReceived() const;
    int framesRejected() const;              // malformed or out of sequence: no answer
    void setFaults(std::vector<BootFault> faults);
    void setReplyDelay(std::chrono::milliseconds delay);
    void setSilent(bool silent);
    // Called for every well-formed frame with its command byte, before it is answered.
    void setFrameObserver(std::function<void(uint8_t command)> observer);
    void unplugNow();

private:
    struct Restarter;
    Reply replyWith(uint8_t byte1, uint8_t byte2, uint8_t command) const;
    std::vector<Reply> answer(const uint8_t* frame, size_t dataLength);
    void scheduleRestart();
    void leaveBus();
    void rejoinBus();

    mutable std::mutex mutex_;
    BootloaderSetup setup_;
    std::weak_ptr<platform::SimulatedBackend> backend_;
    std::string path_;
    uint32_t instance_ = 0;
    bool iapMode_ = false;
    int restarts_ = 0;
    int received_ = 0;
    int rejected_ = 0;
    std::function<void(uint8_t)> observer_;
    // MCU sequence: 0 idle, 1 started (blocks), 2 data ended. FPGA: 0 idle, 1 begun,
    // 2 prepared, 3 erased (blocks).
    int mcuStage_ = 0;
    int fpgaStage_ = 0;
    int nextBlock_ = 0;
    std::vector<uint8_t> incoming_;
    std::vector<ReceivedImage> images_;
    std::shared_ptr<Restarter> restarter_;
};

}  // namespace sim
