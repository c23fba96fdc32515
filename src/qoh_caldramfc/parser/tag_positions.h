#pragma once
// Where each "<name>" first stands in a tagged text (CXMLString), found in one pass over it, so that asking
// for every tag of a long text stays linear. The answers are those of searching the text for "<" + name +
// ">"; a name holding "<" or ">" is searched for. The text must stay as it is while the positions are asked.

#include <cstddef>
#include <string>
#include <string_view>
#include <unordered_map>

class TagPositions {
 public:
  explicit TagPositions(std::u16string_view text);

  // The position of the first "<name>"; npos when there is none.
  std::size_t First(std::u16string_view name) const;

 private:
  std::u16string_view text_;
  std::unordered_map<std::u16string_view, std::size_t> first_;
};
