// The fold-program download against a loopback web server that plays the printer: the one request it makes,
// the answer as text and as programs, and the warning box of each way the download fails.

#include "finishing/fold_program_download.h"

#include "finishing/fold_program_download_request.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <memory>
#include <string>
#include <vector>

#include "base/modules.h"
#include "net/network_seams.h"
#include "settings/registry_operations.h"
#include "testing/loopback_http_server.h"
#include "testing/test_printers.h"
#include "ui/afxwin.h"
#include "ui_test_support.h"

namespace {

using winplat::testing::HttpReply;
using winplat::testing::LoopbackHttpServer;

constexpr char kQueryPath[] = "/eip/skorn/query/printer-monitoring/finishing-units";
constexpr char16_t kFailureText[] = u"The fold templates could not be retrieved";

const std::filesystem::path kExample = std::filesystem::path(FINISHING_FIXTURES) / "fold_programs_example.xml";

// A document of one program of that name, its lines ended by `line_end`.
std::string ProgramDocument(const std::string& name, const std::string& line_end = "\n") {
  return "<?xml version=\"1.0\" encoding=\"UTF-8\"?>" + line_end + "<foldPrograms>" + line_end +
         "  <foldProgram>" + line_end + "    <foldProgramName>" + name + "</foldProgramName>" + line_end +
         "    <foldProgramDirectives>" + line_end +
         "      <setting name=\"FoldOperation\" value=\"FanFold\"/>" + line_end +
         "    </foldProgramDirectives>" + line_end + "  </foldProgram>" + line_end + "</foldPrograms>" + line_end;
}

// A dialog without controls, standing in for the page that owns the warning.
std::vector<std::uint8_t> OwnerTemplate() {
  std::vector<std::uint8_t> bytes(sizeof(DLGTEMPLATE) + 3 * sizeof(WORD), 0);  // no menu, class or title
  const DLGTEMPLATE head{WS_POPUP, 0, 0, 0, 0, 120, 80};
  std::memcpy(bytes.data(), &head, sizeof head);
  return bytes;
}

INT_PTR CALLBACK PlainDialogProc(HWND, UINT message, WPARAM, LPARAM) { return message == WM_INITDIALOG; }

class FoldProgramDownloadTest : public UiTest {
 protected:
  void SetUp() override {
    UiTest::SetUp();
    owner_template_ = OwnerTemplate();
    owner_ = CreateDialogIndirectParamW(nullptr, reinterpret_cast<LPCDLGTEMPLATEW>(owner_template_.data()), nullptr,
                                        PlainDialogProc, 0);
    ASSERT_NE(owner_, nullptr);
    server_ = std::make_unique<LoopbackHttpServer>();
    server_->expose_as("printer.test", "127.0.0.61");
  }
  void TearDown() override {
    server_.reset();
    download_.ReleaseFoldPrograms();
    for (HANDLE printer : printers_) ClosePrinter(printer);
    if (language_slot_) FreeLibrary(language_slot_);
    if (owner_) DestroyWindow(owner_);
    UiTest::TearDown();
  }

  // A printer of its own driver, its host stored in the printer data as a printer query stores it.
  HANDLE AddPrinter(const std::u16string& host) {
    const std::string number = std::to_string(printers_.size() + 1);
    const std::filesystem::path staging = root() / "c" / "staging";
    std::filesystem::create_directories(staging);
    for (const char* file : {"foldgfx.dll", "fold.def", "foldui.dll"}) std::ofstream(staging / file) << file;
    const std::u16string driver = u"Fold Plotter " + winplat::from_utf8(number);
    EXPECT_TRUE(winplat::testing::add_test_driver(
        {driver, u"C:\\staging\\foldgfx.dll", u"C:\\staging\\fold.def", u"C:\\staging\\foldui.dll"}))
        << GetLastError();
    HANDLE printer = winplat::testing::add_test_printer(driver + u" 1", driver);
    EXPECT_NE(printer, nullptr) << GetLastError();
    if (!printer) return nullptr;
    printers_.push_back(printer);
    SetHost(printer, host);
    return printer;
  }
  static void SetHost(HANDLE printer, const std::u16string& host) {
    ASSERT_EQ(CRegistryOperations(printer).StorePrinterHost(host.c_str(), 1), 0);
  }

