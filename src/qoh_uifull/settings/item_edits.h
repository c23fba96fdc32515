#pragma once
// Many item reads and edits of one tagged text (CXMLString's item form) at the cost of one pass over it: the
// text is read into a list of its items at the first call, the calls work on the list, and Commit writes the
// text back in one pass. Calling a store's own members instead searches the whole text for every item, and
// deleting moves the rest of the text each time.
//
// Every answer, and the text Commit writes, is what the store's member of the same name gives when called in
// the same order. The list stands only for a text made wholly of items whose tags hold no "<", ">" or carriage
// return and do not begin with "/", and whose values hold no "<" or carriage return: every text SetItem
// writes. In such a text the first item of a tag is the only thing any of these members reads or changes.
// A text of any other form, a tag of any other form, and a replacement value with "<" or a carriage return
// are handed to the store itself (the list written back first), with the store's costs.

#include <cstddef>
#include <deque>
#include <exception>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "base/wintypes.h"
#include "settings/xml_string.h"

class ItemEdits {
 public:
  // The store must not change in any other way while edits are uncommitted.
  explicit ItemEdits(CXMLString& store) : store_(store) {}
  ItemEdits(const ItemEdits&) = delete;
  ItemEdits& operator=(const ItemEdits&) = delete;
  // Edits never committed are dropped, not written here: by then the store may have been read or changed without
  // them, and an exception leaving the scope must not store a half-done edit. A debug build stops at edits dropped
  // so, except while an exception leaves the scope.
  ~ItemEdits();

  BOOL GetValue(std::u16string_view tag, std::u16string& value);
  void DeleteItem(std::u16string_view tag);
  BOOL SetItem(std::u16string_view tag, std::u16string_view value);
  BOOL ReplaceValue(std::u16string_view tag, std::u16string_view newValue);

  // Writes the edited text into the store (nothing when nothing changed); later calls edit that text.
  void Commit();

 private:
  static constexpr std::size_t npos = std::u16string_view::npos;

  struct Item {
    std::u16string_view tag;    // the same text as the tag's key in chains_
    std::u16string_view value;  // escaped, as it stands in the text
    std::size_t nextOfTag = npos;
    bool live = true;
  };
  // A tag's items, linked by nextOfTag in the order of the text: those from `firstLive` on are live.
  struct Chain {
    std::size_t firstLive = npos;
    std::size_t last = npos;
  };
  enum class Mode { kUnread, kListed, kDirect };

  // Whether the calls for this tag work on the list (read at the first call); otherwise the store serves.
  bool Lists(std::u16string_view tag);
  // Reads the store's text into the list; false when the list cannot stand for it.
  bool ReadList();
  // Adds the item at `index`, the last one, to its tag's chain.
  void Link(std::size_t index);
  // Removes the tag's first item from the list, when it has one.
  void RemoveFirst(std::u16string_view tag);
  // The text the list stands for.
  std::u16string Composed() const;
  // Hands the calls to the store from now on, with the list's text written back.
  void HandToStore();
  // Text that outlives the list's changes, for the tags and values written through the edits.
  std::u16string_view Kept(std::u16string text);
  // Whether the list holds changes that the store's text does not.
  bool Uncommitted() const { return mode_ == Mode::kListed && changed_; }

  CXMLString& store_;
  Mode mode_ = Mode::kUnread;
  bool changed_ = false;
  std::vector<Item> items_;
  std::unordered_map<std::u16string_view, Chain> chains_;
  std::deque<std::u16string> kept_;
  // Read only by the destructor's debug check, but kept in every build: the class has one layout whatever
  // NDEBUG says in the file that includes it.
  [[maybe_unused]] int exceptionsAtStart_ = std::uncaught_exceptions();
};
