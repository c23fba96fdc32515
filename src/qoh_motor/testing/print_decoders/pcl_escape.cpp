#include <charconv>

#include "print_decoders/pcl_decoder.h"

namespace motor_testing {
namespace {

constexpr char kEscape = 27;

bool IsParameterised(char c) { return c >= '!' && c <= '/'; }
bool IsGroup(char c) { return c >= '`' && c <= '~'; }
bool IsFinal(char c) { return c >= '@' && c <= '^'; }
bool IsDigit(char c) { return c >= '0' && c <= '9'; }

// Commands whose value counts the data bytes that follow them: transfers (W, and raster planes ESC*b#V)
// and transparent print data (ESC&p#X).
bool CarriesData(const PclCommand& command) {
  if (command.parameter == 'W') return true;
  if (command.parameter == 'V') return command.parameterised == '*' && command.group == 'b';
  if (command.parameter == 'X') return command.parameterised == '&' && command.group == 'p';
  return false;
}

std::size_t ReadValue(std::string_view stream, std::size_t position, std::string* value) {
  const std::size_t start = position;
  if (position < stream.size() && (stream[position] == '+' || stream[position] == '-')) ++position;
  while (position < stream.size() && (IsDigit(stream[position]) || stream[position] == '.')) ++position;
  *value = std::string(stream.substr(start, position - start));
  return position;
}

}  // namespace

std::int64_t PclCommand::Number() const {
  std::string_view digits = value;
  bool negative = false;
  if (!digits.empty() && (digits[0] == '+' || digits[0] == '-')) {
    negative = digits[0] == '-';
    digits.remove_prefix(1);
  }
  digits = digits.substr(0, digits.find('.'));
  std::int64_t number = 0;
  if (!digits.empty()) {
    const auto result = std::from_chars(digits.data(), digits.data() + digits.size(), number);
    if (result.ec != std::errc()) throw DecodeError(offset, "PCL value out of range: " + value);
  }
  return negative ? -number : number;
}

std::string PclCommand::Name() const {
  std::string name;
  if (parameterised) name += parameterised;
  if (group) name += group;
  name += parameter;
  return name;
}

std::string PclCommand::Text() const {
  std::string text;
  if (parameterised) text += parameterised;
  if (group) text += group;
  return text + value + parameter;
}

std::size_t ParseEscape(std::string_view stream, std::size_t position, std::vector<PclCommand>* commands) {
  const std::size_t start = position;
  if (position >= stream.size() || stream[position] != kEscape) throw DecodeError(position, "no escape here");
  if (++position >= stream.size()) throw DecodeError(start, "escape at the end of the data");
  const char first = stream[position++];
  if (!IsParameterised(first)) {
    if (first < '0' || first > '~') throw DecodeError(start, "escape followed by byte " + std::to_string(+first));
    PclCommand command;
    command.parameter = first;
    command.offset = start;
    commands->push_back(command);
    return position;
  }
  char group = 0;
  if (position < stream.size() && IsGroup(stream[position])) group = stream[position++];
  for (;;) {
    PclCommand command;
    command.parameterised = first;
    command.group = group;
    command.offset = start;
    position = ReadValue(stream, position, &command.value);
    if (position >= stream.size()) throw DecodeError(start, "escape sequence ends without its parameter");
    const char parameter = stream[position++];
    const bool last = IsFinal(parameter);
    if (!last && !IsGroup(parameter))
      throw DecodeError(position - 1, "byte " + std::to_string(+parameter) + " is no PCL parameter character");
    command.parameter = last ? parameter : static_cast<char>(parameter - 32);
    if (CarriesData(command)) {
      const std::int64_t count = command.Number();
      if (count < 0 || static_cast<std::uint64_t>(count) > stream.size() - position)
        throw DecodeError(start, command.Text() + " announces " + std::to_string(count) + " bytes, " +
                                     std::to_string(stream.size() - position) + " follow");
      command.data = std::string(stream.substr(position, static_cast<std::size_t>(count)));
      position += static_cast<std::size_t>(count);
    }
    commands->push_back(std::move(command));
    if (last) return position;
  }
}

std::vector<PclCommand> ParsePcl(std::string_view stream) {
  std::vector<PclCommand> commands;
  std::size_t position = 0;
  while (position < stream.size()) position = ParseEscape(stream, position, &commands);
  return commands;
}

}  // namespace motor_testing
