#pragma once
// How the records and the steps compare package and driver versions: number by number from the first,
// the first pair that differs deciding.

#include "version_record.h"

inline bool SameVersion(const VersionRecord& a, const VersionRecord& b) {
  return a.major == b.major && a.minor == b.minor && a.build == b.build && a.revision == b.revision;
}

// Whether `a` is older than `b`; equal versions are not.
inline bool VersionLower(const VersionRecord& a, const VersionRecord& b) {
  if (a.major != b.major) return a.major < b.major;
  if (a.minor != b.minor) return a.minor < b.minor;
  if (a.build != b.build) return a.build < b.build;
  return a.revision < b.revision;
}
