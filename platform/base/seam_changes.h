#pragma once
// How a process learns, without looking at any file, whether a seam of its machine root has changed: every
// seam write counts in a number shared by all processes of the root (a small mapped file in the root), so
// that a reader keeps what it derived from the seam files until that number moves.

#include <cstdint>
#include <mutex>

namespace winplat::seams {

// Equal stamps: no seam of the same root changed between them. A stamp that could not be taken (the count
// cannot be mapped) equals none, so its readers look at the files every time.
struct ChangeStamp {
  std::uint64_t root = 0;     // which root's count, as this process numbers the roots it meets
  std::uint64_t changes = 0;  // the root's count of seam writes
  bool known = false;

  bool operator==(const ChangeStamp& other) const {
    return known && other.known && root == other.root && changes == other.changes;
  }
};

ChangeStamp change_stamp();
// Called after every write of a seam file, by whichever process writes it.
void note_change();

// A value derived from the root's seam files, derived again only after a seam of the root changed.
template <class T>
class SeamDerived {
 public:
  template <class Derive>
  T get(Derive derive) {
    const ChangeStamp stamp = change_stamp();
    {
      std::lock_guard lock(mutex_);
      if (stamp == stamp_) return value_;
    }
    // Derived outside the lock: a write after the stamp was taken moves the count again, so what is kept
    // here is derived anew at the next call.
    T value = derive();
    std::lock_guard lock(mutex_);
    stamp_ = stamp;
    value_ = value;
    return value;
  }

 private:
  std::mutex mutex_;
  ChangeStamp stamp_;
  T value_{};
};

}  // namespace winplat::seams
