#include "upgrade/app/PathBytes.h"

#include <QFile>
#include <QUrl>

std::string UrlPathBytes(const QUrl& url) {
    // Fully encoded, every byte that is not plain ASCII is still a %XX of the URL as given.
    return QByteArray::fromPercentEncoding(url.path(QUrl::FullyEncoded).toLatin1()).toStdString();
}

QString PathText(const std::string& bytes) {
    return QFile::decodeName(QByteArray(bytes.data(), static_cast<qsizetype>(bytes.size())));
}
