/*
 * Suggests a known word for a mistyped one by comparing edit distances. Just one row of the
 * distance table is kept and overwritten for each letter of the typed word.
 */
#include "cli/ClosestWord.h"

#include <algorithm>
#include <vector>

namespace {

size_t EditDistance(const std::string& a, const std::string& b) {
    std::vector<size_t> row(b.size() + 1);
    for (size_t j = 0; j <= b.size(); ++j) row[j] = j;
    for (size_t i = 1; i <= a.size(); ++i) {
        size_t diagonal = row[0];
        row[0] = i;
        for (size_t j = 1; j <= b.size(); ++j) {
            const size_t above = row[j];
            row[j] = std::min({row[j] + 1, row[j - 1] + 1, diagonal + (a[i - 1] == b[j - 1] ? 0 : 1)});
            diagonal = above;
        }
    }
    return row[b.size()];
}

}  // namespace

std::optional<std::string> ClosestWord(const std::string& typed, std::span<const char* const> words) {
    std::optional<std::string> best;
    size_t bestDistance = 3;
    for (const char* word : words) {
        const size_t distance = EditDistance(typed, word);
        // Strictly less, so the earlier of two equally near words stays. "lst" gives "list" (1
        // edit), but "ls" gives nothing: 2 edits are not fewer than its 2 letters.
        if (distance < bestDistance && distance < typed.size()) {
            best = word;
            bestDistance = distance;
        }
    }
    return best;
}
