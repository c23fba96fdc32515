#pragma once
// Stamping a built module: its version resource, inside the resource blob of its ELF section, rewritten with
// new versions. The blob keeps its size in the file: the resources are laid out again in the same place, so a
// version text may be at most as long as the one the module was built with, or one character longer where the
// alignment of its entry leaves room ("5.2.0.17" takes up to "5.2.10.17").

#include <filesystem>

#include "version_tree.h"

namespace version_stamp {

// The "ProductVersion" text of the module's version resource; throws StampError when it has none.
std::string product_version(const std::filesystem::path& file);

// Rewrites the file in place; throws StampError, which names what is wrong, and then leaves the file unchanged.
void stamp_file(const std::filesystem::path& file, const FourPartVersion& file_version,
                const FourPartVersion& product_version);

}  // namespace version_stamp
