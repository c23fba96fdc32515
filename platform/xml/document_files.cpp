/*
 * Reads a whole file into a byte string and replaces a file with given bytes through Win32 calls;
 * FileHandle closes the opened handle on every return path.
 */
#include "xml/document_files.h"

#include "base/files.h"

namespace winplat::xml {
namespace {

class FileHandle {
 public:
  explicit FileHandle(HANDLE handle) : handle_(handle) {}
  ~FileHandle() {
    if (*this) CloseHandle(handle_);
  }
  FileHandle(const FileHandle&) = delete;
  FileHandle& operator=(const FileHandle&) = delete;

  // CreateFileW reports failure as INVALID_HANDLE_VALUE, so a failed open tests false and the
  // destructor never closes it.
  explicit operator bool() const { return handle_ != INVALID_HANDLE_VALUE; }
  HANDLE get() const { return handle_; }

 private:
  HANDLE handle_;
};

}  // namespace

std::optional<std::string> read_document_file(std::u16string_view path) {
  const std::u16string name(path);
  const FileHandle file(
      CreateFileW(name.c_str(), GENERIC_READ, FILE_SHARE_READ, nullptr, OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr));
  LARGE_INTEGER size{};
  // The cap keeps the size within the DWORD count passed to ReadFile.
  if (!file || !GetFileSizeEx(file.get(), &size) || size.QuadPart > 0x7FFFFFFF) return std::nullopt;
  std::string bytes(static_cast<std::size_t>(size.QuadPart), '\0');
  DWORD read = 0;
  if (!ReadFile(file.get(), bytes.data(), static_cast<DWORD>(bytes.size()), &read, nullptr)) return std::nullopt;
  // ReadFile may deliver fewer bytes than the size reported, so only those read are kept.
  bytes.resize(read);
  return bytes;
}

DWORD write_document_file(std::u16string_view path, std::string_view bytes) {
  // WriteFile takes a DWORD count, which could not hold a larger size.
  if (bytes.size() > 0xFFFFFFFFu) return ERROR_DISK_FULL;
  const std::u16string name(path);
  const FileHandle file(
      CreateFileW(name.c_str(), GENERIC_WRITE, 0, nullptr, CREATE_ALWAYS, FILE_ATTRIBUTE_NORMAL, nullptr));
  if (!file) return GetLastError();
  DWORD written = 0;
  if (!WriteFile(file.get(), bytes.data(), static_cast<DWORD>(bytes.size()), &written, nullptr)) return GetLastError();
  return ERROR_SUCCESS;
}

}  // namespace winplat::xml
