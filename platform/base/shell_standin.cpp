#include "base/shell_standin.h"

#include <dlfcn.h>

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

void link_standin(const fs::path& place, const char* program_name) {
  std::error_code ec;
  if (fs::symlink_status(place, ec).type() != fs::file_type::not_found) return;
  const fs::path program = platform_program(program_name);
  if (!program.empty()) fs::create_symlink(program, place, ec);
}

}  // namespace

void place_shell_standin(const fs::path& root) {
  link_standin(root / "c" / "windows" / "explorer.exe", "winplat-idle");
}

void place_rundll32_standin(const fs::path& root) {
  link_standin(root / "c" / "windows" / "system32" / "rundll32.exe", "winplat-rundll32");
}

}  // namespace winplat
