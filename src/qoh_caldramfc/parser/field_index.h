#pragma once
// What the field queries ask of a loaded document again and again, gathered in one walk over it: fields by id,
// by caption child and by position among their siblings, and the caption elements by their text. Asking it
// costs the same for a document of 50 fields as for one of 5,000, so that a question per stored value or per
// field stays linear in the document. It holds the document, so it answers for that document only.

#include <cstddef>
#include <functional>
#include <string>
#include <string_view>
#include <unordered_map>
#include <unordered_set>
#include <vector>

#include "xml/msxml2.h"

class FieldIndex {
  // Hashes texts and views of them alike, so that a lookup by a view copies nothing.
  struct TextHash {
    using is_transparent = void;
    std::size_t operator()(std::u16string_view text) const { return std::hash<std::u16string_view>{}(text); }
  };
  template <typename Value>
  using TextMap = std::unordered_map<std::u16string, Value, TextHash, std::equal_to<>>;

 public:
  // The caption elements of one text (a caption without text has none and is not among them).
  struct Captions {
    int count = 0;
    // The parent of the first of them.
    IXMLDOMNodePtr firstParent;
    // The outermost field around the first of them that lies in a field.
    IXMLDOMNodePtr firstOwningField;
    // The ids of their parents in document order, up to the first parent without a readable id.
    std::unordered_set<std::u16string> parentIdsBeforeOneWithout;
    bool idsEnded = false;
  };

  // Walks the whole document; throws as the DOM calls do.
  explicit FieldIndex(IXMLDOMDocumentPtr document);

  bool Indexes(IXMLDOMDocument* document) const { return document_.GetInterfacePtr() == document; }

  // The first field element whose id attribute is `id`, or null.
  IXMLDOMNode* FieldWithId(std::u16string_view id) const;
  // The first field element in document order at `position` among its siblings named "field", or null.
  IXMLDOMNode* FieldAtPosition(int position) const;
  // The number of elements named "field" anywhere in the document, as a selection of "//field" counts them.
  int FieldCount() const { return fieldCount_; }
  // The field elements with a caption child of that text, in document order.
  const std::vector<IXMLDOMNodePtr>& FieldsCaptioned(std::u16string_view caption) const;
  // The caption elements of that text; null when there are none.
  const Captions* CaptionsWithText(std::u16string_view text) const;

 private:
  void Visit(IXMLDOMNode* element, IXMLDOMNode* parent, int fieldPosition, IXMLDOMNode* owningField);

  IXMLDOMDocumentPtr document_;
  TextMap<IXMLDOMNodePtr> fieldsById_;
  std::vector<IXMLDOMNodePtr> fieldsByPosition_;
  int fieldCount_ = 0;
  TextMap<std::vector<IXMLDOMNodePtr>> fieldsByCaption_;
  TextMap<Captions> captionsByText_;
};
