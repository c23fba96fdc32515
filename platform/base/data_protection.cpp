// CryptProtectData and CryptUnprotectData over OpenSSL's AES-256-GCM.
//
// Blob layout: "WPDP" | flags (4, little-endian) | description bytes (4) | nonce (12) | tag (16) |
// sealed description (UTF-16 with its terminator) followed by the sealed data. The header and the optional
// entropy are authenticated with the data, so a change anywhere makes the unprotect fail.

#include <fcntl.h>
#include <openssl/evp.h>
#include <openssl/rand.h>
#include <sys/stat.h>
#include <unistd.h>

#include <array>
#include <cstring>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "base/dpapi.h"
#include "base/memory.h"
#include "base/seams.h"
#include "base/winplat.h"

namespace fs = std::filesystem;

namespace {

using Key = std::array<unsigned char, 32>;
constexpr unsigned char kMagic[4] = {'W', 'P', 'D', 'P'};
constexpr std::size_t kNonceBytes = 12;
constexpr std::size_t kTagBytes = 16;
constexpr std::size_t kHeaderBytes = sizeof kMagic + 4 + 4 + kNonceBytes + kTagBytes;
constexpr std::size_t kAuthenticatedHeaderBytes = sizeof kMagic + 4 + 4;
constexpr DWORD kKnownFlags =
    CRYPTPROTECT_UI_FORBIDDEN | CRYPTPROTECT_LOCAL_MACHINE | CRYPTPROTECT_AUDIT | CRYPTPROTECT_VERIFY_PROTECTION;

BOOL fail(DWORD error) {
  SetLastError(error);
  return FALSE;
}

void put_word(unsigned char* to, DWORD value) {
  for (int i = 0; i < 4; ++i) to[i] = static_cast<unsigned char>(value >> (8 * i));
}

DWORD get_word(const unsigned char* from) {
  DWORD value = 0;
  for (int i = 3; i >= 0; --i) value = (value << 8) | from[i];
  return value;
}

// The key file of the current user, or of the machine; the name is the hex of the folded user name, so
// any user name makes a plain file name.
fs::path key_file(bool machine) {
  std::string name = "machine";
  if (!machine) {
    name = "user-";
    static constexpr char kHex[] = "0123456789abcdef";
    for (unsigned char c : winplat::to_utf8(winplat::fold_case(winplat::seams::user_name()))) {
      name += kHex[c >> 4];
      name += kHex[c & 15];
    }
  }
  return winplat::state_folder("protect") / (name + ".key");
}

std::optional<Key> read_key(const fs::path& file) {
  const int fd = ::open(file.c_str(), O_RDONLY | O_CLOEXEC);
  if (fd < 0) return std::nullopt;
  Key key{};
  struct stat info {};
  const bool ok = ::fstat(fd, &info) == 0 && info.st_uid == ::geteuid() && (info.st_mode & 077) == 0 &&
                  ::read(fd, key.data(), key.size()) == static_cast<ssize_t>(key.size());
  ::close(fd);
  if (!ok) return std::nullopt;
  return key;
}

// Creates the key file when there is none: written whole to a private temporary file, then linked into
// place, so that a process racing to create it reads one key or the other, never a part of one.
std::optional<Key> load_or_create_key(bool machine) {
  const fs::path file = key_file(machine);
  if (auto key = read_key(file)) return key;
  std::error_code ec;
  fs::create_directories(file.parent_path(), ec);
  Key key{};
  if (RAND_bytes(key.data(), static_cast<int>(key.size())) != 1) return std::nullopt;
  const fs::path temporary = file.string() + "." + std::to_string(::getpid()) + ".new";
  const int fd = ::open(temporary.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0600);
  if (fd < 0) return std::nullopt;
  const bool written = ::fchmod(fd, 0600) == 0 &&
                       ::write(fd, key.data(), key.size()) == static_cast<ssize_t>(key.size()) && ::fsync(fd) == 0;
  ::close(fd);
  if (written) (void)::link(temporary.c_str(), file.c_str());  // loses quietly to a key made meanwhile
  ::unlink(temporary.c_str());
  return read_key(file);
}

struct CipherFree {
  void operator()(EVP_CIPHER_CTX* context) const { EVP_CIPHER_CTX_free(context); }
};
using Cipher = std::unique_ptr<EVP_CIPHER_CTX, CipherFree>;

// Runs AES-256-GCM over `input` into `output` (the same length); `aad` parts are authenticated only.
// Sealing writes the tag, opening checks it.
bool run_gcm(bool seal, const Key& key, const unsigned char* nonce, const std::vector<const DATA_BLOB*>& aad,
             const unsigned char* input, std::size_t length, unsigned char* output, unsigned char* tag) {
  Cipher context(EVP_CIPHER_CTX_new());
  if (!context) return false;
  const int init = seal ? EVP_EncryptInit_ex(context.get(), EVP_aes_256_gcm(), nullptr, key.data(), nonce)
                        : EVP_DecryptInit_ex(context.get(), EVP_aes_256_gcm(), nullptr, key.data(), nonce);
  if (init != 1) return false;
  int produced = 0;
  for (const DATA_BLOB* part : aad) {
    if (part->cbData == 0) continue;
    const int ok = seal ? EVP_EncryptUpdate(context.get(), nullptr, &produced, part->pbData,
                                            static_cast<int>(part->cbData))
                        : EVP_DecryptUpdate(context.get(), nullptr, &produced, part->pbData,
                                            static_cast<int>(part->cbData));
    if (ok != 1) return false;
  }
  if (length > 0) {
    const int ok = seal ? EVP_EncryptUpdate(context.get(), output, &produced, input, static_cast<int>(length))
                        : EVP_DecryptUpdate(context.get(), output, &produced, input, static_cast<int>(length));
    if (ok != 1) return false;
  }
  if (seal) {
    return EVP_EncryptFinal_ex(context.get(), output + length, &produced) == 1 &&
           EVP_CIPHER_CTX_ctrl(context.get(), EVP_CTRL_GCM_GET_TAG, static_cast<int>(kTagBytes), tag) == 1;
  }
  return EVP_CIPHER_CTX_ctrl(context.get(), EVP_CTRL_GCM_SET_TAG, static_cast<int>(kTagBytes), tag) == 1 &&
         EVP_DecryptFinal_ex(context.get(), output + length, &produced) == 1;
}

BYTE* local_copy(const unsigned char* bytes, std::size_t length) {
  auto* copy = static_cast<BYTE*>(LocalAlloc(LMEM_FIXED, length ? length : 1));
  if (copy && length) std::memcpy(copy, bytes, length);
  return copy;
}

DATA_BLOB no_entropy{0, nullptr};

}  // namespace

