#include "base/gdi_handles.h"

#include <algorithm>
#include <cstring>
#include <limits>
#include <mutex>

#include "base/winerror.h"

namespace winplat {
namespace {

// Handle values start above every kernel handle value in practical use, so the two never look alike.
constexpr std::uintptr_t kFirstHandle = 0x10000;

struct Table {
  std::mutex mutex;
  std::vector<std::shared_ptr<GdiObject>> slots;  // slot i is handle kFirstHandle + i * 4
  std::vector<std::size_t> free;
};

Table& table() {
  static Table* instance = new Table;  // outlives static destructors of other objects
  return *instance;
}

bool slot_of(HGDIOBJ handle, std::size_t& slot) {
  const auto value = reinterpret_cast<std::uintptr_t>(handle);
  if (value < kFirstHandle || (value - kFirstHandle) % 4 != 0) return false;
  slot = (value - kFirstHandle) / 4;
  return true;
}

}  // namespace

GdiObject::~GdiObject() = default;
std::vector<BYTE> GdiObject::description() const { return {}; }

std::size_t BitmapObject::stride() const {
  const std::size_t row_bits = static_cast<std::size_t>(header.biWidth) * header.biBitCount;
  return (row_bits + 31) / 32 * 4;
}

std::shared_ptr<BitmapObject> BitmapObject::from_packed_dib(const void* dib, std::size_t size) {
  auto bitmap = std::make_shared<BitmapObject>();
  BITMAPINFOHEADER& h = bitmap->header;
  if (size < sizeof h) return nullptr;
  std::memcpy(&h, dib, sizeof h);
  // Later header versions (V4, V5) begin with the same fields.
  if (h.biSize < sizeof h || h.biSize > size || h.biWidth <= 0 || h.biHeight == 0 ||
      h.biHeight == std::numeric_limits<LONG>::min() || h.biPlanes != 1) {
    return nullptr;
  }
  const WORD depth = h.biBitCount;
  const bool bitfields = h.biCompression == BI_BITFIELDS && (depth == 16 || depth == 32);
  if ((depth != 1 && depth != 4 && depth != 8 && depth != 16 && depth != 24 && depth != 32) ||
      (h.biCompression != BI_RGB && !bitfields)) {
    return nullptr;
  }
  const std::size_t max_colors = depth <= 8 ? std::size_t{1} << depth : 256;
  if (h.biClrUsed > max_colors) return nullptr;
  // BI_BITFIELDS keeps its three masks where the colors go; later headers hold them inside the header.
  const bool masks_in_header = bitfields && h.biSize >= sizeof h + 3 * sizeof(DWORD);
  const std::size_t color_count = bitfields ? 3 : (h.biClrUsed ? h.biClrUsed : (depth <= 8 ? max_colors : 0));
  const std::size_t colors_at = masks_in_header ? sizeof h : h.biSize;
  const std::size_t bits_at = h.biSize + (masks_in_header ? 0 : color_count * sizeof(RGBQUAD));
  const auto rows = static_cast<std::size_t>(h.biHeight < 0 ? -static_cast<std::int64_t>(h.biHeight) : h.biHeight);
  if (static_cast<std::size_t>(h.biWidth) > (std::size_t{1} << 24) || rows > (std::size_t{1} << 24)) return nullptr;
  const std::size_t bits_size = bitmap->stride() * rows;
  if (bits_at > size || bits_size > size - bits_at) return nullptr;

  const auto* bytes = static_cast<const BYTE*>(dib);
  bitmap->colors.resize(color_count);
  if (color_count) std::memcpy(bitmap->colors.data(), bytes + colors_at, color_count * sizeof(RGBQUAD));
  bitmap->bits.assign(bytes + bits_at, bytes + bits_at + bits_size);
  h.biSize = sizeof h;
  h.biSizeImage = static_cast<DWORD>(bits_size);
  return bitmap;
}

HGDIOBJ insert_gdi_object(std::shared_ptr<GdiObject> object) {
  Table& t = table();
  std::lock_guard lock(t.mutex);
  std::size_t slot;
  if (!t.free.empty()) {
    slot = t.free.back();
    t.free.pop_back();
  } else {
    slot = t.slots.size();
    t.slots.emplace_back();
  }
  t.slots[slot] = std::move(object);
  return reinterpret_cast<HGDIOBJ>(kFirstHandle + slot * 4);
}

std::shared_ptr<GdiObject> lookup_gdi_object(HGDIOBJ handle) {
  std::size_t slot;
  if (!slot_of(handle, slot)) return nullptr;
  Table& t = table();
  std::lock_guard lock(t.mutex);
  return slot < t.slots.size() ? t.slots[slot] : nullptr;
}

bool remove_gdi_object(HGDIOBJ handle) {
  std::shared_ptr<GdiObject> doomed;  // released outside the lock
  std::size_t slot;
  if (!slot_of(handle, slot)) return false;
  Table& t = table();
  std::lock_guard lock(t.mutex);
  if (slot >= t.slots.size() || !t.slots[slot]) return false;
  doomed = std::move(t.slots[slot]);
  t.free.push_back(slot);
  return true;
}

std::size_t gdi_object_count() {
  Table& t = table();
  std::lock_guard lock(t.mutex);
  std::size_t count = 0;
  for (const auto& object : t.slots)
    if (object && !dynamic_cast<const IconObject*>(object.get())) ++count;
  return count;
}

}  // namespace winplat

