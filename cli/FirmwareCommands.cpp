// versions and inspect: the converters' firmware and packages, through the upgrade tool's core.

#include "cli/Commands.h"
#include "cli/FirmwareAccess.h"
#include "cli/HexText.h"
#include "cli/PackageSummary.h"

#include <cstdio>

namespace {

// Takes the place of a model filter in targets(), so that a device in its loader is not dropped
// for having a model ID korventa does not know.
bool AnyModel(uint16_t) { return true; }

// The device of a firmware command: a converter of the scan or one in its loader. Null when
// the selection failed (reported).
const ConverterInfo* SelectDevice(Session& session, FirmwareAccess& firmware, std::vector<ConverterInfo>& devices) {
    // Both are optional overrides. Without them FirmwareAccess keeps its own time limits and its
    // wait of 10000 ms for a loader.
    if (session.options().upgradeTiming) firmware.setTiming(*session.options().upgradeTiming);
    if (session.options().loaderWait) firmware.setLoaderWait(*session.options().loaderWait);
    if (!session.scan()) return nullptr;
    // The list belongs to the caller because the pointer returned at the end has to outlive this
    // function. It is filled completely before targets() picks from it: a later push_back could
    // move the elements and leave the chosen pointer dangling.
    devices = session.access().converters();
    // Without -d: the one converter; a device in its loader only when no converter is there.
    const bool loadersToo = !session.options().devices.empty() || devices.empty();
    // Loaders are numbered on from the converters: with two converters listed, the first loader
    // gets number 3. The start number is worked out once, before the loop makes `devices` grow.
    if (loadersToo)
        for (ConverterInfo& loader : firmware.loaders(devices, static_cast<int>(devices.size()) + 1))
            devices.push_back(std::move(loader));
    // No value and an empty selection both come out as null, so callers have one failure to test
    // for.
    const auto targets = session.targets(true, AnyModel, devices);
    return targets && !targets->empty() ? targets->front() : nullptr;
}

// The device chosen and opened, with its JSON entry in `entry`. Null when either failed
// (reported).
const ConverterInfo* OpenChosenDevice(Session& session, FirmwareAccess& firmware, std::vector<ConverterInfo>& devices,
                                      nlohmann::json& entry) {
    // `devices` must stay alive and unchanged in the caller for as long as the returned pointer is
    // used.
    const ConverterInfo* device = SelectDevice(session, firmware, devices);
    if (!device) return nullptr;
    // Filled before the open, so that the report of a failed open still says which device it was.
    entry = Session::Entry(*device);
    OpenFailure failure;
    if (firmware.open(device->path, failure)) return device;
    session.finish(entry, Session::OpenFailureStatus(failure),
                   "the converter " + Session::OpenFailureText(failure));
    return nullptr;
}

}  // namespace

void RunVersions(Session& session) {
    FirmwareAccess firmware(session.access().backend());
    std::vector<ConverterInfo> devices;
    nlohmann::json entry;
    const ConverterInfo* device = OpenChosenDevice(session, firmware, devices, entry);
    if (!device) return;
    const FirmwareAccess::Versions versions = firmware.queryVersions();
    // The answers are held by value, so the device can be let go before anything is printed.
    firmware.close();
    // A missing answer is null in the JSON document and "-" in the plain text.
    entry["mcu"] = versions.mcu ? nlohmann::json(*versions.mcu) : nlohmann::json(nullptr);
    entry["fpga"] = versions.fpga ? nlohmann::json(*versions.fpga) : nlohmann::json(nullptr);
    entry["loader"] = versions.inLoader;
    session.print("MCU: " + versions.mcu.value_or("-") + (versions.inLoader ? " (its loader)" : ""));
    session.print("FPGA: " + versions.fpga.value_or("-"));
    // One missing answer is enough for NoAnswer, yet the other one is still reported. With an MCU
    // version of V2.3 and no FPGA reply, the text shows "MCU: V2.3" and "FPGA: -", and the error
    // names the FPGA version query alone.
    if (!versions.mcu || !versions.fpga)
        session.finish(entry, ExitStatus::NoAnswer,
                       std::string("the converter does not answer the ") +
                           (!versions.mcu && !versions.fpga ? "version queries"
                            : !versions.mcu                 ? "MCU version query"
                                                            : "FPGA version query"));
    else
        session.finish(entry, ExitStatus::Done);
}

void RunInspect(Session& session) {
    // Needs at least one word on the command line, as front() of an empty list is undefined. The
    // package is only summarised here; no device is opened.
    const std::string& package = session.options().words.front();
    const PackageSummary summary = SummarisePackage(package);
    nlohmann::json& doc = session.document();
    doc["package"] = package;
    doc["accepted"] = summary.accepted;
    doc["reason"] = summary.accepted ? nlohmann::json(nullptr) : nlohmann::json(summary.reason);
    // Header and images get their empty forms first, so both keys are in the document even when
    // the package gave neither.
    doc["header"] = nullptr;
    doc["images"] = nlohmann::json::array();
    session.print("Package: " + package);
    // The com name stands for the whole header: the file name is dereferenced without a test of
    // its own, so a summary has to set the two together.
    if (summary.comName) {
        doc["header"] = {{"com-name", *summary.comName},
                         {"file-name", *summary.fileName},
                         {"version", summary.version},
                         {"count", summary.count}};
        session.print("Header: com name \"" + *summary.comName + "\", file name \"" + *summary.fileName +
                      "\", version " + std::to_string(summary.version) + ", count " + std::to_string(summary.count));
    }
    int number = 0;
    for (const PackageImage& image : summary.images) {
        ++number;
        // The last block is inclusive: first block 10 with 5 blocks gives 10-14. With no blocks it
        // would lie before the first, which is why the range is printed only for a count above
        // zero.
        const int last = image.firstBlock + image.blocks - 1;
        doc["images"].push_back({{"name", image.name},
                                 {"kind", image.mcu ? "MCU" : "FPGA"},
                                 {"id", image.id},
                                 {"size", image.size},
                                 {"addr", image.addr},
                                 {"blocks", image.blocks},
                                 {"first-block", image.firstBlock}});
        std::string blocks = std::to_string(image.blocks) + " blocks";
        if (image.blocks > 0) blocks += " (" + std::to_string(image.firstBlock) + "-" + std::to_string(last) + ")";
        // "MCU " carries a trailing space to be as wide as "FPGA", which keeps the columns
        // aligned.
        session.print("  " + std::to_string(number) + "  " + (image.mcu ? "MCU " : "FPGA") + "  \"" + image.name +
                      "\"  " + std::to_string(image.size) + " bytes  " + blocks + "  id " + std::to_string(image.id) +
                      "  addr " + HexText(image.addr, 8));
    }
    // The verdict comes after the listing, so a refused package still shows the images that were
    // found in it.
    if (summary.accepted) {
        session.print("Accepted: the upgrade would write it.");
        return;
    }
    // A file that cannot be read and a package that is refused differ in wording and in exit
    // status, so scripts can tell them apart.
    session.print((summary.unreadable ? "Cannot read: " : "Refused: ") + summary.reason);
    session.fail(summary.unreadable ? ExitStatus::FileError : ExitStatus::PackageRefused, package + ": " + summary.reason);
}
