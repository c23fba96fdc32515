#include "testing/network_namespace.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <sstream>

#include "testing/machine_root_fixture.h"
#include "testing/peer_process.h"

namespace winplat::testing {

std::optional<ReportLines> run_namespace_peer(const std::string& program, const std::string& mode,
                                              const std::filesystem::path& report) {
  const int code = finish_peer(start_program(test_bin_dir() / program, {mode, report.string()}));
  if (code == kCannotEnterNamespace) return std::nullopt;
  EXPECT_EQ(code, 0) << program << " failed in mode " << mode;
  ReportLines lines;
  std::ifstream in(report);
  for (std::string line; std::getline(in, line);) {
    std::istringstream words(line);
    std::vector<std::string> split;
    for (std::string word; words >> word;) split.push_back(word);
    if (!split.empty()) lines.push_back(split);
  }
  return lines;
}

bool run_command(const std::string& command) { return std::system(command.c_str()) == 0; }

bool write_setting(const char* file, const char* value) {
  std::ofstream out(file);
  out << value << '\n';
  return static_cast<bool>(out.flush());
}

std::map<std::string, unsigned> link_indexes() {
  std::map<std::string, unsigned> indexes;
  if (FILE* links = popen("ip -o link show", "r")) {
    char line[512];
    while (std::fgets(line, sizeof line, links)) {
      unsigned index = 0;
      char name[64] = {};
      if (std::sscanf(line, "%u: %63[^:@]", &index, name) == 2) indexes[name] = index;
    }
    pclose(links);
  }
  return indexes;
}

}  // namespace winplat::testing
