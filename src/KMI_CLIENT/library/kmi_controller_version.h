#pragma once
// The controller's version as the library reads it from its version text, and what it decides.

#include <array>
#include <cstdint>
#include <string_view>

namespace kmi {

struct ControllerVersion {
  // Major, second, third and fourth number.
  std::array<std::int32_t, 4> numbers{};

  // Logins of accounts other than the service credential.
  bool allows_user_logins() const { return numbers[0] >= 220; }
  // The attribute transfers of procedures 17 and 32 instead of 51 and 52.
  bool uses_older_transfers() const { return numbers[0] <= 220; }
  // Logout with procedure 53, which closes the session's context on the controller.
  bool closes_contexts() const { return numbers[0] > 500 || (numbers[0] == 500 && numbers[1] >= 2); }
};

// The numbers stand at the byte positions of the library's own version layout ("999.9.9999.999"): 0, 4, 6
// and 11. A number whose position lies beyond the text reads 0, and so does a position without digits.
ControllerVersion parse_controller_version(std::string_view text);

}  // namespace kmi
