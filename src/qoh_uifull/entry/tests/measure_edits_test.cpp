// The numeric edit checks on a dialog of the kit: a text is pasted into the edit, the dialog's EN_CHANGE
// handler runs the check, and every correction the check writes raises EN_CHANGE again. Each case must end
// in its expected text, after a bounded nesting of checks, and the end text must be stable: one more
// check writes nothing.

#include "entry/measure_edits.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "base/winplat.h"
#include "testing/machine_root_fixture.h"
#include "ui/winuser.h"

namespace {

constexpr int kEdit = 1001;
// Deeper nesting than this means the checks feed each other without end.
constexpr int kNestingLimit = 12;

// A dialog template in memory: a popup with one edit control.
std::vector<std::uint8_t> EditDialogTemplate() {
  std::vector<std::uint8_t> bytes;
  auto put = [&bytes](const void* data, std::size_t size) {
    const auto* from = static_cast<const std::uint8_t*>(data);
    bytes.insert(bytes.end(), from, from + size);
  };
  auto word = [&put](WORD value) { put(&value, sizeof value); };
  const DLGTEMPLATE head{WS_POPUP, 0, 1, 0, 0, 120, 40};
  put(&head, sizeof head);
  word(0);  // no menu
  word(0);  // the dialog class
  word(0);  // no title
  while (bytes.size() % 4) bytes.push_back(0);
  const DWORD style = WS_CHILD | WS_VISIBLE | WS_TABSTOP | ES_AUTOHSCROLL;
  const DWORD exStyle = 0;
  put(&style, 4);
  put(&exStyle, 4);
  for (short value : {5, 5, 60, 12}) put(&value, 2);
  word(kEdit);
  word(0xFFFF);
  word(0x0081);  // the edit class
  word(0);       // no text
  word(0);       // no creation data
  return bytes;
}

using Check = std::function<void(HWND dialog)>;

// What the dialog's EN_CHANGE handler saw.
struct EditHandler {
  Check check;
  int changes = 0;
  int depth = 0;
  int deepest = 0;
  bool runaway = false;
};

INT_PTR CALLBACK EditDialogProc(HWND dialog, UINT message, WPARAM wparam, LPARAM lparam) {
  if (message == WM_INITDIALOG) {
    SetWindowLongPtrW(dialog, DWLP_USER, lparam);
    return TRUE;
  }
  auto* handler = reinterpret_cast<EditHandler*>(GetWindowLongPtrW(dialog, DWLP_USER));
  if (message != WM_COMMAND || handler == nullptr || !handler->check) return FALSE;
  if (LOWORD(wparam) != kEdit || HIWORD(wparam) != EN_CHANGE) return FALSE;
  ++handler->changes;
  if (handler->depth >= kNestingLimit) {
    handler->runaway = true;
    return TRUE;
  }
  ++handler->depth;
  handler->deepest = std::max(handler->deepest, handler->depth);
  handler->check(dialog);
  --handler->depth;
  return TRUE;
}

struct EditCase {
  const char* what;
  Check check;
  const char16_t* typed;
  const char16_t* expected;
};

class MeasureEditsTest : public winplat::testing::MachineRootTest {
 protected:
  void SetUp() override {
    bytes_ = EditDialogTemplate();
    dialog_ = CreateDialogIndirectParamW(nullptr, reinterpret_cast<LPCDLGTEMPLATEW>(bytes_.data()), nullptr,
                                         EditDialogProc, reinterpret_cast<LPARAM>(&handler_));
    ASSERT_NE(dialog_, nullptr);
  }
  void TearDown() override {
    if (dialog_) DestroyWindow(dialog_);
  }

  std::u16string EditText() const {
    WCHAR text[64] = {};
    GetDlgItemTextW(dialog_, kEdit, text, 64);
    return text;
  }

  void RunCases(const std::vector<EditCase>& cases) {
    for (const EditCase& c : cases) {
      SCOPED_TRACE(std::string(c.what) + ": \"" + winplat::to_utf8(c.typed) + "\"");
      handler_ = EditHandler{c.check};
      SetDlgItemTextW(dialog_, kEdit, c.typed);
      EXPECT_EQ(winplat::to_utf8(EditText()), winplat::to_utf8(c.expected));
      EXPECT_FALSE(handler_.runaway) << "the checks kept writing";
      EXPECT_LE(handler_.deepest, 9) << "one nesting per character at most";

      const int changes = handler_.changes;
      c.check(dialog_);
      EXPECT_EQ(handler_.changes, changes) << "the end text is not stable";
      EXPECT_EQ(winplat::to_utf8(EditText()), winplat::to_utf8(c.expected));
      handler_.check = nullptr;
    }
  }

