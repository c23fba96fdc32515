#pragma once
// The fold action and fold method combos of the integrated folder's page, whose lists hang on a key (the
// folder's capabilities, the chosen fold action), and the fold program combo: the default entry, the
// programs by name, the custom entry.

#include <span>
#include <string>

#include "finishing/fold_setting_codes.h"
#include "ui/afxwin.h"

class IFoldTemplate;

// A combo listing the values of its key's row of a fixed table (one table per instantiation); a key without
// a row lists nothing.
template <class TKey, class TValue>
class EnumComboBox : public CComboBox {
 public:
  struct Row {
    TKey key;
    int count;
    const TValue* values;
  };

  // Set by the owner; takes effect at the next Fill.
  TKey m_key{};

  // The list of the current key's row, in table order.
  void Fill();
  // The selected value; 0 without a row, a selection or a value at the selected index.
  TValue GetSelectedValue() const;
  // Selects `value`, the first item when the row lacks it.
  void SelectValue(TValue value);
  // Fill, keeping the selected value (the first item when it is gone).
  void Refill();
  void SetKey(TKey key);

  static const Row* FindRow(TKey key);
  // 0 when absent.
  static int IndexOfValue(TKey key, TValue value);
  // 0 when outside the row.
  static TValue ValueAtIndex(TKey key, int index);

 protected:
  virtual std::u16string ValueText(TValue value) = 0;

 private:
  static std::span<const Row> Table();
};

using FoldActionEnumCombo = EnumComboBox<unsigned long, INTEGRATED_VORN_FOLD_ACTION>;
using FoldMethodEnumCombo = EnumComboBox<INTEGRATED_VORN_FOLD_ACTION, INTEGRATED_VORN_FOLD_METHOD>;
// Both are instantiated with their tables in fold_combos.cpp.

template <class TKey, class TValue>
class FoldSettingsComboBox : public EnumComboBox<TKey, TValue> {
 public:
  // Borrowed; set by the owner before the first Fill.
  IFoldSettingsTranslator* m_translator = nullptr;
};

// Keyed by the folder's capabilities value.
class FoldActionComboBox : public FoldSettingsComboBox<unsigned long, INTEGRATED_VORN_FOLD_ACTION> {
 protected:
  std::u16string ValueText(INTEGRATED_VORN_FOLD_ACTION value) override;
};

// Keyed by the fold action.
class FoldMethodComboBox : public FoldSettingsComboBox<INTEGRATED_VORN_FOLD_ACTION, INTEGRATED_VORN_FOLD_METHOD> {
 protected:
  std::u16string ValueText(INTEGRATED_VORN_FOLD_METHOD value) override;
};

enum class FoldProgramEntry { defaultEntry = 0, program = 1, custom = 2 };

class FoldProgramCombo : public CComboBox {
 public:
  // The default entry, every program's name (null entries skipped), the custom entry.
  void Fill(IFoldTemplate* const* programs, int count);
  // The selected entry (the default one when nothing is selected); `index` is the program's for a program
  // entry.
  void GetSelection(FoldProgramEntry& kind, int& index) const;
  // A program index outside the list selects the custom entry.
  void Select(FoldProgramEntry kind, int index);
  // Fill, keeping the selected kind and index.
  void Refill(IFoldTemplate* const* programs, int count);

  int m_programCount = 0;
  // Borrowed; without one the entries read "<default>" and "<custom>".
  IFoldProgramTranslator* m_translator = nullptr;
};
