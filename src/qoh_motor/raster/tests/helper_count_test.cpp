// The row helpers follow the processors the process may use: its affinity (checked in processes started
// under taskset), its control groups' CPU quotas (read from group trees built for the test) and the
// machine's limit in the registry.

#include <gtest/gtest.h>
#include <sched.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "base/winerror.h"
#include "raster/row_workers.h"
#include "raster/usable_processors.h"
#include "registry/registry.h"
#include "testing/machine_root_fixture.h"
#include "testing/peer_process.h"

namespace {

namespace fs = std::filesystem;

void WriteFile(const fs::path& file, const std::string& text) {
  fs::create_directories(file.parent_path());
  std::ofstream(file) << text;
}

class HelperCount : public winplat::testing::MachineRootTest {
 protected:
  void SetLimit(DWORD type, DWORD value) {
    HKEY key = nullptr;
    ASSERT_EQ(RegCreateKeyExW(HKEY_LOCAL_MACHINE, kRowHelperLimitKey, 0, nullptr, 0, KEY_WRITE, nullptr, &key,
                              nullptr),
              ERROR_SUCCESS);
    EXPECT_EQ(RegSetValueExW(key, kRowHelperLimitValue, 0, type, reinterpret_cast<const BYTE*>(&value), sizeof value),
              ERROR_SUCCESS);
    RegCloseKey(key);
  }

  // "<processors> <helpers>" of a second process on this machine root, started under taskset with the
  // processors given.
  std::string PeerReport(const std::string& processors) {
    const fs::path report = root() / "helpers.txt";
    const pid_t peer = winplat::testing::start_program(
        "/usr/bin/taskset", {"-c", processors, (winplat::testing::test_bin_dir() / "row_helpers_peer").string(),
                             report.string()});
    EXPECT_EQ(winplat::testing::finish_peer(peer), 0) << processors;
    std::string text;
    std::getline(std::ifstream(report), text);
    return text;
  }

