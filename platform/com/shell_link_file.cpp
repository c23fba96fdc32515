/*
 * Turns a link's three texts into the line format and reads such a file back. shell_link_bytes
 * writes the header line and then one escaped key=value line for each text, each line ending in
 * CRLF. read_shell_link maps the Windows path to a host path and checks that the first line is the
 * header. It then gathers every key=value line into a map and takes the three fields from it.
 */
#include "com/shell_link_file.h"

#include <fstream>
#include <map>

#include "base/escaped_text.h"
#include "base/winplat.h"

namespace winplat::com {
namespace {

constexpr std::string_view kHeader = "[shell link]";

}  // namespace

std::string shell_link_bytes(const ShellLinkContents& link) {
  return std::string(kHeader) + "\r\ntarget=" + escape_field(link.target) +
         "\r\narguments=" + escape_field(link.arguments) + "\r\ndescription=" + escape_field(link.description) +
         "\r\n";
}

std::optional<ShellLinkContents> read_shell_link(std::u16string_view windows_path) {
  const auto host = map_path(windows_path);
  if (!host) return std::nullopt;
  std::ifstream in(*host, std::ios::binary);
  std::string line;
  const auto next_line = [&] {
    if (!std::getline(in, line)) return false;
    // The CR is stripped so that lines written with CRLF endings compare equal to the header and
    // split cleanly.
    if (!line.empty() && line.back() == '\r') line.pop_back();
    return true;
  };
  if (!next_line() || line != kHeader) return std::nullopt;
  std::map<std::string, std::u16string> fields;
  while (next_line()) {
    const std::size_t equals = line.find('=');
    // A line without '=' is skipped, and a repeated key keeps its last value; a key the file lacks
    // reads as empty text, because the map's operator[] inserts an empty entry.
    if (equals != std::string::npos) fields[line.substr(0, equals)] = unescape_field(line.substr(equals + 1));
  }
  return ShellLinkContents{fields["target"], fields["arguments"], fields["description"]};
}

}  // namespace winplat::com
