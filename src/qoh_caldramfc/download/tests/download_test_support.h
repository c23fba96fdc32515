#pragma once
// The download tests: the store tests' printer (with an accounting store) in a fresh machine root, the loopback
// HTTP server answering as the printer's host "plotter.test" on port 80, error dialogs recorded, the trace
// sink on, and a short download limit where a test asks for one.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "base/strings.h"
#include "base/trace.h"
#include "download/send_http_request.h"
#include "entry_test_support.h"
#include "registry/registry.h"
#include "store_test_support.h"
#include "testing/loopback_http_server.h"

namespace download_test {

using winplat::testing::HttpReply;

inline constexpr char kHost[] = "plotter.test";
inline constexpr char16_t kWideHost[] = u"plotter.test";
inline constexpr char kDefinitionPath[] = "/servlet/LVDownloadFields";

inline HttpReply Reply(std::string body, int status = 200) {
  HttpReply reply;
  reply.status = status;
  reply.body = std::move(body);
  return reply;
}

inline std::string Utf8(std::u16string_view text) { return winplat::to_utf8(text); }

// A field definition fixture of the parser tests, as its bytes (UTF-8).
inline std::string Fixture(const std::string& name) {
  return store_test::FileBytes(std::string(PARSER_FIXTURES) + "/" + name);
}

class DownloadTest : public store_test::StorePrinterTest {
 protected:
  void SetUp() override {
    StorePrinterTest::SetUp();
    winplat::trace::enable(true);
    server_.expose_as(kHost);
  }

  // The request of the printer's host, as the exports make it.
  void Prepare(CSendHTTPRequest& request) const {
    request.host = kWideHost;
    request.printer = printer_;
    request.language = 0;
  }
  void Serve(HttpReply reply) { server_.serve(kDefinitionPath, std::move(reply)); }
  // A request of the printer's host holding `definition` as if it had been downloaded.
  void PrepareHolding(CSendHTTPRequest& request, std::u16string definition) const {
    Prepare(request);
    request.definitionText = std::move(definition);
  }
  // Serves the reply and downloads it with a fresh request.
  int DownloadOf(HttpReply reply, CSendHTTPRequest& request) {
    Serve(std::move(reply));
    Prepare(request);
    return request.Download();
  }
  int DownloadOf(std::string body, CSendHTTPRequest& request) { return DownloadOf(Reply(std::move(body)), request); }

  static void SetDownloadTimeout(DWORD milliseconds) {
    HKEY key = nullptr;
    ASSERT_EQ(RegCreateKeyExW(HKEY_LOCAL_MACHINE, u"SOFTWARE\\Nimbel\\Jiv Fyk", 0, nullptr, 0, KEY_ALL_ACCESS,
                              nullptr, &key, nullptr),
              ERROR_SUCCESS);
    EXPECT_EQ(RegSetValueExW(key, u"AccountingDownloadTimeout", 0, REG_DWORD,
                             reinterpret_cast<const BYTE*>(&milliseconds), sizeof milliseconds),
              ERROR_SUCCESS);
    RegCloseKey(key);
  }

  static std::vector<std::string> TraceLines() {
    std::vector<std::string> lines;
    for (const std::u16string& line : winplat::trace::read_all()) lines.push_back(Utf8(line));
    return lines;
  }
  std::vector<int> ErrorCodes() const {
    std::vector<int> codes;
    for (const ErrorDialogRequest& request : dialogs_.errors) codes.push_back(request.errorCode);
    return codes;
  }

  winplat::testing::LoopbackHttpServer server_;
  entry_test::RecordingDialogs dialogs_;
};

}  // namespace download_test
