/*
 * Tests the registration of the program with the Linux desktop: the files written and removed by
 * the server switches, the choice of the data directory, the names refused, and the quoting of the
 * command. The fixture points XDG_DATA_HOME at a temporary directory, so that its tests leave the
 * user's own desktop entries alone. The other tests pass a directory explicitly, set and restore
 * the environment themselves, or touch no file.
 */
#include "platform/DesktopRegistration.h"
#include "upgrade/app/SelfRegistration.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>

namespace fs = std::filesystem;

namespace {

// A file that cannot be opened reads as empty text, so the searches below fail on a missing file
// without a separate check.
std::string ReadAll(const fs::path& path) {
    std::ifstream file(path, std::ios::binary);
    std::ostringstream text;
    text << file.rdbuf();
    return text.str();
}

// A temporary XDG_DATA_HOME, restored afterwards.
class TemporaryDataHome : public ::testing::Test {
protected:
    // The old value is copied before setenv(), which may invalidate the pointer that getenv()
    // returned. mkdtemp() writes the final name into its argument, hence the array instead of a
    // literal.
    void SetUp() override {
        char pattern[] = "/tmp/flashlane-xdg-XXXXXX";
        ASSERT_NE(mkdtemp(pattern), nullptr);
        dir_ = pattern;
        if (const char* old = std::getenv("XDG_DATA_HOME")) old_ = old;
        setenv("XDG_DATA_HOME", dir_.c_str(), 1);
    }
    // A variable that was unset is unset again, not left empty. This has to come at the end of
    // each test, as the environment belongs to the whole process.
    void TearDown() override {
        if (old_)
            setenv("XDG_DATA_HOME", old_->c_str(), 1);
        else
            unsetenv("XDG_DATA_HOME");
        fs::remove_all(dir_);
    }
    fs::path dir_;
    // Empty when XDG_DATA_HOME was not set before the test.
    std::optional<std::string> old_;
};

TEST_F(TemporaryDataHome, RegServerWritesEntryMimeTypeAndIconAndUnregServerRemovesThem) {
    // The space in the path makes the quoting visible in the entry.
    const std::string exe = "/opt/my tools/flashlane";
    ASSERT_EQ(RunServerSwitch(ServerSwitch::Register, exe), 0);

    const fs::path desktop = dir_ / "applications" / "flashlane.desktop";
    const fs::path mime = dir_ / "mime" / "packages" / "flashlane-fpk.xml";
    const fs::path icon = dir_ / "icons" / "hicolor" / "256x256" / "apps" / "flashlane.png";
    const std::string entry = ReadAll(desktop);
    // The line breaks on both sides pin the whole line: the quotes enclose the path alone, and %f,
    // which the desktop replaces by the opened file, stays outside them.
    EXPECT_NE(entry.find("\nExec=\"/opt/my tools/flashlane\" %f\n"), std::string::npos) << entry;
    EXPECT_NE(entry.find("\nName=Flashlane\n"), std::string::npos);
    EXPECT_NE(entry.find("MimeType=application/x-flashlane-package;"), std::string::npos);
    // The placeholder must be gone once the command has been put in its place.
    EXPECT_EQ(entry.find("@EXEC@"), std::string::npos);
    const std::string xml = ReadAll(mime);
    EXPECT_NE(xml.find("application/x-flashlane-package"), std::string::npos);
    EXPECT_NE(xml.find("*.fpk"), std::string::npos);
    // A PNG file starts with the byte 0x89, followed by these three letters.
    EXPECT_EQ(ReadAll(icon).substr(1, 3), "PNG");
    // No temporary file is left behind.
    for (const auto& entry : fs::recursive_directory_iterator(dir_))
        EXPECT_NE(entry.path().filename().string().front(), '.') << entry.path();

    // Registering again replaces the files.
    ASSERT_EQ(RunServerSwitch(ServerSwitch::Register, "/usr/bin/flashlane"), 0);
    // This path needs no quotes, so it is written bare; finding it shows that the first entry was
    // overwritten.
    EXPECT_NE(ReadAll(desktop).find("\nExec=/usr/bin/flashlane %f\n"), std::string::npos);

    ASSERT_EQ(RunServerSwitch(ServerSwitch::Unregister, exe), 0);
    EXPECT_FALSE(fs::exists(desktop));
    EXPECT_FALSE(fs::exists(mime));
    EXPECT_FALSE(fs::exists(icon));
    // Directories stay, and unregistering what is not registered is no error.
    EXPECT_TRUE(fs::is_directory(dir_ / "applications"));
    EXPECT_EQ(RunServerSwitch(ServerSwitch::Unregister, exe), 0);
}

// A plain file in the way makes the directory impossible to create even for root, whom missing
// write permission would not stop.
TEST_F(TemporaryDataHome, AnUnwritableDataDirectoryFails) {
    // A file where the applications directory should be.
    std::ofstream(dir_ / "applications") << "not a directory";
    EXPECT_NE(RunServerSwitch(ServerSwitch::Register, "/usr/bin/flashlane"), 0);
}

TEST(DesktopRegistrationTest, DataDirectoryFollowsXdgDataHomeThenHome) {
    // Both values are copied, since the calls below change the variables they come from; the last
    // two lines put them back.
    const std::optional<std::string> oldXdg =
        std::getenv("XDG_DATA_HOME") ? std::optional<std::string>(std::getenv("XDG_DATA_HOME")) : std::nullopt;
    const std::optional<std::string> oldHome =
        std::getenv("HOME") ? std::optional<std::string>(std::getenv("HOME")) : std::nullopt;
    setenv("HOME", "/home/someone", 1);
    setenv("XDG_DATA_HOME", "/data/xdg", 1);
    EXPECT_EQ(platform::UserDataDirectory(), fs::path("/data/xdg"));
    setenv("XDG_DATA_HOME", "relative/dir", 1);  // not absolute: ignored
    EXPECT_EQ(platform::UserDataDirectory(), fs::path("/home/someone/.local/share"));
    unsetenv("XDG_DATA_HOME");
    EXPECT_EQ(platform::UserDataDirectory(), fs::path("/home/someone/.local/share"));
    unsetenv("HOME");
    // With neither variable there is no directory to name, and the result is empty rather than a
    // path relative to the current directory.
    EXPECT_EQ(platform::UserDataDirectory(), std::nullopt);
    oldXdg ? setenv("XDG_DATA_HOME", oldXdg->c_str(), 1) : unsetenv("XDG_DATA_HOME");
    oldHome ? setenv("HOME", oldHome->c_str(), 1) : unsetenv("HOME");
}

TEST(DesktopRegistrationTest, NamesThatLeaveTheirDirectoryAreRefused) {
    char pattern[] = "/tmp/flashlane-xdg-XXXXXX";
    ASSERT_NE(mkdtemp(pattern), nullptr);
    const fs::path dir = pattern;
    platform::DesktopIntegration integration;
    // This name stays the same throughout, so that the cases differ in applicationId alone.
    integration.mimePackage = "flashlane-fpk";
    for (const char* name : {"../evil", "a/b", ".hidden", ""}) {
        integration.applicationId = name;
        EXPECT_FALSE(platform::RegisterWithDesktop(integration, dir).ok) << name;
        EXPECT_FALSE(platform::UnregisterFromDesktop(integration, dir).ok) << name;
    }
    // A refusal must come before the first write: nothing may have been created on the way to it.
    EXPECT_TRUE(fs::is_empty(dir));
    fs::remove_all(dir);
}

TEST(DesktopRegistrationTest, ExecArgumentsAreQuotedAsDesktopEntriesAsk) {
    // The expected texts carry C++ escapes on top of the two levels in the file. The one backslash
    // of /opt/a\b becomes two by quoting and four by the string escapes, which the literal spells
    // as eight. A percent sign is doubled because a single one starts a field code such as %f.
    const struct {
        const char* argument;
        const char* written;
    } cases[] = {
        {"/usr/bin/flashlane", "/usr/bin/flashlane"},
        {"/opt/a b/flashlane", "\"/opt/a b/flashlane\""},
        {"/opt/100%/flashlane", "/opt/100%%/flashlane"},
        // Reserved characters: quoted, with ", `, $ and \ escaped, every backslash then
        // doubled by the file's string escapes.
        {"/opt/$x/fl", "\"/opt/\\\\$x/fl\""},
        {"/opt/a\"b", "\"/opt/a\\\\\"b\""},
        {"/opt/a\\b", "\"/opt/a\\\\\\\\b\""},
        {"/opt/it's", "\"/opt/it's\""},
        {"", "\"\""},
    };
    for (const auto& c : cases) EXPECT_EQ(platform::QuoteDesktopExecArgument(c.argument), c.written) << c.argument;
    // A line break would start a new key.
    EXPECT_EQ(platform::QuoteDesktopExecArgument("/opt/a\nExec=rm"), std::nullopt);
    // The refusal of the path carries through to the whole integration, so there is no entry to
    // write.
    EXPECT_EQ(FlashlaneDesktopIntegration("/opt/a\nb"), std::nullopt);
}

}  // namespace
