// The list of found controllers: arrival order counted from 1, the cursor of GetNext, the accessors' copies and
// their answers for missing texts.

#include <gtest/gtest.h>

#include <algorithm>
#include <string>

#include "base/winplat.h"
#include "controller_list.h"
#include "controller_record.h"

namespace {

// A record whose texts all name the controller `name`, and with the address missing when asked.
ControllerRecord RecordOf(const std::u16string& name, bool withAddress = true) {
  // Value-initialized so that any text left out stays null, which the getters then answer with 1.
  ControllerRecord record{};
  for (int text = 0; text < kControllerTextCount; ++text) {
    // Each text is the name with its index digit appended, so the model (index 3) of "a" reads
    // "a3". Only the address can be left out.
    if (text != kControllerAddress || withAddress) record.texts[text] = NewControllerText(name + char16_t(u'0' + text));
  }
  return record;
}

// Gives the decimal number as UTF-16 text, so the record added i-th carries the model "m<i>3".
std::u16string ControllerNumberText(int number) { return winplat::from_utf8(std::to_string(number)); }

// Reads the model through the accessor and then releases it. It answers "(none)" when the list
// gave no accessor and "(missing)" when GetModel answered 1.
std::u16string ModelOf(CController* controller) {
  if (!controller) return u"(none)";
  WCHAR buffer[260] = {};
  const int result = controller->GetModel(buffer);
  controller->Release();
  return result == 0 ? std::u16string(buffer) : u"(missing)";
}

class ControllerListTest : public ::testing::Test {
 protected:
  // Releasing the list also frees the texts of every record it took over.
  void TearDown() override { list_->Release(); }

  void Add(const std::u16string& name, bool withAddress = true) {
    // The record lives on the stack, but its heap texts pass to the list, so the test never frees
    // them itself.
    ControllerRecord record = RecordOf(name, withAddress);
    static_cast<IControllerList*>(list_)->Add(&record);
  }

