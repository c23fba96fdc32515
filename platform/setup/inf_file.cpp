#include "setup/inf_file.h"

#include <fstream>
#include <new>

#include "base/winplat.h"
#include "setup/setupapi.h"

namespace winplat::inf {
namespace {

bool is_win4_signature(std::u16string_view signature) {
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
  std::ifstream in(*host, std::ios::binary);
  if (!in) {
    error = ERROR_READ_FAULT;
    return std::nullopt;
  }
  // Read in pieces, so that the bound also holds for a file that grows while it is read.
  std::string bytes;
  char piece[64 * 1024];
  while (in.read(piece, sizeof piece) || in.gcount() > 0) {
    if (bytes.size() + static_cast<std::size_t>(in.gcount()) > kMaxFileBytes) {
      error = ERROR_FILE_TOO_LARGE;
      return std::nullopt;
    }
    bytes.append(piece, static_cast<std::size_t>(in.gcount()));
  }
  if (in.bad()) {
    error = ERROR_READ_FAULT;
    return std::nullopt;
  }
  return bytes;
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
