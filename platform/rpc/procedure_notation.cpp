/*
 * Turns a procedure's parameter-kind notation into Parameter records and answers the wire size and
 * alignment of each shape. parse_procedure first reads the computed counts into a map by name. It
 * then reads each blank-separated word as a mark, an optional direction suffix and an optional
 * parenthesised count. A last pass checks that every array's count names an integer parameter the
 * caller supplies. Any malformed word makes the whole parse answer nothing.
 */
#include "rpc/procedure_notation.h"

#include <charconv>
#include <map>
#include <string>

namespace winplat::rpc {
namespace {

// Runs of blanks yield no empty words, and each word is a view into the caller's text, so it lives
// only as long as that text.
std::vector<std::string_view> words_of(std::string_view text) {
  std::vector<std::string_view> words;
  while (!text.empty()) {
    const std::size_t start = text.find_first_not_of(' ');
    if (start == std::string_view::npos) break;
    text.remove_prefix(start);
    const std::size_t end = text.find(' ');
    words.push_back(text.substr(0, end));
    text.remove_prefix(end == std::string_view::npos ? text.size() : end);
  }
  return words;
}

// Accepts only a whole decimal from 1 to 255, so "0", "256", "+3" and "7x" give nothing; 0 thus
// stays free to mean "no second factor" in a Count.
std::optional<std::uint8_t> number(std::string_view text) {
  unsigned value = 0;
  const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
  if (error != std::errc{} || end != text.data() + text.size() || value == 0 || value > 255) return std::nullopt;
  return static_cast<std::uint8_t>(value);
}

// "x0=9*7 x1=8*7" as counts by name.
std::optional<std::map<std::string_view, Count>> parse_computed(std::string_view text) {
  std::map<std::string_view, Count> counts;
  for (const std::string_view word : words_of(text)) {
    const std::size_t equals = word.find('=');
    const std::size_t times = word.find('*');
    // Each word needs an '=' before a '*': "x0=9*7" gives name "x0", first 9, second 7. A name
    // given twice keeps its last pair.
    if (equals == std::string_view::npos || times == std::string_view::npos || times < equals) return std::nullopt;
    const auto first = number(word.substr(equals + 1, times - equals - 1));
    const auto second = number(word.substr(times + 1));
    if (!first || !second) return std::nullopt;
    counts[word.substr(0, equals)] = Count{*first, *second};
  }
  return counts;
}

// L and H exist only uncounted, and A, W and B only counted, while T and P give the single or the
// array shape either way; any other mark gives nothing.
std::optional<Shape> shape_of(char mark, bool counted) {
  switch (mark) {
    case 'L':
      return counted ? std::nullopt : std::optional(Shape::integer);
    case 'A':
      return counted ? std::optional(Shape::integers) : std::nullopt;
    case 'W':
      return counted ? std::optional(Shape::characters) : std::nullopt;
    case 'B':
      return counted ? std::optional(Shape::bytes) : std::nullopt;
    case 'T':
      return counted ? Shape::references : Shape::reference;
    case 'P':
      return counted ? Shape::pairs : Shape::pair;
    case 'H':
      return counted ? std::nullopt : std::optional(Shape::context);
    default:
      return std::nullopt;
  }
}

}  // namespace

bool is_array(Shape shape) {
  return shape == Shape::integers || shape == Shape::characters || shape == Shape::bytes ||
         shape == Shape::references || shape == Shape::pairs;
}

// Integer and integers leave the switch and take the 4 at the end.
std::size_t element_size(Shape shape) {
  switch (shape) {
    case Shape::characters:
      return 2;
    case Shape::bytes:
      return 1;
    case Shape::references:
    case Shape::reference:
      return 12;
    case Shape::pairs:
    case Shape::pair:
      return 8;
    case Shape::context:
      return 20;
    case Shape::integer:
    case Shape::integers:
      break;
  }
  return 4;
}

// Only characters and bytes align narrower than 4; references, pairs and context handles align on
// 4 although they are 12, 8 and 20 bytes.
std::size_t element_alignment(Shape shape) { return shape == Shape::characters ? 2 : shape == Shape::bytes ? 1 : 4; }

std::optional<std::vector<Parameter>> parse_procedure(std::string_view parameters, std::string_view computed_counts) {
  const auto computed = parse_computed(computed_counts);
  if (!computed) return std::nullopt;
  std::vector<Parameter> parsed;
  for (std::string_view word : words_of(parameters)) {
    Parameter parameter;
    // words_of never yields an empty word, so every word has a first character to take as the
    // mark.
    const char mark = word.front();
    word.remove_prefix(1);
    if (word.starts_with("<>")) {
      parameter.direction = Direction::in_out;
      word.remove_prefix(2);
    } else if (word.starts_with(">")) {
      parameter.direction = Direction::out;
      word.remove_prefix(1);
    }
    // Whatever follows the direction suffix is the count: "A>(3)" leaves "(3)", while "L>" leaves
    // nothing.
    const bool counted = !word.empty();
    const auto shape = shape_of(mark, counted);
    if (!shape) return std::nullopt;
    parameter.shape = *shape;
    if (counted) {
      // The parentheses must hold at least one character. A computed name is looked up before a
      // plain number: "A(x1)" with "x1=8*7" gives Count{8,7}, and "A(2)" gives Count{2,0}.
      if (word.size() < 3 || word.front() != '(' || word.back() != ')') return std::nullopt;
      const std::string_view inside = word.substr(1, word.size() - 2);
      if (const auto found = computed->find(inside); found != computed->end()) {
        parameter.count = found->second;
      } else if (const auto single = number(inside)) {
        parameter.count = Count{*single, 0};
      } else {
        return std::nullopt;
      }
    }
    // References and pairs only come back; a context handle is never in alone.
    const bool out_only =
        *shape == Shape::references || *shape == Shape::pairs || *shape == Shape::reference || *shape == Shape::pair;
    if ((out_only && parameter.direction != Direction::out) ||
        (*shape == Shape::context && parameter.direction == Direction::in))
      return std::nullopt;
    parsed.push_back(parameter);
  }
  // Counts name integer parameters the caller gives a value for.
  for (const Parameter& parameter : parsed) {
    // This pass runs after every word is read, because a count may name a parameter that comes
    // after its array.
    if (!is_array(parameter.shape)) continue;
    for (const std::uint8_t named : {parameter.count.first, parameter.count.second}) {
      if (named == 0) continue;
      // Numbers are 1-based, so 3 needs at least three parameters and refers to parsed[2], which
      // must be an L or an L<>, never an L>.
      if (named > parsed.size()) return std::nullopt;
      const Parameter& count = parsed[named - 1];
      if (count.shape != Shape::integer || count.direction == Direction::out) return std::nullopt;
    }
  }
  return parsed;
}

}  // namespace winplat::rpc
