/*
 * Opens an INF file for the lifetime of an OpenInfFile and reads its lines as owned UTF-16
 * strings. Each read asks the Setup API for the size it needs, then reads into a buffer of that
 * size; any failure becomes kPackageLineMissing through Missing. The open error is captured in the
 * constructor, straight after the open, before later calls can change GetLastError.
 */
#include "package/inf_reader.h"

#include "base/winerror.h"
#include "package/package_errors.h"

namespace {

// A text the Setup API hands out size first: the size, then the text into a buffer of that size.
template <typename Read>
std::optional<std::u16string> SizedText(Read read) {
  DWORD size = 0;
  // The size counts the terminating NUL, so a found line never reports zero; zero is treated as
  // failure.
  if (!read(nullptr, 0, &size) || size == 0) return std::nullopt;
  std::u16string text(size, u'\0');
  if (!read(text.data(), size, nullptr)) return std::nullopt;
  // Drops the NUL the API wrote: "abc" comes back with size 4 and leaves three characters.
  text.resize(size - 1);
  return text;
}

}  // namespace

OpenInfFile::OpenInfFile(const WCHAR* path)
    : inf_(SetupOpenInfFileW(path, nullptr, INF_STYLE_WIN4, nullptr)), openError_(IsOpen() ? NO_ERROR : GetLastError()) {}

OpenInfFile::~OpenInfFile() {
  if (IsOpen()) SetupCloseInfFile(inf_);
}

bool OpenInfFile::UnreadableForNow() const {
  return openError_ == ERROR_SHARING_VIOLATION || openError_ == ERROR_LOCK_VIOLATION ||
         openError_ == ERROR_ACCESS_DENIED || openError_ == ERROR_READ_FAULT;
}

std::optional<std::u16string> InfReader::Value(const std::u16string& section, const std::u16string& key) {
  // Clearing first means a successful read leaves kPackageNoError even after an earlier failed
  // read.
  lastError_ = kPackageNoError;
  INFCONTEXT context{};
  if (!SetupFindFirstLineW(inf_, section.c_str(), key.c_str(), &context)) return Missing();
  auto text = LineText(context);
  if (!text) return Missing();
  return text;
}

std::optional<std::vector<InfLine>> InfReader::Lines(const std::u16string& section) {
  lastError_ = kPackageNoError;
  INFCONTEXT context{};
  if (!SetupFindFirstLineW(inf_, section.c_str(), nullptr, &context)) return Missing();
  std::vector<InfLine> lines;
  // A do-while, because SetupFindFirstLineW has already placed the context on the first line.
  do {
    auto key = Key(context);
    auto text = LineText(context);
    if (!key || !text) return Missing();
    lines.push_back({std::move(*key), std::move(*text)});
  } while (SetupFindNextLine(&context, &context));
  return lines;
}

std::optional<std::u16string> InfReader::LineText(const INFCONTEXT& context) {
  return SizedText([&](PWSTR buffer, DWORD size, PDWORD required) {
    return SetupGetLineTextW(&context, nullptr, nullptr, nullptr, buffer, size, required);
  });
}

std::optional<std::u16string> InfReader::Key(const INFCONTEXT& context) {
  return SizedText([&](PWSTR buffer, DWORD size, PDWORD required) {
    // Field 0 is the line's key; a line without one yields an empty key.
    return SetupGetStringFieldW(&context, 0, buffer, size, required);
  });
}

std::nullopt_t InfReader::Missing() {
  lastError_ = kPackageLineMissing;
  return std::nullopt;
}
