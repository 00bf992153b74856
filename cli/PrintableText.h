#pragma once
// Texts from a converter (its custom name) as plain output shows them: a control character
// could break the columns or send escape sequences to the terminal, so it is shown escaped.

#include <string>

// `utf8` with every C0 and C1 control character and DEL written as \xHH (\x1B for ESC).
std::string PrintableText(const std::string& utf8);

// The number of characters (code points) of a UTF-8 text, for columns.
size_t TextWidth(const std::string& utf8);
