#pragma once
// Tests that need a network of their own run a peer program that enters a private network namespace before
// it starts any thread, sets it up with ip(8) and /proc settings, and reports one line of words per result.

#include <filesystem>
#include <map>
#include <optional>
#include <string>
#include <vector>

namespace winplat::testing {

// The peer's exit code when it may not make its namespace (the test then skips).
inline constexpr int kCannotEnterNamespace = 77;
inline constexpr const char* kNamespaceNeedsRoot =
    "a network namespace of the test's own needs root (CAP_SYS_ADMIN)";

using ReportLines = std::vector<std::vector<std::string>>;

// Runs the peer program (from the test programs' folder) with MODE and REPORT and answers its report's lines
// split into words; nothing when it could not enter its namespace. A peer that fails otherwise fails the test.
std::optional<ReportLines> run_namespace_peer(const std::string& program, const std::string& mode,
                                              const std::filesystem::path& report);

// For the peers.
// Runs a shell command; true when it succeeded.
bool run_command(const std::string& command);
// Writes a kernel setting such as "/proc/sys/net/ipv4/ping_group_range".
bool write_setting(const char* file, const char* value);
// The namespace's interfaces' indexes by name, as ip(8) lists them.
std::map<std::string, unsigned> link_indexes();

}  // namespace winplat::testing
