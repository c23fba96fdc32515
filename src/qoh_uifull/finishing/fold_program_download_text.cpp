// The fold-program answer's bytes as text.

#include "finishing/fold_program_download_text.h"

#include <string>

#include "base/strings.h"

namespace {

// The body decoded as UTF-8; false when it is not valid UTF-8.
bool DecodeUtf8(std::string_view body, std::u16string& decoded) {
  if (body.empty()) return true;
  const int length = static_cast<int>(body.size());
  const int count = MultiByteToWideChar(CP_UTF8, MB_ERR_INVALID_CHARS, body.data(), length, nullptr, 0);
  if (count <= 0) return false;
  decoded.resize(static_cast<std::size_t>(count));
  return MultiByteToWideChar(CP_UTF8, MB_ERR_INVALID_CHARS, body.data(), length, decoded.data(), count) == count;
}

}  // namespace

void AppendFoldProgramBody(std::string_view body, CString& text) {
  std::u16string decoded;
  if (!DecodeUtf8(body, decoded)) {
    decoded.clear();
    decoded.reserve(body.size());
    for (const char byte : body) decoded.push_back(static_cast<char16_t>(static_cast<unsigned char>(byte)));
  }
  std::erase(decoded, u'\r');
  text += CString(decoded);
}
