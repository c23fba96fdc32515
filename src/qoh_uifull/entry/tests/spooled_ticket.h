#pragma once
// For the tests that print a job through the whole driver: the job ticket at the head of the job's print data.
// Header-only, because each test program that prints takes it.

#include <algorithm>
#include <string>
#include <string_view>
#include <vector>

namespace entry_test {

// The ticket's UTF-16 lines between "*JivJobBegin" with its byte-order mark and "*JivJobData"; empty when the
// data holds no ticket.
inline std::u16string TicketOf(const std::string& data) {
  constexpr std::string_view kBegin = "*JivJobBegin\r\n\xFF\xFE";
  const std::size_t begin = data.find(kBegin);
  const std::size_t end = data.find("\n*JivJobData");
  if (begin == std::string::npos || end == std::string::npos || end < begin + kBegin.size()) return {};
  std::u16string ticket;
  for (std::size_t at = begin + kBegin.size(); at + 1 < end; at += 2) {
    ticket += static_cast<char16_t>(static_cast<unsigned char>(data[at]) |
                                    static_cast<unsigned char>(data[at + 1]) << 8);
  }
  return ticket;
}

// The ticket's lines, cut at every carriage return and line feed; empty ones are left out.
inline std::vector<std::u16string> TicketLines(std::u16string_view ticket) {
  std::vector<std::u16string> lines;
  for (std::size_t start = 0; start < ticket.size();) {
    const std::size_t end = std::min(ticket.find_first_of(u"\r\n", start), ticket.size());
    if (end > start) lines.emplace_back(ticket.substr(start, end - start));
    start = end + 1;
  }
  return lines;
}

// What each line sets: its first word, without the value.
inline std::vector<std::u16string> TicketLineKeys(std::u16string_view ticket) {
  std::vector<std::u16string> keys;
  for (const std::u16string& line : TicketLines(ticket)) keys.push_back(line.substr(0, line.find(u' ')));
  return keys;
}

inline bool HasTicketLine(std::u16string_view ticket, std::u16string_view line) {
  const std::vector<std::u16string> lines = TicketLines(ticket);
  return std::find(lines.begin(), lines.end(), line) != lines.end();
}

}  // namespace entry_test
