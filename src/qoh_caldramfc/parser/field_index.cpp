/*
 * Builds every lookup table of FieldIndex in one pre-order walk over the document's elements, done
 * in the constructor; the query methods afterwards only read those tables. The constructor drives
 * an explicit stack of PendingElement entries, each carrying its parent, its position among
 * sibling fields and its outermost enclosing field, and hands each one to Visit. Visit fills the
 * field tables for elements named field and the caption table for elements named caption. Lookups
 * give the first match in document order because each table either keeps the first entry it meets
 * or appends entries in walk order.
 */
#include "parser/field_index.h"

#include <utility>

#include "parser/dom_reading.h"
#include "parser/field_lookup.h"

using dom_reading::TextOf;

namespace {

constexpr std::u16string_view kField = u"field";
constexpr std::u16string_view kCaption = u"caption";

// One element still to visit, with what the walk knows of its place.
struct PendingElement {
  IXMLDOMNodePtr element;
  IXMLDOMNodePtr parent;
  int fieldPosition;           // among the siblings named "field", when it is one
  IXMLDOMNodePtr owningField;  // the outermost field around it
};

}  // namespace

FieldIndex::FieldIndex(IXMLDOMDocumentPtr document) : document_(std::move(document)) {
  const IXMLDOMElementPtr root = document_ ? document_->GetdocumentElement() : nullptr;
  if (!root) return;
  // Iterative, in document order: a deep document costs no stack.
  std::vector<PendingElement> pending{{IXMLDOMNodePtr(root), root->GetparentNode(), 0, nullptr}};
  // Reused on every pass to gather one element's element children in order, before they are pushed
  // onto the stack in reverse.
  std::vector<PendingElement> children;
  while (!pending.empty()) {
    // Taking from the back makes pending a stack, so with the children pushed in reverse below,
    // the first child is popped next. Elements are therefore visited in document order, each
    // parent before its children.
    PendingElement at = std::move(pending.back());
    pending.pop_back();
    Visit(at.element, at.parent, at.fieldPosition, at.owningField);
    const bool isField = TextOf(at.element->GetnodeName()) == kField;
    // Once inside a field, the outermost field stays the owner for all descendants, and a nested
    // field does not replace it. The element itself becomes the owner only when it is a field that
    // no other field encloses.
    const IXMLDOMNodePtr owning = at.owningField ? at.owningField : (isField ? at.element : nullptr);
    children.clear();
    // Counts only element children named field; for the children field, caption, field the
    // positions handed on are 0, 0 (not a field) and 1.
    int fieldPosition = 0;
    for (IXMLDOMNodePtr child = at.element->GetfirstChild(); child; child = child->GetnextSibling()) {
      // Text, comment and other non-element children are never visited.
      if (child->GetnodeType() != NODE_ELEMENT) continue;
      const bool childIsField = TextOf(child->GetnodeName()) == kField;
      children.push_back({child, at.element, childIsField ? fieldPosition++ : 0, owning});
    }
    // Reversed so that the first child ends up on top of the stack.
    for (auto child = children.rbegin(); child != children.rend(); ++child) pending.push_back(std::move(*child));
  }
}

void FieldIndex::Visit(IXMLDOMNode* element, IXMLDOMNode* parent, int fieldPosition, IXMLDOMNode* owningField) {
  const std::u16string name = TextOf(element->GetnodeName());
  if (name == kField) {
    ++fieldCount_;
    std::u16string id;
    // try_emplace leaves an earlier field with the same id in place, so the first in document
    // order wins; a field whose id does not read is not indexed by id.
    if (dom_reading::ReadAttributeValue(element, u"id", id)) fieldsById_.try_emplace(std::move(id), element);
    const auto position = static_cast<std::size_t>(fieldPosition);
    // Grows the vector to cover this position; any slots skipped over stay null until a field at
    // that position is seen.
    if (fieldsByPosition_.size() <= position) fieldsByPosition_.resize(position + 1);
    if (!fieldsByPosition_[position]) fieldsByPosition_[position] = element;
    // A field counts once under each text of its caption children.
    std::unordered_set<std::u16string> texts;
    dom_reading::AnyChildElement(element, kCaption, [&](IXMLDOMNode* caption) {
      std::u16string text;
      // The insert fails for a text already seen on this field, so a field with two captions
      // reading Amount is listed once under Amount.
      if (dom_reading::ReadNodeText(caption, text) && texts.insert(text).second) {
        fieldsByCaption_[text].emplace_back(element);
      }
      return false;
    });
    return;
  }
  // A field's own caption children also arrive here when the walk reaches them, so they count as
  // captions too.
  if (name != kCaption) return;
  std::u16string text;
  if (!dom_reading::ReadNodeText(element, text)) return;
  Captions& captions = captionsByText_[text];
  // The test is made before the increment, so firstParent is set only by the first caption of this
  // text.
  if (captions.count++ == 0) captions.firstParent = parent;
  // Set by the first caption of this text that lies inside any field, which need not be the first
  // caption of the text.
  if (!captions.firstOwningField && owningField) captions.firstOwningField = owningField;
  // Once a parent without a readable id has been met, no later parent's id is collected for this
  // text.
  if (captions.idsEnded) return;
  std::u16string parentId;
  // A null parent, or a parent whose id is missing or empty, ends the collection for this text.
  if (!parent || !field_lookup::ReadAttributeText(parent, u"id", true, parentId)) {
    captions.idsEnded = true;
    return;
  }
  captions.parentIdsBeforeOneWithout.insert(std::move(parentId));
}

// The pointer is borrowed from the smart pointer held in the map and lives only as long as this
// index.
IXMLDOMNode* FieldIndex::FieldWithId(std::u16string_view id) const {
  const auto found = fieldsById_.find(id);
  return found == fieldsById_.end() ? nullptr : found->second.GetInterfacePtr();
}

// Negative positions, positions past the end and gaps that were never filled all give null.
IXMLDOMNode* FieldIndex::FieldAtPosition(int position) const {
  if (position < 0 || static_cast<std::size_t>(position) >= fieldsByPosition_.size()) return nullptr;
  return fieldsByPosition_[static_cast<std::size_t>(position)].GetInterfacePtr();
}

// A caption with no fields gets one shared empty vector, so callers can iterate it without a null
// check.
const std::vector<IXMLDOMNodePtr>& FieldIndex::FieldsCaptioned(std::u16string_view caption) const {
  static const std::vector<IXMLDOMNodePtr> kNone;
  const auto found = fieldsByCaption_.find(caption);
  return found == fieldsByCaption_.end() ? kNone : found->second;
}

const FieldIndex::Captions* FieldIndex::CaptionsWithText(std::u16string_view text) const {
  const auto found = captionsByText_.find(text);
  return found == captionsByText_.end() ? nullptr : &found->second;
}