  // The names of the programs the page's list holds after a retrieval.
  std::vector<std::u16string> Retrieve(HANDLE printer) {
    download_.RetrieveFoldPrograms(*CWnd::FromHandle(owner_), printer, 0, &language_slot_);
    std::vector<std::u16string> names;
    for (int i = 0; i < download_.Count(); ++i) names.push_back(download_.Templates()[i]->GetName());
    return names;
  }

  // The one warning a failed download shows, owned by the page and captioned with the host.
  void ExpectOneWarning(const std::u16string& host) {
    const auto boxes = driver().message_boxes();
    ASSERT_EQ(boxes.size(), 1u);
    EXPECT_EQ(boxes[0].owner, owner_);
    EXPECT_EQ(utf8(boxes[0].text), utf8(kFailureText));
    EXPECT_EQ(utf8(boxes[0].caption), "http://" + utf8(host) + "/...");
    EXPECT_EQ(boxes[0].type, static_cast<UINT>(MB_ICONWARNING | MB_OK));
  }

  FoldProgramDownload download_;
  std::vector<std::uint8_t> owner_template_;
  HWND owner_ = nullptr;
  HMODULE language_slot_ = nullptr;
  std::vector<HANDLE> printers_;
  std::unique_ptr<LoopbackHttpServer> server_;
};

// Expects exactly one GET of kQueryPath over HTTP/1.0. It must carry one fixed User-Agent, a Host
// header of the stored host name rather than the loopback address, and no Authorization header,
// with no box shown.
TEST_F(FoldProgramDownloadTest, OneRequestOfThePrinterHostGivesItsPrograms) {
  // The fixture document holds three programs, so the list must read back their three names in
  // document order.
  server_->serve(kQueryPath, HttpReply::of_file(kExample));
  EXPECT_EQ(Retrieve(AddPrinter(u"printer.test")),
            (std::vector<std::u16string>{u"Fold program sample 1", u"Fold program sample 2",
                                         u"Fold program sample 3"}));
  // Each entry of requests() is one request the server took, split into method, target, version
  // and headers.
  const auto requests = server_->requests();
  ASSERT_EQ(requests.size(), 1u);
  EXPECT_EQ(requests[0].method + " " + requests[0].target + " " + requests[0].version,
            std::string("GET ") + kQueryPath + " HTTP/1.0");
  EXPECT_EQ(requests[0].header_count("User-Agent"), 1u);
  EXPECT_EQ(requests[0].header("User-Agent"), "jivfykmui");
  EXPECT_EQ(requests[0].header("Host"), "printer.test");
  EXPECT_EQ(requests[0].header_count("Authorization"), 0u);
  EXPECT_TRUE(driver().message_boxes().empty());
}

// A printer whose stored host is empty is not a failure: the retrieval sends nothing and warns of
// nothing.
TEST_F(FoldProgramDownloadTest, APrinterWithoutHostAsksNothingAndShowsNothing) {
  server_->serve(kQueryPath, HttpReply::of_file(kExample));
  HANDLE printer = AddPrinter(u"printer.test");
  // A first retrieval with the host still set fills the list, so the empty list below shows that
  // the next retrieval cleared it.
  ASSERT_EQ(Retrieve(printer).size(), 3u);
  SetHost(printer, u"");
  EXPECT_TRUE(Retrieve(printer).empty()) << "every retrieval starts from an empty list";
  // Only the request of the first retrieval reached the server.
  EXPECT_EQ(server_->requests().size(), 1u);
  EXPECT_TRUE(driver().message_boxes().empty());
}

// The download does not look at the status: a 404 page counts as a delivered answer, and since it
// holds no fold programs the list stays empty without a warning.
TEST_F(FoldProgramDownloadTest, AnErrorPageGivesNoProgramsAndNoMessage) {
  HttpReply missing;
  missing.status = 404;
  missing.headers = {{"Content-Type", "text/html"}};
  missing.body = "<html><body><h1>Not Found</h1></body></html>\n";
  server_->serve(kQueryPath, missing);
  HANDLE printer = AddPrinter(u"printer.test");
  EXPECT_TRUE(Retrieve(printer).empty());
  CString text;
  // DownloadFoldPrograms reports success and hands back the body byte for byte.
  EXPECT_TRUE(DownloadFoldPrograms(u"printer.test", text)) << "whatever body comes is the answer";
  EXPECT_EQ(utf8(text.str()), missing.body);
  EXPECT_TRUE(driver().message_boxes().empty());
}

// Carriage returns go; a body of valid UTF-8 is decoded as such, any other keeps one character per byte.
TEST_F(FoldProgramDownloadTest, TheBodyBecomesTextByItsEncoding) {
  struct Case {
    const char* name;
    std::string body;
    std::u16string text;
  };
  // Worked case: "\xC3\xA9\xFF\r" is no valid UTF-8 because of 0xFF, so every byte maps to the
  // code point of its value (U+00C3, U+00A9, U+00FF) and the lone carriage return is dropped.
  const Case cases[] = {
      {"LF", "<a>\n<b/>\n</a>\n", u"<a>\n<b/>\n</a>\n"},
      {"CR LF", "<a>\r\n<b/>\r\n</a>\r\n", u"<a>\n<b/>\n</a>\n"},
      {"UTF-8", "<p n=\"Caf\xC3\xA9\"/>\r\n", u"<p n=\"Caf\u00E9\"/>\n"},
      {"one character per byte", "<p n=\"Caf\xE9\"/>\r\n", u"<p n=\"Caf\u00E9\"/>\n"},
      {"bytes that are no UTF-8 keep their value", "\xC3\xA9\xFF\r", u"\u00C3\u00A9\u00FF"},
      {"empty", "", u""},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    HttpReply reply;
    reply.body = c.body;
    // Serving the same path again replaces the reply of the previous case, as each case expects
    // only its own body.
    server_->serve(kQueryPath, reply);
    // Text already in the string stays in front of the answer: the download appends rather than
    // replacing.
    CString text(u"kept ");
    ASSERT_TRUE(DownloadFoldPrograms(u"printer.test", text));
    EXPECT_TRUE(text.str() == u"kept " + c.text) << utf8(text.str());
  }
}

// The same document in CR LF, LF, UTF-8 or single-byte form must give the same program name once
// decoded, for example "Caf\xE9" becoming "Café".
TEST_F(FoldProgramDownloadTest, ProgramNamesReadAlikeWhateverTheLineEndsAndEncoding) {
  struct Case {
    const char* name;
    std::string body;
    std::u16string program;
  };
  const Case cases[] = {
      {"LF", ProgramDocument("Archiv A0"), u"Archiv A0"},
      {"CR LF", ProgramDocument("Archiv A0", "\r\n"), u"Archiv A0"},
      {"UTF-8", ProgramDocument("Caf\xC3\xA9 \xE2\x82\xAC"), u"Caf\u00E9 \u20AC"},
      {"a byte 0xE9 of no UTF-8", ProgramDocument("Caf\xE9", "\r\n"), u"Caf\u00E9"},
  };
  // One printer serves all cases, so each retrieval must replace the list the previous case left.
  HANDLE printer = AddPrinter(u"printer.test");
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    HttpReply reply;
    reply.body = c.body;
    server_->serve(kQueryPath, reply);
    EXPECT_EQ(Retrieve(printer), std::vector<std::u16string>{c.program});
  }
  EXPECT_TRUE(driver().message_boxes().empty());
}

