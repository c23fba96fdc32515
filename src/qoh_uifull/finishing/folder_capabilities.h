#pragma once
// The bits of the folder's capabilities value ("FolderCapabilities").

#include <cstdint>

inline constexpr std::int32_t kFolderIntegrated = 1;
inline constexpr std::int32_t kFolderFirstFold = 2;
inline constexpr std::int32_t kFolderFullFold = 4;
inline constexpr std::int32_t kFolderReinforcement = 8;
inline constexpr std::int32_t kFolderNarrowFolding = 16;
inline constexpr std::int32_t kFolderSwitchableCrossfold = 32;
