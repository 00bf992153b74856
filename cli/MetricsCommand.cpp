// metrics: the rack in the Prometheus text exposition format, on standard output or written
// whole into a file of node_exporter's textfile collector.

#include "cli/Commands.h"
#include "cli/PrometheusText.h"
#include "cli/RackReading.h"
#include "platform/AtomicFile.h"

#include <chrono>
#include <cstdio>
#include <filesystem>

namespace {

// The textfile collector picks up files ending in .prom.
constexpr const char* kTextfileName = "korventa.prom";

std::string Exposition(const std::vector<ConverterReading>& readings, double seconds) {
    PrometheusText out;
    // Writes one metric across all converters. `value` returns nullopt where a converter has
    // nothing to say, and the family header is written just before the first real sample. With
    // three converters of which one is silent, the input signal gets one header and two samples;
    // with none answering, the metric is left out altogether.
    const auto each = [&](const char* name, const char* help, auto value) {
        bool started = false;
        for (const ConverterReading& r : readings) {
            const std::optional<double> v = value(r);
            if (!v) continue;
            if (!started) out.family(name, "gauge", help);
            started = true;
            out.sample(name, {{"path", r.converter.path}}, *v);
        }
    };
    const auto read = [](const ConverterReading& r) { return r.outcome == ReadingOutcome::Read; };
    // Gives a value for every reading, so a converter that fails to answer shows as 0 instead of
    // vanishing from the output.
    each("korventa_up", "Whether the converter answered its full-state read (1) or not (0).",
         [&](const ConverterReading& r) -> std::optional<double> { return read(r) ? 1 : 0; });
    // Written without the helper because its samples carry several labels. The guard does the same
    // job: no header without a sample.
    if (!readings.empty()) {
        out.family("korventa_info", "gauge",
                   "The converter's model, firmware, custom name (empty while it does not answer) and USB port; always 1.");
        for (const ConverterReading& r : readings)
            out.sample("korventa_info",
                       {{"model", r.converter.modelName},
                        {"firmware", r.firmware},
                        {"name", r.name},
                        {"path", r.converter.path},
                        {"port", r.converter.port}},
                       1);
    }
    each("korventa_input_signal", "Whether the converter sees a signal at its input (1) or shows No Signal (0).",
         [&](const ConverterReading& r) -> std::optional<double> {
             if (!read(r)) return std::nullopt;
             return r.input.signal ? 1 : 0;
         });
    each("korventa_input_format_code", "The format code the converter reports for its input, as its model numbers them.",
         [&](const ConverterReading& r) -> std::optional<double> {
             if (!read(r)) return std::nullopt;
             return r.input.code;
         });
    each("korventa_settings_drift", "How many settings differ from the settings file given for the converter's model.",
         [&](const ConverterReading& r) -> std::optional<double> {
             // No sample means that nothing was compared: no answer, no file for the model, or a
             // file that could not be read. A converter that matches its file gives 0.
             if (!read(r) || !r.file || r.fileError) return std::nullopt;
             return static_cast<double>(r.drift.size());
         });
    each("korventa_exchange_seconds", "How long opening the converter and its full-state read took.",
         [&](const ConverterReading& r) -> std::optional<double> {
             if (!read(r)) return std::nullopt;
             return r.exchangeSeconds;
         });
    each("korventa_locked", "Whether another program is talking to the converter (1): korventa left it alone.",
         [&](const ConverterReading& r) -> std::optional<double> {
             // A converter that has gone is neither locked nor free, so it gets no sample. Silent
             // ones and those that cannot be opened count as 0.
             if (r.outcome == ReadingOutcome::Gone) return std::nullopt;
             return r.outcome == ReadingOutcome::Locked ? 1 : 0;
         });
    // These last two metrics are written even for an empty rack, so a scan that found nothing
    // still gives an explicit 0.
    out.family("korventa_converters", "gauge", "How many converters the scan found.");
    out.sample("korventa_converters", static_cast<double>(readings.size()));
    out.family("korventa_scrape_duration_seconds", "gauge", "How long korventa took to read the converters.");
    out.sample("korventa_scrape_duration_seconds", seconds);
    return out.text();
}

}  // namespace

int RunMetrics(Session& session) {
    const Options& options = session.options();
    // Taken before the settings files and the scan, so the reported duration covers both as well
    // as the reads themselves.
    const auto start = std::chrono::steady_clock::now();
    if (options.json) {
        session.fail(ExitStatus::Usage, "metrics writes the Prometheus text format; --json does not apply");
        return static_cast<int>(ExitStatus::Usage);
    }
    if (!options.textfileDir.empty()) {
        // With an error code the query does not throw. A missing directory and one that cannot be
        // examined both give false, and the command ends before any converter is opened.
        std::error_code ec;
        if (!std::filesystem::is_directory(options.textfileDir, ec)) {
            session.fail(ExitStatus::FileError, "--textfile: " + options.textfileDir + " is not a directory");
            return static_cast<int>(ExitStatus::FileError);
        }
    }
    std::string error;
    // A null result is a failure with its text in `error`; an empty list is a valid one and simply
    // leaves out the drift metric.
    const auto files = ReadSettingsFiles(options.files, error);
    if (!files) {
        session.fail(ExitStatus::FileError, error);
        return static_cast<int>(ExitStatus::FileError);
    }
    ConverterAccess& access = session.access();
    if (!access.scan()) {
        session.fail(ExitStatus::NoSuchConverter, "the HID devices cannot be listed");
        return static_cast<int>(ExitStatus::NoSuchConverter);
    }
    // `all` points into this copy, so it must not change until the runs are over.
    const std::vector<ConverterInfo> scanned = access.converters();
    // Side by side, each converter on a link of its own, each reading into its own place.
    std::vector<const ConverterInfo*> all;
    for (const ConverterInfo& c : scanned) all.push_back(&c);
    // Sized in full before the runs start: each run assigns to the element of its own index, so
    // parallel runs need no lock and nothing is moved under them.
    std::vector<ConverterReading> readings(scanned.size());
    session.runEach(all, [&](ConverterRun& run) { readings[run.index()] = ReadConverter(access, run.info(), *files); });
    const double seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    const std::string text = Exposition(readings, seconds);

    if (options.textfileDir.empty()) {
        // fwrite may only fill the stdio buffer, so the flush is checked too; otherwise a full
        // disk behind a redirect would pass as success.
        if (std::fwrite(text.data(), 1, text.size(), stdout) == text.size() && std::fflush(stdout) == 0) return 0;
        session.fail(ExitStatus::FileError, "cannot write the metrics to standard output");
        return static_cast<int>(ExitStatus::FileError);
    }
    const std::filesystem::path target = std::filesystem::path(options.textfileDir) / kTextfileName;
    // The file is replaced as a whole, so a collector reading at that moment sees the old metrics
    // or the new ones and not a half-written file.
    if (!platform::ReplaceFileAtomically(target, text, nullptr, error)) {
        session.fail(ExitStatus::FileError, "cannot write " + target.string() + ": " + error);
        return static_cast<int>(ExitStatus::FileError);
    }
    return 0;
}
