// The configuration of a log writer and the level rule.

#include <iterator>

#include "base/strings.h"
#include "environment_value.h"
#include "logger.h"

namespace {

constexpr ULONG kNoMemoryForFolder = 1;

}  // namespace

CLogCreator::CLogCreator() : folder_{}, level_(0), date_prefix_{}, last_log_error_(0), product_(0) {
  std::unique_ptr<WCHAR[]> value;
  // _wtol gives 0 for text that is not a number, the same level as an unset variable.
  if (read_environment_value(u"JIV_SETUP_ADV_LOG", value) == EnvironmentRead::read) level_ = _wtol(value.get());
  switch (read_environment_value(u"TEMP", value)) {
    case EnvironmentRead::read:
      // Cut to the buffer's size, its terminator included.
      lstrcpynW(folder_, value.get(), static_cast<int>(std::size(folder_)));
      break;
    case EnvironmentRead::no_memory:
      // Reported through GetLastLogError; the folder stays empty.
      last_log_error_ = kNoMemoryForFolder;
      break;
    case EnvironmentRead::unset:
      break;
  }
}

CLogCreator& CLogCreator::operator=(const CLogCreator& other) = default;

void CLogCreator::SetProduct(APPLICATION_TO_LOG product) { product_ = product; }

ULONG CLogCreator::GetLastLogError() const { return last_log_error_; }

// With level_ 3, levels 0 to 3 are logged and 4 and above are not.
int CLogCreator::Should_I_Log(LOGLEVEL level) const { return level <= level_ ? 1 : 0; }

LOGLEVEL CLogCreator::GetLogLevel() const { return level_; }

UINT CLogCreator::LogObjectWithLevel(LPCWSTR text, LOGLEVEL level) {
  // 0 when the level is above the configured one, without calling LogObject.
  return Should_I_Log(level) ? LogObject(text) : 0;
}
