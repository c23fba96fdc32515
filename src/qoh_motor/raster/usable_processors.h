#pragma once
// How many processors the process may keep busy: those its affinity allows, fewer when its control group's
// CPU quota grants less time (cgroup v2 "cpu.max", v1 "cpu.cfs_quota_us" over "cpu.cfs_period_us"; the
// tightest quota of the group and the groups above it counts).

#include <filesystem>

// At least 1.
unsigned UsableProcessors();

// The quota in whole processors (rounded up), 0 when no group limits the process. `proc_self` holds the
// process's "cgroup" and "mountinfo" files: "/proc/self" itself, or a folder a test built.
unsigned CgroupProcessorQuota(const std::filesystem::path& proc_self);