TEST_F(FoldProgramDownloadTest, EachWayOfFailingShowsOneWarningAndLeavesNoPrograms) {
  // The short receive bound makes the silent and stalling cases fail after about 300 ms rather
  // than hanging.
  winplat::seams::set_network_bounds({.connect_ms = 2000, .receive_ms = 300, .send_ms = 2000});
  struct Case {
    const char* name;
    HttpReply::Fault fault;
    bool silent;
    bool refused;
  };
  // Each case is named after the fault it injects: refused stops the server, silent holds it after
  // the accept, and the two body faults stall or close 100 bytes into the body.
  const Case cases[] = {
      {"refused", HttpReply::Fault::none, false, true},
      {"silent after the accept", HttpReply::Fault::none, true, false},
      {"stall in the body", HttpReply::Fault::stall_mid_body, false, false},
      {"close in the body", HttpReply::Fault::close_mid_body, false, false},
  };
  HANDLE printer = AddPrinter(u"printer.test");
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // Loading "Earlier" first shows that a failed download also empties a list that already held
    // programs.
    download_.LoadFoldPrograms(winplat::from_utf8(ProgramDocument("Earlier")));
    // Clears the boxes of the previous case so that ExpectOneWarning counts only this case's
    // warning.
    driver().reset();
    // A server of its own per case, so that stopping or silencing it does not carry over to the
    // next case.
    auto server = std::make_unique<LoopbackHttpServer>();
    server->expose_as("printer.test", "127.0.0.61");
    HttpReply reply;
    // Padding the body with 5000 spaces puts fault_offset 100 well inside it, so the program
    // "Never seen" is cut off before the answer is complete.
    reply.body = ProgramDocument("Never seen") + std::string(5000, ' ');
    reply.fault = c.fault;
    reply.fault_offset = 100;
    server->serve(kQueryPath, reply);
    if (c.silent) server->hold_silent();
    if (c.refused) server->stop();
    // Answers the warning the failed retrieval shows with OK, so the modal box returns.
    driver().expect_message_box(IDOK);
    EXPECT_TRUE(Retrieve(printer).empty());
    ExpectOneWarning(u"printer.test");
    // A refused connection is never accepted, so the connection count is checked only for the
    // other cases; each of those must have connected exactly once, with no retry.
    if (!c.refused) {
      EXPECT_EQ(server->connections(), 1u);
    }
  }
}

