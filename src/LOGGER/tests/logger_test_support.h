#pragma once
// What the logger's tests share: the library loaded from the machine root as the setup loads it, the log
// files read back byte for byte, and environment variables set for one test only.

#include <gtest/gtest.h>

#include <filesystem>
#include <optional>
#include <string>
#include <vector>

#include "base/modules.h"
#include "logger.h"
#include "testing/machine_root_fixture.h"

namespace logger_testing {

inline constexpr char16_t kLibraryPath[] = u"C:\\setup\\Logger.dll";

// Sets (or with nullopt removes) a variable of the process environment and puts the old value back.
class ScopedVariable {
 public:
  ScopedVariable(std::u16string name, const std::optional<std::u16string>& value);
  ~ScopedVariable();
  ScopedVariable(const ScopedVariable&) = delete;
  ScopedVariable& operator=(const ScopedVariable&) = delete;

 private:
  std::u16string name_;
  std::optional<std::u16string> previous_;
};

// The value of "TEMP" as the library reads it.
std::u16string temp_folder();
// The host file of a log file name in the temporary folder.
std::filesystem::path log_file(std::u16string_view name);
// The file's bytes as UTF-16 code units (an odd last byte is left out).
std::u16string read_units(const std::filesystem::path& file);
// The date prefix of a line written at `time`.
std::u16string date_prefix(const SYSTEMTIME& time);
// Whether the text has the prefix's form: "MM/DD/YY- hh:mm:ss - ".
bool has_prefix_form(std::u16string_view text);
// The callers' texts of a log of lines ended by CR LF, each checked for its prefix form.
std::vector<std::u16string> logged_texts(const std::u16string& log);

class LoggerTest : public winplat::testing::MachineRootTest {
 protected:
  void SetUp() override;
  void TearDown() override;

  // A line of product 0 at level 0 that must be written.
  void log_line(const std::u16string& text);

  HMODULE module_ = nullptr;
  LogObjectFunction log_object_ = nullptr;
  ShouldILogFunction should_i_log_ = nullptr;
  GetLogLevelFunction get_log_level_ = nullptr;
};

}  // namespace logger_testing
