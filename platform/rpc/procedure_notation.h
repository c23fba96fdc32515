#pragma once
// The parameter-kind notation of a procedure table: one mark per parameter after the binding handle,
// separated by blanks, numbered from 1.
//   L  L>  L<>            32-bit integer in, out, in and out
//   A(n) A>(n) A<>(n)     32-bit integers; W...(n) 16-bit characters; B...(n) bytes: a counted array whose
//                         count is the value of parameter n (or a computed count xK)
//   T>(n) P>(n)           out arrays of 12-byte references and 8-byte pairs; T> and P> alone: one of each
//   H> H<>                context handle, out or in and out
// Computed counts are given apart, as "x0=9*7 x1=8*7": the product of the values of two parameters.

#include <cstdint>
#include <optional>
#include <string_view>
#include <vector>

namespace winplat::rpc {

enum class Direction : std::uint8_t { in, out, in_out };
enum class Shape : std::uint8_t { integer, integers, characters, bytes, references, pairs, reference, pair, context };

struct Count {
  std::uint8_t first = 0;   // parameter number, 1-based
  std::uint8_t second = 0;  // 0, or the parameter number the first is multiplied by
};

struct Parameter {
  Shape shape = Shape::integer;
  Direction direction = Direction::in;
  Count count;  // for the array shapes
};

// Nothing when the notation is not well formed or a count names no integer parameter.
std::optional<std::vector<Parameter>> parse_procedure(std::string_view parameters, std::string_view computed_counts);

// Bytes of one element of an array shape, and its alignment on the wire.
std::size_t element_size(Shape shape);
std::size_t element_alignment(Shape shape);
bool is_array(Shape shape);

}  // namespace winplat::rpc
