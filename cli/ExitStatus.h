#pragma once
// The exit statuses of korventa. With several converters the worst (highest) one wins.

enum class ExitStatus : int {
    Done = 0,
    Differs = 1,          // check: some converter's settings differ from the file
    Usage = 2,            // the command line is wrong: unknown option, bad key or value, ambiguous DEV
    NoSuchConverter = 3,  // no converter matches DEV, or none is connected
    CannotOpen = 4,       // the converter is there but cannot be opened (access rights)
    NoAnswer = 5,         // the converter does not answer (or went away)
    Refuses = 6,          // the converter does not take the settings (DIP switches not at PC control)
    FileError = 7,        // a settings file or package cannot be read or written, or is not one of the model's
    PackageRefused = 8,   // a firmware package the upgrade does not accept (its name, no regular file, damaged)
    UpgradeFailed = 9,    // a step of the upgrade was not acknowledged (the upgrade's error code in the message)
    ConverterGone = 10,   // the converter left during the upgrade, or its loader did not appear
    Stopped = 11,         // the upgrade was stopped with a second Ctrl-C
    InUse = 12,           // another program talks to the converter (named with its pid); it was not touched
};

inline ExitStatus Worst(ExitStatus a, ExitStatus b) { return static_cast<int>(a) >= static_cast<int>(b) ? a : b; }
