#pragma once
// Second processes for tests: a program started on the same machine root, and a bounded wait for its end.

#include <sys/types.h>

#include <filesystem>
#include <string>
#include <vector>

namespace winplat::testing {

// Starts the program with the arguments (standard error into `error_file`, standard output into
// `output_file`, each when one is given); answers its process id, or -1 when it did not start.
pid_t start_program(const std::filesystem::path& program, const std::vector<std::string>& args,
                    const std::filesystem::path& error_file = {}, const std::filesystem::path& output_file = {});

// Waits for a started program and answers its exit code; -1 when it did not start, or did not end within
// 60 seconds (it is killed then).
int finish_peer(pid_t pid);

// Waits until a started program stops itself (SIGSTOP) at the point its test wants to reach; false when it
// did not start, ended instead, or did not stop within 60 seconds (it is killed then).
bool wait_until_stopped(pid_t pid);

// Kills a started program at once (SIGKILL), as a user ends a program that hangs, and waits until it is gone.
void kill_peer(pid_t pid);

}  // namespace winplat::testing
