#pragma once
// The RPC path's rules of the 64-bit component.

#include "rpc/kmi_path_rules.h"

inline constexpr std::int32_t kKmiRefusedPrinterTypes[] = {16, 21, 23, 24, 25};
inline constexpr std::int32_t kKmiTypesWithoutFinisher808[] = {16, 17, 22};

inline constexpr KmiPathRules kKmiPathRules{kKmiRefusedPrinterTypes, kKmiTypesWithoutFinisher808, true, false, false};
