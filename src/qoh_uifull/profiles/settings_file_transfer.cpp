/*
 * Supplies the parts of exchange-file import and export: translated texts for the common file
 * dialogs and their filter, path helpers for the extension and the title, UTF-16LE text packing,
 * and whole-file writing and reading. An export writes into a temporary file beside the target,
 * scrambles the bytes from a given offset as it writes, flushes, and renames the file over the
 * target. ExportTransferFile reports a failure in the error dialog. ReadTransferFile returns bytes
 * unchanged, and ScrambleFrom transforms a buffer in place.
 */
#include "profiles/settings_file_transfer.h"

#include <algorithm>
#include <new>

#include "base/files.h"
#include "base/modules.h"
#include "base/winerror.h"
#include "entry/own_module.h"
#include "entry/translated_string.h"
#include "profiles/profile_store_error.h"
#include "settings/decrypt_encrypt.h"
#include "ui/commdlg.h"

namespace {

constexpr std::u16string_view kAllFilesPattern = u"*.*";
constexpr LPCWSTR kInitialFolder = u"c:";

// Uses the owner's language-module cache when there is one. Otherwise it loads into a local slot
// and frees whatever module was loaded there, so nothing stays loaded after the call.
std::u16string TranslatedText(const TransferFileOwner& owner, UINT textId) {
  CString text;
  HMODULE ownSlot = nullptr;
  HMODULE* slot = owner.languageSlot != nullptr ? owner.languageSlot : &ownSlot;
  LoadTranslatedString(text, textId, owner.languageIndex, owner.printer, slot);
  if (slot == &ownSlot && ownSlot != nullptr) FreeLibrary(ownSlot);
  return std::u16string(static_cast<LPCWSTR>(text));
}

// Gives the index just past the last backslash or slash, or 0 for a bare name; for example,
// u"C:\\a\\b.cnf" gives 5.
std::size_t FileNameStart(std::u16string_view path) {
  const std::size_t separator = path.find_last_of(u"\\/");
  return separator == std::u16string_view::npos ? 0 : separator + 1;
}

// The error of a failed call, never 0: a call that failed without saying why counts as a write fault.
DWORD FailureCode() {
  const DWORD error = GetLastError();
  return error != ERROR_SUCCESS ? error : static_cast<DWORD>(ERROR_WRITE_FAULT);
}

DWORD WriteAll(HANDLE file, std::span<const BYTE> bytes, std::size_t scrambleFrom) {
  // Bytes before scrambleFrom are written as they are. If scrambleFrom lies past the end, for
  // example 5000 with 3000 bytes, all 3000 are written clear and the scrambled part is empty.
  const std::size_t clearCount = std::min(scrambleFrom, bytes.size());
  if (clearCount > 0) {
    DWORD written = 0;
    // Cleared before each call so that FailureCode cannot pick up a stale error from an earlier
    // call.
    SetLastError(ERROR_SUCCESS);
    if (!WriteFile(file, bytes.data(), static_cast<DWORD>(clearCount), &written, nullptr) || written != clearCount)
      return FailureCode();
  }
  const std::span<const BYTE> scrambled = bytes.subspan(clearCount);
  SetLastError(ERROR_SUCCESS);
  if (!CDecryptEncrypt().WriteScrambled(file, scrambled.data(), static_cast<DWORD>(scrambled.size())))
    return FailureCode();
  SetLastError(ERROR_SUCCESS);
  // Flushed before the close and the rename, so data the system had only buffered can still fail
  // the export while the temporary file is removable.
  if (!FlushFileBuffers(file)) return FailureCode();
  return ERROR_SUCCESS;
}

}  // namespace

void BuildTransferFilter(std::u16string_view kindText, std::u16string_view pattern, std::u16string_view allFilesText,
                         TransferFilter& filter) {
  // Clearing first places every piece's terminator and the closing double NUL in advance. If the
  // pattern and "*.*" with five NULs exceed 100 characters, the filter stays all NULs.
  std::fill(std::begin(filter), std::end(filter), u'\0');
  // Four pieces, each ended by a NUL, and the list's closing NUL.
  const std::size_t fixed = pattern.size() + kAllFilesPattern.size() + 5;
  if (fixed > kTransferFilterChars) return;
  std::size_t room = kTransferFilterChars - fixed;
  // The all-files text gets room before the kind text, so the kind text is cut first. For example,
  // with "*.cnf" the fixed part is 13, leaving 87; a 9-character all-files text leaves 78, so a
  // 90-character kind text is cut to 78.
  const std::size_t allFilesChars = std::min(allFilesText.size(), room);
  room -= allFilesChars;
  const std::size_t kindChars = std::min(kindText.size(), room);
  std::size_t at = 0;
  for (const std::u16string_view piece :
       {kindText.substr(0, kindChars), pattern, allFilesText.substr(0, allFilesChars), kAllFilesPattern}) {
    std::copy(piece.begin(), piece.end(), filter + at);
    // Skips one slot after each piece, leaving the cleared NUL as its terminator.
    at += piece.size() + 1;
  }
}

