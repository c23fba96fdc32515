#include "base/shell_standin.h"

#include <dlfcn.h>

namespace fs = std::filesystem;

namespace winplat {
namespace {

// The idle program is built beside the platform library.
fs::path idle_program() {
  Dl_info info{};
  if (!dladdr(reinterpret_cast<const void*>(&place_shell_standin), &info) || !info.dli_fname) return {};
  std::error_code ec;
  const fs::path library = fs::canonical(info.dli_fname, ec);
  return ec ? fs::path() : library.parent_path() / "winplat-idle";
}

}  // namespace

void place_shell_standin(const fs::path& root) {
  const fs::path shell = root / "c" / "windows" / "explorer.exe";
  std::error_code ec;
  if (fs::symlink_status(shell, ec).type() != fs::file_type::not_found) return;
  const fs::path program = idle_program();
  if (!program.empty()) fs::create_symlink(program, shell, ec);
}

}  // namespace winplat
