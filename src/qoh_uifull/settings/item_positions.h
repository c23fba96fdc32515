#pragma once
// Where each item of a tagged text (CXMLString's item form) opens, kept beside the text so that writing many
// items one after another does not search the whole text for each. An item opens with the item prefix
// followed by its tag and ">"; a tag is kept here when it holds neither ">" nor a carriage return and is not
// over long: any other tag is searched for in the text. The answers are those of searching the text for the
// item prefix, the tag and ">".

#include <cstddef>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

class ItemPositions {
 public:
  static constexpr std::size_t npos = std::u16string_view::npos;

  // Whether a tag's openings are kept here.
  static bool Kept(std::u16string_view tag);

  // Forgets the text; the next CatchUp reads it from its start. For every change other than appending.
  void Reset();
  // Reads what was appended to the text since the last call (all of it after a Reset). Between the calls
  // the text changes only by appending, and each call is followed by an item (CXMLString::SetItem).
  void CatchUp(std::u16string_view text);
  // Where the first item of a kept tag opens in the text as last caught up; npos when none does.
  std::size_t FirstOpening(std::u16string_view tag) const;
  // The text lost the first item of a kept tag that FirstOpening answered, up to `end`: the next item prefix
  // or the text's end.
  void FirstItemErased(std::u16string_view tag, std::size_t end);

 private:
  void AddEntry(std::size_t position);
  // The characters erased before the entry's opening since it was read.
  std::size_t ErasedBefore(std::size_t entry) const;

  // Each kept opening as it was read, in the text's order, with the characters erased before it until then
  // added. An erased item's entry stays, so that the entry numbers keep their meaning.
  std::vector<std::size_t> positions_;
  // The characters erased after each entry's opening, summed as a Fenwick tree (entry e at index e + 1), so
  // that an erase does not move every later entry.
  std::vector<std::size_t> erased_{0};
  std::size_t erasedTotal_ = 0;
  // Each kept tag's entries, ascending.
  std::unordered_map<std::u16string, std::vector<std::size_t>> openings_;
  // The length of text read so far.
  std::size_t read_ = 0;
};
