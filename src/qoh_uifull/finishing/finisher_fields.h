#pragma once
// The places of the finisher options in FinisherOptions::F, and the finisher bits of the description's
// masks ("FinisherAvailabilty", "FinisherAlwaysPresent", "FinisherDependencies", "FisnisherExclusivities").

#include <cstdint>

#include "finishing/folder_capabilities.h"

enum FinisherField : int {
  kIntegratedReceivingTray = 0,
  kLowerOutputTray = 1,
  kTwoTrayStacker = 2,
  kCopyDeliveryTray = 3,
  kPunchingUnit = 4,
  kReinforcementUnit = 5,
  kFolder = 6,
  kFolderKind = 7,
  kNumberOfBelts = 8,
  kTopDeliveryTray = 9,
  kFolderCapabilities = 10,
};

inline constexpr std::int32_t kReceivingTrayBit = 1;
inline constexpr std::int32_t kFolderBit = 2;
inline constexpr std::int32_t kCopyDeliveryTrayBit = 4;
inline constexpr std::int32_t kTwoTrayStackerBit = 8;
inline constexpr std::int32_t kLowerOutputTrayBit = 16;

// FolderKind values.
inline constexpr std::int32_t kVornFolderKind = 2;
inline constexpr std::int32_t kJivFoldKind = 3;


// The models whose Vorn folder is configured with its capabilities.
inline bool HasVornFolderCapabilities(std::int32_t modelCode) { return modelCode == 28 || modelCode == 30; }
