#include "print_decoders/hpgl_parser.h"

#include <cctype>
#include <cstdint>
#include <cstdlib>

namespace motor_testing {
namespace {

std::uint8_t ByteAt(std::string_view text, std::size_t i) { return static_cast<std::uint8_t>(text[i]); }

// Bytes that parameter data of PE may hold anywhere without meaning.
bool IsIgnoredInEncoded(std::uint8_t b) { return b <= 32 || b == 127 || (b >= 128 && b <= 160) || b == 255; }
bool IsEncodedDigit(std::uint8_t b) { return (b >= 63 && b <= 126) || (b >= 191 && b <= 254); }

bool StartsNumber(char c) { return (c >= '0' && c <= '9') || c == '+' || c == '-' || c == '.'; }

std::size_t SkipIgnored(std::string_view text, std::size_t position) {
  while (position < text.size() && IsIgnoredInEncoded(ByteAt(text, position))) ++position;
  return position;
}

std::size_t ParseEncodedPolyline(std::string_view stream, std::size_t position, HpglCommand* command) {
  bool pen_up = false;
  bool absolute = false;
  for (;;) {
    position = SkipIgnored(stream, position);
    if (position >= stream.size() || stream[position] == kEscapeByte)
      throw DecodeError(command->offset, "PE ends without \";\"");
    const std::uint8_t b = ByteAt(stream, position);
    if (b == ';') return position + 1;
    if (IsEncodedDigit(b)) {
      EncodedPoint point;
      point.x = DecodeEncodedNumber(stream, &position);
      position = SkipIgnored(stream, position);
      if (position >= stream.size() || !IsEncodedDigit(ByteAt(stream, position)))
        throw DecodeError(position, "PE point without its y coordinate");
      point.y = DecodeEncodedNumber(stream, &position);
      point.pen_up = pen_up;
      point.absolute = absolute;
      command->points.push_back(point);
      pen_up = absolute = false;
      continue;
    }
    ++position;
    switch (b & 0x7F) {  // the eighth bit of a flag does not count
      case '<':
        pen_up = true;
        break;
      case '=':
        absolute = true;
        break;
      case ':':
        position = SkipIgnored(stream, position);
        command->pen = DecodeEncodedNumber(stream, &position);
        break;
      case '>': {
        position = SkipIgnored(stream, position);
        if (DecodeEncodedNumber(stream, &position) != 0)
          throw DecodeError(position, "PE with fractional coordinates is not supported");
        break;
      }
      case '7':
        throw DecodeError(position - 1, "PE in seven-bit mode is not supported");
      default:
        throw DecodeError(position - 1, "PE holds byte " + std::to_string(b));
    }
  }
}

std::size_t ParseLabel(std::string_view stream, std::size_t position, char terminator, HpglCommand* command) {
  const std::size_t end = stream.find(terminator, position);
  if (end == std::string_view::npos) throw DecodeError(command->offset, "LB without its label terminator");
  command->texts.emplace_back(stream.substr(position, end - position));
  return end + 1;
}

// DT and SM take one character as their parameter, then ";".
std::size_t ParseCharacterParameter(std::string_view stream, std::size_t position, HpglCommand* command) {
  if (position < stream.size() && stream[position] != ';' && stream[position] != kEscapeByte)
    command->texts.emplace_back(1, stream[position++]);
  while (position < stream.size() && stream[position] != ';' && stream[position] != kEscapeByte) {
    if (stream[position] >= '0' && stream[position] <= '9') command->numbers.push_back(stream[position] - '0');
    ++position;
  }
  return position < stream.size() && stream[position] == ';' ? position + 1 : position;
}

std::size_t ParseParameters(std::string_view stream, std::size_t position, HpglCommand* command) {
  while (position < stream.size()) {
    const char c = stream[position];
    if (IsHpglSeparator(c)) {
      ++position;
    } else if (c == ';') {
      return position + 1;
    } else if (c == '"') {
      const std::size_t end = stream.find('"', position + 1);
      if (end == std::string_view::npos) throw DecodeError(position, "quoted text without its end");
      command->texts.emplace_back(stream.substr(position + 1, end - position - 1));
      position = end + 1;
    } else if (StartsNumber(c)) {
      std::size_t end = position + 1;
      while (end < stream.size() && ((stream[end] >= '0' && stream[end] <= '9') || stream[end] == '.')) ++end;
      const std::string number(stream.substr(position, end - position));
      char* parsed_end = nullptr;
      const double value = std::strtod(number.c_str(), &parsed_end);
      if (parsed_end != number.c_str() + number.size())
        throw DecodeError(position, "\"" + number + "\" is no number");
      command->numbers.push_back(value);
      position = end;
    } else {
      return position;  // the next mnemonic, an escape or bytes that are no HP-GL/2
    }
  }
  return position;
}

}  // namespace

std::int64_t DecodeEncodedNumber(std::string_view text, std::size_t* position, bool is_signed) {
  std::uint64_t value = 0;
  std::uint64_t weight = 1;
  std::size_t at = *position;
  for (int digits = 0;; ++digits) {
    at = SkipIgnored(text, at);
    if (at >= text.size()) throw DecodeError(at, "encoded number without its final digit");
    if (digits == 7) throw DecodeError(at, "encoded number of more than seven digits");
    const std::uint8_t b = ByteAt(text, at++);
    if (b >= 63 && b <= 126) {
      value += (b - 63u) * weight;
      weight *= 64;
    } else if (b >= 191 && b <= 254) {
      value += (b - 191u) * weight;
      break;
    } else {
      throw DecodeError(at - 1, "byte " + std::to_string(b) + " inside an encoded number");
    }
  }
  *position = at;
  if (!is_signed) return static_cast<std::int64_t>(value);
  const auto magnitude = static_cast<std::int64_t>(value >> 1);
  return (value & 1) ? -magnitude : magnitude;
}

std::size_t ParseHpglCommand(std::string_view stream, std::size_t position, char* label_terminator,
                             HpglCommand* command) {
  command->offset = position;
  if (position + 1 >= stream.size() || !IsHpglLetter(stream[position]) || !IsHpglLetter(stream[position + 1]))
    throw DecodeError(position, "no HP-GL/2 mnemonic here");
  command->mnemonic = {static_cast<char>(std::toupper(static_cast<unsigned char>(stream[position]))),
                       static_cast<char>(std::toupper(static_cast<unsigned char>(stream[position + 1])))};
  const std::size_t start = position + 2;
  std::size_t end;
  if (command->mnemonic == "PE") {
    end = ParseEncodedPolyline(stream, start, command);
  } else if (command->mnemonic == "LB") {
    end = ParseLabel(stream, start, *label_terminator, command);
  } else if (command->mnemonic == "DT" || command->mnemonic == "SM") {
    end = ParseCharacterParameter(stream, start, command);
    if (command->mnemonic == "DT")
      *label_terminator = command->texts.empty() ? kDefaultLabelTerminator : command->texts[0][0];
  } else {
    end = ParseParameters(stream, start, command);
  }
  if (command->mnemonic == "LB") {
    command->parameters = command->texts[0];
    return end;
  }
  std::size_t parameters_end = end;
  if (parameters_end > start && stream[parameters_end - 1] == ';') --parameters_end;
  while (parameters_end > start && IsHpglSeparator(stream[parameters_end - 1])) --parameters_end;
  command->parameters = std::string(stream.substr(start, parameters_end - start));
  return end;
}

}  // namespace motor_testing
