// The merge of an imported list into the two lists, as a table: what each size's status becomes, what the
// lists hold afterwards, and which questions and warnings the user saw, in order.

#include <gtest/gtest.h>

#include <algorithm>
#include <deque>
#include <string>
#include <vector>

#include "base/winplat.h"
#include "profiles/custom_size_import.h"
#include "profiles/custom_size_lists.h"
#include "profiles/custom_size_warnings_ids.h"
#include "sheet/page_size_embedded.h"
#include "custom_size_file_test_support.h"

namespace {

using custom_size_file_test::ListLines;
using custom_size_file_test::Record;
using winplat::ui::DialogSession;

// The two lists in memory, with the rules of the Custom size dialog's tree.
class ListsTarget : public CustomSizeImportTarget {
 public:
  // Holds copies of both lists. bounds_ is the range that the merge's limit check uses, and
  // canEditShared_ decides whether a shared entry may be replaced.
  ListsTarget(std::vector<CustomSizeRecord> shared, std::vector<CustomSizeRecord> local, bool canEditShared,
              CustomSizeBounds bounds)
      : shared_(std::move(shared)), local_(std::move(local)), canEditShared_(canEditShared), bounds_(bounds) {}

  // Any non-zero result from IsWithinCustomSizeBounds counts as within bounds_.
  bool IsEntryWithinLimits(const CustomSizeRecord& record) override {
    return IsWithinCustomSizeBounds(record, bounds_, 1) != 0;
  }
  // Searches only the list asked for. The order of shared first, then local, comes from the merge,
  // as the last named MergeRules row checks.
  const CustomSizeRecord* FindEntry(bool shared, const CustomSizeRecord& record) override {
    return Find(shared ? shared_ : local_, record);
  }
  // The entry must already exist; otherwise the assertion fails and returns before anything is
  // written. Every field except the name is taken from the record. The old name is kept and
  // zero-filled to the full array, so Find still matches it.
  void UpdateEntry(bool shared, const CustomSizeRecord& record) override {
    CustomSizeRecord* found = Find(shared ? shared_ : local_, record);
    ASSERT_NE(found, nullptr);
    const std::u16string name = RecordName(*found);
    *found = record;
    std::fill(std::begin(found->name), std::end(found->name), u'\0');
    std::copy(name.begin(), name.end(), found->name);
  }
  // Always accepts and sets no cap. The merge sees a full local list only through LocalCount.
  bool AddLocalEntry(const CustomSizeRecord& record) override {
    local_.push_back(record);
    return true;
  }
  std::int32_t LocalCount() const override { return static_cast<std::int32_t>(local_.size()); }
  bool CanEditShared() const override { return canEditShared_; }

  const std::vector<CustomSizeRecord>& shared() const { return shared_; }
  const std::vector<CustomSizeRecord>& local() const { return local_; }

 private:
  // Compares the whole name array, including the characters after the terminator, so it relies on
  // names padded with zeros as Record makes them. The match is exact and case-sensitive.
  static CustomSizeRecord* Find(std::vector<CustomSizeRecord>& list, const CustomSizeRecord& record) {
    for (CustomSizeRecord& entry : list) {
      if (std::equal(std::begin(entry.name), std::end(entry.name), std::begin(record.name))) return &entry;
    }
    return nullptr;
  }