void BuildTransferFilter(const TransferFileOwner& owner, const TransferFileKind& kind, TransferFilter& filter) {
  BuildTransferFilter(TranslatedText(owner, kind.filterTextId), kind.pattern, TranslatedText(owner, kAllFilesTextId),
                      filter);
}

std::u16string ChooseTransferFile(const TransferFileOwner& owner, const TransferFileKind& kind, bool forSaving,
                                  UINT titleTextId, const TransferFilter& filter) {
  WCHAR file[MAX_PATH] = {};
  // Proposes the pattern, such as "*.cnf", as the file name; the zeroed buffer keeps it
  // NUL-terminated.
  std::copy(kind.pattern.begin(), kind.pattern.end(), file);
  const std::u16string title = TranslatedText(owner, titleTextId);
  OPENFILENAMEW request{};
  request.lStructSize = sizeof request;
  request.hwndOwner = owner.window;
  request.lpstrFilter = filter;
  request.nFilterIndex = 1;
  request.lpstrFile = file;
  request.nMaxFile = MAX_PATH;
  request.lpstrInitialDir = kInitialFolder;
  request.lpstrTitle = title.c_str();
  request.Flags = forSaving ? OFN_EXPLORER : OFN_EXPLORER | OFN_FILEMUSTEXIST | OFN_HIDEREADONLY;
  const BOOL chosen = forSaving ? GetSaveFileNameW(&request) : GetOpenFileNameW(&request);
  return chosen ? std::u16string(file) : std::u16string();
}

std::u16string WithTransferExtension(std::u16string_view path, const TransferFileKind& kind) {
  std::u16string result(path);
  // Only the file name part is searched, so a dot in a folder does not count: "C:\\v1.0\\report"
  // gets the extension, while "report.txt" is kept as it is.
  if (path.substr(FileNameStart(path)).find(u'.') == std::u16string_view::npos) result += kind.extension;
  return result;
}

std::u16string TransferFileTitle(std::u16string_view path) {
  const std::u16string_view name = path.substr(FileNameStart(path));
  // When there is no dot, npos keeps the whole name; "C:\\a\\b.x.cnf" gives "b.x".
  return std::u16string(name.substr(0, name.find_last_of(u'.')));
}

void ScrambleFrom(std::span<BYTE> bytes, std::size_t offset) {
  if (offset >= bytes.size()) return;
  CDecryptEncrypt().TransformBuffer(bytes.data() + offset, static_cast<DWORD>(bytes.size() - offset));
}

std::vector<BYTE> TextToTransferBytes(std::u16string_view text) {
  std::vector<BYTE> bytes(text.size() * 2);
  for (std::size_t i = 0; i < text.size(); ++i) {
    bytes[2 * i] = static_cast<BYTE>(text[i] & 0xFF);
    bytes[2 * i + 1] = static_cast<BYTE>(text[i] >> 8);
  }
  return bytes;
}

std::u16string TransferBytesToText(std::span<const BYTE> bytes) {
  std::u16string text;
  text.reserve(bytes.size() / 2);
  for (std::size_t i = 0; i + 1 < bytes.size(); i += 2) {
    // Low byte first: the bytes 0x41, 0x00 give u'A'.
    const auto unit = static_cast<char16_t>(bytes[i] | (bytes[i + 1] << 8));
    if (unit == u'\0') break;
    text.push_back(unit);
  }
  return text;
}

