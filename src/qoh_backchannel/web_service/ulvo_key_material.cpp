/*
 * Seals the four key-material items into a file with machine-scope data protection, reads them
 * back, and hands them to the web-service client's key provider through a per-thread pointer that
 * ScopedUlvoKeyMaterial sets and restores. Plaintext buffers are zeroed before they are freed, and
 * any read failure yields all items empty.
 */
#include "web_service/ulvo_key_material.h"

#include <algorithm>
#include <cstring>

#include "base/dpapi.h"
#include "base/files.h"
#include "base/memory.h"

namespace {

// The sealed text: a tag, then each item as a little-endian uint32 length and its bytes.
constexpr char kTag[4] = {'U', 'K', 'M', '1'};
// Far above any key material; a larger file is no key-material file.
constexpr DWORD kLargestFile = 64 * 1024;

// Per thread, so connections initializing on different threads each hand out their own material;
// null means none is current.
thread_local const UlvoKeyMaterial* t_currentMaterial = nullptr;

void Wipe(std::vector<std::uint8_t>& bytes) {
  // Written through a volatile pointer so the zeroing is not dropped as dead stores before clear.
  volatile std::uint8_t* data = bytes.data();
  for (std::size_t i = 0; i < bytes.size(); ++i) data[i] = 0;
  bytes.clear();
}

void AppendLength(std::vector<std::uint8_t>& text, std::uint32_t length) {
  // Little-endian, lowest byte first: a length of 300 (0x12C) is written as 2C 01 00 00.
  for (int shift = 0; shift < 32; shift += 8) text.push_back(static_cast<std::uint8_t>(length >> shift));
}

bool ReadWholeFile(const std::u16string& path, std::vector<std::uint8_t>& bytes) {
  const HANDLE file = CreateFileW(path.c_str(), GENERIC_READ, FILE_SHARE_READ, nullptr, OPEN_EXISTING,
                                  FILE_ATTRIBUTE_NORMAL, nullptr);
  if (file == INVALID_HANDLE_VALUE) return false;
  const DWORD size = GetFileSize(file, nullptr);
  bool read = false;
  // A failed size lookup or a file over 64 KiB counts as unreadable; a short read fails too.
  if (size != INVALID_FILE_SIZE && size <= kLargestFile) {
    bytes.resize(size);
    DWORD got = 0;
    read = ReadFile(file, bytes.data(), size, &got, nullptr) && got == size;
  }
  CloseHandle(file);
  return read;
}

// Splits the unsealed text into the four items; false when it is not one whole key-material text.
bool ParseItems(const std::uint8_t* text, std::size_t size, UlvoKeyMaterial& material) {
  if (size < sizeof kTag || std::memcmp(text, kTag, sizeof kTag) != 0) return false;
  std::size_t at = sizeof kTag;
  for (UlvoKeyMaterial::Item& item : material.items) {
    // at stays within size, so size - at does not wrap; a cut-off length field or an item longer
    // than the remaining bytes fails.
    if (size - at < 4) return false;
    std::uint32_t length = 0;
    for (int byte = 0; byte < 4; ++byte) length |= static_cast<std::uint32_t>(text[at + byte]) << (8 * byte);
    at += 4;
    if (size - at < length) return false;
    item.assign(text + at, text + at + length);
    at += length;
  }
  // Trailing bytes fail as well: the tag and items of 2, 0, 0 and 1 bytes must total exactly 4 +
  // 16 + 3 = 23.
  return at == size;
}

}  // namespace

UlvoKeyMaterial::~UlvoKeyMaterial() {
  for (Item& item : items) Wipe(item);
}

