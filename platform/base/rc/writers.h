#pragma once
// The writers that turn parsed resources into the bytes Windows defines for them, and the blob and C++
// source that carry them into a module.

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "script.h"

namespace rc {

struct CompiledResource {
  ResourceId type;
  ResourceId name;
  std::uint16_t language = 0;
  std::vector<std::uint8_t> data;
  Location where;
};

// RT_STRING blocks of 16 counted UTF-16 strings, block id = id / 16 + 1.
std::vector<CompiledResource> write_string_tables(const std::vector<StringEntry>& strings);
// DLGTEMPLATEEX with its DLGITEMTEMPLATEEX items.
std::vector<std::uint8_t> write_dialog(const Dialog& dialog);
// VS_VERSIONINFO with VS_FIXEDFILEINFO and the StringFileInfo / VarFileInfo tree.
std::vector<std::uint8_t> write_version_info(const VersionInfo& info, const Location& where);
// Inline raw data.
std::vector<std::uint8_t> write_data(const std::vector<DataItem>& items, const Location& where);
// A .bmp file as RT_BITMAP: the packed DIB without the file header.
std::vector<std::uint8_t> write_bitmap(const std::vector<std::uint8_t>& file, const Location& where);
// A .ico file as one RT_GROUP_ICON and an RT_ICON per image; image ids count up from next_icon_id.
std::vector<CompiledResource> write_icon(const Resource& group, const std::vector<std::uint8_t>& file,
                                         std::uint16_t& next_icon_id);

// The resource directory blob (see base/resource_format.h). Fails on two resources of one type, name
// and language.
std::vector<std::uint8_t> write_blob(std::vector<CompiledResource> resources);
// The C++ source that places the blob into a module, behind the exported symbol and in the ELF section.
std::string write_source(const std::vector<std::uint8_t>& blob, std::string_view script_name);

}  // namespace rc
