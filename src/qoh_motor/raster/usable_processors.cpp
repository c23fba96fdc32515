// The processors the process may keep busy, from its affinity and its control groups' CPU quotas.

#include "raster/usable_processors.h"

#include <sched.h>

#include <algorithm>
#include <charconv>
#include <cstdint>
#include <fstream>
#include <optional>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

namespace {

namespace fs = std::filesystem;

std::vector<std::string> Split(const std::string& text, char separator) {
  std::vector<std::string> parts;
  std::istringstream in(text);
  for (std::string part; std::getline(in, part, separator);) parts.push_back(part);
  return parts;
}

bool HasToken(const std::string& list, const std::string& token) {
  const std::vector<std::string> tokens = Split(list, ',');
  return std::find(tokens.begin(), tokens.end(), token) != tokens.end();
}

// A mounted hierarchy that may limit processor time: cgroup2, or a v1 hierarchy with the cpu controller.
struct CpuHierarchy {
  bool v2;
  fs::path root;      // the group the mount point shows
  fs::path mount_at;  // the mount point
};

std::vector<CpuHierarchy> CpuHierarchies(const fs::path& mountinfo) {
  std::vector<CpuHierarchy> hierarchies;
  std::ifstream in(mountinfo);
  for (std::string line; std::getline(in, line);) {
    // id parent device root mount-point options [optional fields] - type source super-options
    const std::size_t dash = line.find(" - ");
    if (dash == std::string::npos) continue;
    const std::vector<std::string> mount = Split(line.substr(0, dash), ' ');
    const std::vector<std::string> filesystem = Split(line.substr(dash + 3), ' ');
    if (mount.size() < 5 || filesystem.size() < 3) continue;
    if (filesystem[0] == "cgroup2") {
      hierarchies.push_back({true, mount[3], mount[4]});
    } else if (filesystem[0] == "cgroup" && HasToken(filesystem[2], "cpu")) {
      hierarchies.push_back({false, mount[3], mount[4]});
    }
  }
  return hierarchies;
}

// The process's group in the hierarchy: lines "id:controllers:path", v2 with id 0 and no controllers.
std::optional<fs::path> ProcessGroup(const fs::path& cgroup, bool v2) {
  std::ifstream in(cgroup);
  for (std::string line; std::getline(in, line);) {
    const std::size_t first = line.find(':');
    const std::size_t second = first == std::string::npos ? first : line.find(':', first + 1);
    if (second == std::string::npos) continue;
    const std::string controllers = line.substr(first + 1, second - first - 1);
    const bool matches = v2 ? line.compare(0, first, "0") == 0 && controllers.empty() : HasToken(controllers, "cpu");
    if (matches) return fs::path(line.substr(second + 1));
  }
  return std::nullopt;
}

// The next word as a number; none for "max" or anything else.
std::optional<std::int64_t> ReadNumber(std::istream& in) {
  std::string word;
  std::int64_t value = 0;
  if (!(in >> word)) return std::nullopt;
  const auto [end, error] = std::from_chars(word.data(), word.data() + word.size(), value);
  if (error != std::errc{} || end != word.data() + word.size()) return std::nullopt;
  return value;
}

std::optional<std::int64_t> ReadNumber(const fs::path& file) {
  std::ifstream in(file);
  return ReadNumber(in);
}

// The processors the group's own quota grants, rounded up; 0 when it sets none.
std::uint64_t GroupQuota(const fs::path& group, bool v2) {
  std::optional<std::int64_t> quota, period;
  if (v2) {
    std::ifstream in(group / "cpu.max");  // "max 100000" or "<quota> <period>", in microseconds
    quota = ReadNumber(in);
    period = ReadNumber(in);
  } else {
    quota = ReadNumber(group / "cpu.cfs_quota_us");  // -1 for none
    period = ReadNumber(group / "cpu.cfs_period_us");
  }
  if (!quota || !period || *quota <= 0 || *period <= 0) return 0;
  const auto q = static_cast<std::uint64_t>(*quota), p = static_cast<std::uint64_t>(*period);
  return (q + p - 1) / p;
}

}  // namespace

unsigned CgroupProcessorQuota(const fs::path& proc_self) {
  std::uint64_t tightest = 0;
  for (const CpuHierarchy& hierarchy : CpuHierarchies(proc_self / "mountinfo")) {
    const std::optional<fs::path> group = ProcessGroup(proc_self / "cgroup", hierarchy.v2);
    if (!group) continue;
    // A group outside what the mount shows (another namespace's) cannot be read here.
    const fs::path below = group->lexically_relative(hierarchy.root);
    if (below.empty() || *below.begin() == "..") continue;
    // The group itself, then every group above it up to the mount point.
    std::vector<fs::path> names;
    for (const fs::path& name : below) {
      if (name != ".") names.push_back(name);
    }
    for (std::size_t depth = names.size() + 1; depth-- > 0;) {
      fs::path folder = hierarchy.mount_at;
      for (std::size_t k = 0; k < depth; ++k) folder /= names[k];
      const std::uint64_t quota = GroupQuota(folder, hierarchy.v2);
      if (quota > 0 && (tightest == 0 || quota < tightest)) tightest = quota;
    }
  }
  return static_cast<unsigned>(std::min<std::uint64_t>(tightest, UINT32_MAX));
}

unsigned UsableProcessors() {
  unsigned processors = std::thread::hardware_concurrency();
  cpu_set_t allowed;
  CPU_ZERO(&allowed);
  if (sched_getaffinity(0, sizeof allowed, &allowed) == 0) processors = static_cast<unsigned>(CPU_COUNT(&allowed));
  const unsigned quota = CgroupProcessorQuota("/proc/self");
  if (quota > 0) processors = std::min(processors, quota);
  return std::max(processors, 1u);
}
