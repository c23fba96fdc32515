// The internet session classes: a module's application name as the agent, a request read to its end, and
// failures thrown as CInternetException with their internet codes.

#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "base/modules.h"
#include "fixtures/fixture_afxmodule.h"
#include "net/network_seams.h"
#include "testing/loopback_http_server.h"
#include "ui/afxinet.h"
#include "ui_test_support.h"

namespace {

using winplat::testing::HttpReply;
using winplat::testing::LoopbackHttpServer;

class InternetSessionTest : public UiTest {
 protected:
  void SetUp() override {
    UiTest::SetUp();
    server_ = std::make_unique<LoopbackHttpServer>();
    server_->expose_as("printer.test", "127.0.0.61");
  }
  void TearDown() override {
    server_.reset();
    UiTest::TearDown();
  }
  std::unique_ptr<LoopbackHttpServer> server_;
};

// Reads to the end in the products' pieces.
std::string read_all(CHttpFile& file) {
  std::string body;
  char buffer[8191];
  while (const UINT got = file.Read(buffer, sizeof buffer)) body.append(buffer, got);
  return body;
}

TEST_F(InternetSessionTest, AModulesApplicationNameIsTheAgentAndTheBodyIsReadToTheEnd) {
  HttpReply reply;
  reply.body = std::string(20000, '\x01') + "<folder/>";
  reply.framing = HttpReply::Framing::chunked;
  server_->serve("/eip/finishing-units", reply);
  const std::u16string path = winplat::to_windows_path(winplat::testing::output_dir() / "fixtureafx.dll");
  const HMODULE library = LoadLibraryW(path.c_str());
  ASSERT_NE(library, nullptr);
  CWinApp* module_app = reinterpret_cast<FixtureModuleAppProc>(GetProcAddress(library, "FixtureModuleApp"))();
  {
    AFX_MANAGE_STATE(winplat::ui::module_state_at(module_app));
    CInternetSession session;
    std::unique_ptr<CHttpConnection> connection(
        session.GetHttpConnection(u"printer.test", INTERNET_FLAG_RELOAD, INTERNET_DEFAULT_HTTP_PORT));
    std::unique_ptr<CHttpFile> file(connection->OpenRequest(u"GET", u"/eip/finishing-units", nullptr, 1, nullptr,
                                                            u"HTTP/1.0", INTERNET_FLAG_RELOAD));
    EXPECT_TRUE(file->SendRequest());
    DWORD status = 0;
    EXPECT_TRUE(file->QueryInfoStatusCode(status));
    EXPECT_EQ(status, 200u);
    EXPECT_EQ(read_all(*file), reply.body);
    file->Close();
    connection->Close();
    session.Close();
  }
  FreeLibrary(library);
  const auto requests = server_->requests();
  ASSERT_EQ(requests.size(), 1u);
  EXPECT_EQ(requests[0].version, "HTTP/1.0");
  EXPECT_EQ(requests[0].header_count("User-Agent"), 1u);
  EXPECT_EQ(requests[0].header("User-Agent"), "FixtureModule");
  EXPECT_EQ(requests[0].header("Host"), "printer.test");
}

TEST_F(InternetSessionTest, FailuresThrowTheirInternetCodes) {
  winplat::seams::set_network_bounds({.connect_ms = 20000, .receive_ms = 300, .send_ms = 60000});
  HttpReply stalled;
  stalled.body = std::string(3000, 's');
  stalled.fault = HttpReply::Fault::stall_mid_body;
  stalled.fault_offset = 1000;
  server_->serve("/stall", stalled);
  struct Case {
    const char16_t* server;
    const char16_t* path;
    DWORD error;
  };
  for (const Case& c : {Case{u"unknown.test", u"/", ERROR_INTERNET_NAME_NOT_RESOLVED},
                        Case{u"printer.test", u"/stall", ERROR_INTERNET_TIMEOUT}}) {
    SCOPED_TRACE(utf8(c.server));
    CInternetSession session(u"Fyk");
    std::unique_ptr<CHttpConnection> connection(session.GetHttpConnection(c.server, INTERNET_FLAG_RELOAD, 80));
    std::unique_ptr<CHttpFile> file(connection->OpenRequest(CHttpConnection::HTTP_VERB_GET, c.path));
    DWORD error = 0;
    std::string body;
    try {
      file->SendRequest(u"Accept: text/*\r\n");
      body = read_all(*file);
    } catch (CInternetException* e) {
      error = e->m_dwError;
      EXPECT_EQ(e->m_dwContext, 1u);
      e->Delete();
    }
    EXPECT_EQ(error, c.error);
    EXPECT_TRUE(body.empty()) << "nothing is returned past the failure";
  }
}

}  // namespace
