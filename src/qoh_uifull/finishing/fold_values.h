#pragma once
// The lengths of the integrated folder's page: the limits of the binding strip and of the folded packet's
// width and height by unit, fold action and method; reading an edit into an allowed value and writing one
// back; their labels; the folder's maximum of width and strip together; and the printer's program that
// stands for a set of fold settings.

#include <string>

#include "finishing/folder_capabilities.h"
#include "finishing/fold_program_settings.h"

class CWnd;
class IFoldTemplate;
struct PrinterDescription;

// The page's three length edits.
inline constexpr int kBindingStripEdit = 3543;
inline constexpr int kPacketWidthEdit = 3173;
inline constexpr int kPacketHeightEdit = 3547;

class FoldValueRules {
 public:
  // Both borrowed values are read at each call; the description outlives the rules.
  FoldValueRules(const PrinterDescription* description, unsigned long folderCapabilities)
      : description_(description), capabilities_(folderCapabilities) {}

  // 0 fold and reinforce, 4 full fold, 3 a method other than compact, 2 narrow folding, 1 otherwise.
  int GetPacketWidthClass(int action, int method) const;
  FoldValueConstraint GetBindingStripConstraint(int unit) const;
  FoldValueConstraint GetPacketWidthConstraint(int unit, int action, int method) const;
  FoldValueConstraint GetPacketHeightConstraint(int unit) const;

  // The edit's value, allowed for its constraint; an empty edit gives the unsnapped default. -1 for
  // another id or a missing control.
  int ReadFoldValue(CWnd& dialog, int id, int unit, int action, int method) const;
  // Writes `value`, snapped to the edit's constraint and formatted; nothing for another id or a missing
  // control.
  void WriteFoldValue(CWnd& dialog, int id, int value, int unit, int action, int method) const;
  // Every edit shows an allowed, formatted value; with full fold, width and strip together stay within
  // 230 mm (91 tenths of an inch).
  void ValidateFoldValues(CWnd& dialog, int unit, int action, int method) const;
  // The first of `programs` whose settings, converted into `unit` and snapped, equal `settings`; -1 when none.
  int FindMatchingProgram(IFoldTemplate* const* programs, int count, const FoldProgramSettings& settings,
                          int unit) const;

  static std::u16string FormatFoldValue(int value, int unit);
  static std::u16string FormatConstraint(const FoldValueConstraint& constraint);

 private:
  bool ConstraintOfEdit(int id, int unit, int action, int method, FoldValueConstraint& constraint) const;

  const PrinterDescription* description_;
  unsigned long capabilities_;
};
