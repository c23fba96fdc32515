/*
 * Checks CConflictsPrepare, which collects ConflictEntry records. Each record is compared byte for
 * byte against an expected {kind, group, setting, control, oldValue, newValue}. The list copies
 * what AddConflict or AddNotice is given and hands the whole buffer over through TakeEntries.
 * After that the list is empty, and the caller releases the buffer with LocalFree. The Check
 * methods look at a setting through a pointer. Allowed or unset values stay, and any other value
 * is overwritten with the given default and recorded with its old value.
 */
#include "sheet/conflicts_prepare.h"

#include <gtest/gtest.h>

#include <cstring>
#include <memory>
#include <optional>
#include <vector>

#include "base/memory.h"
#include "conflict_entry_test_support.h"
#include "settings/option_tables.h"

namespace {

using conflict_test::SameConflictEntry;

// AddConflict returns the new count. A null entry is ignored, so the count stays at 2. Each call
// stores a copy, so changing `entry` afterwards only shows in the second record.
TEST(ConflictsPrepareTest, EntriesAreCopiedAndHandedOver) {
  CConflictsPrepare list;
  EXPECT_EQ(list.Count(), 0);
  EXPECT_EQ(list.Entries(), nullptr);
  ConflictEntry entry{1, 2, 3, 4, 5, 6};
  EXPECT_EQ(list.AddConflict(&entry), 1);
  entry.oldValue = 50;  // the list holds its own copy
  EXPECT_EQ(list.AddConflict(&entry), 2);
  EXPECT_EQ(list.AddConflict(nullptr), 2);
  ASSERT_EQ(list.Count(), 2);
  EXPECT_TRUE(SameConflictEntry(list.Entries()[0], ConflictEntry{1, 2, 3, 4, 5, 6}));
  EXPECT_TRUE(SameConflictEntry(list.Entries()[1], ConflictEntry{1, 2, 3, 4, 50, 6}));

  // TakeEntries passes ownership of the buffer to the caller and leaves the list empty, with a
  // zero count and a null pointer.
  ConflictEntry* taken = list.TakeEntries();
  ASSERT_NE(taken, nullptr);
  EXPECT_EQ(taken[1].oldValue, 50);
  EXPECT_EQ(list.Count(), 0);
  EXPECT_EQ(list.Entries(), nullptr);
  // LocalFree returns null when it succeeds, which shows the buffer came from the local heap and
  // now belongs to the test.
  EXPECT_EQ(LocalFree(taken), nullptr);
}

// One row per CheckValueInList case: the setting before the call, the allowed values, how many of
// them are searched, the setting expected afterwards, and whether a record is appended.
struct ListCase {
  const char* name;
  std::int32_t setting;
  std::vector<std::int32_t> allowed;
  std::int32_t count;  // entries of `allowed` that count
  std::int32_t expectedSetting;
  bool added;
};

// 9999 and -1 count as unset and are never replaced. In the row with count 2, only 1 and 4 are
// searched, so 7 is replaced by the default 20. An empty list or a negative count finds nothing,
// so the value is replaced.
const ListCase kListCases[] = {
    {"allowed value stays", 4, {1, 4, 7}, 3, 4, false},
    {"unset value stays", 9999, {1}, 1, 9999, false},
    {"value -1 stays", -1, {1}, 1, -1, false},
    {"value beyond the counted entries", 7, {1, 4, 7}, 2, 20, true},
    {"value not offered", 5, {1, 4, 7}, 3, 20, true},
    {"empty list", 1, {}, 0, 20, true},
    {"negative count", 1, {1}, -4, 20, true},
};

TEST(ConflictsPrepareTest, CheckValueInListReplacesValuesThatAreNotOffered) {
  for (const ListCase& c : kListCases) {
    CConflictsPrepare list;
    std::int32_t setting = c.setting;
    ConflictEntry entry{0, 3, 3170, 1090, 0, 0};
    // An empty vector is passed as a null pointer, so the method must not read the list when count
    // is 0 or negative.
    list.CheckValueInList(c.count, c.allowed.empty() ? nullptr : c.allowed.data(), &setting, 20, &entry);
    EXPECT_EQ(setting, c.expectedSetting) << c.name;
    // The caller's entry is filled in on every call, with the old value and the replaced kind,
    // even when nothing is appended.
    EXPECT_EQ(entry.oldValue, c.setting) << c.name;
    EXPECT_EQ(entry.kind, conflict_kind::kReplaced) << c.name;
    ASSERT_EQ(list.Count(), c.added ? 1 : 0) << c.name;
    if (c.added) {
      // The appended record keeps group, setting and control from the caller's entry and adds kind
      // 1, the original value and the default 20.
      EXPECT_TRUE(SameConflictEntry(list.Entries()[0], ConflictEntry{1, 3, 3170, 1090, c.setting, 20})) << c.name;
    }
  }
}

// Zeroes a description and a DEVMODE and offers rotations 1 and 2, so CheckOption and
// CheckOptionAsKind4 can be run against RotVal.
class CheckOptionTest : public ::testing::Test {
 protected:
  void SetUp() override {
    description_ = std::make_unique<PrinterDescription>();
    std::memset(description_.get(), 0, sizeof *description_);
    devMode_ = std::make_unique<DriverDevMode>();
    std::memset(devMode_.get(), 0, sizeof *devMode_);
    // Rotations 1 and 2 offered; the entry after them holds 0 ("0°", text 7400).
    description_->RotNum = 2;
    description_->RotVal[0] = 1;
    description_->RotVal[1] = 2;
  }

