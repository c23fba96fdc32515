#pragma once
// A list of value copies with a cursor, as every listing service hands it out. Items are added after the
// cursor, which then moves onto them, so a list built by adding is in insertion order with its cursor on the
// last item.

#include <cstddef>
#include <cstdint>
#include <new>
#include <vector>

#include "list_interfaces.h"

template <typename Value>
class ValueList final : public ISetupList<typename Value::InterfaceType> {
  using Item = typename Value::InterfaceType;

 public:
  // A new empty list, or null when no memory is left.
  static ValueList* Make() { return new (std::nothrow) ValueList(); }

  // Adds a copy of `value` after the cursor; the caller keeps `value`. Without memory nothing is added.
  void Add(const Value& value) {
    Value* copy = Value::CopyOf(value);
    if (!copy) return;
    const std::size_t at = cursor_ == kNoNode ? 0 : cursor_ + 1;
    try {
      items_.insert(items_.begin() + static_cast<std::ptrdiff_t>(at), copy);
    } catch (const std::bad_alloc&) {
      copy->Release();
      return;
    }
    cursor_ = at;
  }

  void MoveTo(std::int32_t position) override {
    if (Holds(position)) cursor_ = static_cast<std::size_t>(position);
  }

  Item* GetAt(std::int32_t position) override {
    return Holds(position) ? items_[static_cast<std::size_t>(position)] : nullptr;
  }

  Item* GetCurrent() override { return cursor_ == kNoNode ? nullptr : items_[cursor_]; }

  Item* MoveNext() override {
    if (cursor_ == kNoNode) return nullptr;
    if (++cursor_ == items_.size()) cursor_ = kNoNode;
    return GetCurrent();
  }

  void Release() override {
    for (Value* item : items_) item->Release();
    delete this;
  }

  std::int32_t GetCount() override { return static_cast<std::int32_t>(items_.size()); }

 private:
  static constexpr std::size_t kNoNode = static_cast<std::size_t>(-1);

  ValueList() = default;
  ~ValueList() = default;

  bool Holds(std::int32_t position) const {
    return position >= 0 && static_cast<std::size_t>(position) < items_.size();
  }

  std::vector<Value*> items_;
  std::size_t cursor_ = kNoNode;
};