  std::vector<std::uint8_t> bytes_;
  EditHandler handler_;
  HWND dialog_ = nullptr;
};

// The pages pass UnitsMM as the unit flag: the first pair is in tenths of an inch, the second in millimetres.
constexpr int kInchMin = 100, kInchMax = 4800, kMmMin = 250, kMmMax = 12200;

Check Whole(int useSecond, int minLength, int signedValue) {
  return [=](HWND dialog) {
    ValidateMeasureEdit(dialog, kEdit, useSecond, minLength, kInchMin, kInchMax, kMmMin, kMmMax, signedValue);
  };
}

Check WholeSigned(int useSecond) {
  return [=](HWND dialog) { ValidateMeasureEdit(dialog, kEdit, useSecond, 1, -500, 500, -1270, 1270, 1); };
}

TEST_F(MeasureEditsTest, WholeNumbersAreTidiedAndClampedIntoTheUnitsBounds) {
  RunCases({
      {"leading zeros go", Whole(0, 2, 0), u"007", u"7"},
      {"an empty text becomes 0", Whole(0, 2, 0), u"", u"0"},
      {"blanks around go", Whole(0, 2, 0), u"  12 ", u"12"},
      {"zeros, then blanks", Whole(0, 2, 0), u"0 12", u"12"},
      {"blanks only", Whole(0, 2, 0), u"   ", u"0"},
      {"a short number is still being typed", Whole(0, 2, 0), u"5", u"5"},
      {"inside the bounds", Whole(0, 2, 0), u"120", u"120"},
      {"below the first pair", Whole(0, 2, 0), u"050", u"50"},
      {"above the first pair", Whole(0, 2, 0), u"5000", u"4800"},
      {"inside the second pair", Whole(1, 2, 0), u"5000", u"5000"},
      {"above the second pair", Whole(1, 2, 0), u"99999", u"12200"},
      {"below the second pair", Whole(1, 2, 0), u"120", u"250"},
      {"a letter inside", Whole(0, 2, 0), u"1a2", u"12"},
      {"letters after", Whole(0, 2, 0), u"300mm", u"300"},
      {"nothing but letters", Whole(0, 2, 0), u"abc", u"0"},
      {"a minus in an unsigned edit", Whole(0, 2, 0), u"-300", u"300"},
      {"eight characters are read", Whole(1, 2, 0), u"123456789", u"12200"},
      {"a negative value", WholeSigned(0), u"-12", u"-12"},
      {"below the signed first pair", WholeSigned(0), u"-700", u"-500"},
      {"inside the signed second pair", WholeSigned(1), u"-700", u"-700"},
      {"a minus inside", WholeSigned(0), u"1-2", u"12"},
  });
}

Check Signed(int useSecond, int signedValue) {
  constexpr int kDefaultFirst = 7, kDefaultSecond = 9;
  if (!signedValue) {
    return [=](HWND dialog) {
      ValidateMeasureEditSigned(dialog, kEdit, useSecond, 1, 10, 500, 25, 1270, kDefaultSecond, kDefaultFirst, 0);
    };
  }
  return [=](HWND dialog) {
    ValidateMeasureEditSigned(dialog, kEdit, useSecond, 1, -500, 500, -1270, 1270, kDefaultSecond, kDefaultFirst, 1);
  };
}

TEST_F(MeasureEditsTest, SignedMeasuresAreCorrectedOneStepPerChange) {
  RunCases({
      {"a letter", Signed(0, 1), u"12a", u"12"},
      {"a minus after the first place", Signed(0, 1), u"1-2", u"12"},
      {"a doubled minus", Signed(0, 1), u"--5", u"-5"},
      {"a blank inside", Signed(0, 1), u"1 2", u"12"},
      {"leading zeros", Signed(0, 1), u"007", u"7"},
      {"punctuation", Signed(0, 1), u"1.5", u"15"},
      {"nothing but letters", Signed(0, 1), u"abc", u"0"},
      {"a negative value", Signed(0, 1), u"-42", u"-42"},
      {"above the first pair", Signed(0, 1), u"999", u"500"},
      {"inside the second pair", Signed(1, 1), u"999", u"999"},
      {"below the second pair", Signed(1, 1), u"-9999", u"-1270"},
      {"a lone minus takes the first default", Signed(0, 1), u"-", u"7"},
      {"a lone minus takes the second default", Signed(1, 1), u"-", u"9"},
      {"a minus in an unsigned edit takes the first minimum", Signed(0, 0), u"-5", u"10"},
      {"a minus in an unsigned edit takes the second minimum", Signed(1, 0), u"-5", u"25"},
  });
}

Check Decimal(UINT maximum, int resetValue) {
  return [=](HWND dialog) { ValidateMeasureEditDecimal(dialog, kEdit, 0, maximum, resetValue); };
}

TEST_F(MeasureEditsTest, DecimalValuesKeepToTheDigitsOfTheirMaximum) {
  RunCases({
      {"more digits than the maximum", Decimal(50, 25), u"123", u"25"},
      {"as many digits as the maximum", Decimal(100, 25), u"999", u"999"},
      {"within the maximum", Decimal(50, 25), u"42", u"42"},
      {"a letter", Decimal(50, 25), u"4a", u"4"},
      {"a minus", Decimal(50, 25), u"-3", u"3"},
      {"an empty text", Decimal(50, 25), u"", u"0"},
      {"a blank before", Decimal(50, 25), u" 7", u"7"},
      {"a blank inside", Decimal(50, 25), u"1 2", u"12"},
      {"leading zeros", Decimal(50, 25), u"0042", u"42"},
      {"zeros only", Decimal(50, 25), u"000", u"0"},
  });
}

}  // namespace
