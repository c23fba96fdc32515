// Bodies as they come (by length, chunked, to the close; up to 5 MB) read whole in the products' 8191-byte
// pieces; statuses with their bodies; Last-Modified and the other queries of the answer's head.

#include <fcntl.h>
#include <sys/stat.h>

#include <filesystem>
#include <fstream>
#include <random>

#include "base/filetime.h"
#include "base/time.h"
#include "http_test_support.h"
#include "testing/loopback_http_server.h"

namespace winplat::http_tests {
namespace {

using winplat::testing::HttpReply;
using winplat::testing::LoopbackHttpServer;

// Bytes of every value, zeros included.
std::string random_bytes(std::size_t size, unsigned seed) {
  // The seed makes each case's bytes repeatable from run to run. Each 32-bit draw gives only its
  // low byte, so zeros and bytes above 0x7F both occur.
  std::mt19937 generator(seed);
  std::string bytes(size, '\0');
  for (char& c : bytes) c = static_cast<char>(generator() & 0xFF);
  return bytes;
}

// Ask's default server is printer.test, so every fetch in these tests reaches this one loopback
// server and needs only a path.
class Body : public HttpTest {
 protected:
  void SetUp() override { server_.expose_as("printer.test", "127.0.0.42"); }
  LoopbackHttpServer server_;
};

TEST_F(Body, EveryFramingIsReadWholeInTheCallersPieces) {
  struct Case {
    const char* path;
    std::size_t size;
    HttpReply::Framing framing;
    std::size_t chunk_size;
  };
  // 8190, 8191 and 8192 bytes sit around the 8191-byte piece that read_body asks for. 8192 needs a
  // second read that returns one byte. The two empty bodies check that the end is seen with no
  // data, in both the length and the chunked framing.
  const Case cases[] = {
      {"/empty", 0, HttpReply::Framing::content_length, 0},
      {"/one-short", 8190, HttpReply::Framing::content_length, 0},
      {"/one-piece", 8191, HttpReply::Framing::content_length, 0},
      {"/one-over", 8192, HttpReply::Framing::content_length, 0},
      {"/chunked", 70000, HttpReply::Framing::chunked, 1000},
      {"/chunked-empty", 0, HttpReply::Framing::chunked, 1000},
      {"/to-close", 30000, HttpReply::Framing::to_close, 0},
      {"/five-mb", 5 * 1024 * 1024, HttpReply::Framing::content_length, 0},
      {"/five-mb-chunked", 5 * 1024 * 1024, HttpReply::Framing::chunked, 65536},
  };
  // Each case gets its own seed, so each path serves different bytes.
  unsigned seed = 1;
  for (const Case& c : cases) {
    HttpReply reply;
    reply.body = random_bytes(c.size, seed++);
    reply.framing = c.framing;
    reply.chunk_size = c.chunk_size;
    server_.serve(c.path, reply);
    // Both versions fetch the same served reply, so each compares against the same reply.body.
    for (const auto* version : {u"HTTP/1.1", u"HTTP/1.0"}) {
      SCOPED_TRACE(std::string(c.path) + " " + winplat::to_utf8(version));
      const Fetched fetched = fetch(Ask().at(winplat::from_utf8(c.path)).in(version));
      ASSERT_EQ(fetched.send_error, 0u);
      EXPECT_EQ(fetched.status, 200u);
      EXPECT_EQ(fetched.read_error, 0u);
      EXPECT_EQ(fetched.body.size(), c.size);
      // The bodies are compared with == rather than EXPECT_EQ, so a mismatch of bodies up to 5 MB
      // of binary data prints one short message instead of both bodies.
      EXPECT_TRUE(fetched.body == reply.body) << "the body differs";
      // largest_read is the largest count that any single InternetReadFile call returned.
      // read_body always asks for 8191 bytes, so this checks that no call returned more than it
      // was asked for.
      EXPECT_LE(fetched.largest_read, 8191u);
    }
  }
}

TEST_F(Body, ErrorStatusesComeWithTheirBodies) {
  for (const int status : {404, 500}) {
    HttpReply reply;
    reply.status = status;
    reply.body = "<html><body>status " + std::to_string(status) + "</body></html>";
    // The same path is served again for 500. The expectations need the later reply to be the one
    // answered.
    server_.serve("/failing", reply);
    const Fetched fetched = fetch(Ask().at(u"/failing"));
    ASSERT_EQ(fetched.send_error, 0u);
    EXPECT_EQ(fetched.status, static_cast<DWORD>(status));
    EXPECT_EQ(fetched.read_error, 0u);
    EXPECT_EQ(fetched.body, reply.body);
  }
  // A path the server does not know: its own 404 page.
  const Fetched missing = fetch(Ask().at(u"/nowhere"));
  EXPECT_EQ(missing.status, 404u);
  EXPECT_EQ(missing.body, "not found");
}

TEST_F(Body, LastModifiedIsTheFilesTime) {
  const std::filesystem::path file = root() / "definition.xml";
  std::ofstream(file) << "<merovane/>";
  // 2021-03-04 05:06:07 UTC, in whole seconds as HTTP dates carry them.
  const timespec times[2] = {{1614834367, 0}, {1614834367, 0}};
  // The access time and the modification time are both set to whole seconds. Nanoseconds are zero,
  // so the time survives an HTTP date unchanged.
  ASSERT_EQ(utimensat(AT_FDCWD, file.c_str(), times, 0), 0);
  struct stat info {};
  ASSERT_EQ(::stat(file.c_str(), &info), 0);
  // The expected value comes from the modification time read back by stat, not from the constant,
  // so it reflects what the filesystem stored.
  const FILETIME file_time = filetime_from_unix(info.st_mtim.tv_sec, info.st_mtim.tv_nsec);
  server_.serve("/definition.xml", HttpReply::of_file(file));

  // The request is opened and sent here rather than through fetch, because fetch gives back no
  // handle whose head could be queried.
  const OpenRequest opened = open_request(Ask().at(u"/definition.xml"));
  ASSERT_TRUE(HttpSendRequestW(opened.request.get(), nullptr, 0, nullptr, 0));
  SYSTEMTIME modified{};
  // length goes in as the buffer's size. On success it holds the bytes written, which must be
  // exactly one SYSTEMTIME.
  DWORD length = sizeof modified;
  ASSERT_TRUE(HttpQueryInfoW(opened.request.get(), HTTP_QUERY_LAST_MODIFIED | HTTP_QUERY_FLAG_SYSTEMTIME, &modified,
                             &length, nullptr));
  EXPECT_EQ(length, sizeof modified);
  EXPECT_EQ(modified.wDayOfWeek, 4);  // a Thursday
  FILETIME converted{};
  // Each SYSTEMTIME becomes a FILETIME, so the whole date is compared at once through
  // filetime_value.
  ASSERT_TRUE(SystemTimeToFileTime(&modified, &converted));
  EXPECT_EQ(filetime_value(converted), filetime_value(file_time));
  Fetched fetched;
  // The body is read only after the head query, to show the query leaves it readable.
  read_body(opened.request.get(), fetched);
  EXPECT_EQ(fetched.body, "<merovane/>");
}

TEST_F(Body, QueriesAnswerTheHeadWithTheSizeProtocol) {
  HttpReply reply;
  reply.body = "x";
  reply.last_modified = std::chrono::system_clock::from_time_t(784111777);  // Sun, 06 Nov 1994 08:49:37 GMT
  server_.serve("/dated", reply);
  server_.serve("/undated", HttpReply{});
  const OpenRequest dated = open_request(Ask().at(u"/dated"));
  const OpenRequest undated = open_request(Ask().at(u"/undated"));

  DWORD length = 0;
  SYSTEMTIME time{};
  // length is still 0 and the buffer is null. The call must fail because nothing has been sent
  // yet, not because the buffer is too small.
  EXPECT_FALSE(HttpQueryInfoW(dated.request.get(), HTTP_QUERY_STATUS_CODE, nullptr, &length, nullptr));
  EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_INTERNET_INCORRECT_HANDLE_STATE)) << "nothing sent yet";
  ASSERT_TRUE(HttpSendRequestW(dated.request.get(), nullptr, 0, nullptr, 0));
  ASSERT_TRUE(HttpSendRequestW(undated.request.get(), nullptr, 0, nullptr, 0));

