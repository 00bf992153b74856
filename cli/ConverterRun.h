#pragma once
// One converter's part of a command run on several converters at once: its link, its entries
// for the JSON document, the lines it prints and its errors, all kept until the converters
// before it in the list have been printed, and its exit status.

#include "cli/ConverterLink.h"
#include "cli/ExitStatus.h"

#include <nlohmann/json.hpp>

#include <memory>
#include <string>
#include <vector>

class ConverterRun {
public:
    ConverterRun(const ConverterInfo& info, size_t index) : info_(info), index_(index) {}

    const ConverterInfo& info() const { return info_; }
    size_t index() const { return index_; }  // its place in the command's list
    ConverterLink& link() { return *link_; }
    bool open() const { return link_ != nullptr; }
    void setLink(std::unique_ptr<ConverterLink> link) { link_ = std::move(link); }
    void closeLink() { link_.reset(); }

    // A line of plain output (ignored with --json when printed).
    void print(const std::string& line) { output_.push_back({false, line}); }
    // Ends the converter's part: its status and, when not Done, its error (on stderr with the
    // converter named). The entry goes into the document.
    void finish(nlohmann::json entry, ExitStatus status, const std::string& error = {});
    // An entry for the document without a status of its own (list).
    void add(nlohmann::json entry) { entries_.push_back(std::move(entry)); }

    ExitStatus status() const { return status_; }

    struct Line {
        bool error;  // standard error, not standard output
        std::string text;
    };
    const std::vector<Line>& output() const { return output_; }
    std::vector<nlohmann::json>& entries() { return entries_; }

    // "korventa: 1 KV4470: " and the error, as standard error shows it.
    static std::string ErrorLine(const nlohmann::json& entry, const std::string& error);

private:
    ConverterInfo info_;
    size_t index_;
    std::unique_ptr<ConverterLink> link_;
    std::vector<Line> output_;
    std::vector<nlohmann::json> entries_;
    ExitStatus status_ = ExitStatus::Done;
};
