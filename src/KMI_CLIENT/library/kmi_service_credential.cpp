/*
 * Reads the service user name and the sealed password from the machine registry key and builds a
 * ServiceCredential from them. OpenKey holds the key for one read and closes it when destroyed,
 * and Read asks for the size first and then for the data. The user's bytes become a text through
 * text_of. The password's bytes are unsealed with CryptUnprotectData into a ServicePassword, and
 * the system's plain copy is wiped and freed at once.
 */
#include "kmi_service_credential.h"

#include <cstring>
#include <vector>

#include "base/dpapi.h"
#include "base/memory.h"
#include "kmi_texts.h"
#include "registry/registry.h"

namespace kmi {
namespace {

class OpenKey {
 public:
  OpenKey() {
    // A key that cannot be opened leaves key_ null, so every Read then answers nothing.
    if (RegOpenKeyExW(HKEY_LOCAL_MACHINE, kCredentialKey, 0, KEY_READ, &key_) != ERROR_SUCCESS) key_ = nullptr;
  }
  ~OpenKey() {
    if (key_) RegCloseKey(key_);
  }
  OpenKey(const OpenKey&) = delete;
  OpenKey& operator=(const OpenKey&) = delete;

  // The value's bytes when it has the type; nothing otherwise.
  std::optional<std::vector<BYTE>> Read(const char16_t* name, DWORD wanted_type) const {
    DWORD type = 0, size = 0;
    if (!key_ || RegQueryValueExW(key_, name, nullptr, &type, nullptr, &size) != ERROR_SUCCESS ||
        type != wanted_type)
      return std::nullopt;
    std::vector<BYTE> bytes(size);
    if (RegQueryValueExW(key_, name, nullptr, &type, bytes.data(), &size) != ERROR_SUCCESS) return std::nullopt;
    // The second query can report fewer bytes than the first, so the vector is trimmed to that
    // count.
    bytes.resize(size);
    return bytes;
  }

 private:
  HKEY key_ = nullptr;
};

// UTF-16 bytes up to the first NUL, as an input text of the library.
std::optional<std::u16string> text_of(const BYTE* bytes, std::size_t size) {
  std::u16string text(size / sizeof(char16_t), u'\0');
  std::memcpy(text.data(), bytes, text.size() * sizeof(char16_t));
  // An odd trailing byte is dropped by the division, and without a NUL the whole value is kept.
  text.resize(text.find(u'\0') == std::u16string::npos ? text.size() : text.find(u'\0'));
  if (text.size() >= kInputTextCapacity) return std::nullopt;
  return text;
}

std::optional<ServicePassword> unseal(std::vector<BYTE> sealed) {
  DATA_BLOB in{static_cast<DWORD>(sealed.size()), sealed.data()};
  DATA_BLOB out{};
  // CRYPTPROTECT_UI_FORBIDDEN makes the unsealing fail rather than show a prompt.
  if (!CryptUnprotectData(&in, nullptr, nullptr, nullptr, nullptr, CRYPTPROTECT_UI_FORBIDDEN, &out))
    return std::nullopt;
  std::optional<ServicePassword> password(std::in_place, out.pbData, out.cbData);
  wipe(out.pbData, out.cbData);
  LocalFree(out.pbData);
  if (password->text().size() >= kInputTextCapacity) password.reset();
  return password;
}

}  // namespace

// The vector zero-fills one unit more than is copied, so the length scan stops there even when the
// bytes hold no NUL.
ServicePassword::ServicePassword(const unsigned char* bytes, std::size_t size) : units_(size / sizeof(char16_t) + 1) {
  std::memcpy(units_.data(), bytes, (units_.size() - 1) * sizeof(char16_t));
  while (length_ < units_.size() - 1 && units_[length_] != u'\0') ++length_;
}

ServicePassword::~ServicePassword() { wipe(units_.data(), units_.size() * sizeof(char16_t)); }

std::optional<ServiceCredential> read_service_credential() {
  const OpenKey key;
  const auto user = key.Read(kCredentialUserValue, REG_SZ);
  const auto sealed = key.Read(kCredentialPasswordValue, REG_BINARY);
  if (!user || !sealed) return std::nullopt;
  auto user_text = text_of(user->data(), user->size());
  auto password = unseal(*sealed);
  if (!user_text || !password) return std::nullopt;
  return ServiceCredential{std::move(*user_text), std::move(*password)};
}

}  // namespace kmi
