#pragma once
// Share modes between the opens of every process of the machine root. Each open records what it does
// (read, write, delete) and what it refuses to others as shared byte-range locks (open-file-description
// locks) on marker bytes far beyond any file's data; the records vanish with the last copy of the
// descriptor, even when a process dies. A machine-wide guard makes the check and the step it permits one.

namespace winplat::files {

struct Rights {
  bool read = false;
  bool write = false;
  bool remove = false;
};

// The rights an access mask asks for (attribute-only access asks for none) and those a share mode grants.
Rights access_rights(unsigned access);
Rights share_rights(unsigned share);
inline constexpr Rights kAllRights{true, true, true};

// Held while a share check and the open, delete or rename it permits happen. Re-entrant within a thread.
class ShareGuard {
 public:
  ShareGuard();
  ~ShareGuard();
  ShareGuard(const ShareGuard&) = delete;
  ShareGuard& operator=(const ShareGuard&) = delete;

 private:
  int fd_ = -1;
};

// Whether an open asking for `access` and granting `share` fits beside the opens recorded on the file that
// `fd` (a descriptor without records of its own) is open on. Opens for attributes only always fit, and
// record nothing.
bool share_compatible(int fd, Rights access, Rights share);
// Records an open on its descriptor (which must be open for reading).
void record_share(int fd, Rights access, Rights share);

}  // namespace winplat::files
