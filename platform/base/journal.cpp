// The journal is one text file in the machine root's state: a line per entry, the call and then its details
// as "<tab>name=value" (values escaped as base/escaped_text.h says). A line is appended by one
// write, so the lines of several processes never mix.

#include "base/journal.h"

#include <fcntl.h>
#include <unistd.h>

#include <fstream>

#include "base/escaped_text.h"
#include "base/winplat.h"

namespace fs = std::filesystem;

namespace winplat::journal {
namespace {

fs::path journal_file() { return state_folder("journal") / "effects"; }

}  // namespace

void append(const Entry& entry) {
  std::string line = entry.call;
  for (const auto& [name, value] : entry.details) line += '\t' + name + '=' + escape_field(value);
  line += '\n';
  const int fd = open(journal_file().c_str(), O_WRONLY | O_APPEND | O_CREAT | O_CLOEXEC, 0644);
  if (fd < 0) return;
  [[maybe_unused]] const ssize_t written = write(fd, line.data(), line.size());
  close(fd);
}

std::vector<Entry> entries() {
  std::vector<Entry> out;
  std::ifstream in(journal_file());
  for (std::string line; std::getline(in, line);) {
    Entry entry;
    std::size_t start = 0;
    std::size_t tab = line.find('\t');
    entry.call = line.substr(0, tab);
    while (tab != std::string::npos) {
      start = tab + 1;
      tab = line.find('\t', start);
      const std::string field = line.substr(start, tab == std::string::npos ? std::string::npos : tab - start);
      const std::size_t equals = field.find('=');
      if (equals == std::string::npos) continue;
      entry.details[field.substr(0, equals)] = unescape_field(field.substr(equals + 1));
    }
    out.push_back(std::move(entry));
  }
  return out;
}

}  // namespace winplat::journal
