#pragma once
// The controllers a search found: a singly linked list in arrival order with a 1-based cursor, and the
// accessors that read one node each. The node at the cursor is kept, so that reading the list in order costs
// one step per controller.

#include "tervo.h"

// The most controllers a list holds: far more than one network segment has, few enough that a sender
// flooding the search with replies cannot make the list (and every reader of it) grow without end. Records
// beyond it are dropped.
inline constexpr int kMaxControllers = 512;

struct ControllerNode {
  ControllerRecord record;
  ControllerNode* next;
};

class ControllerList final : public CControllerList, public IControllerList {
 public:
  ControllerList() = default;
  ControllerList(const ControllerList&) = delete;
  ControllerList& operator=(const ControllerList&) = delete;

  int GetCount() override { return count_; }
  CController* GetFirst() override { return GetAt(1); }
  CController* GetNext() override { return GetAt(cursor_ + 1); }
  CController* GetLast() override { return GetAt(count_); }
  CController* GetAt(int n) override;
  void Release() override { delete this; }

  void Add(ControllerRecord* record) override;

 private:
  ~ControllerList();

  ControllerNode* head_ = nullptr;
  ControllerNode* tail_ = nullptr;
  int count_ = 0;
  int cursor_ = 0;
  // The node GetAt last answered and its place (1-based); a cursor of 1 or less names the first node.
  const ControllerNode* cursorNode_ = nullptr;
  int cursorNodeIndex_ = 0;
};
