/*
 * Helpers the logger tests share. LoggerTest copies the built library to the path of kLibraryPath
 * and binds the three flat exports by name, so tests call the library as a setup would. read_units
 * turns a log file into UTF-16 units, and logged_texts splits those into the callers' texts,
 * checking each line's prefix on the way. ScopedVariable saves a variable's value before setting
 * it and writes it back when destroyed. SetUp must succeed before any test calls through the bound
 * exports.
 */
#include "logger_test_support.h"

#include <fstream>
#include <iterator>

#include "base/environment.h"
#include "base/winplat.h"
#include "testing/loaded_export.h"

namespace logger_testing {
namespace {

// A call with no buffer returns the size the value needs, terminator included, and 0 when the
// variable is unset; the second call returns the length without the terminator, so the resize
// drops the trailing NUL.
std::optional<std::u16string> variable(const std::u16string& name) {
  const DWORD size = GetEnvironmentVariableW(name.c_str(), nullptr, 0);
  if (size == 0) return std::nullopt;
  std::u16string value(size, u'\0');
  value.resize(GetEnvironmentVariableW(name.c_str(), value.data(), size));
  return value;
}

bool is_digit(char16_t c) { return c >= u'0' && c <= u'9'; }

}  // namespace

// previous_ reads name_ after the move only because name_ is declared first, so the two members
// must keep that order.
ScopedVariable::ScopedVariable(std::u16string name, const std::optional<std::u16string>& value)
    : name_(std::move(name)), previous_(variable(name_)) {
  SetEnvironmentVariableW(name_.c_str(), value ? value->c_str() : nullptr);
}

ScopedVariable::~ScopedVariable() {
  SetEnvironmentVariableW(name_.c_str(), previous_ ? previous_->c_str() : nullptr);
}

std::u16string temp_folder() { return variable(u"TEMP").value_or(u""); }

std::filesystem::path log_file(std::u16string_view name) {
  return winplat::map_path(temp_folder() + u"\\" + std::u16string(name)).value_or("");
}

// Bytes pair low byte first: 0x41 0x00 gives u'A'.
std::u16string read_units(const std::filesystem::path& file) {
  std::ifstream in(file, std::ios::binary);
  const std::string bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  std::u16string units;
  for (std::size_t i = 0; i + 1 < bytes.size(); i += 2) {
    units.push_back(static_cast<char16_t>(static_cast<unsigned char>(bytes[i]) |
                                          static_cast<unsigned char>(bytes[i + 1]) << 8));
  }
  return units;
}

std::u16string date_prefix(const SYSTEMTIME& time) {
  const auto two = [](unsigned value) {
    return std::u16string{static_cast<char16_t>(u'0' + value / 10 % 10), static_cast<char16_t>(u'0' + value % 10)};
  };
  return two(time.wMonth) + u"/" + two(time.wDay) + u"/" + two(time.wYear % 100u) + u"- " + two(time.wHour) + u":" +
         two(time.wMinute) + u":" + two(time.wSecond) + u" - ";
}

// A '0' in the form accepts any digit; every other unit must match exactly.
bool has_prefix_form(std::u16string_view text) {
  constexpr std::u16string_view form = u"00/00/00- 00:00:00 - ";
  if (text.size() < form.size()) return false;
  for (std::size_t i = 0; i < form.size(); ++i) {
    if (form[i] == u'0' ? !is_digit(text[i]) : text[i] != form[i]) return false;
  }
  return true;
}

// Lines split at CR LF only, so a lone LF stays inside its text. A line without the prefix form
// fails the test and is left out, and an unterminated last line fails the test and ends the split;
// 21 is the prefix's length in units.
std::vector<std::u16string> logged_texts(const std::u16string& log) {
  std::vector<std::u16string> texts;
  std::size_t start = 0;
  while (start < log.size()) {
    const std::size_t end = log.find(u"\r\n", start);
    const std::u16string line = log.substr(start, end == std::u16string::npos ? std::u16string::npos : end - start);
    EXPECT_TRUE(has_prefix_form(line)) << winplat::to_utf8(line);
    EXPECT_NE(end, std::u16string::npos) << "unterminated: " << winplat::to_utf8(line);
    if (has_prefix_form(line)) texts.push_back(line.substr(21));
    if (end == std::u16string::npos) break;
    start = end + 2;
  }
  return texts;
}

// The library is copied to the host file behind kLibraryPath and loaded from there, so the exports
// run from the setup's own path.
void LoggerTest::SetUp() {
  const auto target = winplat::map_path(kLibraryPath);
  ASSERT_TRUE(target);
  std::filesystem::create_directories(target->parent_path());
  std::filesystem::copy_file(winplat::testing::output_dir() / "Logger.dll", *target);
  winplat::testing::load_export(kLibraryPath, "Log_LogObject", module_, log_object_);
  should_i_log_ = reinterpret_cast<ShouldILogFunction>(GetProcAddress(module_, "Log_Should_I_Log"));
  get_log_level_ = reinterpret_cast<GetLogLevelFunction>(GetProcAddress(module_, "Log_GetLogLevel"));
  ASSERT_TRUE(should_i_log_ && get_log_level_);
}

void LoggerTest::TearDown() {
  if (module_) FreeLibrary(module_);
}

// A failed ASSERT here returns from this helper only; the calling test goes on.
void LoggerTest::log_line(const std::u16string& text) {
  int error = -1;
  ASSERT_NE(log_object_(0, text.c_str(), 0, &error), 0u) << winplat::to_utf8(text);
  EXPECT_EQ(error, 0);
}

}  // namespace logger_testing