namespace {

// DestroyIcon / DestroyCursor: only icons made for the caller go; shared ones stay and answer TRUE.
BOOL destroy_icon(HICON icon) {
  const auto object = winplat::icon_object(icon);
  if (!object) {
    SetLastError(ERROR_INVALID_HANDLE);
    return FALSE;
  }
  if (!object->shared) winplat::remove_gdi_object(icon);
  return TRUE;
}

}  // namespace

WINBASEAPI BOOL WINAPI DeleteObject(HGDIOBJ ho) {
  // Icons and cursors are not GDI objects: DeleteObject leaves them alone.
  const auto object = winplat::lookup_gdi_object(ho);
  if (!object || std::dynamic_pointer_cast<winplat::IconObject>(object)) {
    SetLastError(ERROR_INVALID_HANDLE);
    return FALSE;
  }
  winplat::remove_gdi_object(ho);
  return TRUE;
}

WINBASEAPI BOOL WINAPI DestroyIcon(HICON hIcon) { return destroy_icon(hIcon); }

WINBASEAPI BOOL WINAPI DestroyCursor(HCURSOR hCursor) { return destroy_icon(hCursor); }

WINBASEAPI int WINAPI GetObjectW(HANDLE h, int c, LPVOID pv) {
  const auto object = winplat::lookup_gdi_object(h);
  if (const std::vector<BYTE> record = object ? object->description() : std::vector<BYTE>{}; !record.empty()) {
    if (!pv) return static_cast<int>(record.size());
    // A smaller buffer takes the record's start, as for every logical record.
    const std::size_t copied = std::min(record.size(), static_cast<std::size_t>(std::max(c, 0)));
    std::memcpy(pv, record.data(), copied);
    return static_cast<int>(copied);
  }
  const auto bitmap = std::dynamic_pointer_cast<winplat::BitmapObject>(object);
  if (!bitmap) {
    SetLastError(ERROR_INVALID_HANDLE);
    return 0;
  }
  if (!pv) return sizeof(BITMAP);
  if (c < static_cast<int>(sizeof(BITMAP))) {
    SetLastError(ERROR_INVALID_PARAMETER);
    return 0;
  }
  // A loaded bitmap answers like a device-dependent one: rows padded to 2 bytes, no pixel pointer. A DIB
  // section gives its own rows: padded to 4 bytes, and where they are.
  BITMAP answer{};
  answer.bmWidth = bitmap->header.biWidth;
  answer.bmHeight = bitmap->header.biHeight < 0 ? -bitmap->header.biHeight : bitmap->header.biHeight;
  answer.bmWidthBytes = bitmap->dib_section
                            ? static_cast<LONG>(bitmap->stride())
                            : static_cast<LONG>((static_cast<std::size_t>(answer.bmWidth) * bitmap->header.biBitCount + 15) / 16 * 2);
  if (bitmap->dib_section) answer.bmBits = bitmap->bits.data();
  answer.bmPlanes = 1;
  answer.bmBitsPixel = bitmap->header.biBitCount;
  std::memcpy(pv, &answer, sizeof answer);
  return sizeof(BITMAP);
}