  std::unique_ptr<PrinterDescription> description_;
  std::unique_ptr<DriverDevMode> devMode_;
};

// With rotation 5 not offered, the rotation control records kind 7 with 7400 as the old value and
// 6251 as the new one, for both variants. Control 132 records the raw values instead, with kind 1
// or 4 depending on the variant. In every row an unoffered value is set to the default 9999.
TEST_F(CheckOptionTest, RecordsTheOptionTextOrTheReplacedValue) {
  struct Row {
    const char* name;
    bool asKind4;
    std::int32_t control;
    std::int32_t count;
    std::int32_t setting;
    std::optional<ConflictEntry> expected;
    std::int32_t expectedSetting;
  };
  const Row rows[] = {
      {"offered", false, option_control::kRotation, 2, 2, std::nullopt, 2},
      {"printer default", false, option_control::kRotation, 2, 9999, std::nullopt, 9999},
      {"not offered, with an option text", false, option_control::kRotation, 2, 5,
       ConflictEntry{7, 32, 3080, 1036, 7400, 6251}, 9999},
      {"not offered, kind 4 variant", true, option_control::kRotation, 2, 5, ConflictEntry{7, 32, 3080, 1036, 7400, 6251},
       9999},
      {"control without options", false, 132, 2, 5, ConflictEntry{1, 32, 3080, 132, 5, 9999}, 9999},
      {"control without options, kind 4", true, 132, 2, 5, ConflictEntry{4, 32, 3080, 132, 5, 9999}, 9999},
      // A full list: the position after it lies outside the list and has no text.
      {"count at the list's room", false, option_control::kRotation, 10, 5, ConflictEntry{1, 32, 3080, 1036, 5, 9999},
       9999},
  };
  for (const Row& r : rows) {
    CConflictsPrepare list;
    std::int32_t setting = r.setting;
    // The kind and value fields start at 0 so that the expected records show what the method
    // wrote.
    ConflictEntry entry{0, 32, 3080, r.control, 0, 0};
    if (r.asKind4) {
      list.CheckOptionAsKind4(r.count, description_->RotVal, description_.get(), &setting, 9999, &entry,
                              devMode_.get());
    } else {
      list.CheckOption(r.count, description_->RotVal, description_.get(), &setting, 9999, &entry, devMode_.get());
    }
    EXPECT_EQ(setting, r.expectedSetting) << r.name;
    ASSERT_EQ(list.Count(), r.expected ? 1 : 0) << r.name;
    if (r.expected) {
      const ConflictEntry& got = list.Entries()[0];
      EXPECT_TRUE(SameConflictEntry(got, *r.expected))
          << r.name << ": " << got.kind << " " << got.group << " " << got.setting << " " << got.control << " "
          << got.oldValue << " " << got.newValue;
    }
  }
}

// CheckRange keeps a value only when it lies in 10..50, ends included, or equals the default.
// Values 9 and 51 fall outside, become 9999 and are recorded with kind 1.
TEST(ConflictsPrepareTest, CheckRangeReplacesValuesOutsideTheRange) {
  struct Row {
    std::int32_t setting;
    std::int32_t expectedSetting;
    bool added;
  };
  // Range 10..50, default 9999: the default itself stays even though it lies outside.
  const Row rows[] = {{9999, 9999, false}, {10, 10, false}, {50, 50, false}, {9, 9999, true}, {51, 9999, true}};
  for (const Row& r : rows) {
    CConflictsPrepare list;
    std::int32_t setting = r.setting;
    // The -7 placeholders must be overwritten: the expected record holds the original setting and
    // 9999.
    ConflictEntry entry{0, 16, 3070, 0, -7, -7};
    list.CheckRange(10, 50, &setting, 9999, &entry);
    EXPECT_EQ(setting, r.expectedSetting) << r.setting;
    ASSERT_EQ(list.Count(), r.added ? 1 : 0) << r.setting;
    if (r.added) {
      EXPECT_TRUE(SameConflictEntry(list.Entries()[0], ConflictEntry{1, 16, 3070, 0, r.setting, 9999}));
    }
  }
}

// AddNotice copies the entry, sets its kind to 5 and its new value to 6252, and returns the count.
// A null entry leaves the count at 1.
TEST(ConflictsPrepareTest, NoticeIsKind5WithItsText) {
  CConflictsPrepare list;
  ConflictEntry entry{0, 0, 6183, 0, 1, 0};
  EXPECT_EQ(list.AddNotice(&entry), 1);
  EXPECT_TRUE(SameConflictEntry(list.Entries()[0], ConflictEntry{5, 0, 6183, 0, 1, 6252}));
  EXPECT_EQ(list.AddNotice(nullptr), 1);
}

}  // namespace
