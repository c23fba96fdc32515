#pragma once
// The processes of a machine root. CreateProcessW enrols each child in the root it runs on, with the program
// file it was started from, so that every process of that root can list it (EnumProcesses) and name it by the
// name the root knows the program by, even where that file is a link to a program elsewhere. A process of
// another root is never a member. An entry whose process has ended is dropped when it is next read.

#include <sys/types.h>

#include <cstdint>
#include <filesystem>
#include <optional>
#include <vector>

namespace winplat::roster {

struct Member {
  pid_t pid;
  std::uint64_t start;  // see process_identity.h
  std::filesystem::path program;
};

// Enrols a started process in the machine root at `root`. Answers the entry's file for withdraw(); empty
// when it could not be written (the process then runs unlisted).
std::filesystem::path enrol(const std::filesystem::path& root, pid_t pid, std::uint64_t start,
                            const std::filesystem::path& program);
// Removes an entry once its process has ended.
void withdraw(const std::filesystem::path& entry);

// The running members of the current machine root that run as this user.
std::vector<Member> members();
// The program a running process was started from, when it is a member of the current root.
std::optional<std::filesystem::path> program_of(pid_t pid, std::uint64_t start);

}  // namespace winplat::roster
