#include <gtest/gtest.h>

#include <filesystem>
#include <vector>

#include "base/memory.h"
#include "base/process.h"
#include "base/process_command_line.h"
#include "base/winplat.h"

namespace {

std::vector<std::u16string> split_by_windows(const char16_t* line) {
  int count = -1;
  LPWSTR* list = CommandLineToArgvW(line, &count);
  EXPECT_NE(list, nullptr);
  if (!list) return {};
  std::vector<std::u16string> out(list, list + count);
  EXPECT_EQ(list[count], nullptr);
  LocalFree(list);
  return out;
}

std::u16string own_program() {
  return winplat::to_windows_path(std::filesystem::read_symlink("/proc/self/exe"));
}

struct Case {
  const char16_t* line;
  std::vector<std::u16string> expected;
};

TEST(ProcessCommandLine, SplitsByTheWindowsRules) {
  const Case cases[] = {
      // arguments: blanks, quotes, backslashes before quotes
      {u"p \"abc\" d e", {u"p", u"abc", u"d", u"e"}},
      {u"p a\\\\b d\"e f\"g h", {u"p", u"a\\\\b", u"de fg", u"h"}},
      {u"p a\\\\\\\"b c d", {u"p", u"a\\\"b", u"c", u"d"}},
      {u"p a\\\\\\\\\"b c\" d e", {u"p", u"a\\\\b c", u"d", u"e"}},
      {u"p a\"b\"\" c d", {u"p", u"ab\"", u"c", u"d"}},
      {u"p \"\" x", {u"p", u"", u"x"}},
      {u"p \"\"\"\"", {u"p", u"\""}},
      {u"p\ta\t\t b  ", {u"p", u"a", u"b"}},
      {u"p C:\\temp\\ \"C:\\a b\\\\\"", {u"p", u"C:\\temp\\", u"C:\\a b\\"}},
      {u"p -P\"C:\\Spool\\job 1.prn\" -C\"host\"", {u"p", u"-PC:\\Spool\\job 1.prn", u"-Chost"}},
      {u"p /cmd \"-u\"", {u"p", u"/cmd", u"-u"}},
      // the program name: quoted up to the closing quote, else up to the first blank, backslashes as they are
      {u"\"C:\\Program Files\\x.exe\" a", {u"C:\\Program Files\\x.exe", u"a"}},
      {u"C:\\dir\\\"x.exe a", {u"C:\\dir\\\"x.exe", u"a"}},
      {u"\"C:\\a b\\\" c", {u"C:\\a b\\", u"c"}},
      {u" a b", {u"", u"a", u"b"}},
      {u"single", {u"single"}},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(split_by_windows(c.line), c.expected) << winplat::to_utf8(c.line);
  }
}

TEST(ProcessCommandLine, AnEmptyLineNamesTheProgram) {
  const auto parts = split_by_windows(u"");
  ASSERT_EQ(parts.size(), 1u);
  EXPECT_EQ(parts[0], own_program());
  int count = 0;
  EXPECT_EQ(CommandLineToArgvW(u"x", nullptr), nullptr);
  EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_INVALID_PARAMETER));
  LocalFree(CommandLineToArgvW(nullptr, &count));
  EXPECT_EQ(count, 1);
}

TEST(ProcessCommandLine, QuotedArgumentsSplitBackUnchanged) {
  const std::vector<std::u16string> arguments = {
      u"plain", u"", u"two words", u"tab\there", u"quote\"inside", u"ends\\", u"C:\\a b\\", u"\\\\\"", u"\\x\\\\"};
  const std::u16string line = winplat::command_line::join(u"C:\\Program Files\\p.exe", arguments);
  auto expected = arguments;
  expected.insert(expected.begin(), u"C:\\Program Files\\p.exe");
  EXPECT_EQ(split_by_windows(line.c_str()), expected) << winplat::to_utf8(line);
}

TEST(ProcessCommandLine, OwnCommandLineNamesThisProgram) {
  const std::u16string line = GetCommandLineW();
  const auto parts = winplat::command_line::split(line);
  ASSERT_FALSE(parts.empty());
  EXPECT_EQ(parts[0], own_program());
  EXPECT_EQ(winplat::from_cp1252(GetCommandLineA()), line);
}

}  // namespace