  // Group trees of a made-up process: its "cgroup" and "mountinfo" files and the hierarchies they name.
  fs::path proc_self() const { return root() / "proc-self"; }
  fs::path hierarchy(const std::string& name) const { return root() / "sys-fs-cgroup" / name; }
};

TEST_F(HelperCount, QuotasOfTheGroupAndTheGroupsAboveItLimitTheProcessors) {
  struct Case {
    const char* what;
    std::string cgroup;     // the process's groups
    std::string mountinfo;  // with %v2% and %cpu% standing for the hierarchies' folders
    std::vector<std::pair<std::string, std::string>> files;  // below the hierarchies' folders
    unsigned processors;
  };
  const std::string v2_mount = "30 1 0:26 / %v2% rw,nosuid - cgroup2 cgroup2 rw,nsdelegate\n";
  const std::string v1_mount = "31 1 0:27 / %cpu% rw,nosuid - cgroup cgroup rw,cpu,cpuacct\n";
  const Case cases[] = {
      {"v2 without a quota", "0::/job\n", v2_mount, {{"v2/job/cpu.max", "max 100000\n"}}, 0},
      {"v2, a quota of one and a half", "0::/job\n", v2_mount, {{"v2/job/cpu.max", "150000 100000\n"}}, 2},
      {"v2, the parent tighter than the group", "0::/a/b\n", v2_mount,
       {{"v2/a/b/cpu.max", "400000 100000\n"}, {"v2/a/cpu.max", "100000 100000\n"}}, 1},
      {"v2 mounted at the group itself (a container)", "0::/box/job\n",
       "30 1 0:26 /box %v2% rw - cgroup2 cgroup2 rw\n", {{"v2/job/cpu.max", "300000 100000\n"}}, 3},
      {"v2, the group outside the mount", "0::/elsewhere\n", "30 1 0:26 /box %v2% rw - cgroup2 cgroup2 rw\n",
       {{"v2/cpu.max", "100000 100000\n"}}, 0},
      {"v1 without a quota", "4:cpu,cpuacct:/job\n", v1_mount,
       {{"cpu/job/cpu.cfs_quota_us", "-1\n"}, {"cpu/job/cpu.cfs_period_us", "100000\n"}}, 0},
      {"v1 with a quota of half a processor", "4:cpu,cpuacct:/job\n", v1_mount,
       {{"cpu/job/cpu.cfs_quota_us", "50000\n"}, {"cpu/job/cpu.cfs_period_us", "100000\n"}}, 1},
      {"v1 beside a v2 hierarchy without the cpu controller", "4:cpu,cpuacct:/\n0::/\n", v1_mount + v2_mount,
       {{"cpu/cpu.cfs_quota_us", "600000\n"}, {"cpu/cpu.cfs_period_us", "100000\n"}}, 6},
      {"v1 memory hierarchy only", "5:memory:/job\n", "32 1 0:28 / %cpu% rw - cgroup cgroup rw,memory\n",
       {{"cpu/job/cpu.cfs_quota_us", "50000\n"}, {"cpu/job/cpu.cfs_period_us", "100000\n"}}, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    fs::remove_all(proc_self());
    fs::remove_all(root() / "sys-fs-cgroup");
    std::string mountinfo = c.mountinfo;
    for (const auto& [mark, name] : {std::pair{"%v2%", "v2"}, std::pair{"%cpu%", "cpu"}}) {
      for (std::size_t at; (at = mountinfo.find(mark)) != std::string::npos;) {
        mountinfo.replace(at, std::string(mark).size(), hierarchy(name).string());
      }
    }
    WriteFile(proc_self() / "cgroup", c.cgroup);
    WriteFile(proc_self() / "mountinfo", mountinfo);
    for (const auto& [file, text] : c.files) WriteFile(root() / "sys-fs-cgroup" / file, text);
    EXPECT_EQ(CgroupProcessorQuota(proc_self()), c.processors);
  }
}

TEST_F(HelperCount, TheMachineSettingCapsTheHelpers) {
  const unsigned spare = UsableProcessors() - 1;
  EXPECT_EQ(RowWorkers::SuitableHelpers(), std::min(spare, kDefaultRowHelperLimit)) << "no setting";
  SetLimit(REG_DWORD, 0);
  EXPECT_EQ(RowWorkers::SuitableHelpers(), 0u);
  SetLimit(REG_DWORD, 1);
  EXPECT_EQ(RowWorkers::SuitableHelpers(), std::min(spare, 1u));
  SetLimit(REG_DWORD, 1000);
  EXPECT_EQ(RowWorkers::SuitableHelpers(), std::min(spare, kMaxRowHelpers));
  SetLimit(REG_BINARY, 0);
  EXPECT_EQ(RowWorkers::SuitableHelpers(), std::min(spare, kDefaultRowHelperLimit)) << "not a DWORD";
}

TEST_F(HelperCount, AProcessHeldToFewerProcessorsStartsFewerHelpers) {
  cpu_set_t allowed;
  CPU_ZERO(&allowed);
  ASSERT_EQ(sched_getaffinity(0, sizeof allowed, &allowed), 0);
  if (!CPU_ISSET(0, &allowed)) GTEST_SKIP() << "this process may not use processor 0";
  // Held to one processor: no helper, whatever the quota and the setting.
  EXPECT_EQ(PeerReport("0"), "1 0");
  // Two: one helper, unless the group's quota grants this process less than two processors.
  if (!CPU_ISSET(1, &allowed) || UsableProcessors() < 2) {
    GTEST_SKIP() << "this process may not use processors 0 and 1 at once";
  }
  EXPECT_EQ(PeerReport("0,1"), "2 1");
  SetLimit(REG_DWORD, 0);
  EXPECT_EQ(PeerReport("0,1"), "2 0") << "the machine setting holds in every process";
}

}  // namespace