DWORD WriteTransferFile(std::u16string_view path, std::span<const BYTE> bytes, std::size_t scrambleFrom) {
  // Checked before anything is created, so a refused export leaves no file behind.
  if (bytes.size() > kTransferFileLimit) return ERROR_FILE_TOO_LARGE;
  const std::u16string name(path);
  // Written under a new name beside the file and renamed over it: a write that fails leaves the user's earlier
  // file whole, and a file cut short (which would read as another one) is removed.
  const std::size_t separator = name.find_last_of(u"\\/");
  const std::u16string folder = separator == std::u16string::npos ? u"." : name.substr(0, separator);
  WCHAR temporary[MAX_PATH] = {};
  // With 0 as the unique number, GetTempFileNameW creates the empty file itself, in the target's
  // folder, so the rename stays on one volume.
  if (GetTempFileNameW(folder.c_str(), u"tf", 0, temporary) == 0) {
    // A folder that is not there: the error creating the file in it would have given.
    const DWORD error = FailureCode();
    return error == ERROR_DIRECTORY ? static_cast<DWORD>(ERROR_PATH_NOT_FOUND) : error;
  }
  HANDLE file = CreateFileW(temporary, GENERIC_WRITE, 0, nullptr, CREATE_ALWAYS, FILE_ATTRIBUTE_NORMAL, nullptr);
  DWORD error = ERROR_SUCCESS;
  if (file == INVALID_HANDLE_VALUE) {
    error = FailureCode();
  } else {
    error = WriteAll(file, bytes, scrambleFrom);
    SetLastError(ERROR_SUCCESS);
    // A failed close counts only when the writes succeeded, so the first error is the one
    // reported.
    if (!CloseHandle(file) && error == ERROR_SUCCESS) error = FailureCode();
    SetLastError(ERROR_SUCCESS);
    // The user's file is replaced only after every write, the flush and the close have succeeded.
    if (error == ERROR_SUCCESS && !MoveFileExW(temporary, name.c_str(), MOVEFILE_REPLACE_EXISTING))
      error = FailureCode();
  }
  // The temporary file already exists at this point, even if CreateFileW failed, so any failure
  // removes it.
  if (error != ERROR_SUCCESS) DeleteFileW(temporary);
  return error;
}

void ShowTransferFileError(const TransferFileOwner& owner, DWORD windowsError, std::u16string_view path) {
  // A folder that is not there is as unwritable to the user as one that refuses writes.
  const DWORD shown = windowsError == ERROR_PATH_NOT_FOUND ? static_cast<DWORD>(ERROR_ACCESS_DENIED) : windowsError;
  // The owner carries no sheet context: the resources are this module's.
  ShowProfileErrorDialog(owner.window, owner.languageIndex, owner.printer, OwnModule(), static_cast<int>(shown << 16),
                         std::u16string(path));
}

bool ExportTransferFile(const TransferFileOwner& owner, std::u16string_view path, std::span<const BYTE> bytes,
                        std::size_t scrambleFrom) {
  const DWORD error = WriteTransferFile(path, bytes, scrambleFrom);
  if (error != ERROR_SUCCESS) ShowTransferFileError(owner, error, path);
  return error == ERROR_SUCCESS;
}

DWORD ReadTransferFile(std::u16string_view path, std::vector<BYTE>& bytes) {
  bytes.clear();
  const std::u16string name(path);
  HANDLE file = CreateFileW(name.c_str(), GENERIC_READ, FILE_SHARE_READ, nullptr, OPEN_EXISTING,
                            FILE_ATTRIBUTE_NORMAL, nullptr);
  if (file == INVALID_HANDLE_VALUE) return FailureCode();
  LARGE_INTEGER size{};
  DWORD error = ERROR_SUCCESS;
  if (!GetFileSizeEx(file, &size)) {
    error = FailureCode();
  } else if (size.QuadPart > static_cast<LONGLONG>(kTransferFileLimit)) {
    error = ERROR_FILE_TOO_LARGE;
  } else {
    try {
      bytes.resize(static_cast<std::size_t>(size.QuadPart));
      DWORD got = 0;
      SetLastError(ERROR_SUCCESS);
      // An empty file skips ReadFile and succeeds with no bytes. A short read that sets no error
      // counts as a read fault.
      if (!bytes.empty() &&
          (!ReadFile(file, bytes.data(), static_cast<DWORD>(bytes.size()), &got, nullptr) || got != bytes.size()))
        error = GetLastError() != ERROR_SUCCESS ? GetLastError() : static_cast<DWORD>(ERROR_READ_FAULT);
    } catch (const std::bad_alloc&) {
      error = ERROR_NOT_ENOUGH_MEMORY;
    }
  }
  CloseHandle(file);
  // On any failure the caller gets an empty vector, never part of the file.
  if (error != ERROR_SUCCESS) bytes.clear();
  return error;
}
