// korventa metrics --textfile end to end: the real node_exporter (Debian's
// prometheus-node-exporter) serves the file on a free loopback port, the test fetches
// /metrics as Prometheus would, and promtool (Debian's prometheus) lints korventa's text.
// Both are started and stopped here; without them installed the test is skipped.

#include "tests/cli/ExpositionParser.h"
#include "tests/cli/RunKorventa.h"

#include <arpa/inet.h>
#include <netinet/in.h>
#include <signal.h>
#include <sys/socket.h>

#include <chrono>
#include <thread>

namespace fs = std::filesystem;

namespace {

// Takes korventa's metrics all the way from the textfile to an HTTP scrape. The two outside
// programs are looked up in fixed directories, and an empty path for either one skips the test.
// korventa first writes its file into a fresh directory, promtool lints it, and only then is
// node_exporter started on that directory. Its wrapper picks a port, starts the process and polls
// it over a plain socket until it answers, then stops it on destruction. A second korventa run
// under the same server shows that a replaced file reaches the next scrape.
std::string Find(const char* program) {
    for (const char* dir : {"/usr/bin", "/usr/local/bin", "/bin"}) {
        const fs::path path = fs::path(dir) / program;
        if (::access(path.c_str(), X_OK) == 0) return path.string();
    }
    return {};
}

// A port on 127.0.0.1 that nothing listens on now.
int FreeLoopbackPort() {
    const int fd = ::socket(AF_INET, SOCK_STREAM, 0);
    sockaddr_in address{};
    address.sin_family = AF_INET;
    address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    socklen_t length = sizeof address;
    int port = 0;
    // Port 0 in the address lets the kernel choose a free port, and getsockname tells which one it
    // chose.
    if (::bind(fd, reinterpret_cast<sockaddr*>(&address), sizeof address) == 0 &&
        ::getsockname(fd, reinterpret_cast<sockaddr*>(&address), &length) == 0)
        port = ntohs(address.sin_port);
    ::close(fd);
    // The socket is closed by now, so another process may take the port first; the caller then
    // tries again with a new one. 0 means that no port was found.
    return port;
}

// GET `path` from 127.0.0.1:`port` (HTTP/1.0); the body, or nullopt when nothing answers.
std::optional<std::string> HttpGet(int port, const std::string& path) {
    const int fd = ::socket(AF_INET, SOCK_STREAM, 0);
    // Two seconds for each receive, so a server that accepts and then says nothing cannot hang the
    // test.
    timeval limit{2, 0};
    ::setsockopt(fd, SOL_SOCKET, SO_RCVTIMEO, &limit, sizeof limit);
    sockaddr_in address{};
    address.sin_family = AF_INET;
    address.sin_port = htons(static_cast<uint16_t>(port));
    address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    std::string response;
    if (::connect(fd, reinterpret_cast<sockaddr*>(&address), sizeof address) == 0) {
        const std::string request = "GET " + path + " HTTP/1.0\r\nHost: 127.0.0.1\r\n\r\n";
        if (::send(fd, request.data(), request.size(), MSG_NOSIGNAL) == static_cast<ssize_t>(request.size())) {
            char buffer[8192];
            // An HTTP/1.0 server closes the connection after its answer, so 0 marks the end; an
            // error or the time limit gives -1 and ends the loop too.
            for (ssize_t got; (got = ::recv(fd, buffer, sizeof buffer, 0)) > 0;) response.append(buffer, got);
        }
    }
    ::close(fd);
    const size_t body = response.find("\r\n\r\n");
    // The 200 must stand in the status line: in "HTTP/1.0 200 OK" it is found at 8 and the line
    // end at 15. A 200 further on, or none at all (npos), compares greater and is refused.
    if (response.rfind("HTTP/1.", 0) != 0 || response.find(" 200 ") > response.find("\r\n") || body == std::string::npos)
        return std::nullopt;
    return response.substr(body + 4);
}

// node_exporter with only its textfile collector, on 127.0.0.1; stopped when it goes out of scope.
class NodeExporter {
public:
    // Makes up to three attempts, each on a new port and with 100 polls 50 ms apart. Failure
    // raises nothing, so the caller must check ready().
    NodeExporter(const std::string& program, const fs::path& textfiles) {
        for (int attempt = 0; attempt < 3 && !ready(); ++attempt) {
            // Ends the process of a failed attempt before its id is overwritten; on the first pass
            // there is none.
            stop();
            port_ = FreeLoopbackPort();
            const std::string listen = "--web.listen-address=127.0.0.1:" + std::to_string(port_);
            const std::string directory = "--collector.textfile.directory=" + textfiles.string();
            // The arguments are built before the fork, so the child only redirects its log and
            // runs the program.
            pid_ = ::fork();
            if (pid_ == 0) {
                std::freopen("/dev/null", "w", stderr);
                ::execl(program.c_str(), program.c_str(), listen.c_str(), directory.c_str(), "--collector.disable-defaults",
                        "--collector.textfile", "--web.disable-exporter-metrics", static_cast<char*>(nullptr));
                ::_exit(127);
            }
            for (int i = 0; i < 100 && !ready(); ++i) std::this_thread::sleep_for(std::chrono::milliseconds(50));
        }
    }
    ~NodeExporter() { stop(); }
    // The id and port are tested first, so no request is sent before a process has been started.
    bool ready() const { return pid_ > 0 && port_ > 0 && HttpGet(port_, "/metrics"); }
    std::optional<std::string> metrics() const { return HttpGet(port_, "/metrics"); }

private:
    void stop() {
        // This guard matters: kill with -1 would signal every process the user may signal. -1 is
        // the value before the first start, after a stop and after a failed fork.
        if (pid_ <= 0) return;
        ::kill(pid_, SIGTERM);
        int status = 0;
        ::waitpid(pid_, &status, 0);
        // Makes a second stop harmless, since the id may belong to another process once the child
        // has been reaped.
        pid_ = -1;
    }
    pid_t pid_ = -1;
    int port_ = 0;
};

TEST(KorventaNodeExporter, TextfileServedByNodeExporterAndLintedByPromtool) {
    const std::string exporter = Find("prometheus-node-exporter"), promtool = Find("promtool");
    if (exporter.empty() || promtool.empty())
        GTEST_SKIP() << "prometheus-node-exporter or promtool is not installed (scripts/install-deps.sh)";
    // The process id keeps runs that go on side by side out of each other's directory.
    const fs::path dir = fs::path(testing::TempDir()) / ("korventa-textfile-" + std::to_string(::getpid()));
    fs::remove_all(dir);
    fs::create_directories(dir);
    const std::string rack = "--simulate=kv4470:name=Rack \"A\" \\1,kv6581:silent,kv6580:signal=off:name=Caf\xc3\xa9";
    ASSERT_EQ(RunKorventa({rack, "metrics", "--textfile", dir.string()}).status, 0);

    const std::string lint = ShellQuoted(promtool) + " check metrics <" + ShellQuoted((dir / "korventa.prom").string()) +
                             " >/dev/null 2>&1";
    EXPECT_EQ(std::system(lint.c_str()), 0) << ReadWhole(dir / "korventa.prom");

    // Lives to the end of the test, so one server answers both scrapes, and it is stopped even
    // when an assertion returns early.
    NodeExporter node(exporter, dir);
    ASSERT_TRUE(node.ready()) << "node_exporter did not start";
    const auto first = node.metrics();
    ASSERT_TRUE(first);
    const Exposition served = ParseExposition(*first);
    ASSERT_EQ(served.error, "") << *first;
    // node_exporter's own verdict: 0 says that it could read and parse the textfile.
    EXPECT_EQ(served.value("node_textfile_scrape_error"), 0);
    EXPECT_EQ(served.value("korventa_converters"), 3);
    EXPECT_EQ(served.value("korventa_up", {{"path", "/dev/hidraw3"}}), 1);
    EXPECT_EQ(served.value("korventa_up", {{"path", "/dev/hidraw4"}}), 0);
    EXPECT_EQ(served.value("korventa_input_signal", {{"path", "/dev/hidraw5"}}), 0);
    EXPECT_EQ(served.value("korventa_info", {{"path", "/dev/hidraw3"}, {"name", "Rack \"A\" \\1"}}), 1);
    EXPECT_EQ(served.value("korventa_info", {{"path", "/dev/hidraw5"}, {"name", "Caf\xc3\xa9"}}), 1);

    // The next run replaces the file; the next scrape sees the new rack.
    ASSERT_EQ(RunKorventa({"--simulate=kv4470:signal=off", "metrics", "--textfile", dir.string()}).status, 0);
    // No wait or restart is needed, because the textfile collector reads the directory on each
    // scrape.
    const auto second = node.metrics();
    ASSERT_TRUE(second);
    const Exposition now = ParseExposition(*second);
    EXPECT_EQ(now.value("korventa_converters"), 1);
    EXPECT_EQ(now.value("korventa_input_signal", {{"path", "/dev/hidraw3"}}), 0);
    // The series of a converter that has gone must be absent, not 0.
    EXPECT_FALSE(now.value("korventa_up", {{"path", "/dev/hidraw4"}}));
    fs::remove_all(dir);
}

}  // namespace
