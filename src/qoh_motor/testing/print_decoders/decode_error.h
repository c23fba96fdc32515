#pragma once
// The one failure of the tests' print-data decoders: malformed or unsupported data, with its byte position,
// so that a test shows where the driver's output went wrong.

#include <cstddef>
#include <stdexcept>
#include <string>

namespace motor_testing {

class DecodeError : public std::runtime_error {
 public:
  DecodeError(std::size_t offset, const std::string& what)
      : std::runtime_error("print data at byte " + std::to_string(offset) + ": " + what), offset_(offset) {}
  std::size_t offset() const { return offset_; }

 private:
  std::size_t offset_;
};

}  // namespace motor_testing
