/*
 * Turns the device texts of --simulate into setups and plugs the devices they describe.
 * ParseSimulationArguments has each text read by ParseDeviceSetup, which splits it at ':' and
 * passes the options of the IAP side on to the boot device's reader. The Simulation constructor
 * plugs the loaders and foreign interfaces first and then the converters through addConverter.
 * That method applies defaults, kept state and options in this order, and only then puts the
 * device on the backend. USB ports and instance numbers come from the base class, so everything
 * plugged draws on the same supply.
 */
#include "simulator/Simulation.h"

#include "simulator/BootloaderOptions.h"
#include "simulator/KV4470Device.h"
#include "simulator/KV6580Device.h"
#include "simulator/KV6581Device.h"
#include "simulator/OptionText.h"
#include "converters/models/ModelTable.h"
#include "platform/CodePage.h"

#include <algorithm>
#include <cctype>

#include <cstdio>
#include <fstream>
#include <sstream>
#include <sys/stat.h>

namespace sim {

namespace {

// The device side of each model of the model table.
std::shared_ptr<ConverterDevice> MakeConverter(const std::string& model) {
    // An unknown name gives no entry, switches on 0 and ends in nullptr, which callers take as "no
    // such model". A model added to the table needs a case here too, or the error text would offer
    // a name that cannot be made.
    const ConverterModel* entry = FindModelByName(model);
    switch (entry ? entry->versionNumber : 0) {
    case kModelKV4470: return std::make_shared<KV4470Device>();
    case kModelKV6581: return std::make_shared<KV6581Device>();
    case kModelKV6580: return std::make_shared<KV6580Device>();
    default: return nullptr;
    }
}

// Joins the table's names with ", " in table order, in the lower-case form the command line uses.
std::string ModelNames() {
    std::string names;
    for (const ConverterModel* model : ModelTable()) names += (names.empty() ? "" : ", ") + Simulation::ModelName(model->versionNumber);
    return names;
}

// The options of a converter's IAP side: the boot device's, less those the converter has
// itself (late, stall, denied, badmagic without a step).
bool IsLoaderOption(const std::string& key, bool hasValue) {
    // Keys are compared whole, so "unplug" goes to the loader while "unplug-after" stays with the
    // converter.
    static const char* const keys[] = {"mcu",     "fpga",      "loader", "erase", "restart",
                                       "noreply", "back-port", "unplug", "as"};
    // The same key serves both sides: "badmagic" alone is the converter's fault, "badmagic=STEP" a
    // fault at one step of the upgrade.
    if (key == "badmagic") return hasValue;
    return std::find(std::begin(keys), std::end(keys), key) != std::end(keys);
}

}  // namespace

// The first field is the model and the rest are options in any order; when a converter option is
// repeated, the last one counts. On failure `error` is set and nothing is returned, so a half-read
// setup never reaches the caller.
std::optional<DeviceSetup> ParseDeviceSetup(const std::string& text, std::string& error) {
    const auto fields = SplitText(text, ':');
    DeviceSetup setup;
    setup.model = fields.empty() ? "" : fields[0];
    // A boot device has an option syntax of its own, so its reader gets the whole text and none of
    // the options below apply.
    if (setup.model == "boot") {
        setup.boot = ParseBootDevice(text, error);
        if (!setup.boot) return std::nullopt;
        return setup;
    }
    // The device made here is dropped at once; it only proves that the model exists. The lookup
    // for hdmi= and av= below relies on this and uses the found entry without a null check.
    if (!MakeConverter(setup.model)) {
        error = "unknown model '" + setup.model + "' (" + ModelNames() + " or boot, the converter with its IAP loader)";
        return std::nullopt;
    }
    std::string loaderOptions;  // the IAP side's options, read by the boot device's reader
    for (size_t i = 1; i < fields.size(); ++i) {
        const std::string& field = fields[i];
        const auto [key, value, hasValue] = ReadOptionField(field);
        // Each branch below tests the value together with the key, so a known key with a bad
        // value, such as input=300, falls through to the last branch and is reported with its
        // whole field.
        int number = 0;
        if (IsLoaderOption(key, hasValue)) {
            loaderOptions += (loaderOptions.empty() ? "" : ":") + field;
            // The split at ':' has cut VID:PID in two: "as=2ee4:001a" arrives as "as=2ee4" and
            // "001a". The second half is joined on again and skipped, or the loop would take it
            // for an option.
            if (key == "as" && i + 1 < fields.size()) loaderOptions += ":" + fields[++i];  // VID:PID
        } else if (key == "fw") {
            const auto dot = value.find('.');
            int hi = 0, lo = 0;
            if (dot == std::string::npos || !ParseNumber(value.substr(0, dot), hi, 0, 255) ||
                !ParseNumber(value.substr(dot + 1), lo, 0, 255)) {
                error = "fw takes two bytes, as in fw=12.44";
                return std::nullopt;
            }
            setup.firmware = {static_cast<uint8_t>(hi), static_cast<uint8_t>(lo)};
        } else if (key == "input" && ParseNumber(value, number, 0, 255)) {
            setup.input = static_cast<uint8_t>(number);
        } else if (key == "signal" && (value == "on" || value == "off")) {
            setup.signal = value == "on";
        } else if (key == "name") {
            // The command line is UTF-8; the device holds its name in the programs' code page.
            setup.name = platform::ToAnsiCodePage(platform::FromUtf8(value));
        } else if (key == "port" && SimulatedHid::IsUsbPort(value)) {
            setup.usbPort = value;
        } else if (key == "link" && (value == "full" || value == "instant")) {
            setup.link = value == "full" ? FullSpeedLink() : LinkTiming{};
        } else if (key == "dip" && (value == "pc" || value == "off")) {
            setup.pcControl = value == "pc";
        } else if (key == "silent" && !hasValue) {
            setup.faults.silent = true;
        } else if (key == "badmagic" && !hasValue) {
            setup.faults.wrongMagic = true;
        } else if (key == "denied" && !hasValue) {
            setup.permissionDenied = true;
        } else if (key == "late" && ParseNumber(value, number, 0, 60000)) {
            setup.faults.replyDelay = std::chrono::milliseconds(number);
        } else if (key == "stall" && ParseNumber(value, number, 0, 60000)) {
            setup.faults.writeStall = std::chrono::milliseconds(number);
        } else if (key == "unplug-after" && ParseNumber(value, number, 0, 1000000)) {
            setup.faults.unplugAfter = number;
        } else if ((key == "hdmi" || key == "av") && FindModelByName(setup.model)->versionNumber == kModelKV6581 &&
                   ParseNumber(value, number, 0, 255)) {
            (key == "hdmi" ? setup.hdmiInput : setup.avInput) = static_cast<uint8_t>(number);
        } else {
            error = "unknown or malformed device option '" + field + "'";
            return std::nullopt;
        }
    }
    // Checked after the loop so that the order of the options does not matter. What counts is that
    // a code was given, not its value: hdmi=255 beside signal=off is refused as well.
    if (!setup.signal && (setup.input || setup.hdmiInput || setup.avInput)) {
        error = "signal=off leaves the input without a format: give it or input=, hdmi=, av=";
        return std::nullopt;
    }
    // For "kv4470:fpga=15:noreply=41@3" the text read here is "fpga=15:noreply=41@3", without the
    // model. With no such option the loader keeps its default setup.
    if (!loaderOptions.empty()) {
        const auto loader = ParseBootloaderOptions(loaderOptions, error);
        if (!loader) return std::nullopt;
        setup.loader = *loader;
    }
    return setup;
}

namespace {

// A boot device carries its port in its own setup, where the converter's usbPort stays empty.
const std::string& PortOf(const DeviceSetup& setup) { return setup.boot ? setup.boot->usbPort : setup.usbPort; }

}  // namespace

// Reads all devices first and then compares the ports they name, since a clash shows only across
// the whole list.
std::optional<SimulationOptions> ParseSimulationArguments(const std::vector<std::string>& args, std::string& error) {
    auto options = ReadSimulationOptions<SimulationOptions>(args, error, ParseDeviceSetup);
    if (!options) return options;
    std::vector<std::string> ports;
    for (const auto& setup : options->devices) {
        const std::string& port = PortOf(setup);
        // A device without a port cannot clash: it gets a free one when it is plugged.
        if (port.empty()) continue;
        if (std::find(ports.begin(), ports.end(), port) != ports.end()) {
            error = "two devices on USB port " + port;
            return std::nullopt;
        }
        ports.push_back(port);
    }
    return options;
}

// Written by hand beside ParseDeviceSetup, so an option added there has to be added here. Keep
// each line within 80 columns; the command line tests measure the lines of "help simulate".
std::string SimulationHelp() {
    return "  --simulate[=DEVICES]  Use simulated converters instead of the USB devices.\n"
           "                        DEVICES is a comma-separated list of MODEL[:OPTION]...;\n"
           "                        MODEL: kv4470, kv6581 or kv6580 (default: one of each).\n"
           "                        Options: fw=HI.LO (firmware bytes, e.g. fw=12.44),\n"
           "                        input=CODE (format code of the input signal, 0..255;\n"
           "                        default: the model's code of a 1080p60 signal),\n"
           "                        signal=on|off (off: nothing at the input, the status\n"
           "                        page shows \"No Signal\"),\n"
           "                        name=TEXT (kept in the Windows-1252 code page),\n"
           "                        dip=pc|off (DIP switches at PC control or not),\n"
           "                        port=PORT (its USB port, e.g. 1-1.3; default 1-N, N its\n"
           "                        place in the list),\n"
           "                        link=full|instant (full: USB full-speed timing, 10 ms\n"
           "                        per report out and 1 ms per reply; default instant),\n"
           "                        silent (never answers), late=MS (answers after MS ms),\n"
           "                        badmagic (answers with a wrong envelope), stall=MS\n"
           "                        (writes stay stuck MS ms), unplug-after=N (gone after N\n"
           "                        reports), denied (cannot be opened: no access rights).\n"
           "                        kv6581 also: hdmi=CODE, av=CODE (format codes at its\n"
           "                        HDMI and AV inputs, e.g. hdmi=255 for no signal).\n"
           "                        Quote a list with spaces for the shell:\n"
           "                        --simulate='kv4470:name=Rack A,kv6580:dip=off'\n"
           "                        Each model also takes the boot device's mcu=, fpga=,\n"
           "                        loader=, as=, erase=, restart=, back-port= and its\n"
           "                        per-step faults (noreply=STEP, badmagic=STEP,\n"
           "                        unplug=STEP) for firmware upgrades, e.g.\n"
           "                        kv4470:fpga=15:noreply=41@3.\n" +
           BootloaderHelp() + SimulationLogHelp();
}

// Leaves stateDir_ empty, so converters added later keep nothing between runs.
Simulation::Simulation() = default;

Simulation::Simulation(const SimulationOptions& options)
    : LoaderSimulation(options.logFile), stateDir_(options.stateDir) {
    // Makes one level only, so the parent directory has to exist.
    if (!stateDir_.empty()) ::mkdir(stateDir_.c_str(), 0777);  // there already, or made now
    std::vector<BootloaderSetup> loaders;
    std::vector<std::string> given;  // the ports the options name, kept for their devices
    for (const auto& setup : options.devices) {
        if (setup.boot) loaders.push_back(*setup.boot);
        if (!PortOf(setup).empty()) given.push_back(PortOf(setup));
    }
    // The named ports are reserved for devices not yet plugged: in "kv4470,kv6581:port=1-1" the
    // first converter gets 1-2, because 1-1 belongs to the second.
    plugLoadersAndForeign(loaders, given);
    // Tests the whole list, not the converters in it: a list of boot devices alone adds no
    // converter.
    if (options.devices.empty()) {
        for (const ConverterModel* model : ModelTable()) {
            DeviceSetup setup;
            setup.model = ModelName(model->versionNumber);
            addConverter(setup);
        }
    }
    for (const auto& setup : options.devices)
        if (!setup.boot) addConverter(setup, given);
}

// The "::" is needed because this member hides the global function of the same name. A model
// without a name gives an empty string.
std::string Simulation::ModelName(uint16_t model) {
    const char* name = ::ModelName(model);
    std::string lower = name ? name : "";
    std::transform(lower.begin(), lower.end(), lower.begin(), [](unsigned char c) { return std::tolower(c); });
    return lower;
}

// The codes are each model's own, so the same 1080p60 signal is 31, 64 or 18 depending on the
// converter.
uint8_t Simulation::DefaultInputFormat(uint16_t model) {
    switch (model) {
    case kModelKV4470: return 31;  // SDI input
    case kModelKV6581: return 64;  // HDMI input
    case kModelKV6580: return 18;
    default: return 0;
    }
}

// The KV4470 and KV6580 report 0 for no signal, which is also the answer for an unknown model.
uint8_t Simulation::NoSignalInputFormat(uint16_t model) {
    switch (model) {
    case kModelKV6581: return 255;  // at either input
    default: return 0;
    }
}

std::shared_ptr<ConverterDevice> Simulation::addConverter(const DeviceSetup& setup,
                                                        const std::vector<std::string>& reservedPorts) {
    auto device = MakeConverter(setup.model);
    // Leaves before a port or an instance number is taken, so an unknown model uses up neither.
    if (!device) return nullptr;
    if (setup.firmware) device->setFirmware(setup.firmware->first, setup.firmware->second);
    // Set before the kept state is read, so that a kept input format replaces the default.
    device->setInputFormat(DefaultInputFormat(device->model()));
    // Taken this early because the port is part of the state file's name: a kv4470 on 1-1 keeps
    // its state in "kv4470-1-1.state". Converters of one model on different ports therefore have
    // separate files.
    const std::string port = takePort(setup.usbPort, reservedPorts);
    // What it kept from an earlier run, then what the options name: the input of a kept
    // converter can be changed between runs.
    const std::string stateFile = stateDir_.empty() ? "" : stateDir_ + "/" + setup.model + "-" + port + ".state";
    if (!stateFile.empty()) {
        std::ifstream kept(stateFile);
        std::ostringstream text;
        text << kept.rdbuf();
        // On the first run there is no file, the stream has failed to open and the restore is
        // skipped without a message. A file the device refuses is reported, and the converter is
        // plugged all the same.
        if (kept && !device->restoreState(text.str()))
            std::fprintf(stderr, "simulated converter: %s is no %s state; starting afresh\n", stateFile.c_str(),
                         setup.model.c_str());
    }
    if (setup.input) device->setInputFormat(*setup.input);
    const uint8_t noSignal = NoSignalInputFormat(device->model());
    // Comes after the input code, so in a setup built in code with both, no signal wins.
    if (!setup.signal) device->setInputFormat(noSignal);
    if (setup.name) device->setName(*setup.name);
    device->setLinkTiming(setup.link);
    device->setPcControl(setup.pcControl);
    device->setFaults(setup.faults);
    // The KV6581 has a format code for each of its inputs. The explicit codes come after the
    // no-signal ones, so a setup built in code can silence one input and feed the other.
    if (auto kv6581 = std::dynamic_pointer_cast<KV6581Device>(device)) {
        if (!setup.signal) {
            kv6581->setHdmiInputFormat(noSignal);
            kv6581->setAvInputFormat(noSignal);
        }
        if (setup.hdmiInput) kv6581->setHdmiInputFormat(*setup.hdmiInput);
        if (setup.avInput) kv6581->setAvInputFormat(*setup.avInput);
    }
    platform::HidInterfaceInfo info;
    info.vendorId = 0x0483;
    info.productId = 0x5750;
    // The vendor and product IDs are the same for every model; the version number is what tells
    // them apart.
    info.versionNumber = device->model();
    info.usbPort = port;
    const uint32_t instance = takeInstance();
    info.interfacePath = InterfacePath(info.vendorId, info.productId, instance);
    const std::string path = backend_->plug(info, device, setup.permissionDenied);  // a hidraw node
    // Has to follow plug, which returns the path the device is attached under.
    device->attach(backend_.get(), path);
    // A copy, because the setup is const; link and port are overwritten with the converter's own.
    BootloaderSetup loader = setup.loader;
    loader.link = setup.link;
    loader.usbPort = info.usbPort;  // its loader comes back on the same port
    device->attachLoader(BootloaderDevice::Embed(backend_, loader, path, instance));
    // Comes after the restore above, so the file has been read before the device is told to write
    // to it.
    if (!stateFile.empty()) device->keepStateIn(stateFile);
    converters_.push_back(device);
    return device;
}

}  // namespace sim
