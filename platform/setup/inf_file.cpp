#include "setup/inf_file.h"

#include <fstream>
#include <sstream>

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
  std::ostringstream bytes;
  if (!in || !(bytes << in.rdbuf())) {
    // An empty file gives no characters to the stream, which it reports as a failure.
    if (in && std::filesystem::file_size(*host, ec) == 0 && !ec) return std::string();
    error = ERROR_READ_FAULT;
    return std::nullopt;
  }
  return bytes.str();
}

std::optional<Document> open_win4(std::u16string_view windows_path, DWORD& error, UINT& error_line) {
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
}

}  // namespace winplat::inf
