#include "settings/definition_file.h"

#include <algorithm>
#include <memory>

#include "base/files.h"
#include "base/handles.h"
#include "base/memory.h"
#include "base/strings.h"
#include "settings/decrypt_encrypt.h"
#include "settings/printer_driver_info.h"

namespace {

struct LocalBlockDeleter {
  void operator()(void* block) const { LocalFree(block); }
};

bool NamesDefinitionFile(std::u16string path) {
  CharLowerW(path.data());
  return path.find(u".def") != std::u16string::npos;
}

// The ANSI bytes up to the first 0 byte, as UTF-16. The code page is single-byte, so the text needs one
// code unit per byte at most and one conversion does.
std::u16string WidenAnsi(const char* bytes, DWORD length) {
  const auto textLength = static_cast<int>(std::find(bytes, bytes + length, '\0') - bytes);
  if (textLength == 0) return {};
  std::u16string wide(static_cast<std::size_t>(textLength), u'\0');
  const int converted = MultiByteToWideChar(CP_ACP, 0, bytes, textLength, wide.data(), textLength);
  wide.resize(static_cast<std::size_t>(converted > 0 ? converted : 0));
  return wide;
}

}  // namespace

DWORD ReadDefinitionFileAt(LPCWSTR path, std::u16string& text) {
  text.clear();
  HANDLE file = CreateFileW(path, GENERIC_READ, FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE, nullptr,
                            OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr);
  if (file == INVALID_HANDLE_VALUE) return 0;
  LARGE_INTEGER size{};
  if (!GetFileSizeEx(file, &size) || size.QuadPart <= 0 || size.QuadPart > kMaxDefinitionFileSize) {
    CloseHandle(file);
    return 0;
  }
  const DWORD length = static_cast<DWORD>(size.QuadPart);
  // Two spare bytes keep the text terminated whatever the data holds.
  std::unique_ptr<char, LocalBlockDeleter> block(static_cast<char*>(LocalAlloc(LPTR, length + 2)));
  if (!block) {
    CloseHandle(file);
    return 0;
  }
  // One read into one block: the whole file, then descrambled in place.
  DWORD read = 0;
  const BOOL ok = ReadFile(file, block.get(), length, &read, nullptr);
  CloseHandle(file);
  if (!ok || read == 0) return 0;
  CDecryptEncrypt().TransformBuffer(reinterpret_cast<BYTE*>(block.get()), read);
  text = WidenAnsi(block.get(), read);
  return read;
}

DWORD ReadDefinitionFile(HANDLE printer, std::u16string& text) {
  text.clear();
  if (printer == nullptr) return 0;
  DRIVER_INFO_2W* info = GetPrinterDriverInfo2(printer);
  if (info == nullptr) return 0;
  const std::u16string path = info->pDataFile != nullptr ? std::u16string(info->pDataFile) : std::u16string();
  LocalFree(info);
  if (!NamesDefinitionFile(path)) return 0;
  return ReadDefinitionFileAt(path.c_str(), text);
}