// unknown.test is never exposed, so resolving it fails, and the warning's caption still names that
// host.
TEST_F(FoldProgramDownloadTest, ANameThatDoesNotResolveShowsTheWarning) {
  driver().expect_message_box(IDOK);
  EXPECT_TRUE(Retrieve(AddPrinter(u"unknown.test")).empty());
  ExpectOneWarning(u"unknown.test");
}

// A body of exactly kFoldProgramBodyLimit bytes is still accepted whole; one byte over that is
// what must fail.
TEST_F(FoldProgramDownloadTest, ABodyAboveTheCapFailsWithoutBeingReadFurther) {
  HttpReply at_cap;
  at_cap.body = std::string(kFoldProgramBodyLimit, 'a');
  server_->serve(kQueryPath, at_cap);
  CString whole;
  ASSERT_TRUE(DownloadFoldPrograms(u"printer.test", whole));
  EXPECT_EQ(whole.GetLength(), static_cast<int>(kFoldProgramBodyLimit));

  // Past the cap the server stalls without end: a download reading on would wait there for its receive bound,
  // which is set far beyond any test's run.
  winplat::seams::set_network_bounds({.connect_ms = 2000, .receive_ms = 3600000, .send_ms = 2000});
  HttpReply above;
  above.body = std::string(kFoldProgramBodyLimit + 200000, 'a');
  // With to_close framing no length announces the size, so the download can only learn the body is
  // too long by counting what it has read.
  above.framing = HttpReply::Framing::to_close;
  above.fault = HttpReply::Fault::stall_mid_body;
  // The stall comes 100000 bytes past the cap, so the test finishes quickly only if reading stops
  // once the cap is passed.
  above.fault_offset = kFoldProgramBodyLimit + 100000;
  server_->serve(kQueryPath, above);
  driver().expect_message_box(IDOK);
  EXPECT_TRUE(Retrieve(AddPrinter(u"printer.test")).empty());
  ExpectOneWarning(u"printer.test");
}

// Each printer's page asks its own controller, and a changed host counts from the next retrieval on.
TEST_F(FoldProgramDownloadTest, EachPrinterAsksItsOwnHost) {
  // A second controller at its own loopback address, so each server sees only the requests of the
  // printer pointing at it.
  LoopbackHttpServer second;
  second.expose_as("second.test", "127.0.0.62");
  HttpReply first_reply;
  first_reply.body = ProgramDocument("First");
  HttpReply second_reply;
  second_reply.body = ProgramDocument("Second");
  server_->serve(kQueryPath, first_reply);
  second.serve(kQueryPath, second_reply);
  HANDLE first_printer = AddPrinter(u"printer.test");
  HANDLE second_printer = AddPrinter(u"second.test");
  EXPECT_EQ(Retrieve(first_printer), std::vector<std::u16string>{u"First"});
  EXPECT_EQ(Retrieve(second_printer), std::vector<std::u16string>{u"Second"});
  ASSERT_EQ(server_->requests().size(), 1u);
  ASSERT_EQ(second.requests().size(), 1u);
  EXPECT_EQ(server_->requests()[0].header("Host"), "printer.test");
  EXPECT_EQ(second.requests()[0].header("Host"), "second.test");

  // After the first printer's host is changed, its next retrieval goes to the second server: the
  // first server keeps one request and the second reaches two.
  SetHost(first_printer, u"second.test");
  EXPECT_EQ(Retrieve(first_printer), std::vector<std::u16string>{u"Second"});
  EXPECT_EQ(server_->requests().size(), 1u);
  EXPECT_EQ(second.requests().size(), 2u);
}

}  // namespace