  ControllerList* list_ = new ControllerList();
};

TEST_F(ControllerListTest, AnEmptyListGivesNoController) {
  EXPECT_EQ(list_->GetCount(), 0);
  // On an empty list, even n of 1 or less, which otherwise clamps to the first, gives no
  // controller.
  for (int n : {0, 1}) EXPECT_EQ(list_->GetAt(n), nullptr);
  EXPECT_EQ(list_->GetFirst(), nullptr);
  EXPECT_EQ(list_->GetNext(), nullptr);
  EXPECT_EQ(list_->GetLast(), nullptr);
  // A null record is ignored, so the count stays 0.
  static_cast<IControllerList*>(list_)->Add(nullptr);
  EXPECT_EQ(list_->GetCount(), 0);
}

TEST_F(ControllerListTest, ControllersInArrivalOrderCountedFromOne) {
  for (const char16_t* name : {u"a", u"b", u"c"}) Add(name);
  EXPECT_EQ(list_->GetCount(), 3);
  struct Case {
    int n;
    std::u16string model;
  };
  // With 3 controllers, -5 and 0 clamp to the first and 4 lies past the count.
  for (const Case& c : {Case{-5, u"a3"}, Case{0, u"a3"}, Case{1, u"a3"}, Case{2, u"b3"}, Case{3, u"c3"},
                        Case{4, u"(none)"}}) {
    SCOPED_TRACE(c.n);
    EXPECT_EQ(ModelOf(list_->GetAt(c.n)), c.model);
  }
  EXPECT_EQ(ModelOf(list_->GetFirst()), u"a3");
  EXPECT_EQ(ModelOf(list_->GetLast()), u"c3");
}

TEST_F(ControllerListTest, GetNextFollowsTheCursorThatGetAtSets) {
  for (const char16_t* name : {u"a", u"b", u"c"}) Add(name);
  EXPECT_EQ(ModelOf(list_->GetNext()), u"a3");  // a fresh list starts before the first
  EXPECT_EQ(ModelOf(list_->GetNext()), u"b3");
  // GetAt moves the cursor to the third place, so the next GetNext runs past the end.
  EXPECT_EQ(ModelOf(list_->GetAt(3)), u"c3");
  EXPECT_EQ(ModelOf(list_->GetNext()), u"(none)");
  // Out of range leaves the cursor where it was.
  EXPECT_EQ(ModelOf(list_->GetNext()), u"(none)");
  // GetAt(1) puts the cursor back on the first, so GetNext continues with the second.
  EXPECT_EQ(ModelOf(list_->GetAt(1)), u"a3");
  EXPECT_EQ(ModelOf(list_->GetNext()), u"b3");
}

// Reads in any order answer the node of their place, also after the cursor has moved far along; the list holds
// at most kMaxControllers, and the records beyond are dropped (their texts freed).
TEST_F(ControllerListTest, AFullListDropsFurtherRecordsAndReadsInAnyOrderFindTheirNode) {
  // The last 20 records come after the list is full and are dropped.
  for (int i = 0; i < kMaxControllers + 20; ++i) Add(u"m" + ControllerNumberText(i));
  ASSERT_EQ(list_->GetCount(), kMaxControllers);
  // Place n holds the record added at index n - 1, so place 1 reads "m03".
  for (int n = 1; n <= kMaxControllers; ++n) EXPECT_EQ(ModelOf(list_->GetAt(n)), u"m" + ControllerNumberText(n - 1) + u"3");
  EXPECT_EQ(ModelOf(list_->GetAt(kMaxControllers + 1)), u"(none)");
  // Jumping back and forth, repeating a place and 0 (clamped to place 1, "m03") all land on the
  // node of that place.
  for (const int n : {7, 3, 300, 300, 1, 0, 511, 2}) {
    EXPECT_EQ(ModelOf(list_->GetAt(n)), u"m" + ControllerNumberText(std::max(n, 1) - 1) + u"3") << n;
  }
  // The last read was GetAt(2), so GetNext gives place 3, the record of index 2.
  EXPECT_EQ(ModelOf(list_->GetNext()), u"m23");
  EXPECT_EQ(ModelOf(list_->GetLast()), u"m" + ControllerNumberText(kMaxControllers - 1) + u"3");
}

TEST_F(ControllerListTest, EachGetterCopiesItsTextOrAnswersOne) {
  Add(u"x", false);
  CController* controller = list_->GetFirst();
  ASSERT_NE(controller, nullptr);
  using Getter = int (CController::*)(WCHAR*);
  const Getter getters[] = {&CController::GetAddress,      &CController::GetHostName, &CController::GetManufacturer,
                            &CController::GetModel,        &CController::GetRelease,  &CController::GetBackchannel};
  for (int text = 0; text < kControllerTextCount; ++text) {
    SCOPED_TRACE(text);
    WCHAR buffer[260];
    // Filling the buffer with '#' shows that a getter answering 1 writes nothing.
    std::fill(std::begin(buffer), std::end(buffer), u'#');
    const int result = (controller->*getters[text])(buffer);
    // Without a buffer the answer is 1, even for a text that is present.
    EXPECT_EQ((controller->*getters[text])(nullptr), 1);
    if (text == kControllerAddress) {
      EXPECT_EQ(result, 1);
      EXPECT_EQ(buffer[0], u'#');
    } else {
      EXPECT_EQ(result, 0);
      // Text index 1 reads "x1", index 5 reads "x5".
      EXPECT_EQ(std::u16string(buffer), u"x" + std::u16string(1, char16_t(u'0' + text)));
    }
  }
  controller->Release();
}

TEST(ControllerText, TextsAreCutToTheirBlock) {
  const std::u16string name(200, u'n');
  WCHAR* text = NewControllerText(name);
  ASSERT_NE(text, nullptr);
  // 129 is kControllerTextChars (260 / 2 - 1), so the 200-character name is cut to that length.
  EXPECT_EQ(std::u16string(text), name.substr(0, 129));
  delete[] text;
}

}  // namespace
