#pragma once
// The word of a list nearest to a mistyped one, for "did you mean" hints.

#include <optional>
#include <span>
#include <string>

// The word with the fewest single-letter edits from `typed`, when it is near enough to be
// what was meant (at most two edits, and fewer than the typed word has letters).
std::optional<std::string> ClosestWord(const std::string& typed, std::span<const char* const> words);
