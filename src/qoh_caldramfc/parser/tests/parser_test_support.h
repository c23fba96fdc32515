#pragma once
// The parser's tests: a printer with an accounting store in a fresh machine root (the store tests'
// printer), a fresh modal driver that fails a test leaving a message box or folder choice unanswered, the
// trace sink switched on, the field definition fixtures, and libxml2's xmllint as an evaluator of
// selections that is not ours.

#include <gtest/gtest.h>

#include <array>
#include <cstdio>
#include <memory>
#include <string>

#include "base/strings.h"
#include "base/trace.h"
#include "base/winplat.h"
#include "com/com_frame.h"
#include "parser/xml_parser.h"
#include "store_test_support.h"
#include "ui/modal_driver.h"

namespace parser_test {

inline constexpr char kFieldsFixture[] = "ledvin_fields.xml";
inline constexpr char kPlainFixture[] = "ledvin_plain.xml";
inline constexpr char kEmptyFixture[] = "merovane_empty.xml";

inline std::string FixturePath(const std::string& name) { return std::string(PARSER_FIXTURES) + "/" + name; }

inline std::u16string FixtureText(const std::string& name) {
  return winplat::from_utf8(store_test::FileBytes(FixturePath(name)));
}

inline std::string Utf8(std::u16string_view text) { return winplat::to_utf8(text); }

// What `xmllint --xpath` prints for the expression on the file (an XPath string() result, say).
inline std::string XPathText(const std::string& file, const std::string& expression) {
  std::string quoted;
  for (const char c : expression) quoted += c == '\'' ? std::string("'\\''") : std::string(1, c);
  const std::string command = std::string(XMLLINT) + " --xpath '" + quoted + "' '" + file + "' 2>/dev/null";
  std::string out;
  if (FILE* pipe = popen(command.c_str(), "r")) {
    std::array<char, 4096> buffer{};
    for (std::size_t read; (read = fread(buffer.data(), 1, buffer.size(), pipe)) > 0;) out.append(buffer.data(), read);
    pclose(pipe);
  }
  while (!out.empty() && out.back() == '\n') out.pop_back();
  return out;
}

// The thread's COM state as a pair, for comparisons.
inline std::pair<winplat::com::Apartment, unsigned> ComState() {
  const winplat::com::ThreadState state = winplat::com::thread_state();
  return {state.apartment, state.initializations};
}

class ParserTest : public store_test::StorePrinterTest {
 protected:
  void SetUp() override {
    StorePrinterTest::SetUp();
    driver().reset();
    winplat::trace::enable(true);
    comBefore_ = ComState();
  }
  void TearDown() override {
    for (const std::string& error : driver().errors()) ADD_FAILURE() << error;
    EXPECT_EQ(driver().scripts_left(), 0u) << "user answers queued but never asked for";
    driver().reset();
    EXPECT_EQ(ComState(), comBefore_) << "the test's thread keeps a COM initialisation";
    StorePrinterTest::TearDown();
  }
  static winplat::ui::ModalDriver& driver() { return winplat::ui::ModalDriver::instance(); }

  // Trace lines written since the test began, without their line ends.
  static std::vector<std::string> TraceLines() {
    std::vector<std::string> lines;
    for (std::u16string line : winplat::trace::read_all()) {
      while (!line.empty() && (line.back() == u'\r' || line.back() == u'\n')) line.pop_back();
      lines.push_back(Utf8(line));
    }
    return lines;
  }

  std::pair<winplat::com::Apartment, unsigned> comBefore_;
};

// A parser loaded with a fixture's text, released at the end of the scope.
class LoadedParser {
 public:
  explicit LoadedParser(const std::string& fixture) : parser_(FixtureText(fixture)) { loaded_ = parser_.InitParser(); }
  explicit LoadedParser(const std::u16string& text) : parser_(text) { loaded_ = parser_.InitParser(); }
  ~LoadedParser() { parser_.ReleaseParser(); }
  LoadedParser(const LoadedParser&) = delete;
  LoadedParser& operator=(const LoadedParser&) = delete;

  CXMLParser* operator->() { return &parser_; }
  CXMLParser& operator*() { return parser_; }
  int loaded() const { return loaded_; }

 private:
  CXMLParser parser_;
  int loaded_ = 0;
};

// A ParserTest whose parser holds the field definitions fixture for the whole test.
class FieldsParserTest : public ParserTest {
 protected:
  void SetUp() override {
    ParserTest::SetUp();
    parser_ = std::make_unique<LoadedParser>(kFieldsFixture);
    ASSERT_EQ(parser_->loaded(), 1);
  }
  void TearDown() override {
    parser_.reset();
    ParserTest::TearDown();
  }
  CXMLParser& parser() { return **parser_; }

  std::unique_ptr<LoadedParser> parser_;
};

}  // namespace parser_test
