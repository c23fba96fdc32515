#pragma once
// The owned lists of records the setup context keeps: a doubly linked chain of nodes, each owning one record,
// with a head and a cursor. Records keep their addresses while they are listed, so other records may point
// at them.

#include <cstdint>
#include <iterator>
#include <list>

template <typename Record>
class CRecordList {
 public:
  CRecordList() = default;
  CRecordList(const CRecordList& other) : nodes_(other.nodes_), cursor_(nodes_.end()) {}
  CRecordList& operator=(const CRecordList& other) {
    nodes_ = other.nodes_;
    cursor_ = nodes_.end();
    return *this;
  }
  virtual ~CRecordList() = default;

  // Stores a copy of the record at the end and answers the copy; the cursor stays where it was.
  Record* Append(const Record& record) { return &nodes_.emplace_back(record); }
  std::int32_t GetCount() const { return static_cast<std::int32_t>(nodes_.size()); }
  bool IsEmpty() const { return nodes_.empty(); }

  // The cursor: on the head after MoveFirst, null past the end.
  Record* MoveFirst() {
    cursor_ = nodes_.begin();
    return GetCurrent();
  }
  Record* MoveNext() {
    if (cursor_ != nodes_.end()) ++cursor_;
    return GetCurrent();
  }
  Record* GetCurrent() { return cursor_ == nodes_.end() ? nullptr : &*cursor_; }

  // The first record `matches` accepts, or null.
  template <typename Predicate>
  Record* FindIf(Predicate matches) {
    for (Record& record : nodes_) {
      if (matches(record)) return &record;
    }
    return nullptr;
  }
  // Deletes every record; the cursor goes past the end.
  void Clear() {
    nodes_.clear();
    cursor_ = nodes_.end();
  }
  // Deletes every record `remove` accepts; the cursor goes back past the end.
  template <typename Predicate>
  void RemoveIf(Predicate remove) {
    nodes_.remove_if(remove);
    cursor_ = nodes_.end();
  }

  auto begin() { return nodes_.begin(); }
  auto end() { return nodes_.end(); }
  auto begin() const { return nodes_.begin(); }
  auto end() const { return nodes_.end(); }

 private:
  std::list<Record> nodes_;
  typename std::list<Record>::iterator cursor_ = nodes_.end();
};

// The `index`th record of `list` (0 first), as the windows' lists and drop-downs number them; null when the
// list is missing or shorter.
template <typename Record, typename List>
Record* EntryAt(List* list, std::int64_t index) {
  if (!list || index < 0) return nullptr;
  for (Record& record : *list) {
    if (index-- == 0) return &record;
  }
  return nullptr;
}
