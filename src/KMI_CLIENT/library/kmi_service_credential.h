#pragma once
// The service credential with which the library logs in on every connection of the session API: a
// deployment setting under the machine key "SOFTWARE\Nimbel\Jiv Fyk\Kmi", the user name in clear
// ("ServiceUser") and the password sealed for the machine by the system's data protection
// ("ServicePassword"). Neither is ever traced.

#include <optional>
#include <string>

namespace kmi {

inline constexpr char16_t kCredentialKey[] = u"SOFTWARE\\Nimbel\\Jiv Fyk\\Kmi";
inline constexpr char16_t kCredentialUserValue[] = u"ServiceUser";
inline constexpr char16_t kCredentialPasswordValue[] = u"ServicePassword";

struct ServiceCredential {
  std::u16string user;
  std::u16string password;
};

// Nothing when the setting is missing, cannot be unsealed, or holds a text of 128 characters or more.
std::optional<ServiceCredential> read_service_credential();

}  // namespace kmi
