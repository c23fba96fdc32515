#pragma once
// coreutils md5sum as an independent reference: blocks are written to real files and digested by md5sum,
// run as a child process with a bounded wait.

#include <cstdint>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "testing/peer_process.h"

namespace digest_test {

using Block = std::vector<std::uint8_t>;

// The lower-case hexadecimal MD5 of each block, in order, as md5sum reports it for files written under the
// folder; empty when md5sum did not run to a clean end.
inline std::vector<std::string> Md5sumOf(const std::filesystem::path& folder, const std::vector<Block>& blocks) {
  const std::filesystem::path report = folder / "md5sum.out";
  // The shell only sends md5sum's output to the report file; the files follow as plain arguments.
  std::vector<std::string> args{"-c", "exec /usr/bin/md5sum -- \"$@\" > \"$0\"", report.string()};
  for (std::size_t i = 0; i < blocks.size(); ++i) {
    const std::filesystem::path file = folder / ("block" + std::to_string(i));
    std::ofstream(file, std::ios::binary)
        .write(reinterpret_cast<const char*>(blocks[i].data()), static_cast<std::streamsize>(blocks[i].size()));
    args.push_back(file.string());
  }
  if (winplat::testing::finish_peer(winplat::testing::start_program("/bin/sh", args)) != 0) return {};
  std::vector<std::string> digests;
  std::ifstream lines(report);
  for (std::string line; std::getline(lines, line);) digests.push_back(line.substr(0, 32));
  return digests;
}

inline std::u16string Wide(const std::string& ascii) { return {ascii.begin(), ascii.end()}; }

}  // namespace digest_test
