#pragma once
// A store of tagged text: searches and edits by plain substring search, no XML parsing. The first
// occurrence of a tag anywhere in the text wins and nesting is not tracked.
//
// Two forms live in such texts:
//   element  <tag>value</tag>                 values unescaped as written
//   item     \r\n+ "<tag>value</tag>"         one per line, the value escaped by EscapeEntities and
//                                             then EscapeBackslashes
// Every getter unescapes the value it returns (entities, then backslashes).

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "base/wintypes.h"
#include "settings/item_positions.h"

class CXMLString {
 public:
  // Opening of every item: carriage return, line feed, "+ ", quotation mark, "<".
  static constexpr std::u16string_view kItemPrefix = u"\r\n+ \"<";
  // Closing of every item: ">" and a quotation mark.
  static constexpr std::u16string_view kItemEnd = u">\"";
  // Line break that WrapLongItems inserts into an over-long item.
  static constexpr std::u16string_view kLineBreak = u"\"\r\n+ \"";

  CXMLString() = default;
  CXMLString(const CXMLString&) = default;
  CXMLString& operator=(const CXMLString&) = default;
  virtual ~CXMLString() = default;

  const std::u16string& GetText() const { return text; }
  void SetText(std::u16string_view newText);
  void AppendText(std::u16string_view more);
  void ClearText();

  // Items.
  std::int32_t CountItems() const;
  // 1 with the tag and unescaped value of item number index (from 0); 0 with both empty when there is none.
  BOOL GetItem(std::u16string& tag, std::u16string& value, std::int32_t index) const;
  // Every item's tag and unescaped value in one pass: what GetItem gives for each index below CountItems().
  // 0 when one of those cannot be read (the items before it are given).
  BOOL GetItems(std::vector<std::pair<std::u16string, std::u16string>>& items) const;
  // Writes the value as an item at the end of the text, replacing an item of the same tag. 0 for an empty value.
  // The items' positions are kept between calls, so writing n new items costs about one pass over the text.
  BOOL SetItem(std::u16string_view tag, std::u16string_view value);
  void DeleteItem(std::u16string_view tag);
  // Breaks item lines of 256 characters or more, never inside a backslash escape.
  void WrapLongItems();

  // Elements.
  // 1 and the unescaped value of the first element with the tag; 0 and an empty value when there is none.
  BOOL GetValue(std::u16string_view tag, std::u16string& value) const;
  // The position just after the closing tag of the first element at or after start, with its value;
  // -1 and an empty value when there is none. Feed the result back in to walk repeated elements.
  std::int32_t GetValueFrom(std::u16string_view tag, std::u16string& value, std::int32_t start) const;
  // The position just after the closing tag of the first element, with its value; 0 when there is none.
  std::int32_t GetValueAndEnd(std::u16string_view tag, std::u16string& value) const;
  // Replaces the value of the first element with the tag by the new value, as given (not escaped).
  BOOL ReplaceValue(std::u16string_view tag, std::u16string_view newValue);
  // Removes an existing element with the tag and appends <tag>value</tag>. 0 (and no change) when an
  // existing element has no closing tag.
  BOOL SetIntElement(std::u16string_view tag, std::int32_t value);

  // Escaping passes, each a run of global replacements in a fixed order.
  static void EscapeEntities(std::u16string& s);
  static void EscapeBackslashes(std::u16string& s);
  static void UnescapeEntities(std::u16string& s);
  static void UnescapeBackslashes(std::u16string& s);
  // For a quoted literal: backslash -> two backslashes, then quotation mark -> backslash quotation mark.
  static void EscapeQuotes(std::u16string& s);
  // Its exact inverse: a backslash before a backslash or a quotation mark gives that character alone; every
  // other character, a backslash before anything else included, stays as it is.
  static void UnescapeText(std::u16string& s);

  // The nearest position at or before pos where text may be cut without splitting a backslash escape:
  // one that an even run of backslashes (or none) precedes.
  static std::size_t SafeCutPosition(std::u16string_view text, std::size_t pos);

 protected:
  // Changed by derived classes only by appending: every other change goes through the members here, which
  // keep the item positions right.
  std::u16string text;

 private:
  // The tag and unescaped value of the item whose tag begins at `rest` (each left empty when it has no end).
  void ReadItemAt(std::size_t rest, std::u16string& tag, std::u16string& value) const;
  // The unescaped text between two positions of the text.
  std::u16string UnescapedSlice(std::size_t begin, std::size_t end) const;

  ItemPositions itemPositions;
};
