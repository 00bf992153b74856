#pragma once
// How the open converter's settings differ from a settings file of its model: the keys the
// file holds whose row the converter does not show, each with both values.

#include "cli/ConverterLink.h"

#include <filesystem>
#include <string>
#include <vector>

struct SettingDifference {
    const SettingKey* key;
    int deviceRow;
    std::string deviceText;  // as the page shows the row, trailing blanks trimmed
    int fileRow;
    std::string fileText;
};

struct SettingsDrift {
    FileResult read;  // whether the file could be read
    std::vector<SettingDifference> differences;
};

// Compares the record as last read with `file`. The record is left as the converter reported it.
SettingsDrift CompareWithFile(ConverterLink& link, const std::filesystem::path& file);
