/*
 * Reads an INF file named by a Windows path and yields its Document only when the [Version]
 * Signature names the Windows 4 style. read_file_bytes maps the path to the host, opens it sharing
 * reads only, and reads it in 64 KiB pieces up to kMaxFileBytes. open_win4 decodes and parses
 * those bytes, then checks the signature. Every failure is returned as a Windows error in the out
 * parameters rather than thrown.
 */
#include "setup/inf_file.h"

#include <new>

#include "base/file_object.h"
#include "base/files.h"
#include "base/winplat.h"
#include "setup/setupapi.h"

namespace winplat::inf {
namespace {

bool is_win4_signature(std::u16string_view signature) {
  // The whole line text is compared, fields joined by ",", so a signature line such as
  // "$Chicago$,x" is not of this style.
  for (const std::u16string_view known : {u"$Windows NT$", u"$Chicago$", u"$Windows 95$"}) {
    if (equal_ignoring_case(signature, known)) return true;
  }
  return false;
}

}  // namespace

std::optional<std::string> read_file_bytes(std::u16string_view windows_path, DWORD& error) {
  const auto host = map_path(windows_path);
  std::error_code ec;
  if (!host || !std::filesystem::is_regular_file(*host, ec)) {
    error = ERROR_FILE_NOT_FOUND;
    return std::nullopt;
  }
  // Opened beside other readers only, as Windows reads it: a file held without read sharing cannot be read.
  const files::Opened opened = files::open_file(*host, {GENERIC_READ, FILE_SHARE_READ, OPEN_EXISTING, 0});
  if (!opened.file) {
    error = opened.error;
    return std::nullopt;
  }
  // Read in pieces, so that the bound also holds for a file that grows while it is read.
  std::string bytes;
  char piece[64 * 1024];
  for (;;) {
    DWORD got = 0;
    if (!opened.file->read(piece, sizeof piece, got)) {
      error = ERROR_READ_FAULT;
      return std::nullopt;
    }
    if (got == 0) return bytes;
    // Checked before appending: a file of exactly kMaxFileBytes is read, and one byte more fails.
    if (bytes.size() + got > kMaxFileBytes) {
      error = ERROR_FILE_TOO_LARGE;
      return std::nullopt;
    }
    bytes.append(piece, got);
  }
}

std::optional<Document> open_win4(std::u16string_view windows_path, DWORD& error, UINT& error_line) try {
  error_line = 0;
  const auto bytes = read_file_bytes(windows_path, error);
  if (!bytes) return std::nullopt;
  auto parsed = parse(decode(*bytes));
  if (const ParseError* syntax = std::get_if<ParseError>(&parsed)) {
    error = syntax->code;
    error_line = syntax->line;
    return std::nullopt;
  }
  Document& document = std::get<Document>(parsed);
  const Line* signature = document.find_line(u"Version", u"Signature");
  if (!signature || !is_win4_signature(signature->text())) {
    error = static_cast<DWORD>(ERROR_WRONG_INF_STYLE);
    return std::nullopt;
  }
  return std::move(document);
} catch (const std::bad_alloc&) {
  error = ERROR_NOT_ENOUGH_MEMORY;
  error_line = 0;
  return std::nullopt;
}

}  // namespace winplat::inf
