/*
 * Converts paths between Qt's text and the file system's bytes, and searches the directory by
 * displayed name when the text has lost the original bytes.
 */
#include "upgrade/app/PathBytes.h"

#include <QFile>

#include <filesystem>
#include <system_error>

std::string PathBytes(const QString& path) {
    const std::string utf8 = QFile::encodeName(path).toStdString();
    std::error_code error;
    const std::filesystem::path asGiven(utf8);
    if (std::filesystem::exists(asGiven, error) || !path.contains(QChar::ReplacementCharacter)) return utf8;

    const QString name = path.section(QLatin1Char('/'), -1);
    const std::filesystem::path directory = asGiven.has_parent_path() ? asGiven.parent_path() : ".";
    // The search covers the last component only, so a replaced character in the directory part
    // ends it.
    if (QString(PathText(directory.native())).contains(QChar::ReplacementCharacter)) return utf8;
    std::string found;
    int matches = 0;
    for (std::filesystem::directory_iterator it(directory, error), end; !error && it != end; it.increment(error)) {
        const std::string candidate = it->path().filename().native();
        if (PathText(candidate) == name) {
            found = it->path().native();
            ++matches;
        }
    }
    // Two different byte names can read as the same text, so a name is taken only when it is the
    // single match.
    return matches == 1 ? found : utf8;
}

QString PathText(const std::string& bytes) {
    return QFile::decodeName(QByteArray(bytes.data(), static_cast<qsizetype>(bytes.size())));
}
