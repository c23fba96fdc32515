#pragma once
// The product kinds of the setup: the key under which the setup stores its values and registers its
// uninstaller, and the product's display name.

#include <cstdint>

inline constexpr std::int32_t kProductFyk = 1;
inline constexpr std::int32_t kProductPs3 = 2;
inline constexpr std::int32_t kProductFyk2 = 3;

// Null for any other kind.
const char16_t* GetProductGuid(std::int32_t product);
const char16_t* GetProductName(std::int32_t product);
