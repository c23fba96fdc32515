#pragma once
// DRIVER_INFO_1W/2W/3W/6W records of an installed driver, with the Windows paths of its files.

#include <cstddef>

#include "spooler/driver_store.h"
#include "spooler/info_packer.h"
#include "spooler/winspool.h"

namespace winplat::spooler {

bool driver_info_level_supported(DWORD level);
std::size_t driver_info_size(DWORD level);
// Packs record `index` of an array of driver records of that level.
void pack_driver_info(DWORD level, const DriverRecord& driver, InfoPacker& packer, std::size_t index);

}  // namespace winplat::spooler
