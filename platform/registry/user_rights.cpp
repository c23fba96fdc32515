#include "registry/user_rights.h"

#include <fstream>
#include <mutex>
#include <string>

#include "base/seams.h"
#include "base/winplat.h"

namespace fs = std::filesystem;

namespace winplat {
namespace {

// A yes-or-no seam kept as a marker file, present while the answer is the exception to the default. Its
// answer as this process knows it for the current machine root: the marker is looked at once, and this
// process's own changes keep the answer current. The seam is set before the code it steers runs, and
// every registry call asks it.
class MarkerSeam {
 public:
  explicit MarkerSeam(const char* marker) : marker_(marker) {}

  bool present() {
    const fs::path root = machine_root();
    std::lock_guard lock(mutex_);
    if (root_ != root.native()) {
      std::error_code ec;
      present_ = fs::exists(file(), ec);
      root_ = root.native();
    }
    return present_;
  }

  void set(bool present) {
    const fs::path marker = file();
    std::lock_guard lock(mutex_);
    if (present) {
      std::ofstream(marker) << marker_ << '\n';
    } else {
      std::error_code ec;
      fs::remove(marker, ec);
    }
    present_ = present;
    root_ = machine_root().native();
  }

 private:
  fs::path file() const { return state_folder("seams") / marker_; }

  const char* marker_;
  std::mutex mutex_;
  std::string root_;
  bool present_ = false;
};

MarkerSeam& standard_user() {
  static auto* seam = new MarkerSeam("standard-user");  // registry calls may come from static destructors
  return *seam;
}

MarkerSeam& not_elevated() {
  static auto* seam = new MarkerSeam("not-elevated");
  return *seam;
}

}  // namespace

bool user_is_administrator() { return !standard_user().present(); }
void set_user_is_administrator(bool administrator) { standard_user().set(!administrator); }

bool user_is_elevated() { return !not_elevated().present(); }
void set_user_is_elevated(bool elevated) { not_elevated().set(!elevated); }

bool user_holds_administrator_rights() {
  return user_is_administrator() && (user_is_elevated() || seams::os_profile().major < 6);
}

}  // namespace winplat
