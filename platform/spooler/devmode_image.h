#pragma once
// DEVMODEs as the spooler keeps them: the bytes of the public part and the driver's private part.

#include <cstddef>
#include <optional>
#include <vector>

#include "base/devmode.h"

namespace winplat::spooler {

// The image of a caller's DEVMODE; empty for a null pointer. `valid` is cleared for sizes no DEVMODEW has.
std::vector<BYTE> devmode_image(const DEVMODEW* devmode, bool* valid);

// The size an image states for itself (public part and driver extra); 0 when it is too short to tell or
// its public size is no DEVMODEW's.
std::size_t stated_devmode_size(const std::vector<BYTE>& image);

// A DEVMODE read back from the store: the image when it is a whole DEVMODEW of its stated size, else
// none (empty), so that a damaged value never reaches a caller.
std::vector<BYTE> stored_devmode(std::optional<std::vector<BYTE>> image);

}  // namespace winplat::spooler