bool ProvisionUlvoKeyMaterial(const std::u16string& filePath, const UlvoKeyMaterial& material) {
  std::vector<std::uint8_t> text(std::begin(kTag), std::end(kTag));
  for (const UlvoKeyMaterial::Item& item : material.items) {
    AppendLength(text, static_cast<std::uint32_t>(item.size()));
    text.insert(text.end(), item.begin(), item.end());
  }
  DATA_BLOB plain{static_cast<DWORD>(text.size()), text.data()};
  DATA_BLOB sealed{};
  const BOOL protectedOk = CryptProtectData(&plain, nullptr, nullptr, nullptr, nullptr,
                                            CRYPTPROTECT_UI_FORBIDDEN | CRYPTPROTECT_LOCAL_MACHINE, &sealed);
  // The plaintext is zeroed whether or not sealing worked.
  Wipe(text);
  if (!protectedOk) return false;
  const HANDLE file =
      CreateFileW(filePath.c_str(), GENERIC_WRITE, 0, nullptr, CREATE_ALWAYS, FILE_ATTRIBUTE_NORMAL, nullptr);
  bool written = false;
  if (file != INVALID_HANDLE_VALUE) {
    DWORD count = 0;
    written = WriteFile(file, sealed.pbData, sealed.cbData, &count, nullptr) && count == sealed.cbData;
    CloseHandle(file);
  }
  // The sealed buffer is freed even when the file could not be created or written.
  LocalFree(sealed.pbData);
  return written;
}

UlvoKeyMaterial ReadUlvoKeyMaterial(const std::u16string& filePath) {
  UlvoKeyMaterial material;
  std::vector<std::uint8_t> sealed;
  if (!ReadWholeFile(filePath, sealed)) return material;
  DATA_BLOB in{static_cast<DWORD>(sealed.size()), sealed.data()};
  DATA_BLOB plain{};
  if (!CryptUnprotectData(&in, nullptr, nullptr, nullptr, nullptr, CRYPTPROTECT_UI_FORBIDDEN, &plain)) return material;
  if (!ParseItems(plain.pbData, plain.cbData, material)) {
    // Items parsed before the failure are wiped, so a malformed file gives all items empty rather
    // than a partial set.
    for (UlvoKeyMaterial::Item& item : material.items) Wipe(item);
  }
  volatile std::uint8_t* bytes = plain.pbData;
  for (DWORD i = 0; i < plain.cbData; ++i) bytes[i] = 0;
  LocalFree(plain.pbData);
  return material;
}

int UlvoKeyProvider(std::uint8_t* publicKey, std::uint32_t* publicKeyLength, std::uint8_t* signature,
                    std::uint32_t* signatureLength, std::uint8_t* privateKey, std::uint32_t* privateKeyLength,
                    std::uint8_t* passPhrase, std::uint32_t* passPhraseLength) {
  static const UlvoKeyMaterial kNoMaterial;
  const UlvoKeyMaterial& material = t_currentMaterial ? *t_currentMaterial : kNoMaterial;
  std::uint8_t* const buffers[] = {publicKey, signature, privateKey, passPhrase};
  std::uint32_t* const lengths[] = {publicKeyLength, signatureLength, privateKeyLength, passPhraseLength};
  bool failed = false;
  for (std::size_t i = 0; i < material.items.size(); ++i) {
    // A missing length pointer ends the call with 1 at once.
    if (!lengths[i]) return 1;
    const UlvoKeyMaterial::Item& item = material.items[i];
    const auto size = static_cast<std::uint32_t>(item.size());
    // A null buffer or a zero length is a size query: the item's size is written back and nothing
    // is copied, so a 91-byte key answers 91.
    if (!buffers[i] || *lengths[i] == 0) {
      *lengths[i] = size;
    } else if (*lengths[i] < size) {
      // A pass phrase buffer too small ends the call at once; the other items are noted and skipped.
      if (i == 3) return 1;
      // The remaining items are still handled, and the call returns 1 at the end.
      failed = true;
    } else {
      // On a copy the length keeps the value the caller passed.
      std::copy(item.begin(), item.end(), buffers[i]);
    }
  }
  return failed ? 1 : 0;
}

// The previous pointer is restored on destruction, so nested scopes unwind in order.
ScopedUlvoKeyMaterial::ScopedUlvoKeyMaterial(const UlvoKeyMaterial& material) : previous_(t_currentMaterial) {
  t_currentMaterial = &material;
}

ScopedUlvoKeyMaterial::~ScopedUlvoKeyMaterial() { t_currentMaterial = previous_; }
