// SetupCopyOEMInfW and SetupUninstallOEMInfW: publishing a driver package's INF file, with its catalogs, as
// "oemN.inf" in the Windows folder's INF folder, and removing it again.

#include <algorithm>
#include <string>
#include <vector>

#include "base/files.h"
#include "base/winplat.h"
#include "registry/user_rights.h"
#include "setup/inf_file.h"
#include "setup/setupapi.h"

namespace {

constexpr DWORD kKnownCopyStyles = SP_COPY_NOOVERWRITE;

BOOL fail(DWORD error) {
  SetLastError(error);
  return FALSE;
}

bool starts_with_ignoring_case(std::u16string_view text, std::u16string_view prefix) {
  return text.size() >= prefix.size() && winplat::equal_ignoring_case(text.substr(0, prefix.size()), prefix);
}

std::u16string inf_folder() { return winplat::windows_folder() + u"\\inf"; }

std::u16string published_name(unsigned number, std::u16string_view suffix) {
  return u"oem" + winplat::from_utf8(std::to_string(number)) + std::u16string(suffix);
}

std::u16string folder_of(std::u16string_view path) {
  const std::size_t slash = path.find_last_of(u"\\/");
  return slash == std::u16string_view::npos ? std::u16string() : std::u16string(path.substr(0, slash + 1));
}

// The number N of a name "oemN.inf" (any case), or nothing.
std::optional<unsigned> oem_number(std::u16string_view name) {
  constexpr std::u16string_view kPrefix = u"oem";
  constexpr std::u16string_view kSuffix = u".inf";
  if (name.size() <= kPrefix.size() + kSuffix.size() || !starts_with_ignoring_case(name, kPrefix) ||
      !winplat::equal_ignoring_case(name.substr(name.size() - kSuffix.size()), kSuffix)) {
    return std::nullopt;
  }
  const std::u16string_view digits = name.substr(kPrefix.size(), name.size() - kPrefix.size() - kSuffix.size());
  if (digits.size() > 9) return std::nullopt;
  unsigned number = 0;
  for (const char16_t c : digits) {
    if (c < u'0' || c > u'9') return std::nullopt;
    number = number * 10 + static_cast<unsigned>(c - u'0');
  }
  return number;
}

// A file of the package to publish: the name it gets after "oemN" and its bytes.
struct PackageFile {
  std::u16string suffix;
  std::string bytes;
};

// The INF and the catalog files its [Version] section names, read from beside it.
std::optional<std::vector<PackageFile>> package_files(std::u16string_view inf_path, DWORD& error) {
  UINT error_line = 0;
  const auto document = winplat::inf::open_win4(inf_path, error, error_line);
  if (!document) return std::nullopt;
  auto inf_bytes = winplat::inf::read_file_bytes(inf_path, error);
  if (!inf_bytes) return std::nullopt;
  std::vector<PackageFile> files{{u".inf", std::move(*inf_bytes)}};
  if (const auto version = document->find_section(u"Version")) {
    for (const winplat::inf::Line& line : document->section(*version).lines) {
      if (!line.key || !starts_with_ignoring_case(*line.key, u"CatalogFile") || line.text().empty()) continue;
      // A catalog is a file beside the INF; a name with a folder would publish outside the INF folder.
      if (line.text().find_first_of(u"\\/:") != std::u16string::npos) {
        error = ERROR_INVALID_DATA;
        return std::nullopt;
      }
      auto catalog = winplat::inf::read_file_bytes(folder_of(inf_path) + line.text(), error);
      if (!catalog) return std::nullopt;
      files.push_back({u"." + line.text(), std::move(*catalog)});
    }
  }
  return files;
}

std::vector<unsigned> published_numbers() {
  std::vector<unsigned> numbers;
  const auto folder = winplat::map_path(inf_folder());
  std::error_code ec;
  if (!folder) return numbers;
  for (const auto& entry : std::filesystem::directory_iterator(*folder, ec)) {
    if (!entry.is_regular_file(ec)) continue;
    if (const auto number = oem_number(winplat::from_utf8(entry.path().filename().string()))) numbers.push_back(*number);
  }
  std::sort(numbers.begin(), numbers.end());
  return numbers;
}

// The published INF that holds exactly these files, if any.
std::optional<unsigned> published_equal(const std::vector<PackageFile>& files) {
  DWORD ignored = NO_ERROR;
  for (const unsigned number : published_numbers()) {
    const bool equal = std::all_of(files.begin(), files.end(), [&](const PackageFile& file) {
      const auto bytes = winplat::inf::read_file_bytes(inf_folder() + u"\\" + published_name(number, file.suffix), ignored);
      return bytes && *bytes == file.bytes;
    });
    if (equal) return number;
  }
  return std::nullopt;
}

// Writes a file that must not exist yet; false when it exists or cannot be written.
bool write_new_file(const std::u16string& path, const std::string& bytes) {
  const HANDLE file = CreateFileW(path.c_str(), GENERIC_WRITE, 0, nullptr, CREATE_NEW, FILE_ATTRIBUTE_NORMAL, nullptr);
  if (file == INVALID_HANDLE_VALUE) return false;
  DWORD written = 0;
  const bool complete = WriteFile(file, bytes.data(), static_cast<DWORD>(bytes.size()), &written, nullptr) &&
                        written == bytes.size();
  CloseHandle(file);
  if (!complete) DeleteFileW(path.c_str());
  return complete;
}

// Removes the files published under a number ("oemN.inf" and its catalogs "oemN.<name>").
void remove_published(unsigned number) {
  const std::u16string prefix = published_name(number, u".");
  const auto folder = winplat::map_path(inf_folder());
  if (!folder) return;
  std::error_code ec;
  std::vector<std::u16string> names;
  for (const auto& entry : std::filesystem::directory_iterator(*folder, ec)) {
    std::u16string file = winplat::from_utf8(entry.path().filename().string());
    if (starts_with_ignoring_case(file, prefix)) names.push_back(std::move(file));
  }
  for (const std::u16string& name : names) DeleteFileW((inf_folder() + u"\\" + name).c_str());
}

// Publishes the files under the lowest number whose INF name is free. The INF is written first, with
// exclusive creation, so that two publishers never take one number.
std::optional<unsigned> publish(const std::vector<PackageFile>& files, DWORD& error) {
  CreateDirectoryW(inf_folder().c_str(), nullptr);
  const std::vector<unsigned> taken = published_numbers();
  for (unsigned number = 0;; ++number) {
    if (std::binary_search(taken.begin(), taken.end(), number)) continue;
    const std::u16string inf = inf_folder() + u"\\" + published_name(number, files.front().suffix);
    if (!write_new_file(inf, files.front().bytes)) {
      if (GetLastError() == ERROR_FILE_EXISTS) continue;  // another process took it meanwhile
      error = GetLastError();
      return std::nullopt;
    }
    for (std::size_t i = 1; i < files.size(); ++i) {
      const std::u16string catalog = inf_folder() + u"\\" + published_name(number, files[i].suffix);
      DeleteFileW(catalog.c_str());  // a leftover of an INF removed by other means
      if (!write_new_file(catalog, files[i].bytes)) {
        error = GetLastError();
        remove_published(number);
        return std::nullopt;
      }
    }
    return number;
  }
}

}  // namespace