WINBASEAPI BOOL WINAPI CryptProtectData(DATA_BLOB* pDataIn, LPCWSTR szDataDescr, DATA_BLOB* pOptionalEntropy,
                                        PVOID pvReserved, CRYPTPROTECT_PROMPTSTRUCT*, DWORD dwFlags,
                                        DATA_BLOB* pDataOut) {
  if (!pDataIn || !pDataOut || pvReserved || (pDataIn->cbData && !pDataIn->pbData) ||
      (pOptionalEntropy && pOptionalEntropy->cbData && !pOptionalEntropy->pbData) || (dwFlags & ~kKnownFlags)) {
    return fail(ERROR_INVALID_PARAMETER);
  }
  const std::u16string description = szDataDescr ? szDataDescr : u"";
  const std::size_t description_bytes = (description.size() + 1) * sizeof(char16_t);
  const std::size_t sealed_bytes = description_bytes + pDataIn->cbData;
  if (sealed_bytes > 0x7FFFFFFFu - kHeaderBytes) return fail(ERROR_INVALID_PARAMETER);
  const auto key = load_or_create_key(dwFlags & CRYPTPROTECT_LOCAL_MACHINE);
  if (!key) return fail(ERROR_ACCESS_DENIED);

  std::vector<unsigned char> plain(sealed_bytes);
  std::memcpy(plain.data(), description.c_str(), description_bytes);
  if (pDataIn->cbData) std::memcpy(plain.data() + description_bytes, pDataIn->pbData, pDataIn->cbData);
  std::vector<unsigned char> blob(kHeaderBytes + sealed_bytes);
  std::memcpy(blob.data(), kMagic, sizeof kMagic);
  put_word(blob.data() + 4, dwFlags & CRYPTPROTECT_LOCAL_MACHINE);
  put_word(blob.data() + 8, static_cast<DWORD>(description_bytes));
  unsigned char* nonce = blob.data() + kAuthenticatedHeaderBytes;
  unsigned char* tag = nonce + kNonceBytes;
  if (RAND_bytes(nonce, static_cast<int>(kNonceBytes)) != 1) return fail(ERROR_NOT_ENOUGH_MEMORY);
  DATA_BLOB header{static_cast<DWORD>(kAuthenticatedHeaderBytes), blob.data()};
  const DATA_BLOB* entropy = pOptionalEntropy ? pOptionalEntropy : &no_entropy;
  const bool sealed = run_gcm(true, *key, nonce, {&header, entropy}, plain.data(), plain.size(),
                              blob.data() + kHeaderBytes, tag);
  OPENSSL_cleanse(plain.data(), plain.size());
  if (!sealed) return fail(ERROR_INVALID_DATA);
  BYTE* out = local_copy(blob.data(), blob.size());
  if (!out) return fail(ERROR_NOT_ENOUGH_MEMORY);
  pDataOut->cbData = static_cast<DWORD>(blob.size());
  pDataOut->pbData = out;
  return TRUE;
}

