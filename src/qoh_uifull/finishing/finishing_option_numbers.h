#pragma once
// The finishing options' list kind, the options the finishing pages handle by number, and the masks of the
// description's feed rules under which the folder and the top delivery tray are offered.

#include <cstdint>

namespace finishing_option_numbers {

inline constexpr std::int32_t kFinishingOptionKind = 14;

inline constexpr std::int32_t kFolder = 5;
inline constexpr std::int32_t kTopDeliveryTray = 7;
inline constexpr std::int32_t kExternalFinisher = 8;

inline constexpr std::int32_t kFoldingMask = 1;
inline constexpr std::int32_t kTopTrayMask = 4096;

}  // namespace finishing_option_numbers
