// FindFirstFileW / FindNextFileW / FindClose: a folder's entries matching a pattern, listed at the first call.

#include <algorithm>
#include <cerrno>
#include <memory>
#include <string>
#include <system_error>
#include <vector>

#include "base/file_info.h"
#include "base/file_paths.h"
#include "base/files.h"
#include "base/winplat.h"

namespace fs = std::filesystem;
namespace files = winplat::files;

namespace {

class FindObject final : public winplat::HandleObject {
 public:
  explicit FindObject(std::vector<WIN32_FIND_DATAW> entries) : entries_(std::move(entries)) {}

  bool next(WIN32_FIND_DATAW& out) {
    if (position_ >= entries_.size()) return false;
    out = entries_[position_++];
    return true;
  }

 private:
  std::vector<WIN32_FIND_DATAW> entries_;
  std::size_t position_ = 0;
};

// * matches any run of characters, ? any one character; letters match without case.
bool glob(std::u16string_view pattern, std::u16string_view name) {
  std::size_t p = 0;
  std::size_t n = 0;
  std::size_t star = std::u16string_view::npos;
  std::size_t star_name = 0;
  while (n < name.size()) {
    if (p < pattern.size() && (pattern[p] == u'?' || winplat::fold_case(pattern[p]) == winplat::fold_case(name[n]))) {
      ++p;
      ++n;
    } else if (p < pattern.size() && pattern[p] == u'*') {
      star = p++;
      star_name = n;
    } else if (star != std::u16string_view::npos) {
      p = star + 1;
      n = ++star_name;
    } else {
      return false;
    }
  }
  while (p < pattern.size() && pattern[p] == u'*') ++p;
  return p == pattern.size();
}

// The DOS forms on top of the plain rules: "*.*" is everything, a trailing ".*" also matches names without an
// extension, and a trailing "." stands for names without one.
bool matches(std::u16string_view pattern, std::u16string_view name) {
  if (pattern == u"*.*" || glob(pattern, name)) return true;
  if (pattern.ends_with(u".*") && glob(pattern.substr(0, pattern.size() - 2), name)) return true;
  return pattern.size() > 1 && pattern.ends_with(u".") && name.find(u'.') == std::u16string_view::npos &&
         glob(pattern.substr(0, pattern.size() - 1), name);
}

WIN32_FIND_DATAW entry_of(std::u16string_view name, const files::FileInfo& info) {
  WIN32_FIND_DATAW data{};
  data.dwFileAttributes = info.attributes;
  data.ftCreationTime = info.creation;
  data.ftLastAccessTime = info.last_access;
  data.ftLastWriteTime = info.last_write;
  data.nFileSizeHigh = static_cast<DWORD>(info.size >> 32);
  data.nFileSizeLow = static_cast<DWORD>(info.size);
  const std::size_t length = std::min<std::size_t>(name.size(), MAX_PATH - 1);
  std::copy_n(name.begin(), length, data.cFileName);
  return data;
}

// Splits "C:\dir\*.txt" into the folder ("C:\dir\") and the pattern ("*.txt").
std::pair<std::u16string, std::u16string> split_pattern(std::u16string_view text) {
  const std::size_t cut = text.find_last_of(u"\\/");
  if (cut != std::u16string_view::npos)
    return {std::u16string(text.substr(0, cut + 1)), std::u16string(text.substr(cut + 1))};
  if (text.size() >= 2 && text[1] == u':') return {std::u16string(text.substr(0, 2)), std::u16string(text.substr(2))};
  return {u".", std::u16string(text)};
}

}  // namespace

WINBASEAPI HANDLE WINAPI FindFirstFileW(LPCWSTR pattern, LPWIN32_FIND_DATAW data) {
  if (!pattern || !data) {
    SetLastError(ERROR_INVALID_PARAMETER);
    return INVALID_HANDLE_VALUE;
  }
  if (!files::host_path(pattern, files::Wildcards::allowed_in_last_part)) return INVALID_HANDLE_VALUE;
  const auto [folder_text, name_pattern] = split_pattern(pattern);
  const auto folder = files::host_path(folder_text.c_str());
  std::error_code ec;
  if (!folder || !fs::is_directory(*folder, ec)) {
    SetLastError(ERROR_PATH_NOT_FOUND);
    return INVALID_HANDLE_VALUE;
  }

  std::vector<std::pair<std::u16string, files::FileInfo>> found;
  // Folders below a drive's top list themselves and their parent.
  if (winplat::to_windows_path(*folder).size() > 3) {
    for (const auto& [name, path] : {std::pair{u".", *folder}, std::pair{u"..", folder->parent_path()}}) {
      const auto info = files::file_info(path);
      if (info && matches(name_pattern, name)) found.emplace_back(name, *info);
    }
  }
  std::vector<std::pair<std::u16string, files::FileInfo>> listed;
  for (fs::directory_iterator it(*folder, ec), end; !ec && it != end; it.increment(ec)) {
    const std::u16string name = winplat::from_utf8(it->path().filename().string());
    if (!matches(name_pattern, name)) continue;
    if (const auto info = files::file_info(it->path())) listed.emplace_back(name, *info);
  }
  // In the order of the names without case, as NTFS lists them.
  std::sort(listed.begin(), listed.end(),
            [](const auto& a, const auto& b) { return winplat::fold_case(a.first) < winplat::fold_case(b.first); });
  found.insert(found.end(), listed.begin(), listed.end());
  if (found.empty()) {
    SetLastError(ERROR_FILE_NOT_FOUND);
    return INVALID_HANDLE_VALUE;
  }

  std::vector<WIN32_FIND_DATAW> entries;
  for (const auto& [name, info] : found) entries.push_back(entry_of(name, info));
  auto find = std::make_shared<FindObject>(std::move(entries));
  find->next(*data);
  return winplat::insert_handle(find);
}

WINBASEAPI BOOL WINAPI FindNextFileW(HANDLE find, LPWIN32_FIND_DATAW data) {
  const auto object = winplat::lookup_handle_as<FindObject>(find);
  if (!object || !data) {
    SetLastError(ERROR_INVALID_HANDLE);
    return FALSE;
  }
  if (!object->next(*data)) {
    SetLastError(ERROR_NO_MORE_FILES);
    return FALSE;
  }
  return TRUE;
}

WINBASEAPI BOOL WINAPI FindClose(HANDLE find) {
  if (!winplat::lookup_handle_as<FindObject>(find) || !winplat::remove_handle(find)) {
    SetLastError(ERROR_INVALID_HANDLE);
    return FALSE;
  }
  return TRUE;
}
