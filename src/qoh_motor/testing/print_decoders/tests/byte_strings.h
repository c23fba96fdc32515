#pragma once
// Byte strings written as the numbers of their bytes, for the decoder tests.

#include <initializer_list>
#include <string>

namespace decoder_testing {

inline std::string Bytes(std::initializer_list<int> values) {
  std::string bytes;
  for (int v : values) bytes += static_cast<char>(v);
  return bytes;
}

}  // namespace decoder_testing
