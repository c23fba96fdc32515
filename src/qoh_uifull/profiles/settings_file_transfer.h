#pragma once
// Export and import files of the custom-size lists ("*.cpsz") and the profiles ("*.cnf"): their file
// dialogs and filter, the extension rule, scrambling, and writing and reading them whole. Writes are all
// checked: a file that could not be written completely is removed and the user is told why.

#include <cstddef>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "base/wintypes.h"

// One kind of exchange file: the filter's text id, its pattern and the extension the export adds.
struct TransferFileKind {
  UINT filterTextId;
  std::u16string_view pattern;
  std::u16string_view extension;
};
inline constexpr TransferFileKind kCustomSizeFileKind{6470, u"*.cpsz", u".cpsz"};  // "Custom page size Files"
inline constexpr TransferFileKind kProfileFileKind{7485, u"*.cnf", u".cnf"};       // "Template Files"

inline constexpr UINT kAllFilesTextId = 7484;                // "All Files"
inline constexpr std::size_t kTransferFilterChars = 100;     // the filter buffer, separators included
inline constexpr DWORD kTransferFileLimit = 1024 * 1024;     // larger files are refused before reading

// Who exports or imports: the owner window of the dialogs and the job's language and printer for texts
// and the error dialog. languageSlot is LoadTranslatedString's cache (may be null).
struct TransferFileOwner {
  HWND window = nullptr;
  int languageIndex = 0;
  HANDLE printer = nullptr;
  HMODULE* languageSlot = nullptr;
};

using TransferFilter = WCHAR[kTransferFilterChars];

// kind text, NUL, pattern, NUL, all-files text, NUL, "*.*", NUL, and NULs to the end. The two texts are cut
// (the kind text first) so that the whole list with its final double NUL fits the buffer.
void BuildTransferFilter(std::u16string_view kindText, std::u16string_view pattern, std::u16string_view allFilesText,
                         TransferFilter& filter);
// The same with the kind's and "All Files" texts in the owner's language.
void BuildTransferFilter(const TransferFileOwner& owner, const TransferFileKind& kind, TransferFilter& filter);

// The system's save (forSaving) or open dialog: title text id, the filter, initial folder "c:", proposed
// name the kind's pattern; no overwrite prompt when saving; the file must exist and the read-only box is
// hidden when opening. The chosen path, or empty when the user cancelled.
std::u16string ChooseTransferFile(const TransferFileOwner& owner, const TransferFileKind& kind, bool forSaving,
                                  UINT titleTextId, const TransferFilter& filter);

// The path with the kind's extension appended when its file name (after the last "\" or "/") holds no ".".
std::u16string WithTransferExtension(std::u16string_view path, const TransferFileKind& kind);

// The file name alone, without folder and extension (the text after the last separator, up to its last ".").
std::u16string TransferFileTitle(std::u16string_view path);

// Scrambles (or, the same operation, restores) the bytes from `offset` on, in blocks counted from there.
void ScrambleFrom(std::span<BYTE> bytes, std::size_t offset);

// UTF-16LE bytes of the text, two per unit, no mark and no terminator.
std::vector<BYTE> TextToTransferBytes(std::u16string_view text);
// The bytes as UTF-16LE text up to the first NUL unit or the end; an odd last byte is ignored.
std::u16string TransferBytesToText(std::span<const BYTE> bytes);

// Creates (or truncates) the file and writes the bytes, those from scrambleFrom on scrambled; the bytes
// are not changed. 0, or the Windows error of the creation, the first failed or short write, or the close;
// after a failure past the creation the partial file is removed.
DWORD WriteTransferFile(std::u16string_view path, std::span<const BYTE> bytes, std::size_t scrambleFrom);

// The error dialog for a failed export: the Windows error shifted left by 16 bits (path-not-found shown as
// access-denied) with the path as its detail, owned by the owner's window.
void ShowTransferFileError(const TransferFileOwner& owner, DWORD windowsError, std::u16string_view path);

// WriteTransferFile, then ShowTransferFileError when it failed. True when the file was written.
bool ExportTransferFile(const TransferFileOwner& owner, std::u16string_view path, std::span<const BYTE> bytes,
                        std::size_t scrambleFrom);

// Reads the whole file as it stands (nothing restored). 0, or the Windows error of opening or reading;
// ERROR_FILE_TOO_LARGE, before anything is allocated, for a file above kTransferFileLimit.
DWORD ReadTransferFile(std::u16string_view path, std::vector<BYTE>& bytes);
