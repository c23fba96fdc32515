#include "registry/user_rights.h"

#include <fstream>

#include "base/winplat.h"

namespace fs = std::filesystem;

namespace winplat {
namespace {

// Present while the user is a standard user.
fs::path standard_user_marker() { return state_folder("seams") / "standard-user"; }

}  // namespace

bool user_is_administrator() {
  std::error_code ec;
  return !fs::exists(standard_user_marker(), ec);
}

void set_user_is_administrator(bool administrator) {
  const fs::path marker = standard_user_marker();
  if (administrator) {
    std::error_code ec;
    fs::remove(marker, ec);
  } else {
    std::ofstream(marker) << "standard user\n";
  }
}

}  // namespace winplat
