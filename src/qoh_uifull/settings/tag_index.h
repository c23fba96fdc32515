#pragma once
// The first position of every tag of a tagged text, found in one pass over the text, for readers that
// ask one text for hundreds of keys (the definition's parse). A tag is "<name>" whose name holds
// neither "<" nor ">"; a closing tag is one whose name starts with "/". The answers are those of a
// search of the whole text for the tag (FindText): the first occurrence wins wherever it stands. A name
// with a bracket in it is searched for.

#include <cstddef>
#include <cstdint>
#include <string_view>
#include <vector>

class TagIndex {
 public:
  // The text must outlive the index.
  explicit TagIndex(std::u16string_view text);

  // The position of the first "<name>" / "</name>"; npos when there is none.
  std::size_t FindOpening(std::u16string_view name) const;
  std::size_t FindClosing(std::u16string_view name) const;

  std::u16string_view text() const { return text_; }

 private:
  // One table for opening and closing tags, in open addressing: each slot is the position of a tag's
  // "<" and the hash of its name (without the "/" of a closing tag), 8 bytes, so that the table of a
  // large definition stays small (fresh memory is what costs most here).
  struct Slot {
    std::uint32_t tagStart;
    std::uint32_t hash;
  };
  static constexpr std::uint32_t kEmpty = UINT32_MAX;

  // The table while it is filled: a copy of the scan's own, apart from the members, so that the compiler
  // need not reload them after every store into a slot.
  struct Table {
    Slot* slots;
    std::size_t mask;
    unsigned shift;
    std::size_t used;
    std::size_t growAt;
  };

  void Add(Table& table, std::size_t tagStart, std::size_t tagEnd);
  // Doubles the table; answers it for the scan, holding `used` tags.
  Table Grow(std::size_t used);
  std::size_t Find(bool closing, std::u16string_view name) const;
  // Whether the tag at the slot is the closing or opening one of the name.
  bool Names(const Slot& slot, bool closing, std::u16string_view name) const;

  std::u16string_view text_;
  bool searchOnly_ = false;  // a text too long for 32-bit positions is searched instead
  std::vector<Slot> slots_;
};
