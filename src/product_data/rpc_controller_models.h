#pragma once
// The model texts that controllers answering over the RPC interface report for their controller device, with
// the printer type code each one stands for.

#include <cstddef>
#include <cstdint>
#include <span>

namespace product_data {

struct RpcControllerModel {
  const char16_t* modelText;  // compared exactly, case-sensitive
  std::int32_t printerType;
};

// The twenty rows in the order they are searched.
std::span<const RpcControllerModel> RpcControllerModels();

// The ninth row's model has two variants: the one whose second device's model text holds the first four
// characters of the second row's text reports the tenth row's type.
inline constexpr std::size_t kSplitModelRow = 8;
inline constexpr std::size_t kSplitMarkerRow = 1;
inline constexpr std::size_t kSplitVariantRow = 9;
inline constexpr std::size_t kSplitMarkerLength = 4;

}  // namespace product_data
