/*
 * Checks saving and loading of INI settings files against a real directory: exact bytes, file
 * modes, links, ownership, and the errors reported when something is in the way. Each test gets
 * its own temporary directory from the fixture and works on a settings path inside it. Key tables
 * turned into edits go through SaveProfile, and the result is read back raw or through
 * LoadProfile. Several tests change state of the whole process, such as the umask, the effective
 * user and the file size limit, so each puts it back before the steps that rely on the normal
 * state.
 */
#include "platform/ProfileFile.h"
#include "platform/SettingByte.h"

#include <gtest/gtest.h>

#include <fcntl.h>
#include <signal.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <future>
#include <iterator>
#include <string>
#include <vector>

namespace fs = std::filesystem;
using platform::ProfileEdit;
using platform::ProfileKey;
using platform::ProfileProblem;

namespace {

// The settings of the two tabbed models, as their function pages store them.
const std::vector<ProfileKey> kKV4470Keys = {
    {"Page_Scale/Output", "Output Format"},   {"Page_Scale/Output", "HDMI Output Type"},
    {"Page_Scale/Output", "CVBS Output Type"}, {"Page_Audio", "Audio De-Embedding"},
    {"Page_Audio", "Audio Embedding"},        {"Page_Overlays", "Input Format"},
    {"Page_Overlays", "Output Format"},       {"Page_Overlays", "AES/EBU Embedding"},
    {"Page_Overlays", "AES/EBU De-Embedding"}, {"Page_Overlays", "Analog Embedding"},
    {"Page_Overlays", "Analog De-Embedding"}, {"Page_Overlays", "Overlays Enable"},
    {"Page_Overlays", "Virtical Margin"},     {"Page_Overlays", "Horiznoal Margin"},
    {"Page_Func", "Configuration"},
};

// Values are matched to keys by position: moving a key here means moving its value in the models
// table and its line in kSavedKV6581 as well.
const std::vector<ProfileKey> kKV6581Keys = {
    {"Page_Scale/Output", "Output Format"}, {"Page_Scale/Output", "Output Source From"},
    {"Page_Scale/Output", "Audio Source From"}, {"Page_Overlays", "Overlays Enable"},
    {"Page_Overlays", "Virtical Margin"},   {"Page_Overlays", "Horiznoal Margin"},
    {"Page_Overlays", "Mirror Image"},      {"Page_Overlays", "Screen Freeze"},
    {"Page_Func", "Configuration"},
};

// Pairs keys[i] with values[i], so values must be at least as long as keys. to_string takes the
// byte as an integer, so 19 becomes the text "19" and not a control character.
std::vector<ProfileEdit> Edits(const std::vector<ProfileKey>& keys, const std::vector<std::uint8_t>& values) {
    std::vector<ProfileEdit> edits;
    for (std::size_t i = 0; i < keys.size(); ++i) {
        edits.push_back({std::string(keys[i].section), std::string(keys[i].key), std::to_string(values[i])});
    }
    return edits;
}

// Binary mode keeps every CR and LF as stored, which the byte-for-byte comparisons need. A file
// that cannot be opened reads as an empty string.
std::string ReadAll(const fs::path& path) {
    std::ifstream in(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

// Replaces whatever the file held. The temporary stream is destroyed at the end of the statement,
// so the text is flushed and the file closed before the caller goes on.
void WriteText(const fs::path& path, const std::string& text) {
    std::ofstream(path, std::ios::binary) << text;
}

// Sorted, because directory iteration has no fixed order and the tests compare whole lists. Links
// that lead nowhere are listed too, and so would be a temporary file that a save left behind.
std::vector<std::string> Entries(const fs::path& directory) {
    std::vector<std::string> names;
    for (const auto& entry : fs::directory_iterator(directory)) names.push_back(entry.path().filename().string());
    std::sort(names.begin(), names.end());
    return names;
}

// Permission bits bind only an unprivileged process: run as root, the test acts as "nobody".
class AsUnprivilegedUser {
public:
    // Used as the group ID as well as the user ID.
    static constexpr uid_t kNobody = 65534;
    // Changes the effective IDs alone; the real ones stay root's, which is what lets the
    // destructor switch back. The group goes first, since after seteuid the process would no
    // longer have the right to change it. If seteuid fails, the group is put back, so an object
    // with dropped_ false has nothing to undo.
    AsUnprivilegedUser() {
        if (::geteuid() != 0) return;
        if (::setegid(kNobody) != 0) return;
        if (::seteuid(kNobody) != 0) {
            (void)::setegid(0);
            return;
        }
        dropped_ = true;
    }
    // Runs at the end of the scope, so whatever follows in an outer scope, TearDown included, has
    // root's rights again.
    ~AsUnprivilegedUser() {
        if (!dropped_) return;
        (void)::seteuid(0);
        (void)::setegid(0);
    }
    // Asks for the effective user now instead of reading dropped_: it is also true when an
    // ordinary user started the tests and the constructor had nothing to do.
    bool bound() const { return ::geteuid() != 0; }

private:
    // True once both IDs have been switched, so that the destructor never tries to become root in
    // a process that did not start as root.
    bool dropped_ = false;
};

// Gives each test an empty directory of its own and removes it afterwards, whatever permissions
// the test left on it.
class ProfileFile : public testing::Test {
protected:
    void SetUp() override {
        // mkdtemp replaces the X's in place, so it needs a writable buffer that outlives the call;
        // afterwards pattern holds the real directory name.
        std::string pattern = (fs::temp_directory_path() / "profile-test-XXXXXX").string();
        ASSERT_NE(::mkdtemp(pattern.data()), nullptr);
        dir_ = pattern;
        // Under root the directory would belong to root, and a test that then acts as nobody could
        // not create files in it.
        if (::geteuid() == 0) {
            ASSERT_EQ(::chown(dir_.c_str(), AsUnprivilegedUser::kNobody, AsUnprivilegedUser::kNobody), 0);
        }
        // Just a path: no file exists here until a test makes one, as a regular file, a link or a
        // FIFO.
        file_ = dir_ / "userSettings_kv6581.ini";
    }
    void TearDown() override {
        std::error_code ignored;
        // A directory left at 0555 would not let an unprivileged owner delete its entries. The
        // error_code overloads keep a failed cleanup from throwing.
        fs::permissions(dir_, fs::perms::owner_all, fs::perm_options::add, ignored);
        fs::remove_all(dir_, ignored);
    }

    // Runs a load or save that a FIFO might block; a blocked call is released by a writer
    // opening the FIFO, so that the test fails instead of hanging.
    template <class Call>
    auto WithoutBlocking(const fs::path& fifo, Call call) {
        // launch::async forces a separate thread. A deferred call would not start until get(), and
        // would then block the test itself.
        auto result = std::async(std::launch::async, call);
        if (result.wait_for(std::chrono::seconds(2)) != std::future_status::ready) {
            ADD_FAILURE() << "blocked on " << fifo;
            // With O_NONBLOCK this open cannot hang in its turn: it fails when nobody has the FIFO
            // open for reading. When it succeeds, a reader waiting in open() is released, and the
            // close gives it end of file.
            const int writer = ::open(fifo.c_str(), O_WRONLY | O_NONBLOCK);
            if (writer >= 0) ::close(writer);
        }
        // Waits for the call to end, so the references a lambda captured stay valid for as long as
        // the thread uses them.
        return result.get();
    }

    fs::path dir_;
    fs::path file_;
};

// A section header comes once, at its first key, and lines end in CR LF. "Output Format" appears
// under two sections, so a save that looked up keys without their section would fail the
// comparison.
const std::string kFreshKV4470 =
    "[Page_Scale/Output]\r\n"
    "Output Format=0\r\n"
    "HDMI Output Type=0\r\n"
    "CVBS Output Type=0\r\n"
    "[Page_Audio]\r\n"
    "Audio De-Embedding=0\r\n"
    "Audio Embedding=0\r\n"
    "[Page_Overlays]\r\n"
    "Input Format=0\r\n"
    "Output Format=0\r\n"
    "AES/EBU Embedding=0\r\n"
    "AES/EBU De-Embedding=0\r\n"
    "Analog Embedding=0\r\n"
    "Analog De-Embedding=0\r\n"
    "Overlays Enable=0\r\n"
    "Virtical Margin=0\r\n"
    "Horiznoal Margin=0\r\n"
    "[Page_Func]\r\n"
    "Configuration=0\r\n";

// Holds the values 19, 1, 2, 1, 42, 255, 1, 0, 1 in the order of kKV6581Keys; 255 is the largest
// value a setting byte can have.
const std::string kSavedKV6581 =
    "[Page_Scale/Output]\r\n"
    "Output Format=19\r\n"
    "Output Source From=1\r\n"
    "Audio Source From=2\r\n"
    "[Page_Overlays]\r\n"
    "Overlays Enable=1\r\n"
    "Virtical Margin=42\r\n"
    "Horiznoal Margin=255\r\n"
    "Mirror Image=1\r\n"
    "Screen Freeze=0\r\n"
    "[Page_Func]\r\n"
    "Configuration=1\r\n";

// A new file is the text the Windows private-profile writes give, key by key in the pages' order;
// one save of all keys and one save per key give the same file, and it loads back.
TEST_F(ProfileFile, NewFilesHoldTheModelsTextByteForByte) {
    // Fixes the mask so that the mode check below expects 0644 whatever mask the tests were
    // started with. The mask belongs to the whole process, hence the restore at the end.
    const mode_t oldMask = ::umask(022);
    // Keys and text are references to the constants above; each values list needs one entry per
    // key, 15 for the first model and 9 for the second.
    const struct {
        const char* name;
        const std::vector<ProfileKey>& keys;
        std::vector<std::uint8_t> values;
        const std::string& text;
    } models[] = {
        {"userSettings_kv4470.ini", kKV4470Keys, std::vector<std::uint8_t>(15, 0), kFreshKV4470},
        {"userSettings_kv6581.ini", kKV6581Keys, {19, 1, 2, 1, 42, 255, 1, 0, 1}, kSavedKV6581},
    };
    for (const auto& model : models) {
        SCOPED_TRACE(model.name);
        const fs::path whole = dir_ / model.name;
        const auto edits = Edits(model.keys, model.values);
        const auto saved = platform::SaveProfile(whole, edits);
        ASSERT_TRUE(saved) << saved.error;
        EXPECT_EQ(ReadAll(whole), model.text);
        EXPECT_EQ(fs::status(whole).permissions() & fs::perms::all,
                  fs::perms::owner_read | fs::perms::owner_write | fs::perms::group_read | fs::perms::others_read);

        const fs::path byKey = dir_ / (std::string("by-key-") + model.name);
        // {&edit, 1} passes a single edit. The first save creates the file and each later one has
        // to find the right section in the text so far, without repeating its header.
        for (const ProfileEdit& edit : edits) ASSERT_TRUE(platform::SaveProfile(byKey, {&edit, 1}));
        EXPECT_EQ(ReadAll(byKey), model.text);

        const auto load = platform::LoadProfile(whole, model.keys);
        ASSERT_TRUE(load.usable()) << load.reason;
        for (std::size_t i = 0; i < model.keys.size(); ++i) {
            EXPECT_EQ(platform::ReadSettingByte(load.profile, model.keys[i].section, model.keys[i].key), model.values[i])
                << model.keys[i].key;
        }
    }
    ::umask(oldMask);
}

// Saving over a file edited by hand keeps everything the save does not change.
TEST_F(ProfileFile, SavingUpdatesAFileInPlace) {
    // The old text is irregular on purpose: LF line ends, a key in lower case with spaces around
    // it, the same key name in an unrelated section, and no line end after the last line.
    WriteText(file_,
              "; written by hand\n"
              "[Page_Overlays]\n"
              "  virtical margin = 7   \n"
              "Notes=keep me\n"
              "\n"
              "[Extra]\n"
              "Output Format=9\n"
              "[Page_Scale/Output]\n"
              "Output Format=3");
    ASSERT_EQ(::chmod(file_.c_str(), 0640), 0);
    // The edits cover each kind of change: "Virtical Margin" matches the lower-case line and keeps
    // the file's spelling, "Mirror Image" joins its section before the blank line, and "Page_Func"
    // is missing and is added at the end. The unfinished last line must get its line end before
    // "Output Source From" follows it, and added lines take the file's LF.
    const std::vector<ProfileEdit> edits = {
        {"Page_Scale/Output", "Output Format", "19"},
        {"Page_Scale/Output", "Output Source From", "1"},
        {"Page_Overlays", "Virtical Margin", "42"},
        {"Page_Overlays", "Mirror Image", "1"},
        {"Page_Func", "Configuration", "1"},
    };
    const auto saved = platform::SaveProfile(file_, edits);
    ASSERT_TRUE(saved) << saved.error;
    EXPECT_EQ(ReadAll(file_),
              "; written by hand\n"
              "[Page_Overlays]\n"
              "virtical margin=42\n"
              "Notes=keep me\n"
              "Mirror Image=1\n"
              "\n"
              "[Extra]\n"
              "Output Format=9\n"
              "[Page_Scale/Output]\n"
              "Output Format=19\n"
              "Output Source From=1\n"
              "[Page_Func]\n"
              "Configuration=1\n");
    // The 0640 set above must survive; a save that wrote a new file with default permissions could
    // open it to others.
    EXPECT_EQ(fs::status(file_).permissions() & fs::perms::all,
              fs::perms::owner_read | fs::perms::owner_write | fs::perms::group_read);
    EXPECT_EQ(Entries(dir_), std::vector<std::string>{"userSettings_kv6581.ini"});
}

// The link stays a link; the file it points to gets the settings.
TEST_F(ProfileFile, SavingThroughALinkWritesTheLinkedFile) {
    const fs::path real = dir_ / "real.ini";
    WriteText(real, "[Page_Func]\r\nConfiguration=0\r\n");
    // The target is relative, so it has to be resolved from the link's directory and not from the
    // working directory.
    fs::create_symlink("real.ini", file_);
    const std::vector<ProfileEdit> edits = {{"Page_Func", "Configuration", "1"}};
    ASSERT_TRUE(platform::SaveProfile(file_, edits));
    // A save that renamed a new file over the given path would leave a regular file here and
    // real.ini unchanged.
    EXPECT_TRUE(fs::is_symlink(file_));
    EXPECT_EQ(ReadAll(real), "[Page_Func]\r\nConfiguration=1\r\n");
}

// A link of the user's own that leads to no file is refused as well (no file of the user's is
// at its end), and the text says so; nothing is created where it points, and the link stays.
TEST_F(ProfileFile, SavingThroughALinkToNoFileIsRefusedAndSaysSo) {
    // The tail of the message; the expected error puts the path passed to SaveProfile in front,
    // even where a second link further on is the broken one.
    const std::string noFile = " is a symbolic link that leads to no file; it is not followed";
    const struct {
        const char* what;
        std::vector<std::pair<const char*, const char*>> links;  // name, what it points to
        std::string error;
    } cases[] = {
        {"a missing file beside it", {{"userSettings_kv6581.ini", "missing.ini"}}, noFile},
        {"a missing folder", {{"userSettings_kv6581.ini", "no-such-folder/settings.ini"}}, noFile},
        {"a file below a file", {{"userSettings_kv6581.ini", "plain/settings.ini"}}, noFile},
        {"its own link to nothing", {{"userSettings_kv6581.ini", "middle.ini"}, {"middle.ini", "missing.ini"}}, noFile},
        {"a loop", {{"userSettings_kv6581.ini", "middle.ini"}, {"middle.ini", "userSettings_kv6581.ini"}},
         " is a symbolic link that leads round in a loop; it is not followed"},
    };
    const std::vector<ProfileEdit> edits = {{"Page_Func", "Configuration", "1"}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        // An empty regular file, there in each case, so that "plain/settings.ini" fails because a
        // path component is not a directory.
        WriteText(dir_ / "plain", "");
        for (const auto& [name, to] : c.links) fs::create_symlink(to, dir_ / name);
        // Taken after the links are made, so an equal list afterwards shows that neither the
        // missing target nor a temporary file was created.
        const auto before = Entries(dir_);
        const auto result = platform::SaveProfile(file_, edits);
        EXPECT_FALSE(result);
        EXPECT_EQ(result.error, file_.string() + c.error);
        EXPECT_EQ(Entries(dir_), before);
        // The first entry of links is the settings path itself in each case, so its target is the
        // one to compare.
        EXPECT_EQ(fs::read_symlink(file_), c.links.front().second);
        for (const auto& [name, to] : c.links) fs::remove(dir_ / name);
        fs::remove(dir_ / "plain");
    }
}

// A link is followed only when it and the file it leads to belong to the user running the
// program; another user's link (or a link to another user's file) is refused, naming the
// link, and neither the link nor any file changes.
TEST_F(ProfileFile, SavingThroughAnotherUsersLinkIsRefused) {
    constexpr uid_t kRoot = 0, kNobody = AsUnprivilegedUser::kNobody;
    const struct {
        const char* what;
        uid_t linkOwner, targetOwner;
        bool asNobody;  // the program runs as nobody rather than as root
    } cases[] = {
        {"root saving through nobody's link to root's file", kNobody, kRoot, false},
        {"root saving through its own link to nobody's file", kRoot, kNobody, false},
        {"nobody saving through root's link to nobody's file", kRoot, kNobody, true},
        {"root saving through its own link to its link to nobody's file", kRoot, kNobody, false},
    };
    // Without root, chown and lchown cannot give the files to another user.
    if (::geteuid() != 0) GTEST_SKIP() << "needs root to give files to other users";
    const std::string old = "[Page_Func]\r\nConfiguration=0\r\n";
    const std::vector<ProfileEdit> edits = {{"Page_Func", "Configuration", "1"}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        const fs::path target = dir_ / "target.ini";
        WriteText(target, old);
        ::chmod(target.c_str(), 0666);  // writable for either user: only the owners decide
        ASSERT_EQ(::chown(target.c_str(), c.targetOwner, c.targetOwner), 0);
        fs::path pointsTo = "target.ini";
        // The case whose text contains "its link to" gets a second link in between; the others say
        // "own link to" or name an owner, so they do not match. Rewording a case can change what
        // it tests.
        if (std::string(c.what).find("its link to") != std::string::npos) {
            fs::create_symlink("target.ini", dir_ / "middle.ini");
            pointsTo = "middle.ini";
        }
        fs::create_symlink(pointsTo, file_);
        // lchown changes the link itself, where chown would follow it and change the target's
        // owner. middle.ini keeps its creator, root, so in that case the file at the end is the
        // only thing owned by someone else.
        ASSERT_EQ(::lchown(file_.c_str(), c.linkOwner, c.linkOwner), 0);

        // Declared outside the branches so that the user object is gone, and root's rights are
        // back, before the checks and the cleanup.
        platform::ProfileWriteResult result;
        if (c.asNobody) {
            AsUnprivilegedUser user;
            ASSERT_TRUE(user.bound());
            result = platform::SaveProfile(file_, edits);
        } else {
            result = platform::SaveProfile(file_, edits);
        }

        EXPECT_FALSE(result);
        EXPECT_EQ(result.error, file_.string() +
                                    " is a symbolic link that another user owns or that leads to another user's "
                                    "file; it is not followed");
        EXPECT_TRUE(fs::is_symlink(file_));
        EXPECT_EQ(fs::read_symlink(file_), pointsTo);
        EXPECT_EQ(ReadAll(target), old);
        fs::remove(file_);
        // Returns false without throwing in the cases that made no middle.ini.
        fs::remove(dir_ / "middle.ini");
        fs::remove(target);
        EXPECT_TRUE(Entries(dir_).empty());
    }
}

// One way to make a save fail: prepare runs after the old file is written, and error is the
// complete expected message. needsPermissions marks cases that root would pass through unhindered.
struct SaveFailure {
    const char* what;
    std::function<void(const fs::path& dir, const fs::path& file)> prepare;
    const char* error;
    bool needsPermissions;
};

// A save that cannot finish reports why and leaves the old file as it was, with nothing beside it.
TEST_F(ProfileFile, AFailedSaveLeavesTheOldFileAndReportsWhy) {
    const std::string old = "[Page_Func]\r\nConfiguration=0\r\n; a long comment to make the new text larger\r\n";
    const std::vector<ProfileEdit> edits = {{"Page_Func", "Configuration", "1"}, {"Page_Overlays", "Mirror Image", "1"}};
    // The read-only file lies in a writable directory, where a rename over it would be permitted.
    // The expected refusal therefore depends on the file's own mode being respected.
    const std::vector<SaveFailure> cases = {
        {"read-only directory", [](const fs::path& dir, const fs::path&) { ::chmod(dir.c_str(), 0555); },
         "Permission denied", true},
        {"read-only file", [](const fs::path&, const fs::path& file) { ::chmod(file.c_str(), 0444); },
         "Permission denied", true},
        {"unreadable file", [](const fs::path&, const fs::path& file) { ::chmod(file.c_str(), 0200); },
         "Permission denied", true},
        // The disk fills up halfway through the new text.
        {"write cut short",
         [&](const fs::path&, const fs::path&) {
             ::signal(SIGXFSZ, SIG_IGN);
             // With SIGXFSZ ignored, a write beyond the limit fails with an error instead of
             // ending the test process.
             rlimit limit{};
             ::getrlimit(RLIMIT_FSIZE, &limit);
             // The old text has 76 bytes, so the limit is 38, and the new text, which gains a
             // section, cannot fit. The hard limit stays as it was, so the soft one can be raised
             // again without root's rights.
             limit.rlim_cur = old.size() / 2;
             ::setrlimit(RLIMIT_FSIZE, &limit);
         },
         "File too large", false},
    };
    for (const SaveFailure& c : cases) {
        SCOPED_TRACE(c.what);
        // Made before the file is written, so that under root the file belongs to nobody and the
        // chmod calls in prepare are allowed.
        AsUnprivilegedUser user;
        if (c.needsPermissions && !user.bound()) {
            ADD_FAILURE() << "cannot drop root's rights to test permissions";
            continue;
        }
        WriteText(file_, old);
        rlimit saved{};
        ::getrlimit(RLIMIT_FSIZE, &saved);
        c.prepare(dir_, file_);
        // The limit and both modes are restored right after the save: ReadAll could not open a
        // file with mode 0200, and the next case could not write to a directory with mode 0555.
        const auto result = platform::SaveProfile(file_, edits);
        ::setrlimit(RLIMIT_FSIZE, &saved);
        ::chmod(dir_.c_str(), 0700);
        ::chmod(file_.c_str(), 0600);

        EXPECT_FALSE(result);
        EXPECT_EQ(result.error, c.error);
        EXPECT_EQ(ReadAll(file_), old);
        EXPECT_EQ(Entries(dir_), std::vector<std::string>{"userSettings_kv6581.ini"});
        fs::remove(file_);
    }
}

// Refusal must come before anything is changed: the FIFO stays a FIFO, and one unusable key name
// stops the whole save, the valid edit beside it included.
TEST_F(ProfileFile, SavingRefusesWhatIsNoSettingsFile) {
    ASSERT_EQ(::mkfifo(file_.c_str(), 0600), 0);
    const std::vector<ProfileEdit> edits = {{"Page_Func", "Configuration", "1"}};
    // Opening a FIFO for reading normally waits for a writer, and there is none here.
    const auto fifo = WithoutBlocking(file_, [&] { return platform::SaveProfile(file_, edits); });
    EXPECT_FALSE(fifo);
    EXPECT_EQ(fifo.error, "not a regular file");
    EXPECT_TRUE(fs::is_fifo(file_));

    const auto directory = platform::SaveProfile(dir_, edits);
    EXPECT_FALSE(directory);
    EXPECT_EQ(directory.error, "Is a directory");

    const fs::path fresh = dir_ / "fresh.ini";
    // Written out, the second edit would be the line "a=b=1", which splits at its first equals
    // sign into key "a" and value "b=1".
    const std::vector<ProfileEdit> badName = {{"Page_Func", "Configuration", "1"}, {"Page_Func", "a=b", "1"}};
    const auto refused = platform::SaveProfile(fresh, badName);
    EXPECT_FALSE(refused);
    EXPECT_EQ(refused.error, "cannot write key \"a=b\" of section \"Page_Func\"");
    EXPECT_FALSE(fs::exists(fresh));
    EXPECT_EQ(Entries(dir_), std::vector<std::string>{"userSettings_kv6581.ini"});
}

// One path that LoadProfile must turn down: prepare creates what is needed in the test's directory
// and returns the path to load.
struct LoadFailure {
    const char* what;
    std::function<fs::path(const fs::path& dir)> prepare;
    ProfileProblem problem;
    const char* reason;
};

// Loading tells a file the pages can use from everything else, and never waits.
TEST_F(ProfileFile, LoadingReportsAnUnusableFileAndWhy) {
    const std::vector<LoadFailure> cases = {
        {"missing", [](const fs::path& dir) { return dir / "none.ini"; }, ProfileProblem::Missing,
         "No such file or directory"},
        {"directory", [](const fs::path& dir) { return dir; }, ProfileProblem::NotRegularFile, "Is a directory"},
        {"FIFO without a writer",
         [](const fs::path& dir) {
             const fs::path fifo = dir / "fifo.ini";
             ::mkfifo(fifo.c_str(), 0600);
             return fifo;
         },
         ProfileProblem::NotRegularFile, "not a regular file"},
        {"endless device", [](const fs::path&) { return fs::path("/dev/zero"); }, ProfileProblem::NotRegularFile,
         "not a regular file"},
        {"one byte too large",
         [](const fs::path& dir) {
             // A valid setting padded with spaces to 65537 bytes, so that size is the sole reason
             // to refuse it.
             const fs::path big = dir / "big.ini";
             std::string text = "[Page_Func]\r\nConfiguration=1\r\n";
             text.resize(platform::kProfileSizeLimit + 1, ' ');
             WriteText(big, text);
             return big;
         },
         ProfileProblem::TooLarge, "larger than 65536 bytes"},
        {"none of the keys",
         [](const fs::path& dir) {
             // One line has the right section with another key, the other the right key in another
             // section; neither counts as a known setting.
             const fs::path other = dir / "other.ini";
             WriteText(other, "[Page_Func]\r\nConfig=1\r\n[Other]\r\nConfiguration=1\r\n");
             return other;
         },
         ProfileProblem::NoKnownKeys, "holds none of the settings"},
        {"binary garbage",
         [](const fs::path& dir) {
             const fs::path garbage = dir / "garbage.ini";
             std::string bytes;
             // The same bytes on each run: 7919 is odd, so the sequence 0, 239, 222 and so on goes
             // through all 256 values, zero included, before it repeats.
             for (int i = 0; i < 4096; ++i) bytes.push_back(static_cast<char>(i * 7919 % 256));
             WriteText(garbage, bytes);
             return garbage;
         },
         ProfileProblem::NoKnownKeys, "holds none of the settings"},
        {"empty", [](const fs::path& dir) {
             WriteText(dir / "empty.ini", "");
             return dir / "empty.ini";
         },
         ProfileProblem::NoKnownKeys, "holds none of the settings"},
    };
    for (const LoadFailure& c : cases) {
        SCOPED_TRACE(c.what);
        const fs::path path = c.prepare(dir_);
        const auto load = WithoutBlocking(path, [&] { return platform::LoadProfile(path, kKV6581Keys); });
        EXPECT_FALSE(load.usable());
        EXPECT_EQ(load.problem, c.problem);
        EXPECT_EQ(load.reason, c.reason);
        // Holds even where the file could be read, as with other.ini: a refused file's text is not
        // handed on.
        EXPECT_EQ(load.profile.text(), "");
    }

    // Dropped after the loop and before locked.ini is created, so that nobody owns the file; root
    // would read it in spite of mode 0200.
    AsUnprivilegedUser user;
    ASSERT_TRUE(user.bound()) << "cannot drop root's rights to test permissions";
    const fs::path locked = dir_ / "locked.ini";
    WriteText(locked, "[Page_Func]\r\nConfiguration=1\r\n");
    ASSERT_EQ(::chmod(locked.c_str(), 0200), 0);
    const auto load = platform::LoadProfile(locked, kKV6581Keys);
    EXPECT_EQ(load.problem, ProfileProblem::Unreadable);
    EXPECT_EQ(load.reason, "Permission denied");
}

TEST_F(ProfileFile, LoadingAcceptsAnyOneKeyUpToTheSizeLimit) {
    // A single known setting among the nine asked about, with section and key in lower case, is
    // enough to make the file usable.
    std::string text = "; other settings\n[page_overlays]\nscreen freeze=1\n";
    // Padded with line ends to exactly the limit, the largest size accepted; the "one byte too
    // large" case above is its counterpart.
    text.resize(platform::kProfileSizeLimit, '\n');
    WriteText(file_, text);
    const auto load = platform::LoadProfile(file_, kKV6581Keys);
    ASSERT_TRUE(load.usable()) << load.reason;
    EXPECT_EQ(load.reason, "");
    EXPECT_EQ(load.profile.text(), text);
    EXPECT_EQ(platform::ReadSettingByte(load.profile, "Page_Overlays", "Screen Freeze"), 1);
    // A setting the file does not hold reads as 0, so a usable file need not be a complete one.
    EXPECT_EQ(platform::ReadSettingByte(load.profile, "Page_Func", "Configuration"), 0);

    EXPECT_TRUE(platform::LoadProfile(dir_ / "userSettings_kv6581.ini").usable());  // no keys asked about
}

}  // namespace
