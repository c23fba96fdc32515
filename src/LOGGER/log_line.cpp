// One line of the log: the file is held exclusively while the line is written, which keeps the lines of
// writers in other threads and processes apart.

#include <string>

#include "base/files.h"
#include "base/time.h"
#include "logger.h"

namespace {

constexpr int kOpenAttempts = 1000;
// Another writer holds the file for one line only; pausing between attempts gives it the time to finish,
// where attempts one right after the other would all fail within its one line.
constexpr DWORD kPauseBetweenAttemptsMs = 1;

const char16_t* log_file_name(APPLICATION_TO_LOG product) {
  switch (product) {
    case 0:
      return u"\\jivsetup_fyk.log";
    case 1:
      return u"\\jivsetup_ps3.log";
    default:
      return u"";
  }
}

// The open file, or INVALID_HANDLE_VALUE with `error` set to the last attempt's error. A file another writer
// holds is tried again; any other failure ends at once.
HANDLE open_exclusively(const std::u16string& path, DWORD& error) {
  for (int attempt = 1;; ++attempt) {
    const HANDLE file = CreateFileW(path.c_str(), GENERIC_READ | GENERIC_WRITE, 0, nullptr, OPEN_ALWAYS,
                                    FILE_ATTRIBUTE_NORMAL, nullptr);
    if (file != INVALID_HANDLE_VALUE) return file;
    error = GetLastError();
    // Only another writer's hold passes; any other failure would fail the same way on every attempt.
    const bool held = error == ERROR_SHARING_VIOLATION || error == ERROR_LOCK_VIOLATION;
    if (!held || attempt == kOpenAttempts) return INVALID_HANDLE_VALUE;
    Sleep(kPauseBetweenAttemptsMs);
  }
}

// Adds the bytes of the units to `count` when the write succeeds.
bool write_units(HANDLE file, const WCHAR* units, std::size_t length, UINT& count) {
  DWORD written = 0;
  if (!WriteFile(file, units, static_cast<DWORD>(length * sizeof(WCHAR)), &written, nullptr)) return false;
  count += written;
  return true;
}

}  // namespace

UINT CLogCreator::LogObject(LPCWSTR text) {
  // A missing text is logged as an empty one.
  const std::u16string_view line = text ? std::u16string_view(text) : std::u16string_view();
  const std::u16string path = std::u16string(folder_) + log_file_name(product_);
  DWORD error = 0;
  const HANDLE file = open_exclusively(path, error);
  if (file == INVALID_HANDLE_VALUE) {
    last_log_error_ = error << 16;
    return 0;
  }
  DecreaseFileSizeIfNeed(file);
  GetSystemDateStr();
  SetFilePointer(file, 0, nullptr, FILE_END);
  UINT count = 0;
  write_units(file, date_prefix_, std::u16string_view(date_prefix_).size(), count);
  if (write_units(file, line.data(), line.size(), count) && !line.ends_with(u'\n')) {
    write_units(file, u"\r", 1, count);
    write_units(file, u"\n", 1, count);
  }
  FlushFileBuffers(file);
  CloseHandle(file);
  return count;
}
