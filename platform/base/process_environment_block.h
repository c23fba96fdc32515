#pragma once
// The host environment a child process starts with.

#include <string>
#include <vector>

namespace winplat::spawn {

// The environment block given to CreateProcessW ("name=value" texts, each ended by a NUL, the block by an
// empty one; UTF-16 when `unicode`, else ANSI), or this process's own environment when `block` is null. The
// platform's own variables (the machine root and the like) and the host loader's follow the child even
// through a block that lacks them; the variables a parent passes to its child are left out.
std::vector<std::string> child_environment(const void* block, bool unicode);

}  // namespace winplat::spawn
