#pragma once
// The options that a Qt widget program takes for Qt itself (-platform, -style, -display,
// ...). A program that parses its command line before the application object exists
// knows them, so that they pass; they stay out of its --help.

class QCommandLineParser;

namespace platform {

// Adds Qt's own options to `parser`, hidden from the help text. The parser must read
// single-dash words as long options (Qt's options are written "-platform NAME").
void AddQtOwnOptions(QCommandLineParser& parser);

}  // namespace platform
