#pragma once
// A few values kept under a lock by key, each with what it was made from; the oldest entry makes room
// for a new key. The caches that spare a reader its file or store read on every call share it.

#include <algorithm>
#include <cstddef>
#include <mutex>
#include <utility>
#include <vector>

template <typename Key, typename Source, typename Value>
class KeptEntries {
 public:
  explicit KeptEntries(std::size_t capacity) : capacity_(capacity) {}

  // The value kept for `key` when `isCurrent` holds for its source; a default value otherwise.
  template <typename IsCurrent>
  Value Find(const Key& key, IsCurrent isCurrent) {
    std::lock_guard lock(mutex_);
    for (const Entry& entry : entries_) {
      if (entry.key == key) return isCurrent(entry.source) ? entry.value : Value{};
    }
    return Value{};
  }

  void Keep(Key key, Source source, Value value) {
    std::lock_guard lock(mutex_);
    std::erase_if(entries_, [&](const Entry& entry) { return entry.key == key; });
    if (entries_.size() >= capacity_) entries_.erase(entries_.begin());
    entries_.push_back({std::move(key), std::move(source), std::move(value)});
  }

  // The values are released outside the lock: a value's release may take locks of its own.
  void Clear() {
    std::vector<Entry> dropped;
    std::lock_guard lock(mutex_);
    dropped.swap(entries_);
  }

 private:
  struct Entry {
    Key key;
    Source source;
    Value value;
  };

  const std::size_t capacity_;
  std::mutex mutex_;
  std::vector<Entry> entries_;
};
