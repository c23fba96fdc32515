// LoadBitmapW, LoadIconW and LoadCursorW: image resources of a module, and the system icons and cursors.

#include <algorithm>
#include <cstring>
#include <iterator>
#include <map>
#include <mutex>
#include <utility>

#include "base/module_table.h"
#include "base/resource_lookup.h"
#include "base/resources.h"

namespace {

constexpr WORD kSystemIcons[] = {32512, 32513, 32514, 32515, 32516, 32517, 32518};
constexpr WORD kSystemCursors[] = {32512, 32513, 32514, 32515, 32516, 32642, 32643, 32644,
                                   32645, 32646, 32648, 32649, 32650, 32651};

// Icons loaded from modules and the system icons and cursors are shared: one object per resource,
// never destroyed, as LoadIconW and LoadCursorW hand them out on Windows.
struct SharedIcons {
  std::mutex mutex;
  std::map<std::pair<std::uint64_t, const void*>, HICON> loaded;  // (module load, group resource)
  std::map<std::pair<bool, WORD>, HICON> system;                   // (cursor, id)
};

SharedIcons& shared_icons() {
  static SharedIcons* instance = new SharedIcons;
  return *instance;
}

HICON share(std::shared_ptr<winplat::IconObject> icon) {
  icon->shared = true;
  return static_cast<HICON>(winplat::insert_gdi_object(std::move(icon)));
}

template <std::size_t N>
HICON system_icon(LPCWSTR name, const WORD (&known)[N], bool cursor) {
  const auto id = static_cast<WORD>(reinterpret_cast<ULONG_PTR>(name));
  if (!IS_INTRESOURCE(name) || std::find(std::begin(known), std::end(known), id) == std::end(known)) {
    SetLastError(ERROR_RESOURCE_NAME_NOT_FOUND);
    return nullptr;
  }
  SharedIcons& icons = shared_icons();
  std::lock_guard lock(icons.mutex);
  HICON& slot = icons.system[{cursor, id}];
  if (!slot) {
    auto icon = std::make_shared<winplat::IconObject>();
    icon->system_id = id;
    icon->cursor = cursor;
    slot = share(std::move(icon));
  }
  return slot;
}

// The images an RT_GROUP_ICON directory names, each an RT_ICON resource of the group's language.
std::shared_ptr<winplat::IconObject> icon_from_group(HINSTANCE module, const winplat::FoundResource& group) {
  using winplat::rsrc::GroupIconDir;
  using winplat::rsrc::GroupIconDirEntry;
  GroupIconDir dir;
  if (group.data.size() < sizeof dir) return nullptr;
  std::memcpy(&dir, group.data.data(), sizeof dir);
  if (dir.idType != 1 || dir.idCount == 0 || group.data.size() < sizeof dir + dir.idCount * sizeof(GroupIconDirEntry)) {
    return nullptr;
  }
  auto icon = std::make_shared<winplat::IconObject>();
  for (std::size_t i = 0; i < dir.idCount; ++i) {
    GroupIconDirEntry entry;
    std::memcpy(&entry, group.data.data() + sizeof dir + i * sizeof entry, sizeof entry);
    const auto image = winplat::find_resource(module, RT_ICON, MAKEINTRESOURCEW(entry.nId), group.entry->language);
    if (!image) return nullptr;
    icon->images.push_back({entry.bWidth ? entry.bWidth : 256, entry.bHeight ? entry.bHeight : 256,
                            entry.bColorCount, entry.wPlanes, entry.wBitCount,
                            std::vector<BYTE>(image->data.begin(), image->data.end())});
  }
  return icon;
}

}  // namespace

WINBASEAPI HBITMAP WINAPI LoadBitmapW(HINSTANCE hInstance, LPCWSTR lpBitmapName) {
  if (!hInstance) {  // the system's own bitmaps are not provided
    SetLastError(ERROR_RESOURCE_NAME_NOT_FOUND);
    return nullptr;
  }
  const auto found = winplat::find_resource(hInstance, RT_BITMAP, lpBitmapName, 0);
  if (!found) return nullptr;
  auto bitmap = winplat::BitmapObject::from_packed_dib(found->data.data(), found->data.size());
  if (!bitmap) {
    SetLastError(ERROR_INVALID_DATA);
    return nullptr;
  }
  return static_cast<HBITMAP>(winplat::insert_gdi_object(std::move(bitmap)));
}

WINBASEAPI HICON WINAPI LoadIconW(HINSTANCE hInstance, LPCWSTR lpIconName) {
  if (!hInstance) return system_icon(lpIconName, kSystemIcons, false);
  const auto group = winplat::find_resource(hInstance, RT_GROUP_ICON, lpIconName, 0);
  if (!group) return nullptr;
  SharedIcons& icons = shared_icons();
  std::lock_guard lock(icons.mutex);
  const auto key = std::make_pair(winplat::module_serial(hInstance), static_cast<const void*>(group->entry));
  if (auto it = icons.loaded.find(key); it != icons.loaded.end()) return it->second;
  auto icon = icon_from_group(hInstance, *group);
  if (!icon) {
    SetLastError(ERROR_INVALID_DATA);
    return nullptr;
  }
  return icons.loaded[key] = share(std::move(icon));
}

WINBASEAPI HCURSOR WINAPI LoadCursorW(HINSTANCE hInstance, LPCWSTR lpCursorName) {
  if (!hInstance) return system_icon(lpCursorName, kSystemCursors, true);
  // The resource compiler makes no cursor resources.
  SetLastError(ERROR_RESOURCE_TYPE_NOT_FOUND);
  return nullptr;
}
