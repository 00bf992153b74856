#pragma once
// A file's path as the bytes the file system holds. Qt keeps file names as text, and a name
// that is not valid UTF-8 becomes another text (its odd bytes replaced by U+FFFD), which
// names another file or none. The window keeps a path's bytes and shows this text.

#include <QString>

#include <string>

class QUrl;

// The bytes of a local file's URL (a drop): its path percent-decoded to bytes, never through
// a text ("file:///tmp/caf%E9.fpk" is "/tmp/caf\xE9.fpk").
std::string UrlPathBytes(const QUrl& url);

// The path's bytes as the window shows them.
QString PathText(const std::string& bytes);
