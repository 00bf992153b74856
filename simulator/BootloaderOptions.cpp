/*
 * Turns the colon-separated text of a simulated converter into a BootloaderSetup.
 * ParseBootDevice() checks the model name and passes the remainder on; the option parser starts
 * from the default setup and changes it field by field. The first bad field ends the parse with an
 * error and no setup, so branches may store a value before it has been checked. Repeated plain
 * settings overwrite each other, while faults add up in the order given.
 */
#include "simulator/BootloaderOptions.h"

#include "simulator/OptionText.h"
#include "simulator/SimulatedHid.h"

#include <vector>

namespace sim {

namespace {

// "41" or "41@3".
std::optional<BootFault> ParseStep(const std::string& text, BootFaultKind kind) {
    BootFault fault;
    fault.kind = kind;
    const auto at = text.find('@');
    int command = 0;
    // Without '@' the position is npos and substr takes the whole text. The command is read in
    // base 16, so "41@3" gives command 0x41 and block 3, and plain "41" leaves the block at -1,
    // which matches any block.
    if (!ParseNumber(text.substr(0, at), command, 0, 255, 16)) return std::nullopt;
    fault.command = static_cast<uint8_t>(command);
    if (at != std::string::npos && !ParseNumber(text.substr(at + 1), fault.block, 0, 65535)) return std::nullopt;
    return fault;
}

}  // namespace

std::optional<BootloaderSetup> ParseBootloaderOptions(const std::string& text, std::string& error) {
    const std::vector<std::string> fields = SplitText(text, ':');

    BootloaderSetup setup;
    for (size_t i = 0; i < fields.size(); ++i) {
        const std::string& option = fields[i];
        // Named copies, not a structured binding: the lambdas below capture them.
        const OptionField field = ReadOptionField(option);
        const std::string& key = field.key;
        const std::string& value = field.value;
        const bool hasValue = field.hasValue;
        int number = 0;
        // These helpers return false without touching their target when the number is malformed or
        // out of range.
        auto version = [&](uint8_t& out) {
            if (!ParseNumber(value, number, 0, 255)) return false;
            out = static_cast<uint8_t>(number);
            return true;
        };
        auto millis = [&](std::chrono::milliseconds& out) {
            if (!ParseNumber(value, number, 0, 600000)) return false;
            out = std::chrono::milliseconds(number);
            return true;
        };
        auto fault = [&](BootFaultKind kind) {
            const auto step = ParseStep(value, kind);
            if (step) setup.faults.push_back(*step);
            return step.has_value();
        };
        bool ok = false;
        // Exactly one branch runs. A switch such as iap given with a value matches none, leaves ok
        // false and is reported as malformed.
        if (key == "mcu") ok = version(setup.mcuVersion);
        else if (key == "fpga") ok = version(setup.fpgaVersion);
        else if (key == "loader") ok = version(setup.loaderVersion);
        else if (key == "iap" && !hasValue) ok = setup.iapMode = true;
        else if (key == "denied" && !hasValue) ok = setup.permissionDenied = true;
        else if (key == "silent" && !hasValue) ok = setup.silent = true;
        else if (key == "link" && (value == "full" || value == "instant")) {
            setup.link = value == "full" ? FullSpeedLink() : LinkTiming{};
            ok = true;
        }
        else if (key == "late") ok = millis(setup.replyDelay);
        else if (key == "erase") ok = millis(setup.eraseDelay);
        else if (key == "stall") ok = millis(setup.writeStall);
        else if (key == "restart" && value == "never") {
            setup.comesBack = false;
            ok = true;
        }
        else if (key == "restart") ok = setup.comesBack = millis(setup.restartDelay);
        else if (key == "back-port") {
            // "none" becomes a set but empty port, which differs from an unset one: unset falls
            // back to usbPort when the loader returns.
            setup.backPort = value == "none" ? "" : value;
            ok = value == "none" || SimulatedHid::IsUsbPort(value);
        }
        else if (key == "port") ok = SimulatedHid::IsUsbPort(setup.usbPort = value);
        else if (key == "noreply") ok = fault(BootFaultKind::NoReply);
        else if (key == "badmagic") ok = fault(BootFaultKind::WrongMagic);
        else if (key == "unplug") ok = fault(BootFaultKind::Unplug);
        else if (key == "as" && i + 1 < fields.size()) {
            // VID:PID spans two fields.
            const std::string pid = fields[++i];
            int vid = 0, pidValue = 0;
            ok = ParseNumber(value, vid, 0, 0xFFFF, 16) && ParseNumber(pid, pidValue, 0, 0xFFFF, 16) &&
                 ((vid == 0x0483 && pidValue == 0x5750) || (vid == 0x2EE4 && (pidValue == 0x1A || pidValue == 0x1B)));
            setup.loaderVendorId = static_cast<uint16_t>(vid);
            setup.loaderProductId = static_cast<uint16_t>(pidValue);
        }
        if (!ok) {
            // For a bad "as" this names only the first piece, since option still refers to the
            // field where the turn of the loop began.
            error = "unknown or malformed boot option '" + option + "'";
            return std::nullopt;
        }
    }
    return setup;
}

std::string BootloaderHelp() {
    // The defaults quoted here, such as 300, are typed by hand and must be kept in step with
    // BootloaderSetup.
    return "                        MODEL boot is a converter for the upgrade tool; options:\n"
           "                        mcu=N, fpga=N, loader=N (version bytes, 23 shows V2.3),\n"
           "                        iap (already in its loader), as=VID:PID (how it comes\n"
           "                        back after the MCU enter command: 0483:5750, 2ee4:001a\n"
           "                        or 2ee4:001b), link=full|instant, late=MS, erase=MS\n"
           "                        (slow erase steps), stall=MS, restart=MS (to leave the\n"
           "                        bus, and as long again to come back; default 300),\n"
           "                        restart=never (leaves the bus and never comes back),\n"
           "                        back-port=PORT (its loader comes back on another USB\n"
           "                        port), back-port=none (on a port sysfs cannot say),\n"
           "                        denied, silent (never answers), port=PORT (its USB\n"
           "                        port, e.g. 1-1.3; default 1-N by position), and\n"
           "                        per-step faults noreply=STEP, badmagic=STEP,\n"
           "                        unplug=STEP (STEP: command byte in hex, @N for one\n"
           "                        block), e.g. boot:as=2ee4:001a:noreply=41@3.\n";
}

std::optional<BootloaderSetup> ParseBootDevice(const std::string& text, std::string& error) {
    const auto colon = text.find(':');
    // With no colon, substr takes the whole text, so plain "boot" is accepted and no options are
    // passed on. From "boot:late=50:noreply=41@3" the parser gets "late=50:noreply=41@3".
    if (text.substr(0, colon) != "boot") {
        error = "unknown device '" + text.substr(0, colon) + "' (the upgrade tool's device is boot)";
        return std::nullopt;
    }
    return ParseBootloaderOptions(colon == std::string::npos ? "" : text.substr(colon + 1), error);
}

}  // namespace sim
