#include "spooler/devmode_image.h"

#include <cstring>

namespace winplat::spooler {
namespace {

// The smallest DEVMODEW ends with dmFields; none is larger than the current public part.
constexpr std::size_t kSmallestDevMode = offsetof(DEVMODEW, dmFields) + sizeof(DWORD);

bool valid_public_size(std::size_t size) { return size >= kSmallestDevMode && size <= sizeof(DEVMODEW); }

}  // namespace

std::vector<BYTE> devmode_image(const DEVMODEW* devmode, bool* valid) {
  *valid = true;
  if (!devmode) return {};
  if (!valid_public_size(devmode->dmSize)) {
    *valid = false;
    return {};
  }
  const auto* bytes = reinterpret_cast<const BYTE*>(devmode);
  return std::vector<BYTE>(bytes, bytes + devmode->dmSize + devmode->dmDriverExtra);
}

std::size_t stated_devmode_size(const std::vector<BYTE>& image) {
  if (image.size() < kSmallestDevMode) return 0;
  WORD size = 0;
  WORD extra = 0;
  std::memcpy(&size, image.data() + offsetof(DEVMODEW, dmSize), sizeof(size));
  std::memcpy(&extra, image.data() + offsetof(DEVMODEW, dmDriverExtra), sizeof(extra));
  return valid_public_size(size) ? std::size_t{size} + extra : 0;
}

std::vector<BYTE> stored_devmode(std::optional<std::vector<BYTE>> image) {
  if (!image || stated_devmode_size(*image) != image->size()) return {};
  return std::move(*image);
}

}  // namespace winplat::spooler
