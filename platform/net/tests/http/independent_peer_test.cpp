// Against an independent server, Python's http.server serving a folder of the machine root: files arrive
// whole with their times, a missing one as 404 with the server's page.

#include <fcntl.h>
#include <signal.h>
#include <spawn.h>
#include <sys/stat.h>

#include <filesystem>
#include <fstream>
#include <regex>
#include <sstream>
#include <thread>

#include "base/filetime.h"
#include "base/time.h"
#include "http_test_support.h"
#include "testing/peer_process.h"

namespace winplat::http_tests {
namespace {

namespace fs = std::filesystem;

// `python3 -m http.server` on an ephemeral loopback port, serving one folder, stopped with the object.
class PythonHttpServer {
 public:
  // The log file sits next to the served folder, not inside it, so the server's own output is
  // never one of the files it serves. Both stdout and stderr go to the log, because the
  // constructor reads the listening port back from it.
  explicit PythonHttpServer(const fs::path& folder) : log_(folder.parent_path() / "http-server.log") {
    // Port "0" lets the kernel pick a free port. "-u" turns off Python's output buffering, so the
    // line naming that port reaches the log as soon as it is printed.
    const std::vector<std::string> args{"/usr/bin/python3", "-u",        "-m",          "http.server", "0",
                                        "--bind",           "127.0.0.1", "--directory", folder.string()};
    std::vector<char*> argv;
    for (const auto& arg : args) argv.push_back(const_cast<char*>(arg.c_str()));
    argv.push_back(nullptr);
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    // Descriptor 1 is opened on the log and truncated, so a port line left from an earlier run
    // cannot be matched.
    posix_spawn_file_actions_addopen(&actions, 1, log_.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
    // Descriptor 2 becomes a copy of descriptor 1, so stderr lands in the same log as stdout.
    posix_spawn_file_actions_adddup2(&actions, 1, 2);
    // A failed spawn leaves pid_ at -1. That skips the wait below, makes the destructor return at
    // once, and leaves port_ at 0, which the test's port check reports.
    if (posix_spawn(&pid_, argv[0], &actions, nullptr, argv.data(), environ) != 0) pid_ = -1;
    posix_spawn_file_actions_destroy(&actions);
    // It says where it listens once it does.
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(20);
    // Rereads the whole log every 20 ms for at most 20 seconds, and the first match ends the loop.
    // If no match appears, port_ stays 0 while the spawned process keeps running until the
    // destructor signals it.
    while (pid_ > 0 && port_ == 0 && std::chrono::steady_clock::now() < deadline) {
      std::ifstream in(log_);
      std::stringstream text;
      text << in.rdbuf();
      std::smatch found;
      const std::string log = text.str();
      // Takes the first digits after the word "port", so "... port 43127 ..." gives 43127.
      if (std::regex_search(log, found, std::regex("port ([0-9]+)")))
        port_ = static_cast<std::uint16_t>(std::stoi(found[1]));
      else
        std::this_thread::sleep_for(std::chrono::milliseconds(20));
    }
  }
  ~PythonHttpServer() {
    // Only a process that was actually spawned gets signalled and handed to finish_peer.
    if (pid_ <= 0) return;
    kill(pid_, SIGTERM);
    winplat::testing::finish_peer(pid_);
  }
  std::uint16_t port() const { return port_; }

 private:
  fs::path log_;
  pid_t pid_ = -1;
  std::uint16_t port_ = 0;
};

class IndependentPeer : public HttpTest {};

TEST_F(IndependentPeer, FilesArriveWholeWithTheirTimes) {
  const fs::path folder = root() / "www";
  fs::create_directories(folder / "servlet");
  struct File {
    const char* name;
    std::string content;
    std::time_t modified;
  };
  // The definition file is XML with CRLF line endings, so a body that loses or rewrites bytes is
  // caught. Each id is the string's length at that moment: the header is 33 characters, so the
  // first field is id="33", and the loop stops once the text passes 40000 bytes.
  std::string definition = "<?xml version=\"1.0\"?>\r\n<merovane>";
  while (definition.size() < 40000) definition += "<field id=\"" + std::to_string(definition.size()) + "\"/>\r\n";
  definition += "</merovane>";
  // Covers a large body under a nested path, an empty body, and 8191 copies of one non-ASCII byte.
  // Each file has a different modification time, so a mixed-up Last-Modified header fails.
  const File files[] = {
      {"servlet/LVDownloadFields", definition, 1600000000},
      {"empty", "", 1500000000},
      {"piece", std::string(8191, '\xE9'), 1400000000},
  };
  for (const File& file : files) {
    const fs::path path = folder / file.name;
    std::ofstream(path, std::ios::binary) << file.content;
    // Sets both access and modification time to whole seconds. HTTP dates carry seconds only, so a
    // zero nanosecond part keeps the comparison below exact.
    const timespec times[2] = {{file.modified, 0}, {file.modified, 0}};
    ASSERT_EQ(utimensat(AT_FDCWD, path.c_str(), times, 0), 0);
  }
  PythonHttpServer peer(folder);
  ASSERT_NE(peer.port(), 0) << "python3 -m http.server did not start";
  seams::map_host("peer.test", {"127.0.0.51"});
  seams::map_port(net::Transport::tcp, "127.0.0.51", 80, "127.0.0.1", peer.port());

  for (const File& file : files) {
    SCOPED_TRACE(file.name);
    const OpenRequest opened =
        open_request(Ask().on(u"peer.test").at(u"/" + winplat::from_utf8(file.name)).in(u"HTTP/1.0"));
    // A header length of -1 makes the call read the headers up to their terminator.
    ASSERT_TRUE(HttpSendRequestW(opened.request.get(), u"Accept: text/*\r\n", static_cast<DWORD>(-1), nullptr, 0))
        << GetLastError();
    EXPECT_EQ(status_of(opened.request.get()), 200u);
    SYSTEMTIME modified{};
    DWORD length = sizeof modified;
    // HTTP_QUERY_FLAG_SYSTEMTIME returns Last-Modified already parsed. It is converted to FILETIME
    // and compared with the file's Unix time after the same conversion.
    ASSERT_TRUE(HttpQueryInfoW(opened.request.get(), HTTP_QUERY_LAST_MODIFIED | HTTP_QUERY_FLAG_SYSTEMTIME,
                               &modified, &length, nullptr));
    FILETIME converted{};
    ASSERT_TRUE(SystemTimeToFileTime(&modified, &converted));
    EXPECT_EQ(filetime_value(converted), filetime_value(filetime_from_unix(file.modified, 0)));
    Fetched fetched;
    read_body(opened.request.get(), fetched);
    EXPECT_EQ(fetched.read_error, 0u);
    // Checked with EXPECT_TRUE instead of EXPECT_EQ, so a mismatch prints only the size rather
    // than 40000 bytes of body.
    EXPECT_TRUE(fetched.body == file.content) << "the body differs, " << fetched.body.size() << " bytes";
  }

  // The body is the page the server itself generates for a missing file, so only the presence of
  // "404" in it is checked.
  const Fetched missing = fetch(Ask().on(u"peer.test").at(u"/servlet/none"));
  EXPECT_EQ(missing.status, 404u);
  EXPECT_NE(missing.body.find("404"), std::string::npos) << missing.body;
}

}  // namespace
}  // namespace winplat::http_tests
