/*
 * Implements the collection that owns its programs. Construction and assignment both go through
 * SetTemplates, which deep-copies each template into a new CFoldTemplate, while DeleteAll frees
 * the templates and the array. SetTemplates ignores a null array or a count below 1, so assigning
 * from an empty collection keeps the current programs.
 */
#include "finishing/fold_templates.h"

CFoldTemplates::CFoldTemplates(IFoldTemplate* const* templates, int count) { SetTemplates(templates, count); }

CFoldTemplates::CFoldTemplates(const IFoldTemplates& source) { *this = source; }

// The base is initialised explicitly, and the deep copy is made by the assignment; a memberwise
// copy would share the pointers.
CFoldTemplates::CFoldTemplates(const CFoldTemplates& source) : IFoldTemplates() { *this = source; }

CFoldTemplates& CFoldTemplates::operator=(const IFoldTemplates& source) {
  if (&source != this) SetTemplates(source.GetTemplates(), source.GetCount());
  return *this;
}

CFoldTemplates& CFoldTemplates::operator=(const CFoldTemplates& source) {
  return *this = static_cast<const IFoldTemplates&>(source);
}

CFoldTemplates::~CFoldTemplates() { DeleteAll(); }

void CFoldTemplates::SetTemplates(IFoldTemplate* const* templates, int count) {
  if (templates == nullptr || count <= 0) return;
  // Copies first: the source may be this collection's own array.
  auto** copies = new IFoldTemplate*[static_cast<std::size_t>(count)];
  for (int i = 0; i < count; ++i) copies[i] = new CFoldTemplate(templates[i]);
  DeleteAll();
  templates_ = copies;
  count_ = count;
}

void CFoldTemplates::DeleteAll() {
  // Resetting to empty after freeing lets a second call, or the destructor after one, free nothing
  // twice.
  for (int i = 0; i < count_; ++i) delete templates_[i];
  delete[] templates_;
  templates_ = nullptr;
  count_ = 0;
}

IFoldTemplates* CreateFoldTemplates() { return new CFoldTemplates(); }

void DeleteFoldTemplates(IFoldTemplates* templates) { delete templates; }

IFoldTemplates* ReadFoldTemplates(IFoldTemplatesNode* node) {
  IFoldTemplates* templates = CreateFoldTemplates();
  // Without a node, the new empty collection is returned; the caller owns it either way.
  if (node != nullptr) node->ReadTemplates(templates);
  return templates;
}
