// SHGetFolderPathW for the folders the installer asks for.

#include <algorithm>
#include <string>

#include "base/files.h"
#include "base/seams.h"
#include "base/winplat.h"
#include "com/shlobj.h"

namespace {

std::u16string common_programs_folder() {
  // Major version 6 and above takes the ProgramData layout; earlier versions take the All Users
  // profile.
  return winplat::seams::os_profile().major >= 6
             ? u"C:\\ProgramData\\Microsoft\\Windows\\Start Menu\\Programs"
             : u"C:\\Documents and Settings\\All Users\\Start Menu\\Programs";
}

// Makes the folder and the folders above it.
bool make_folder(const std::u16string& folder) {
  // The search starts at index 3 to skip the drive root. For "C:\ProgramData\Microsoft\...", the
  // first prefix is "C:\ProgramData". A path with no further backslash, such as "C:\Program
  // Files", is handled in one pass with at == npos.
  for (std::size_t at = folder.find(u'\\', 3); ; at = folder.find(u'\\', at + 1)) {
    const std::u16string part = folder.substr(0, at);
    // Existing prefixes are skipped. A failed CreateDirectoryW leaves the error that
    // SHGetFolderPathW reports through GetLastError.
    if (GetFileAttributesW(part.c_str()) == INVALID_FILE_ATTRIBUTES && !CreateDirectoryW(part.c_str(), nullptr)) {
      return false;
    }
    if (at == std::u16string::npos) return true;
  }
}

}  // namespace

WINBASEAPI HRESULT WINAPI SHGetFolderPathW(HWND, int csidl, HANDLE, DWORD, LPWSTR path) {
  if (!path) return E_INVALIDARG;
  std::u16string folder;
  // CSIDL_FLAG_CREATE is masked off before matching. The folder is created whether or not that
  // flag was given.
  switch (csidl & ~CSIDL_FLAG_CREATE) {
    case CSIDL_PROGRAM_FILES:
      folder = u"C:\\Program Files";
      break;
    case CSIDL_COMMON_PROGRAMS:
      folder = common_programs_folder();
      break;
    default:
      // An unsupported csidl leaves an empty path along with the error.
      path[0] = u'\0';
      return E_INVALIDARG;
  }
  if (!make_folder(folder)) {
    path[0] = u'\0';
    return HRESULT_FROM_WIN32(GetLastError());
  }
  // The caller's buffer must hold the folder plus its terminator.
  std::copy(folder.begin(), folder.end(), path);
  path[folder.size()] = u'\0';
  return S_OK;
}
