// A 5 MB body from the loopback server, read through the Windows Internet calls in the products' 8191-byte
// pieces, beside a plain libcurl transfer of the same body: what the platform's handles, waits and piecewise
// reading cost over libcurl's own loop.

#include <benchmark/benchmark.h>
#include <curl/curl.h>

#include <random>
#include <string>
#include <vector>

#include "net/wininet.h"
#include "testing/loopback_http_server.h"
#include "testing/machine_root_fixture.h"

namespace {

constexpr std::size_t kBodySize = 5 * 1024 * 1024;
constexpr DWORD kPiece = 8191;

// One machine root and one server for every run, the body's port 80 of a name of the hosts map.
struct Served {
  Served() {
    winplat::testing::HttpReply reply;
    std::mt19937 generator(5);
    reply.body.resize(kBodySize);
    for (char& c : reply.body) c = static_cast<char>(generator() & 0xFF);
    server.serve("/body", reply);
    server.expose_as("printer.test");
  }
  winplat::testing::FreshMachineRoot root;
  winplat::testing::LoopbackHttpServer server;
};

Served& served() {
  static Served instance;
  return instance;
}

void InternetReadFileInPieces(benchmark::State& state) {
  served();
  std::vector<char> buffer(kPiece);
  for (auto _ : state) {
    const HINTERNET session = InternetOpenW(u"Fyk", INTERNET_OPEN_TYPE_PRECONFIG, nullptr, nullptr, 0);
    const HINTERNET connection =
        InternetConnectW(session, u"printer.test", 80, nullptr, nullptr, INTERNET_SERVICE_HTTP, 0, 0);
    const HINTERNET request =
        HttpOpenRequestW(connection, u"GET", u"/body", nullptr, nullptr, nullptr, INTERNET_FLAG_RELOAD, 1);
    if (!HttpSendRequestW(request, nullptr, 0, nullptr, 0)) {
      state.SkipWithError("the request was not sent");
      break;
    }
    std::size_t total = 0;
    DWORD got = 0;
    while (InternetReadFile(request, buffer.data(), kPiece, &got) && got > 0) total += got;
    InternetCloseHandle(session);
    if (total != kBodySize) {
      state.SkipWithError("the body came short");
      break;
    }
  }
  state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations() * kBodySize));
}

std::size_t count_bytes(char*, std::size_t size, std::size_t count, void* total) {
  *static_cast<std::size_t*>(total) += size * count;
  return size * count;
}

void PlainLibcurl(benchmark::State& state) {
  const std::string url = "http://127.0.0.1:" + std::to_string(served().server.port()) + "/body";
  for (auto _ : state) {
    CURL* easy = curl_easy_init();
    std::size_t total = 0;
    curl_easy_setopt(easy, CURLOPT_URL, url.c_str());
    curl_easy_setopt(easy, CURLOPT_PROXY, "");
    curl_easy_setopt(easy, CURLOPT_WRITEFUNCTION, &count_bytes);
    curl_easy_setopt(easy, CURLOPT_WRITEDATA, &total);
    const CURLcode result = curl_easy_perform(easy);
    curl_easy_cleanup(easy);
    if (result != CURLE_OK || total != kBodySize) {
      state.SkipWithError("the transfer failed");
      break;
    }
  }
  state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations() * kBodySize));
}

BENCHMARK(InternetReadFileInPieces)->Unit(benchmark::kMillisecond);
BENCHMARK(PlainLibcurl)->Unit(benchmark::kMillisecond);

}  // namespace