WINBASEAPI BOOL WINAPI SetupCopyOEMInfW(PCWSTR SourceInfFileName, PCWSTR, DWORD OEMSourceMediaType, DWORD CopyStyle,
                                        PWSTR DestinationInfFileName, DWORD DestinationInfFileNameSize,
                                        PDWORD RequiredSize, PWSTR* DestinationInfFileNameComponent) {
  if (!SourceInfFileName || OEMSourceMediaType > SPOST_URL || (!DestinationInfFileName && DestinationInfFileNameSize)) {
    return fail(ERROR_INVALID_PARAMETER);
  }
  if (CopyStyle & ~kKnownCopyStyles) return fail(ERROR_INVALID_FLAGS);
  if (!winplat::user_is_administrator()) return fail(ERROR_ACCESS_DENIED);
  DWORD error = NO_ERROR;
  const auto files = package_files({SourceInfFileName, winplat::wide_length(SourceInfFileName)}, error);
  if (!files) return fail(error);

  const auto existing = published_equal(*files);
  const auto number = existing ? existing : publish(*files, error);
  if (!number) return fail(error);
  const std::u16string folder = inf_folder() + u"\\";
  const std::u16string path = folder + published_name(*number, u".inf");
  if (RequiredSize) *RequiredSize = static_cast<DWORD>(path.size() + 1);
  if (DestinationInfFileName) {
    if (DestinationInfFileNameSize < path.size() + 1) {
      // A failed call leaves nothing published behind.
      if (!existing) remove_published(*number);
      return fail(ERROR_INSUFFICIENT_BUFFER);
    }
    std::copy(path.begin(), path.end(), DestinationInfFileName);
    DestinationInfFileName[path.size()] = u'\0';
    if (DestinationInfFileNameComponent) *DestinationInfFileNameComponent = DestinationInfFileName + folder.size();
  }
  if (existing && (CopyStyle & SP_COPY_NOOVERWRITE)) return fail(ERROR_FILE_EXISTS);
  SetLastError(NO_ERROR);
  return TRUE;
}

WINBASEAPI BOOL WINAPI SetupUninstallOEMInfW(PCWSTR InfFileName, DWORD Flags, PVOID Reserved) {
  if (!InfFileName || Reserved) return fail(ERROR_INVALID_PARAMETER);
  if (Flags & ~static_cast<DWORD>(SUOI_FORCEDELETE)) return fail(ERROR_INVALID_FLAGS);
  const std::u16string_view name(InfFileName, winplat::wide_length(InfFileName));
  // Only a published INF, named without a folder, can be removed.
  const auto number = oem_number(name);
  if (!number || name.find_first_of(u"\\/:") != std::u16string_view::npos) return fail(ERROR_INVALID_PARAMETER);
  if (!winplat::user_is_administrator()) return fail(ERROR_ACCESS_DENIED);
  const std::u16string inf = inf_folder() + u"\\" + published_name(*number, u".inf");
  if (!DeleteFileW(inf.c_str())) return FALSE;
  remove_published(*number);
  SetLastError(NO_ERROR);
  return TRUE;
}
