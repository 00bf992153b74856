#pragma once
// One run of a korventa command: the converters it works on, the per-converter outcome, the
// plain text for people or the one JSON document for scripts, and the exit status (the worst
// of all converters').

#include "cli/ConverterAccess.h"
#include "cli/ConverterRun.h"
#include "cli/ExitStatus.h"
#include "cli/Options.h"

#include <nlohmann/json.hpp>

#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

class Session {
public:
    Session(ConverterAccess& access, const Options& options);

    ConverterAccess& access() { return access_; }
    const Options& options() const { return options_; }
    bool json() const { return options_.json; }

    // Scans; false (with the error reported) when the HID devices cannot be listed.
    bool scan();

    // The converters the command works on: the -d DEVs, --all (converters whose model
    // `modelFits`), or the one connected converter. nullopt when the selection fails (the
    // error, with the candidates, reported). `single`: at most one DEV.
    std::optional<std::vector<const ConverterInfo*>> targets(bool single,
                                                            const std::function<bool(uint16_t)>& modelFits);
    // The same among `devices` (the converters of the scan first, then others such as the
    // converters in their loader, numbered on).
    std::optional<std::vector<const ConverterInfo*>> targets(bool single,
                                                            const std::function<bool(uint16_t)>& modelFits,
                                                            const std::vector<ConverterInfo>& devices);

    // The JSON object of a converter: number, model, path.
    static nlohmann::json Entry(const ConverterInfo& converter);

    // What a command does to one converter, given its JSON entry; and a look at a converter
    // before it is opened, which may finish the entry itself and return false to pass it by.
    // Each converter's work runs on a thread of its own: it reaches its converter and its
    // output through its ConverterRun only.
    using ConverterWork = std::function<void(ConverterRun&, nlohmann::json& entry)>;
    using ConverterCheck = std::function<bool(ConverterRun&, nlohmann::json& entry)>;
    using Runs = std::vector<std::unique_ptr<ConverterRun>>;

    // The course most commands take: scan, choose the converters (as targets() does), and for
    // each, side by side, check it (when `check` is given), open it, read its state and hand
    // it to `work`; then print each one's part in list order.
    void forEachConverter(bool single, const std::function<bool(uint16_t)>& modelFits, const ConverterWork& work,
                          const ConverterCheck& check = {});
    // The same for converters already chosen.
    void forEach(const std::vector<const ConverterInfo*>& converters, const ConverterWork& work,
                 const ConverterCheck& check = {});

    // Runs `work` for each converter side by side (at most --jobs at once; one after the
    // other when `talks` is false: work that opens nothing gains nothing from threads) and
    // returns their parts, in list order, not yet printed.
    Runs runEach(const std::vector<const ConverterInfo*>& converters, const std::function<void(ConverterRun&)>& work,
                 bool talks = true);
    // How many converters the command serves (known once they are chosen).
    size_t serving() const { return serving_; }
    // Prints the parts in their order, adds their entries to the document and their statuses
    // to the exit status.
    void emit(Runs& runs);

    // Opens the converter and reads its state. On failure finishes the entry with its status
    // and error, and returns the status; Done otherwise.
    static ExitStatus openAndRead(ConverterAccess& access, ConverterRun& run, nlohmann::json& entry);

    // Ends a converter's part: its status and, when not Done, its error (reported on stderr
    // with the converter named). Adds the entry to the document.
    void finish(nlohmann::json entry, ExitStatus status, const std::string& error = {});

    // An error that belongs to no converter (stderr; "error" in the document).
    void fail(ExitStatus status, const std::string& error);

    // Plain output (ignored with --json).
    void print(const std::string& line);

    nlohmann::json& document() { return document_; }
    ExitStatus status() const { return status_; }
    // Writes the JSON document when asked for; returns the exit status.
    int end();

    static std::string Describe(const ConverterInfo& converter);
    // Why a converter could not be opened, after "the converter ".
    static std::string OpenFailureText(const OpenFailure& failure);
    // The status of a converter that could not be opened.
    static ExitStatus OpenFailureStatus(const OpenFailure& failure);

private:
    ConverterAccess& access_;
    const Options& options_;
    nlohmann::json document_;
    ExitStatus status_ = ExitStatus::Done;
    size_t serving_ = 0;
};
