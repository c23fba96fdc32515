#include "base/shell_standin.h"

#include <dlfcn.h>
#include <unistd.h>

#include <string>

namespace fs = std::filesystem;

namespace winplat {
namespace {

// The platform's programs are built beside the platform library.
fs::path platform_program(const char* name) {
  Dl_info info{};
  if (!dladdr(reinterpret_cast<const void*>(&place_shell_standin), &info) || !info.dli_fname) return {};
  std::error_code ec;
  const fs::path library = fs::canonical(info.dli_fname, ec);
  return ec ? fs::path() : library.parent_path() / name;
}

bool is_dangling_link(const fs::path& place) {
  std::error_code ec;
  return fs::is_symlink(fs::symlink_status(place, ec)) && fs::status(place, ec).type() == fs::file_type::not_found;
}

void link_standin(const fs::path& place, const char* program_name) {
  std::error_code ec;
  const bool missing = fs::symlink_status(place, ec).type() == fs::file_type::not_found;
  if (!missing && !is_dangling_link(place)) return;
  const fs::path program = platform_program(program_name);
  if (program.empty()) return;
  if (missing) {
    fs::create_symlink(program, place, ec);
    return;
  }
  // The new link is made beside the old one under a name of this process and renamed over it, so that other
  // processes of the root, which may be replacing it too, never find the name missing.
  const fs::path fresh = place.parent_path() / (place.filename().string() + "." + std::to_string(getpid()));
  fs::remove(fresh, ec);
  fs::create_symlink(program, fresh, ec);
  if (!ec) fs::rename(fresh, place, ec);
  if (ec) fs::remove(fresh, ec);
}

}  // namespace

void place_shell_standin(const fs::path& root) {
  link_standin(root / "c" / "windows" / "explorer.exe", "winplat-idle");
}

void place_rundll32_standin(const fs::path& root) {
  link_standin(root / "c" / "windows" / "system32" / "rundll32.exe", "winplat-rundll32");
}

}  // namespace winplat
