/*
 * Backs the fold combos with fixed tables. Each row ties a key to a run of values, and FindRow
 * takes the first row whose key matches. The combos list, read and select values by their index
 * within that row. Changing the key or refilling reads the selected value first, rebuilds the
 * list, then selects that value again, falling back to the first item when the new row lacks it.
 * The program combo instead shows a default entry, the named programs and a custom entry, and
 * turns its selection into a kind and a program index.
 */
#include "finishing/fold_combos.h"

#include "finishing/fold_template.h"

namespace {

using Action = INTEGRATED_VORN_FOLD_ACTION;
using Method = INTEGRATED_VORN_FOLD_METHOD;

constexpr Action kFirstFoldOnly[] = {VORN_FOLD_ACTION_FIRST_FOLD_ONLY};
constexpr Action kFullFoldActions[] = {VORN_FOLD_ACTION_FIRST_FOLD_ONLY, VORN_FOLD_ACTION_FULL_FOLD};
constexpr Action kReinforcingActions[] = {VORN_FOLD_ACTION_FIRST_FOLD_ONLY, VORN_FOLD_ACTION_FULL_FOLD,
                                          VORN_FOLD_ACTION_FOLD_AND_REINFORCE};
constexpr Method kEveryMethod[] = {VORN_FOLD_METHOD_COMPACT, VORN_FOLD_METHOD_SAME_SIZE_BACK,
                                   VORN_FOLD_METHOD_BINDING_EDGE};
constexpr Method kReinforcedMethods[] = {VORN_FOLD_METHOD_SAME_SIZE_BACK};

// Fold actions by the folder's capabilities value.
constexpr FoldActionEnumCombo::Row kActionRows[] = {
    {3, 1, kFirstFoldOnly},    {19, 1, kFirstFoldOnly},      {7, 2, kFullFoldActions},
    {39, 2, kFullFoldActions}, {15, 3, kReinforcingActions}, {47, 3, kReinforcingActions},
};

// Fold methods by the fold action.
constexpr FoldMethodEnumCombo::Row kMethodRows[] = {
    {VORN_FOLD_ACTION_NONE, 3, kEveryMethod},
    {VORN_FOLD_ACTION_FIRST_FOLD_ONLY, 3, kEveryMethod},
    {VORN_FOLD_ACTION_FULL_FOLD, 3, kEveryMethod},
    {VORN_FOLD_ACTION_FOLD_AND_REINFORCE, 1, kReinforcedMethods},
};

}  // namespace

// Each instantiation's table comes from its own specialisation, defined here before the explicit
// instantiations below.
template <>
std::span<const FoldActionEnumCombo::Row> FoldActionEnumCombo::Table() {
  return kActionRows;
}

template <>
std::span<const FoldMethodEnumCombo::Row> FoldMethodEnumCombo::Table() {
  return kMethodRows;
}

template <class TKey, class TValue>
const typename EnumComboBox<TKey, TValue>::Row* EnumComboBox<TKey, TValue>::FindRow(TKey key) {
  for (const Row& row : Table()) {
    if (row.key == key) return &row;
  }
  return nullptr;
}

template <class TKey, class TValue>
int EnumComboBox<TKey, TValue>::IndexOfValue(TKey key, TValue value) {
  if (const Row* row = FindRow(key)) {
    for (int i = 0; i < row->count; ++i) {
      if (row->values[i] == value) return i;
    }
  }
  // 0 also means not found, so a missing value selects the first item rather than leaving nothing
  // selected.
  return 0;
}

template <class TKey, class TValue>
TValue EnumComboBox<TKey, TValue>::ValueAtIndex(TKey key, int index) {
  const Row* row = FindRow(key);
  // GetCurSel gives CB_ERR, a negative value, when nothing is selected, so that case returns the
  // zero value.
  if (row == nullptr || index < 0 || index >= row->count) return TValue{};
  return row->values[index];
}