WINBASEAPI BOOL WINAPI CryptUnprotectData(DATA_BLOB* pDataIn, LPWSTR* ppszDataDescr, DATA_BLOB* pOptionalEntropy,
                                          PVOID pvReserved, CRYPTPROTECT_PROMPTSTRUCT*, DWORD dwFlags,
                                          DATA_BLOB* pDataOut) {
  if (!pDataIn || !pDataOut || pvReserved || (pDataIn->cbData && !pDataIn->pbData) ||
      (pOptionalEntropy && pOptionalEntropy->cbData && !pOptionalEntropy->pbData) || (dwFlags & ~kKnownFlags)) {
    return fail(ERROR_INVALID_PARAMETER);
  }
  const unsigned char* blob = pDataIn->pbData;
  if (pDataIn->cbData < kHeaderBytes || std::memcmp(blob, kMagic, sizeof kMagic) != 0) {
    return fail(ERROR_INVALID_DATA);
  }
  const std::size_t sealed_bytes = pDataIn->cbData - kHeaderBytes;
  const DWORD description_bytes = get_word(blob + 8);
  if (description_bytes < sizeof(char16_t) || description_bytes % sizeof(char16_t) ||
      description_bytes > sealed_bytes) {
    return fail(ERROR_INVALID_DATA);
  }
  const auto key = load_or_create_key(get_word(blob + 4) & CRYPTPROTECT_LOCAL_MACHINE);
  if (!key) return fail(ERROR_ACCESS_DENIED);

  std::vector<unsigned char> plain(sealed_bytes);
  std::array<unsigned char, kTagBytes> tag{};
  std::memcpy(tag.data(), blob + kAuthenticatedHeaderBytes + kNonceBytes, kTagBytes);
  DATA_BLOB header{static_cast<DWORD>(kAuthenticatedHeaderBytes), const_cast<BYTE*>(blob)};
  const DATA_BLOB* entropy = pOptionalEntropy ? pOptionalEntropy : &no_entropy;
  if (!run_gcm(false, *key, blob + kAuthenticatedHeaderBytes, {&header, entropy}, blob + kHeaderBytes, sealed_bytes,
               plain.data(), tag.data())) {
    OPENSSL_cleanse(plain.data(), plain.size());
    return fail(ERROR_INVALID_DATA);
  }
  const std::size_t data_bytes = sealed_bytes - description_bytes;
  BYTE* out = local_copy(plain.data() + description_bytes, data_bytes);
  LPWSTR description = nullptr;
  if (out && ppszDataDescr) {
    description = reinterpret_cast<LPWSTR>(local_copy(plain.data(), description_bytes));
    if (description) description[description_bytes / sizeof(char16_t) - 1] = u'\0';
  }
  OPENSSL_cleanse(plain.data(), plain.size());
  if (!out || (ppszDataDescr && !description)) {
    LocalFree(out);
    return fail(ERROR_NOT_ENOUGH_MEMORY);
  }
  if (ppszDataDescr) *ppszDataDescr = description;
  pDataOut->cbData = static_cast<DWORD>(data_bytes);
  pDataOut->pbData = out;
  return TRUE;
}
