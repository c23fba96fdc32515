#include "base/process_command_line.h"

namespace winplat::command_line {
namespace {

bool blank(char16_t c) { return c == u' ' || c == u'\t'; }

// Reads one argument starting at line[i] (not a blank) and leaves i after it.
std::u16string next_argument(std::u16string_view line, std::size_t& i) {
  std::u16string argument;
  bool quoted = false;
  while (i < line.size() && (quoted || !blank(line[i]))) {
    const char16_t c = line[i];
    if (c == u'\\') {
      std::size_t end = i;
      while (end < line.size() && line[end] == u'\\') ++end;
      const std::size_t count = end - i;
      if (end < line.size() && line[end] == u'"') {
        argument.append(count / 2, u'\\');
        if (count % 2 == 1) {
          argument += u'"';
          i = end + 1;
        } else {
          i = end;  // the quote opens or closes a quoted part
        }
      } else {
        argument.append(count, u'\\');
        i = end;
      }
    } else if (c == u'"') {
      if (quoted && i + 1 < line.size() && line[i + 1] == u'"') {
        argument += u'"';
        quoted = false;
        i += 2;
      } else {
        quoted = !quoted;
        ++i;
      }
    } else {
      argument += c;
      ++i;
    }
  }
  return argument;
}

// Reads the program name at the start of the line and leaves i after it.
std::u16string read_program(std::u16string_view line, std::size_t& i) {
  i = 0;
  std::u16string program;
  if (!line.empty() && line[0] == u'"') {
    const std::size_t close = line.find(u'"', 1);
    program = line.substr(1, close == std::u16string_view::npos ? std::u16string_view::npos : close - 1);
    i = close == std::u16string_view::npos ? line.size() : close + 1;
    return program;
  }
  while (i < line.size() && !blank(line[i])) program += line[i++];
  return program;
}

}  // namespace

std::vector<std::u16string> split(std::u16string_view line) {
  std::vector<std::u16string> out;
  if (line.empty()) return out;
  std::size_t i = 0;
  out.push_back(read_program(line, i));
  for (;;) {
    while (i < line.size() && blank(line[i])) ++i;
    if (i >= line.size()) break;
    out.push_back(next_argument(line, i));
  }
  return out;
}

std::u16string program_name(std::u16string_view line) {
  std::size_t i = 0;
  return read_program(line, i);
}

std::u16string quote_argument(std::u16string_view argument) {
  if (!argument.empty() && argument.find_first_of(u" \t\"") == std::u16string_view::npos) {
    return std::u16string(argument);
  }
  std::u16string out = u"\"";
  std::size_t backslashes = 0;
  for (const char16_t c : argument) {
    if (c == u'\\') {
      ++backslashes;
      continue;
    }
    // Backslashes before a quote are doubled and the quote escaped; elsewhere they stand.
    out.append(c == u'"' ? backslashes * 2 + 1 : backslashes, u'\\');
    backslashes = 0;
    out += c;
  }
  out.append(backslashes * 2, u'\\');  // before the closing quote
  return out + u"\"";
}

std::u16string join(std::u16string_view program, const std::vector<std::u16string>& arguments) {
  std::u16string out = program.find_first_of(u" \t") == std::u16string_view::npos
                           ? std::u16string(program)
                           : u"\"" + std::u16string(program) + u"\"";
  for (const auto& argument : arguments) out += u" " + quote_argument(argument);
  return out;
}

}  // namespace winplat::command_line
