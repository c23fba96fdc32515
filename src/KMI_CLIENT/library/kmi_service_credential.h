#pragma once
// The service credential with which the library logs in on every connection of the session API: a
// deployment setting under the machine key "SOFTWARE\Nimbel\Jiv Fyk\Kmi", the user name in clear
// ("ServiceUser") and the password sealed for the machine by the system's data protection
// ("ServicePassword"). Neither is ever traced.

#include <cstddef>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace kmi {

inline constexpr char16_t kCredentialKey[] = u"SOFTWARE\\Nimbel\\Jiv Fyk\\Kmi";
inline constexpr char16_t kCredentialUserValue[] = u"ServiceUser";
inline constexpr char16_t kCredentialPasswordValue[] = u"ServicePassword";

// The unsealed password: one buffer, never copied, wiped when it goes.
class ServicePassword {
 public:
  // The UTF-16 text in `bytes` up to its first NUL.
  ServicePassword(const unsigned char* bytes, std::size_t size);
  ~ServicePassword();
  ServicePassword(ServicePassword&& other) noexcept = default;
  ServicePassword(const ServicePassword&) = delete;
  ServicePassword& operator=(const ServicePassword&) = delete;
  ServicePassword& operator=(ServicePassword&&) = delete;

  std::u16string_view text() const { return {units_.data(), length_}; }

 private:
  std::vector<char16_t> units_;
  std::size_t length_ = 0;
};

struct ServiceCredential {
  std::u16string user;
  ServicePassword password;
};

// Nothing when the setting is missing, cannot be unsealed, or holds a text of 128 characters or more.
std::optional<ServiceCredential> read_service_credential();

}  // namespace kmi