template <class TKey, class TValue>
void EnumComboBox<TKey, TValue>::Fill() {
  ResetContent();
  const Row* row = FindRow(m_key);
  // The item texts come from the derived combo's ValueText, in row order.
  for (int i = 0; row != nullptr && i < row->count; ++i) AddString(ValueText(row->values[i]).c_str());
}

template <class TKey, class TValue>
TValue EnumComboBox<TKey, TValue>::GetSelectedValue() const {
  return ValueAtIndex(m_key, GetCurSel());
}

template <class TKey, class TValue>
void EnumComboBox<TKey, TValue>::SelectValue(TValue value) {
  SetCurSel(IndexOfValue(m_key, value));
}

template <class TKey, class TValue>
void EnumComboBox<TKey, TValue>::Refill() {
  // The value is read before Fill because ResetContent clears the selection.
  const TValue selected = GetSelectedValue();
  Fill();
  SelectValue(selected);
}

template <class TKey, class TValue>
void EnumComboBox<TKey, TValue>::SetKey(TKey key) {
  const TValue selected = GetSelectedValue();
  // The key changes before Fill so that SelectValue looks up the old value in the new row. With
  // binding edge selected, moving to fold and reinforce leaves same size back at index 0 selected.
  m_key = key;
  Fill();
  SelectValue(selected);
}

// Explicit instantiation emits the member definitions of this file for both fold combos.
template class EnumComboBox<unsigned long, INTEGRATED_VORN_FOLD_ACTION>;
template class EnumComboBox<INTEGRATED_VORN_FOLD_ACTION, INTEGRATED_VORN_FOLD_METHOD>;

std::u16string FoldActionComboBox::ValueText(INTEGRATED_VORN_FOLD_ACTION value) {
  return m_translator != nullptr ? m_translator->FoldActionText(value) : std::u16string();
}

std::u16string FoldMethodComboBox::ValueText(INTEGRATED_VORN_FOLD_METHOD value) {
  return m_translator != nullptr ? m_translator->FoldMethodText(value) : std::u16string();
}

void FoldProgramCombo::Fill(IFoldTemplate* const* programs, int count) {
  ResetContent();
  // The default entry is always item 0.
  AddString(m_translator != nullptr ? m_translator->DefaultEntryText().c_str() : u"<default>");
  // The count is what the list shows, so that the custom entry stays item count + 1.
  m_programCount = 0;
  for (int i = 0; programs != nullptr && i < count; ++i) {
    // Null programs are neither shown nor counted, so a selected item's index counts only the
    // shown programs.
    if (programs[i] == nullptr) continue;
    AddString(programs[i]->GetName().c_str());
    ++m_programCount;
  }
  AddString(m_translator != nullptr ? m_translator->CustomEntryText().c_str() : u"<custom>");
}

void FoldProgramCombo::GetSelection(FoldProgramEntry& kind, int& index) const {
  const int item = GetCurSel();
  index = 0;
  // Nothing selected reads as the default entry.
  if (item <= 0) {
    kind = FoldProgramEntry::defaultEntry;
  } else if (item == m_programCount + 1) {
    kind = FoldProgramEntry::custom;
  } else {
    kind = FoldProgramEntry::program;
    index = item - 1;
  }
}

void FoldProgramCombo::Select(FoldProgramEntry kind, int index) {
  switch (kind) {
    case FoldProgramEntry::program:
      // A program the list no longer holds leaves its values as custom ones.
      SetCurSel(index >= 0 && index < m_programCount ? index + 1 : m_programCount + 1);
      break;
    case FoldProgramEntry::custom:
      SetCurSel(m_programCount + 1);
      break;
    case FoldProgramEntry::defaultEntry:
      SetCurSel(0);
      break;
  }
}

void FoldProgramCombo::Refill(IFoldTemplate* const* programs, int count) {
  FoldProgramEntry kind;
  int index;
  // The selection is read before Fill because ResetContent drops it.
  GetSelection(kind, index);
  Fill(programs, count);
  Select(kind, index);
}
