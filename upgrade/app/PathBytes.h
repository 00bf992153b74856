#pragma once
// A file's path as the bytes the file system holds. Qt keeps file names as text: a name
// that is not valid UTF-8 reaches the window from the file dialog or a drop with its odd
// bytes replaced (U+FFFD), and that text would name another file, or none.

#include <QString>

#include <string>

// The bytes of `path`: its UTF-8 form when that names a file; otherwise, when the last
// component holds replaced bytes, the one name in its directory that reads as that text.
// Falls back to the UTF-8 form.
std::string PathBytes(const QString& path);

// The path's bytes as the window shows them.
QString PathText(const std::string& bytes);
