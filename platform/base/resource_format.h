#pragma once
// The byte layouts that the resource compiler (winplat-rc) writes into every module and the platform reads:
// the resource directory blob, the fixed heads of dialog templates and the icon group directory.
// Little-endian, explicit widths; shared by the build tool and the platform, so it depends on nothing else.

#include <cstddef>
#include <cstdint>

namespace winplat::rsrc {

// The blob is reachable two ways: through this exported symbol in a loaded module, and as this ELF section
// in the module's file (so that version information can be read without loading).
inline constexpr const char* kBlobSymbol = "winplat_resources";
inline constexpr const char* kBlobSection = ".winplat_rsrc";
inline constexpr char kMagic[8] = {'W', 'P', 'R', 'S', 'R', 'C', '0', '1'};

// Blob: header, `entry_count` entries, then names and data. Offsets count from the blob's start.
struct BlobHeader {
  char magic[8];
  std::uint32_t entry_count;
  std::uint32_t total_size;  // of the whole blob
};
static_assert(offsetof(BlobHeader, entry_count) == 8 && offsetof(BlobHeader, total_size) == 12);
static_assert(sizeof(BlobHeader) == 16);

// A type or name: an integer id below 0x10000, or (high bit set) the offset of a counted name:
// a uint16 length followed by that many UTF-16 units, upper-case, at an even offset. Equal names share
// one stored copy, so equal values mean equal names.
inline constexpr std::uint32_t kNameIsString = 0x80000000u;

// One resource. Entries are sorted by type, name and language; data starts at a multiple of 8.
struct BlobEntry {
  std::uint32_t type;
  std::uint32_t name;
  std::uint16_t language;
  std::uint16_t reserved;
  std::uint32_t data_offset;
  std::uint32_t data_size;
};
static_assert(offsetof(BlobEntry, name) == 4 && offsetof(BlobEntry, language) == 8);
static_assert(offsetof(BlobEntry, data_offset) == 12 && offsetof(BlobEntry, data_size) == 16);
static_assert(sizeof(BlobEntry) == 20);

inline constexpr std::size_t kDataAlignment = 8;

#pragma pack(push, 2)
// Fixed head of the documented DLGTEMPLATEEX; menu, class, title and font follow as variable fields.
struct DialogTemplateExHead {
  std::uint16_t dlgVer;     // 1
  std::uint16_t signature;  // 0xFFFF
  std::uint32_t helpID;
  std::uint32_t exStyle;
  std::uint32_t style;
  std::uint16_t cDlgItems;
  std::int16_t x;
  std::int16_t y;
  std::int16_t cx;
  std::int16_t cy;
};
static_assert(offsetof(DialogTemplateExHead, helpID) == 4 && offsetof(DialogTemplateExHead, exStyle) == 8);
static_assert(offsetof(DialogTemplateExHead, style) == 12 && offsetof(DialogTemplateExHead, cDlgItems) == 16);
static_assert(offsetof(DialogTemplateExHead, x) == 18 && offsetof(DialogTemplateExHead, cy) == 24);
static_assert(sizeof(DialogTemplateExHead) == 26);

// Fixed head of the documented DLGITEMTEMPLATEEX (DWORD-aligned); class, title and extra data follow.
struct DialogItemTemplateExHead {
  std::uint32_t helpID;
  std::uint32_t exStyle;
  std::uint32_t style;
  std::int16_t x;
  std::int16_t y;
  std::int16_t cx;
  std::int16_t cy;
  std::uint32_t id;
};
static_assert(offsetof(DialogItemTemplateExHead, style) == 8 && offsetof(DialogItemTemplateExHead, x) == 12);
static_assert(offsetof(DialogItemTemplateExHead, cy) == 18 && offsetof(DialogItemTemplateExHead, id) == 20);
static_assert(sizeof(DialogItemTemplateExHead) == 24);

// RT_GROUP_ICON data: the directory of an icon's images, each image an RT_ICON resource with id nId.
struct GroupIconDir {
  std::uint16_t idReserved;  // 0
  std::uint16_t idType;      // 1 for icons
  std::uint16_t idCount;
};
static_assert(sizeof(GroupIconDir) == 6);

struct GroupIconDirEntry {
  std::uint8_t bWidth;  // 0 means 256
  std::uint8_t bHeight;
  std::uint8_t bColorCount;
  std::uint8_t bReserved;
  std::uint16_t wPlanes;
  std::uint16_t wBitCount;
  std::uint32_t dwBytesInRes;
  std::uint16_t nId;
};
static_assert(offsetof(GroupIconDirEntry, wPlanes) == 4 && offsetof(GroupIconDirEntry, dwBytesInRes) == 8);
static_assert(offsetof(GroupIconDirEntry, nId) == 12 && sizeof(GroupIconDirEntry) == 14);
#pragma pack(pop)

// Head of every node of the documented VS_VERSIONINFO tree (VS_VERSIONINFO, StringFileInfo, StringTable,
// String, VarFileInfo, Var). A zero-terminated UTF-16 key follows, then the value and the children, each
// starting at a multiple of 4 from the start of the resource. wLength covers the node with its children;
// wValueLength counts UTF-16 units for text (wType 1), bytes for binary values (wType 0).
struct VersionNodeHead {
  std::uint16_t wLength;
  std::uint16_t wValueLength;
  std::uint16_t wType;
};
static_assert(offsetof(VersionNodeHead, wValueLength) == 2 && offsetof(VersionNodeHead, wType) == 4);
static_assert(sizeof(VersionNodeHead) == 6);

// Predefined class atoms of dialog controls (the ordinal form of the class field).
inline constexpr std::uint16_t kButtonAtom = 0x0080;
inline constexpr std::uint16_t kEditAtom = 0x0081;
inline constexpr std::uint16_t kStaticAtom = 0x0082;
inline constexpr std::uint16_t kListBoxAtom = 0x0083;
inline constexpr std::uint16_t kScrollBarAtom = 0x0084;
inline constexpr std::uint16_t kComboBoxAtom = 0x0085;

}  // namespace winplat::rsrc
