#pragma once
// The RPC path's rules of the x86 component: only types 16 and 21 are refused (23, 24 and 25 are reported),
// and the media code table stops before the codes 1315 to 1325.

#include "rpc/kmi_path_rules.h"

inline constexpr std::int32_t kKmiRefusedPrinterTypes[] = {16, 21};
inline constexpr std::int32_t kKmiTypesWithoutFinisher808[] = {16, 17, 22, 23, 25};

inline constexpr KmiPathRules kKmiPathRules{kKmiRefusedPrinterTypes, kKmiTypesWithoutFinisher808, false, true, true};
