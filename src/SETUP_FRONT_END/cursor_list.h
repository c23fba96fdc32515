#pragma once
// The front end's own list: doubly linked nodes that each own a value on the heap, and a cursor. Adding puts
// the new node after the cursor and moves the cursor to it, so successive adds append in order.

#include <cstddef>
#include <functional>
#include <memory>

template <typename Value>
class CursorList {
  struct Node {
    std::unique_ptr<Value> value;
    Node* previous = nullptr;
    Node* next = nullptr;
  };

 public:
  CursorList() = default;
  ~CursorList() { Clear(); }
  CursorList(const CursorList&) = delete;
  CursorList& operator=(const CursorList&) = delete;

  void Add(Value value) {
    Node* node = new Node{std::make_unique<Value>(std::move(value))};
    if (cursor_ == nullptr) {
      // An empty list, or a cursor that fell off: the node goes first.
      node->next = first_;
      if (first_) first_->previous = node;
      first_ = node;
    } else {
      node->previous = cursor_;
      node->next = cursor_->next;
      if (cursor_->next) cursor_->next->previous = node;
      cursor_->next = node;
    }
    cursor_ = node;
    ++count_;
  }

  // Unlinks and frees every node whose value matches; the cursor moves back to the node before a removed one.
  void RemoveIf(const std::function<bool(const Value&)>& matches) {
    for (Node* node = first_; node != nullptr;) {
      Node* next = node->next;
      if (matches(*node->value)) Unlink(node);
      node = next;
    }
  }

  void Clear() {
    while (first_) Unlink(first_);
  }

  bool Contains(const std::function<bool(const Value&)>& matches) const { return Find(matches) != nullptr; }

  // The first value that matches; null when none does.
  const Value* Find(const std::function<bool(const Value&)>& matches) const {
    for (const Node* node = first_; node != nullptr; node = node->next) {
      if (matches(*node->value)) return node->value.get();
    }
    return nullptr;
  }

  // The value at a 0-based position from the first node; null past the end.
  const Value* At(std::size_t position) const {
    const Node* node = first_;
    for (; node != nullptr && position > 0; --position) node = node->next;
    return node ? node->value.get() : nullptr;
  }

  void ForEach(const std::function<void(const Value&)>& visit) const {
    for (const Node* node = first_; node != nullptr; node = node->next) visit(*node->value);
  }

  std::size_t Count() const { return count_; }

 private:
  void Unlink(Node* node) {
    if (node->previous) node->previous->next = node->next;
    else first_ = node->next;
    if (node->next) node->next->previous = node->previous;
    if (cursor_ == node) cursor_ = node->previous;
    delete node;
    --count_;
  }

  Node* first_ = nullptr;
  Node* cursor_ = nullptr;
  std::size_t count_ = 0;
};
