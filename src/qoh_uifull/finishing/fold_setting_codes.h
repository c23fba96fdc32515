#pragma once
// The integrated folder's fold action and fold method as the settings store them, the translators through
// which the fold combos get their texts, and the text ids of those texts.

#include <cstdint>
#include <string>

#include "finishing/fold_program_settings.h"

enum INTEGRATED_VORN_FOLD_ACTION : std::int32_t {
  VORN_FOLD_ACTION_FIRST_FOLD_ONLY = 0,
  VORN_FOLD_ACTION_FULL_FOLD = 1,
  VORN_FOLD_ACTION_FOLD_AND_REINFORCE = 2,
  VORN_FOLD_ACTION_NONE = 9999,
};

enum INTEGRATED_VORN_FOLD_METHOD : std::int32_t {
  VORN_FOLD_METHOD_COMPACT = 0,
  VORN_FOLD_METHOD_SAME_SIZE_BACK = 2,
  VORN_FOLD_METHOD_BINDING_EDGE = 3,
  VORN_FOLD_METHOD_NONE = 9999,
};

// Text ids of the values, for FindTextId.
inline constexpr CodeTextPair kFoldActionTexts[] = {{0, 3160}, {1, 3159}, {2, 3162}};
inline constexpr CodeTextPair kFoldMethodTexts[] = {{0, 6669}, {2, 6668}, {3, 6665}};
inline constexpr int kCustomProgramText = 3003;
inline constexpr int kDefaultProgramText = 3074;

// Answers new texts; the combos borrow their translator.
class IFoldSettingsTranslator {
 public:
  virtual std::u16string FoldMethodText(INTEGRATED_VORN_FOLD_METHOD method) = 0;
  virtual std::u16string FoldActionText(INTEGRATED_VORN_FOLD_ACTION action) = 0;

 protected:
  ~IFoldSettingsTranslator() = default;
};

class IFoldProgramTranslator {
 public:
  virtual std::u16string CustomEntryText() = 0;
  virtual std::u16string DefaultEntryText() = 0;

 protected:
  ~IFoldProgramTranslator() = default;
};
