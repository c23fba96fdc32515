#pragma once
// For the tests that print a job through the whole driver: the job ticket at the head of the job's print data.
// Header-only, because each test program that prints takes it.

#include <string>
#include <string_view>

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

}  // namespace entry_test