  // Text: the size needed with its terminator first, then the text's own size.
  EXPECT_FALSE(HttpQueryInfoW(dated.request.get(), HTTP_QUERY_LAST_MODIFIED, nullptr, &length, nullptr));
  EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_INSUFFICIENT_BUFFER));
  const std::u16string expected = u"Sun, 06 Nov 1994 08:49:37 GMT";
  // The date has 29 characters, so (29 + 1) * 2 = 60 bytes.
  EXPECT_EQ(length, (expected.size() + 1) * sizeof(WCHAR));
  // The '?' fill means the c_str comparison only passes if the query wrote the terminator at index
  // 29.
  std::u16string text(length / sizeof(WCHAR), u'?');
  ASSERT_TRUE(HttpQueryInfoW(dated.request.get(), HTTP_QUERY_LAST_MODIFIED, text.data(), &length, nullptr));
  // On success the count drops the terminator: 29 * 2 = 58 bytes.
  EXPECT_EQ(length, expected.size() * sizeof(WCHAR));
  EXPECT_EQ(text.c_str(), expected);

  // length is reset because the text query overwrote it with 58.
  length = sizeof time;
  ASSERT_TRUE(HttpQueryInfoW(dated.request.get(), HTTP_QUERY_LAST_MODIFIED | HTTP_QUERY_FLAG_SYSTEMTIME, &time,
                             &length, nullptr));
  EXPECT_EQ(time.wYear, 1994);
  EXPECT_EQ(time.wMonth, 11);
  EXPECT_EQ(time.wDay, 6);
  // 0 is Sunday.
  EXPECT_EQ(time.wDayOfWeek, 0);
  EXPECT_EQ(time.wHour, 8);
  EXPECT_EQ(time.wMinute, 49);
  EXPECT_EQ(time.wSecond, 37);

  length = sizeof time;
  EXPECT_FALSE(HttpQueryInfoW(undated.request.get(), HTTP_QUERY_LAST_MODIFIED | HTTP_QUERY_FLAG_SYSTEMTIME, &time,
                              &length, nullptr));
  EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_HTTP_HEADER_NOT_FOUND));

  // 8 WCHARs give 16 bytes, room for "200" and its terminator.
  std::u16string status(8, u'?');
  length = static_cast<DWORD>(status.size() * sizeof(WCHAR));
  ASSERT_TRUE(HttpQueryInfoW(undated.request.get(), HTTP_QUERY_STATUS_CODE, status.data(), &length, nullptr));
  EXPECT_EQ(status.c_str(), std::u16string(u"200"));
  DWORD number = 0;
  // 2 bytes is less than a DWORD, so the numeric query fails and reports 4.
  length = 2;
  EXPECT_FALSE(HttpQueryInfoW(undated.request.get(), HTTP_QUERY_STATUS_CODE | HTTP_QUERY_FLAG_NUMBER, &number,
                              &length, nullptr));
  EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_INSUFFICIENT_BUFFER));
  EXPECT_EQ(length, sizeof(DWORD));
  // length is now 4 from the failed call. Index 1 asks for a second status line, which does not
  // exist.
  DWORD index = 1;
  EXPECT_FALSE(HttpQueryInfoW(undated.request.get(), HTTP_QUERY_STATUS_CODE | HTTP_QUERY_FLAG_NUMBER, &number,
                              &length, &index));
  EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_HTTP_HEADER_NOT_FOUND));
  // Index 0 finds the status and advances the index to 1, ready for a next occurrence.
  index = 0;
  ASSERT_TRUE(HttpQueryInfoW(undated.request.get(), HTTP_QUERY_STATUS_CODE | HTTP_QUERY_FLAG_NUMBER, &number,
                             &length, &index));
  EXPECT_EQ(number, 200u);
  EXPECT_EQ(index, 1u);
}

}  // namespace
}  // namespace winplat::http_tests
