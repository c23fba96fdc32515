#pragma once
// The controllers a search found: a singly linked list in arrival order with a 1-based cursor, and the
// accessors that read one node each.

#include "tervo.h"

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
};
