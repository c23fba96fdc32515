/*
 * Implements the stored fold program and the functions that create, clone and delete it on the
 * heap. A copy from any IFoldTemplate goes through its getters field by field, so templates of
 * other implementations copy as well. Each stored code is turned into the document's word through
 * a small table.
 */
#include "finishing/fold_template.h"

namespace {

struct CodeWord {
  int code;
  const char16_t* word;
};

constexpr CodeWord kOperationWords[] = {{0, u"FanFold"}, {1, u"CrossFold"}, {kFoldUnset, u"Default"}};
constexpr CodeWord kMethodWords[] = {
    {0, u"CompactFold"}, {1, u"BackPanelCovered"}, {2, u"WithBindingStrip"}, {kFoldUnset, u"Default"}};
constexpr CodeWord kOptionWords[] = {{0, u"None"}, {1, u"AddReinforcementStrip"}, {kFoldUnset, u"Default"}};

template <std::size_t N>
std::u16string WordOf(const CodeWord (&words)[N], int code) {
  for (const CodeWord& entry : words) {
    if (entry.code == code) return entry.word;
  }
  return {};
}

}  // namespace

CFoldTemplate::CFoldTemplate(const IFoldTemplate* source) {
  if (source != nullptr) *this = *source;
}

CFoldTemplate& CFoldTemplate::operator=(const IFoldTemplate& source) {
  if (&source == this) return *this;
  name_ = source.GetName();
  foldOperation_ = source.GetFoldOperation();
  foldMethod_ = source.GetFoldMethod();
  foldPackageWidth_ = source.GetFoldPackageWidth();
  foldPackageHeight_ = source.GetFoldPackageHeight();
  foldOption_ = source.GetFoldOption();
  foldBindingStripWidth_ = source.GetFoldBindingStripWidth();
  return *this;
}

CFoldTemplate& CFoldTemplate::operator=(const CFoldTemplate& source) {
  // The class's own copy assignment goes through the interface one, so both share the self check
  // and the field list.
  return *this = static_cast<const IFoldTemplate&>(source);
}

std::u16string CFoldTemplate::GetFoldOperationText() const { return WordOf(kOperationWords, foldOperation_); }
std::u16string CFoldTemplate::GetFoldMethodText() const { return WordOf(kMethodWords, foldMethod_); }
std::u16string CFoldTemplate::GetFoldOptionText() const { return WordOf(kOptionWords, foldOption_); }

IFoldTemplate* CreateFoldTemplate() { return new CFoldTemplate(); }

IFoldTemplate* CloneFoldTemplate(const IFoldTemplate* source) { return new CFoldTemplate(source); }

void DeleteFoldTemplate(IFoldTemplate* foldTemplate) { delete foldTemplate; }
