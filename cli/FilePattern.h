#pragma once
// The file of each converter when one command saves several: a pattern with {number},
// {name}, {model} and {port}, and the check that no two converters would write one file.

#include <cstddef>
#include <functional>
#include <map>
#include <optional>
#include <string>

struct FileFields {
    int number;
    std::string model;  // "KV4470"
    std::string name;   // as the status page shows it
    std::string port;   // empty when not known
};

// The pattern with its fields filled in ('/' in a name becomes '_': a name is no folder).
// nullopt with `error` set when it names {port} and the port is not known.
std::optional<std::string> FileForConverter(const std::string& pattern, const FileFields& fields, std::string& error);

// For each item whose file another item would also write, the index of one such other item.
// `fileOf(i)` is item i's file; an empty one takes no part.
std::map<size_t, size_t> SameFiles(size_t count, const std::function<std::string(size_t)>& fileOf);
