#pragma once
// Byte buffers in and out of the messages' base64 elements.

#include <cstdint>
#include <vector>

#include "soapH.h"

namespace ulvo::client {

// An element over bytes the caller keeps alive for the call; the runtime only reads them and never frees them.
inline xsd__base64Binary base64_over(const std::vector<std::uint8_t>& bytes) {
  xsd__base64Binary value;
  value.__ptr = const_cast<unsigned char*>(bytes.data());
  value.__size = static_cast<int>(bytes.size());
  return value;
}

// A copy of what an element of an answer holds.
inline std::vector<std::uint8_t> bytes_of(const xsd__base64Binary& value) {
  if (!value.__ptr || value.__size <= 0) return {};
  return std::vector<std::uint8_t>(value.__ptr, value.__ptr + value.__size);
}

}  // namespace ulvo::client
