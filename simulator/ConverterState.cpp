// A simulated converter's kept state (--sim-state): read when it is plugged, written whole
// whenever a frame changed it.

#include "simulator/ConverterDevice.h"
#include "simulator/DeviceState.h"
#include "simulator/OptionText.h"

#include "platform/ProfileFile.h"

#include <cstdio>
#include <sstream>

namespace sim {

std::string HexBytes(const uint8_t* bytes, size_t size) {
    static const char digits[] = "0123456789abcdef";
    std::string text;
    for (size_t i = 0; i < size; ++i) {
        text += digits[bytes[i] >> 4];
        text += digits[bytes[i] & 15];
    }
    return text;
}

bool ReadHexBytes(const std::string& text, uint8_t* bytes, size_t size) {
    if (text.size() != 2 * size) return false;
    std::vector<uint8_t> read(size);
    for (size_t i = 0; i < size; ++i) {
        int value = 0;
        if (!ParseNumber(text.substr(2 * i, 2), value, 0, 255, 16) || text[2 * i] == '+' || text[2 * i] == '-')
            return false;
        read[i] = static_cast<uint8_t>(value);
    }
    std::copy(read.begin(), read.end(), bytes);
    return true;
}

std::string ConverterDevice::stateTextLocked() const {
    StateFields fields = {{"model", std::to_string(model())},
                          {"name", HexBytes(reinterpret_cast<const uint8_t*>(name_.data()), name_.size())},
                          {"input", std::to_string(inputFormat_)}};
    writeModelState(fields);
    std::string text;
    for (const auto& [key, value] : fields) text += key + "=" + value + "\n";
    return text;
}

std::string ConverterDevice::stateText() const {
    std::lock_guard lock(mutex_);
    return stateTextLocked();
}

bool ConverterDevice::restoreState(const std::string& text) {
    std::lock_guard lock(mutex_);
    std::istringstream lines(text);
    StateFields fields;
    for (std::string line; std::getline(lines, line);) {
        const OptionField field = ReadOptionField(line);
        if (field.hasValue) fields.emplace_back(field.key, field.value);
    }
    const auto modelField = std::find_if(fields.begin(), fields.end(), [](const auto& f) { return f.first == "model"; });
    if (modelField == fields.end() || modelField->second != std::to_string(model())) return false;
    for (const auto& [key, value] : fields) {
        int number = 0;
        if (key == "name") {
            std::vector<uint8_t> bytes(value.size() / 2);
            if (ReadHexBytes(value, bytes.data(), bytes.size()))
                storeName(bytes.data(), bytes.size());
        } else if (key == "input" && ParseNumber(value, number, 0, 255)) {
            inputFormat_ = static_cast<uint8_t>(number);
        } else if (key != "model") {
            readModelState(key, value);  // a key it does not know (another version's) is left alone
        }
    }
    return true;
}

void ConverterDevice::keepStateIn(std::string file) {
    std::lock_guard lock(mutex_);
    stateFile_ = std::move(file);
    saveStateLocked();
}

void ConverterDevice::saveStateLocked() {
    if (stateFile_.empty()) return;
    std::string text = stateTextLocked();
    if (text == savedState_) return;
    const auto written = platform::ReplaceFileWhole(stateFile_, text);
    if (!written) {
        if (!stateWriteFailed_)
            std::fprintf(stderr, "simulated converter: cannot keep its state in %s: %s\n", stateFile_.c_str(),
                         written.error.c_str());
        stateWriteFailed_ = true;
        return;
    }
    savedState_ = std::move(text);
}

}  // namespace sim
