// A dropped file's URL as the bytes of its path.

#include "upgrade/app/PathBytes.h"

#include <QUrl>

#include <gtest/gtest.h>

namespace {

TEST(UrlPathBytes, PercentEscapesAreTheBytesOfThePath) {
    const struct {
        const char* url;
        std::string bytes;
    } cases[] = {
        {"file:///tmp/caf%E9.fpk", "/tmp/caf\xe9.fpk"},                // not UTF-8: the byte itself
        {"file:///tmp/caf%EF%BF%BD.fpk", "/tmp/caf\xef\xbf\xbd.fpk"},  // its look-alike in UTF-8
        {"file:///tmp/caf%C3%A9.fpk", "/tmp/caf\xc3\xa9.fpk"},
        {"file:///tmp/a%20b%25c.fpk", "/tmp/a b%c.fpk"},
        {"file://localhost/tmp/x.fpk", "/tmp/x.fpk"},
    };
    for (const auto& c : cases) {
        const QUrl url = QUrl::fromEncoded(c.url);
        ASSERT_TRUE(url.isLocalFile()) << c.url;
        EXPECT_EQ(UrlPathBytes(url), c.bytes) << c.url;
    }
    // The shown text of a name that is not UTF-8 has its odd byte replaced.
    EXPECT_EQ(PathText("/tmp/caf\xe9.fpk"), QString::fromUtf8("/tmp/caf\xef\xbf\xbd.fpk"));
}

}  // namespace