  std::vector<CustomSizeRecord> shared_;
  std::vector<CustomSizeRecord> local_;
  bool canEditShared_;
  CustomSizeBounds bounds_;
};

// A list as "name length x width" texts.
std::vector<std::string> Texts(const std::vector<CustomSizeRecord>& list) {
  // Length comes before width, both in stored tenths of a millimetre, for example "S 2970x2100".
  std::vector<std::string> texts;
  for (const CustomSizeRecord& size : list) {
    texts.push_back(winplat::to_utf8(RecordName(size)) + " " + std::to_string(size.length) + "x" +
                    std::to_string(size.width));
  }
  return texts;
}

// `count` local sizes named L0, L1 ...
std::vector<CustomSizeRecord> ManyLocal(int count) {
  std::vector<CustomSizeRecord> list;
  // Each size is 3000 by 2500, inside the bounds that MergeRules uses.
  for (int i = 0; i < count; ++i) list.push_back(Record(u"L" + winplat::from_utf8(std::to_string(i)), 3000, 2500));
  return list;
}

// One row of the MergeRules table. Its statuses are compared one by one, by index, with
// import.entries.
struct MergeCase {
  const char* what;
  std::vector<CustomSizeRecord> shared, local;
  bool canEditShared;
  std::vector<CustomSizeRecord> imported;
  std::deque<int> answers;  // IDYES or IDNO, one per question
  std::vector<ImportStatus> statuses;
  std::vector<std::string> sharedAfter, localAfter;  // empty with `unchanged`
  std::vector<std::string> shown;
  // When set, both lists must equal the row's input lists, and sharedAfter and localAfter are not
  // read.
  bool unchanged = false;
};

// Questions and warnings are told apart by the controls they hold, so each recorded line starts
// with the dialog's kind.
class CustomSizeImportTest : public custom_size_file_test::CustomSizeDialogTest {
 protected:
  // Every dialog the merge opens, recorded as one line; questions answered from `answers`.
  void ExpectDialogs(std::size_t count, std::deque<int>& answers, std::vector<std::string>& shown) {
    // Queues count scripts before the merge runs, and each script handles one dialog that the
    // driver opens.
    for (std::size_t i = 0; i < count; ++i) {
      driver().expect_dialog([&answers, &shown](DialogSession& s) {
        const HWND dialog = s.handle();
        if (GetDlgItem(dialog, IDC_CUSTOM_EXISTS_LIST)) {
          // Only the first five characters of the list text are kept, enough to tell "Share" from
          // "Local".
          shown.push_back("replace " + winplat::to_utf8(s.text(IDC_CUSTOM_EXISTS_OLD_NAME) + u" " +
                                                        s.text(IDC_CUSTOM_EXISTS_OLD_SIZE) + u" by " +
                                                        s.text(IDC_CUSTOM_EXISTS_NEW_SIZE) + u" in " +
                                                        s.text(IDC_CUSTOM_EXISTS_LIST).substr(0, 5)));
          // When no answers are left, the question is answered No.
          const int answer = answers.empty() ? IDNO : answers.front();
          if (!answers.empty()) answers.pop_front();
          s.click(answer);
          return;
        }
        // A dialog that is neither the question, the out-of-range warning nor the name-taken
        // warning is taken to be the full-list warning. That warning keeps its sizes in a list box
        // of its own.
        std::string line = GetDlgItem(dialog, IDC_CUSTOM_WARNING_OUT_OF_RANGE)    ? "out of range:"
                           : GetDlgItem(dialog, IDC_CUSTOM_WARNING_ALREADY_EXIST) ? "taken:"
                                                                                 : "full:";
        const int list = GetDlgItem(dialog, IDC_CUSTOM_WARNING_FULL_LIST) ? IDC_CUSTOM_WARNING_FULL_LIST
                                                                          : IDC_CUSTOM_WARNING_LIST;
        for (const std::u16string& entry : ListLines(s, list)) line += " " + winplat::to_utf8(entry);
        shown.push_back(line);
        s.ok();
      });
    }
  }

