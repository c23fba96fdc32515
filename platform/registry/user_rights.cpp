#include "registry/user_rights.h"

#include <fstream>
#include <mutex>
#include <string>

#include "base/winplat.h"

namespace fs = std::filesystem;

namespace winplat {
namespace {

// Present while the user is a standard user.
fs::path standard_user_marker() { return state_folder("seams") / "standard-user"; }

// The answer as this process knows it for the current machine root: the marker is looked at once, and
// this process's own changes keep the answer current. The seam is set before the code it steers runs,
// and every registry call asks it.
struct KnownRights {
  std::mutex mutex;
  std::string root;
  bool administrator = true;
};

KnownRights& known_rights() {
  static auto* rights = new KnownRights;  // registry calls may come from static destructors
  return *rights;
}

}  // namespace

bool user_is_administrator() {
  const fs::path root = machine_root();
  KnownRights& known = known_rights();
  std::lock_guard lock(known.mutex);
  if (known.root != root.native()) {
    std::error_code ec;
    known.administrator = !fs::exists(standard_user_marker(), ec);
    known.root = root.native();
  }
  return known.administrator;
}

void set_user_is_administrator(bool administrator) {
  const fs::path marker = standard_user_marker();
  KnownRights& known = known_rights();
  std::lock_guard lock(known.mutex);
  if (administrator) {
    std::error_code ec;
    fs::remove(marker, ec);
  } else {
    std::ofstream(marker) << "standard user\n";
  }
  known.administrator = administrator;
  known.root = machine_root().native();
}

}  // namespace winplat
