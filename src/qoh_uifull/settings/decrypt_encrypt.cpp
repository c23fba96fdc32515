#include "settings/decrypt_encrypt.h"

#include <algorithm>
#include <array>

#include "base/files.h"
#include "base/handles.h"
#include "base/winerror.h"
#include "settings/scramble_table.h"

namespace {

constexpr DWORD kBlock = static_cast<DWORD>(kScrambleBlockSize);

// The part of the file from the current position to its end; false when the file gives no answer.
bool RemainingLength(HANDLE file, ULONGLONG& remaining) {
  LARGE_INTEGER size{};
  LARGE_INTEGER zero{};
  LARGE_INTEGER position{};
  if (!GetFileSizeEx(file, &size) || !SetFilePointerEx(file, zero, &position, FILE_CURRENT)) return false;
  if (position.QuadPart > size.QuadPart) return false;
  remaining = static_cast<ULONGLONG>(size.QuadPart - position.QuadPart);
  return true;
}

HANDLE CreateForWriting(LPCWSTR name) {
  return CreateFileW(name, GENERIC_WRITE, 0, nullptr, CREATE_ALWAYS, FILE_ATTRIBUTE_NORMAL, nullptr);
}

}  // namespace

void CDecryptEncrypt::XorBlock(BYTE* buffer, DWORD length) const { ScrambleBlocks(buffer, std::min(length, kBlock)); }

void CDecryptEncrypt::TransformBuffer(BYTE* buffer, DWORD length) const {
  while (length >= kBlock) {
    XorBlock(buffer, kBlock);
    buffer += kBlock;
    length -= kBlock;
  }
  if (length > 0) XorBlock(buffer, length);
}

BOOL CDecryptEncrypt::WriteScrambled(HANDLE file, const BYTE* data, DWORD length) const {
  std::array<BYTE, kScrambleBlockSize> block{};
  while (length > 0) {
    const DWORD piece = std::min(length, kBlock);
    std::copy(data, data + piece, block.begin());
    XorBlock(block.data(), piece);
    DWORD written = 0;
    if (!WriteFile(file, block.data(), piece, &written, nullptr) || written != piece) return FALSE;
    data += piece;
    length -= piece;
  }
  return TRUE;
}

BOOL CDecryptEncrypt::ReadScrambled(HANDLE file, BYTE* buffer, DWORD capacity, DWORD& bytesRead) const {
  bytesRead = 0;
  ULONGLONG remaining = 0;
  BOOL ok = RemainingLength(file, remaining);
  if (ok && remaining > capacity) {
    SetLastError(ERROR_INSUFFICIENT_BUFFER);
    ok = FALSE;
  }
  while (ok && remaining > 0) {
    const DWORD piece = static_cast<DWORD>(std::min<ULONGLONG>(remaining, kBlock));
    DWORD got = 0;
    if (!ReadFile(file, buffer + bytesRead, piece, &got, nullptr) || got != piece) {
      ok = FALSE;
      break;
    }
    XorBlock(buffer + bytesRead, piece);
    bytesRead += piece;
    remaining -= piece;
  }
  CloseHandle(file);
  return ok;
}

BOOL CDecryptEncrypt::WriteScrambledFile(LPCWSTR name, const BYTE* data, DWORD length) const {
  HANDLE file = CreateForWriting(name);
  if (file == INVALID_HANDLE_VALUE && GetLastError() == ERROR_ACCESS_DENIED) {
    if (!SetFileAttributesW(name, FILE_ATTRIBUTE_NORMAL)) return FALSE;
    file = CreateForWriting(name);
  }
  if (file == INVALID_HANDLE_VALUE) return FALSE;
  const BOOL written = WriteScrambled(file, data, length) && FlushFileBuffers(file);
  CloseHandle(file);
  return written;
}

BOOL CDecryptEncrypt::ReadScrambledFile(LPCWSTR name, BYTE* buffer, DWORD capacity, DWORD& bytesRead) const {
  bytesRead = 0;
  HANDLE file =
      CreateFileW(name, GENERIC_READ, FILE_SHARE_READ, nullptr, OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr);
  if (file == INVALID_HANDLE_VALUE) return FALSE;
  return ReadScrambled(file, buffer, capacity, bytesRead);
}