  // A standard size's name in other letters.
  std::u16string StandardNameInOtherCase() {
    std::u16string name;
    // Takes the name of the standard size at index 0.
    CPageSizeEmbedded(&context_, nullptr).GetName(&name, 0);
    EXPECT_FALSE(name.empty());
    // Swaps ASCII case only, moving by 32 between upper and lower case, so "Ab" becomes "aB".
    // Every other character stays as it is.
    for (char16_t& c : name) c = (c >= u'A' && c <= u'Z') ? c + 32 : (c >= u'a' && c <= u'z') ? c - 32 : c;
    return name;
  }
};

// Each row builds fresh lists, runs the merge once, then checks the dialogs shown, the statuses
// and both lists afterwards.
TEST_F(CustomSizeImportTest, MergeRules) {
  const CustomSizeRecord shared = Record(u"S", 2970, 2100);
  const CustomSizeRecord local = Record(u"L", 4200, 2970);
  const std::u16string standard = StandardNameInOtherCase();
  const std::string standardText = winplat::to_utf8(standard);
  using enum ImportStatus;
  // The dialogs show width by length in millimetres: S, with length 2970 and width 2100, shows as
  // (210x297) mm. A landscape import such as Wide 2980x3000 is stored with the longer side as
  // length.
  std::vector<MergeCase> cases = {
      {"a new size is added to the local list", {shared}, {local}, true, {Record(u"N", 3000, 2500)}, {}, {Accepted},
       {"S 2970x2100"}, {"L 4200x2970", "N 3000x2500"}, {}},
      {"the same size in the shared list changes nothing", {shared}, {local}, false, {Record(u"S", 2970, 2100, 1, 1)},
       {}, {Accepted}, {}, {}, {}, true},
      {"another size in the shared list, replaced", {shared}, {local}, true, {Record(u"S", 3000, 2200)}, {IDYES},
       {Accepted}, {"S 3000x2200"}, {"L 4200x2970"}, {"replace S (210x297) mm by (220x300) mm in Share"}},
      {"another size in the shared list, kept", {shared}, {local}, true, {Record(u"S", 3000, 2200)}, {IDNO},
       {Rejected}, {}, {}, {"replace S (210x297) mm by (220x300) mm in Share"}, true},
      {"another size in the shared list the user may not change", {shared}, {local}, false,
       {Record(u"S", 3000, 2200)}, {}, {NameTaken}, {}, {}, {"taken: S (220x300) mm"}, true},
      {"another size in the local list, replaced", {shared}, {local}, false, {Record(u"L", 5000, 3000)}, {IDYES},
       {Accepted}, {"S 2970x2100"}, {"L 5000x3000"}, {"replace L (297x420) mm by (300x500) mm in Local"}},
      {"another size in the local list, kept", {shared}, {local}, false, {Record(u"L", 5000, 3000)}, {IDNO},
       {Rejected}, {}, {}, {"replace L (297x420) mm by (300x500) mm in Local"}, true},
      {"out of the limits, before any other rule", {shared}, {local}, true,
       {Record(u"S", 200000, 2100), Record(u"Narrow", 3000, 2000)}, {}, {Rejected, Rejected}, {}, {},
       {"out of range: Narrow (200x300) mm S (210x20000) mm"}, true},
      {"a standard size's name in other letters", {shared}, {local}, true, {Record(standard, 3000, 2500)}, {},
       {NameTaken}, {}, {}, {"taken: " + standardText + " (250x300) mm"}, true},
      {"a landscape size is turned", {}, {}, true, {Record(u"Wide", 2980, 3000)}, {}, {Accepted}, {},
       {"Wide 3000x2980"}, {}},
      {"a second size of one name meets the first in the local list", {}, {}, true,
       {Record(u"D", 3000, 2500), Record(u"D", 3500, 2500)}, {IDNO}, {Accepted, Rejected}, {}, {"D 3000x2500"},
       {"replace D (250x300) mm by (250x350) mm in Local"}},
      {"a name in both lists is matched in the shared list first", {Record(u"B", 2970, 2100)},
       {Record(u"B", 3000, 2500)}, false, {Record(u"B", 3000, 2500)}, {}, {NameTaken}, {}, {},
       {"taken: B (250x300) mm"}, true},
  };
  // With 99 local sizes three new ones: one is added, two find the list full.
  MergeCase full{"a full local list", {}, ManyLocal(99), true,
                 {Record(u"X", 3000, 2500), Record(u"Z", 3000, 2500), Record(u"Y", 3000, 2500)}, {},
                 {Accepted, LocalListFull, LocalListFull}, {}, {}, {"full: Y (250x300) mm Z (250x300) mm"}};
  // The expected local list is the 99 sizes unchanged plus X. Only X is accepted, so the list
  // takes at most 100 entries here. The full warning lists Y before Z, although Z was imported
  // first.
  full.localAfter = Texts(full.local);
  full.localAfter.push_back("X 3000x2500");
  cases.push_back(full);

  // Width runs from 2100 to 9140 and length from 2970 to 150000 tenths. Narrow's width of 2000 and
  // S's length of 200000 fall outside, so both are refused and shown in one warning,
  // alphabetically rather than in import order.
  const CustomSizeBounds bounds{2100, 9140, 2970, 150000};
  for (MergeCase& c : cases) {
    SCOPED_TRACE(c.what);
    ListsTarget target(c.shared, c.local, c.canEditShared, bounds);
    CustomSizeImportList import;
    // Every entry starts as LocalListFull, and count grows by one with each imported size.
    for (const CustomSizeRecord& size : c.imported) {
      import.entries[static_cast<std::size_t>(import.count++)] = {size, ImportStatus::LocalListFull};
    }
    std::vector<std::string> shown;
    ExpectDialogs(c.shown.size(), c.answers, shown);
    // Each dialog the merge opens runs one of the scripts queued just above.
    MergeImportedSizes(import, target, context_, nullptr);

    EXPECT_EQ(shown, c.shown);
    // No queued script may be left over, so the row's count of dialogs is exact.
    EXPECT_EQ(driver().scripts_left(), 0u);
    for (std::size_t i = 0; i < c.statuses.size(); ++i) EXPECT_EQ(import.entries[i].status, c.statuses[i]) << i;
    EXPECT_EQ(Texts(target.shared()), c.unchanged ? Texts(c.shared) : c.sharedAfter);
    EXPECT_EQ(Texts(target.local()), c.unchanged ? Texts(c.local) : c.localAfter);
  }
}

// What a file says beyond the numbers of the dialog's unit is not trusted: the other unit's numbers come from
// the unit the size was entered in, as for a typed size, and a size the dialog could not have made is refused.
TEST_F(CustomSizeImportTest, ImportedSizesAreMadeAsTypedOnes) {
  // taken says whether the size must land in the local list. When it does, stored is compared with
  // the result field by field, the whole name array included, through SameRecord.
  struct ImportedSizeCase {
    const char* what;
    CustomSizeRecord imported;
    bool taken;
    CustomSizeRecord stored;  // with `taken`
  };
  // In millimetres, 2970 and 2100 tenths give 1169 and 826 hundredths of an inch (297 / 25.4 =
  // 11.693, and 210 / 25.4 = 8.267 is cut), whatever the file said. In inches, 1169 and 826 give
  // 2969 and 2098 tenths (296.93 and 209.80 mm). A flagWord of 0 means millimetres and 1 means
  // inches; any other value is refused.
  const ImportedSizeCase cases[] = {
      {"millimetres: the file's inch numbers are replaced", Record(u"M", 2970, 2100, 300000000, 1, 0), true,
       Record(u"M", 2970, 2100, 1169, 826, 0)},
      {"inches: the file's millimetre numbers are replaced", Record(u"I", 2100, 2970, 1169, 826, 1), true,
       Record(u"I", 2969, 2098, 1169, 826, 1)},
      {"inches: turned when landscape", Record(u"T", 2970, 2100, 826, 1169, 1), true,
       Record(u"T", 2969, 2098, 1169, 826, 1)},
      {"inches that give a size outside the limits", Record(u"O", 2970, 2100, 300000000, 1, 1), false, {}},
      {"a unit that is neither", Record(u"U", 2970, 2100, 1169, 826, 2), false, {}},
      {"a negative unit", Record(u"N", 2970, 2100, 1169, 826, -1), false, {}},
      {"no name", Record(u"", 2970, 2100, 1169, 826, 0), false, {}},
      {"a length of 0 in the entered unit", Record(u"Z", 0, 2100, 1169, 826, 0), false, {}},
      {"a negative width in the entered unit", Record(u"W", 2970, 2100, 1169, -826, 1), false, {}},
  };
  // The lower bounds here are 2000 and 2900, so the inch rows' 2098 by 2969 still fits.
  const CustomSizeBounds bounds{2000, 9140, 2900, 150000};
  for (const ImportedSizeCase& c : cases) {
    SCOPED_TRACE(c.what);
    ListsTarget target({}, {}, true, bounds);
    CustomSizeImportList import;
    import.entries[0] = {c.imported, ImportStatus::LocalListFull};
    import.count = 1;
    std::vector<std::string> shown;
    std::deque<int> answers;
    // A refused size must raise exactly one warning, and an accepted one none.
    ExpectDialogs(c.taken ? 0 : 1, answers, shown);
    MergeImportedSizes(import, target, context_, nullptr);
    EXPECT_EQ(driver().scripts_left(), 0u);
    EXPECT_EQ(import.entries[0].status, c.taken ? ImportStatus::Accepted : ImportStatus::Rejected);
    ASSERT_EQ(target.local().size(), c.taken ? 1u : 0u);
    if (c.taken) EXPECT_TRUE(custom_size_file_test::SameRecord(target.local()[0], c.stored));
    if (!c.taken) EXPECT_EQ(shown.size(), 1u);
  }
}

}  // namespace
