#pragma once
// A registry of the library's records (connections, sessions). Records are shared: one found by a lookup
// stays valid for its user after the lock is released, even when another thread releases it meanwhile.

#include <list>
#include <memory>
#include <mutex>
#include <new>
#include <utility>
#include <vector>

namespace kmi {

template <typename Record, typename Lock = std::mutex>
class Registry {
 public:
  using Pointer = std::shared_ptr<Record>;

  template <typename... LockArguments>
  explicit Registry(LockArguments&&... arguments) : lock_(std::forward<LockArguments>(arguments)...) {}

  // False when the list could not take the record (memory).
  bool Add(Pointer record) {
    const std::lock_guard lock(lock_);
    try {
      records_.push_back(std::move(record));
      return true;
    } catch (const std::bad_alloc&) {
      return false;
    }
  }

  // The first record that matches, from the head; null when none does.
  template <typename Predicate>
  Pointer Find(Predicate matches) const {
    const std::lock_guard lock(lock_);
    for (const Pointer& record : records_)
      if (matches(*record)) return record;
    return nullptr;
  }

  // Unregisters the record; false when it was not registered (another thread released it first).
  bool Remove(const Record* record) {
    const std::lock_guard lock(lock_);
    const std::size_t before = records_.size();
    records_.remove_if([record](const Pointer& listed) { return listed.get() == record; });
    return records_.size() != before;
  }

  // The lock that guards the list, for the owner to set up.
  Lock& guard() const { return lock_; }

  // Unregisters every record that matches and hands them over.
  template <typename Predicate>
  std::vector<Pointer> RemoveAll(Predicate matches) {
    const std::lock_guard lock(lock_);
    std::vector<Pointer> removed;
    for (auto it = records_.begin(); it != records_.end();) {
      if (matches(**it)) {
        removed.push_back(std::move(*it));
        it = records_.erase(it);
      } else {
        ++it;
      }
    }
    return removed;
  }

 private:
  mutable Lock lock_;
  std::list<Pointer> records_;
};

}  // namespace kmi
