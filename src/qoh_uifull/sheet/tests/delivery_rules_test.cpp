/*
 * Checks the delivery rules. ResolveDeliveryConflicts corrects a DEVMODE against a printer
 * description reached through a PropertySheetContext. When asked to record, it also appends
 * ConflictEntry records to a CConflictsPrepare list. Rules cover missing finisher units, sources
 * and media types that cannot be folded, fold methods, fold and delivery options, and binding
 * strips. In several tests, one rule's correction decides what a later rule sees. Smaller helpers
 * are checked as well: clearing or selecting the delivery flags, looking up finishers and selected
 * media, and deciding whether a finishing option suits the current medium.
 */
#include "sheet/delivery_rules.h"

#include <gtest/gtest.h>

#include <cstring>
#include <memory>
#include <string>
#include <vector>

#include "base/memory.h"
#include "conflict_entry_test_support.h"

namespace {

using conflict_test::SameConflictEntry;

// Writes every record as {kind group setting control old new}, so a failed assertion shows the
// whole list.
std::string Describe(const CConflictsPrepare& list) {
  std::string text;
  for (std::int32_t i = 0; i < list.Count(); ++i) {
    const ConflictEntry& e = list.Entries()[i];
    text += "{" + std::to_string(e.kind) + " " + std::to_string(e.group) + " " + std::to_string(e.setting) + " " +
            std::to_string(e.control) + " " + std::to_string(e.oldValue) + " " + std::to_string(e.newValue) + "}";
  }
  return text;
}

// A DEVMODE and a description behind a sheet context; the description has every delivery unit and
// nothing else until a test says otherwise.
class DeliveryRulesTest : public ::testing::Test {
 protected:
  // Each call builds a fresh zeroed description and DEVMODE and points the context at them. The
  // list is kept, which is why loops call ClearList after SetUp.
  void SetUp() override {
    description_ = std::make_unique<PrinterDescription>();
    std::memset(description_.get(), 0, sizeof *description_);
    devMode_ = std::make_unique<DriverDevMode>();
    std::memset(devMode_.get(), 0, sizeof *devMode_);
    context_.description = description_.get();
    context_.devMode = devMode_.get();
    d().FinisherAlwaysPresentBit0 = 1;  // integrated receiving tray
    d().FinisherAlwaysPresentBit1 = 1;  // folder
    d().FinisherAlwaysPresentBit2 = 1;  // copy delivery tray
    d().FinisherAlwaysPresentBit3 = 1;
    d().FinisherAlwaysPresentBit4 = 1;
    // FoldMethod and MediaType start unset at 9999, so their rules stay quiet unless a test sets
    // them.
    m().FoldMethod = 9999;
    m().MediaType = 9999;
  }

  PrinterDescription& d() { return *description_; }
  DriverDevMode& m() { return *devMode_; }

  // TakeEntries empties the list, and LocalFree releases the buffer it handed over.
  void ClearList() { LocalFree(list_.TakeEntries()); }

  // Resolves by default with recording on (1). Passing 0 corrects without appending anything.
  void Resolve(std::int32_t record = 1) { ResolveDeliveryConflicts(&context_, record, &list_); }

  // Checks the count first, then each record byte for byte, in order.
  void ExpectEntries(const std::vector<ConflictEntry>& expected) {
    ASSERT_EQ(list_.Count(), static_cast<std::int32_t>(expected.size())) << Describe(list_);
    for (std::size_t i = 0; i < expected.size(); ++i) {
      EXPECT_TRUE(SameConflictEntry(list_.Entries()[i], expected[i])) << Describe(list_);
    }
  }

  std::unique_ptr<PrinterDescription> description_;
  std::unique_ptr<DriverDevMode> devMode_;
  PropertySheetContext context_;
  CConflictsPrepare list_;
};

// A folder that the description lacks clears the folded flag, the other unit flags and FinVal, and
// records kind 6 once.
TEST_F(DeliveryRulesTest, FolderThatIsNotThereClearsTheDelivery) {
  d().FinisherAlwaysPresentBit1 = 0;
  m().FoldedAv = 1;
  m().Tdt = 1;
  m().FinVal = 5;
  Resolve();
  EXPECT_EQ(m().FoldedAv, 0);
  EXPECT_EQ(m().IRTAv, 0);  // only the media rule selects a tray
  EXPECT_EQ(m().CDTAv, 0);
  EXPECT_EQ(m().FinVal, 0);
  EXPECT_EQ(m().Tdt, 1);  // not a unit the rules clear
  ExpectEntries({{6, 3, 3171, 0, 3169, 6251}});
}

// Each unit flag set without its unit is cleared and recorded. The receiving tray records old
// value 3167, and the three other units share 3174.
TEST_F(DeliveryRulesTest, MissingUnitsOfEachDeliveryFlag) {
  struct Row {
    const char* name;
    std::int32_t DriverDevMode::*flag;
    std::int32_t PrinterDescription::*unit;
    std::int32_t oldText;
  };
  // Pointers to members let one loop switch a different description bit and DEVMODE flag in each
  // row.
  const Row rows[] = {
      {"receiving tray", &DriverDevMode::IRTAv, &PrinterDescription::FinisherAlwaysPresentBit0, 3167},
      {"copy tray", &DriverDevMode::CDTAv, &PrinterDescription::FinisherAlwaysPresentBit2, 3174},
      {"third unit", &DriverDevMode::HVSAv, &PrinterDescription::FinisherAlwaysPresentBit3, 3174},
      {"fourth unit", &DriverDevMode::LOTAv, &PrinterDescription::FinisherAlwaysPresentBit4, 3174},
  };
  for (const Row& r : rows) {
    SetUp();
    ClearList();
    // Only this row's unit is removed, and the fresh SetUp restores the others.
    d().*r.unit = 0;
    m().*r.flag = 1;
    Resolve();
    EXPECT_EQ(m().*r.flag, 0) << r.name;
    ExpectEntries({{6, 3, 3171, 0, r.oldText, 6251}});
  }
}

// Paper source n reads MediaList[n - 1]. Source 2 hits the entry with constraint 0, so folding is
// turned off and the receiving tray is selected instead.
TEST_F(DeliveryRulesTest, SourceThatCannotBeFoldedTurnsToATray) {
  MediaDefinition sources[2] = {};
  sources[0].MSrcConstraint = 1;
  sources[1].MSrcConstraint = 0;
  d().MediaList = sources;
  d().MSrcNum = 2;
  m().FoldedAv = 1;
  m().CurPaperSource = 2;
  m().Ext = 1;
  Resolve();
  EXPECT_EQ(m().FoldedAv, 0);
  EXPECT_EQ(m().IRTAv, 1);
  EXPECT_EQ(m().Ext, 1);  // the tray is added to what the clearing left
  ExpectEntries({{6, 3, 6276, 0, 3169, 3167}});

  // Without a receiving tray, the same rule falls back to the copy tray and records 3174 as the
  // new value.
  ClearList();
  d().FinisherAlwaysPresentBit0 = 0;
  m().IRTAv = 0;
  m().FoldedAv = 1;
  Resolve();
  EXPECT_EQ(m().CDTAv, 1);
  ExpectEntries({{6, 3, 6276, 0, 3169, 3174}});
  // Clears the pointer so that the description no longer refers to the local array once the test
  // body ends.
  d().MediaList = nullptr;
}

// Source 1 reads the entry with constraint 1. Sources 0, 2, 9999 and -3 fall outside the one-entry
// list. In every case the folder stays on and nothing is recorded.
TEST_F(DeliveryRulesTest, FoldableSourcesAndSourcesOutsideTheListKeepTheFolder) {
  MediaDefinition sources[1] = {};
  sources[0].MSrcConstraint = 1;
  d().MediaList = sources;
  d().MSrcNum = 1;
  for (std::int32_t source : {0, 1, 2, 9999, -3}) {
    m().FoldedAv = 1;
    m().CurPaperSource = source;
    Resolve();
    EXPECT_EQ(m().FoldedAv, 1) << source;
  }
  EXPECT_EQ(list_.Count(), 0) << Describe(list_);
  d().MediaList = nullptr;
}

// With FByType on, a listed media type whose fold mask lacks bit 0x1 turns folding into the
// receiving tray. Type 17 has 0x1000, so it loses the folder; type 23 has 0x1001, so it keeps it.
// Unlisted types 9999, 0 and 55 keep the folder.
TEST_F(DeliveryRulesTest, MediaTypeWithoutTheFoldingBitTurnsToATray) {
  d().FByType = 1;
  d().MTypeNum = 3;
  d().MTypeVal[0] = 4;
  d().MTypeVal[1] = 17;
  d().MTypeVal[2] = 23;
  d().MediaFold[1] = 0x1000;
  d().MediaFold[2] = 0x1001;
  struct Row {
    std::int32_t mediaType;
    bool folded;
  };
  const Row rows[] = {{17, false}, {23, true}, {9999, true}, {0, true}, {55, true}};
  for (const Row& r : rows) {
    m().FoldedAv = 1;
    m().IRTAv = 0;
    m().MediaType = r.mediaType;
    // Recording is off, so the corrections happen without any entry.
    Resolve(0);
    EXPECT_EQ(m().FoldedAv, r.folded ? 1 : 0) << r.mediaType;
    EXPECT_EQ(m().IRTAv, r.folded ? 0 : 1) << r.mediaType;
  }
  EXPECT_EQ(list_.Count(), 0);  // nothing is recorded without recording
}

// FoldMethod 1 is not among FoldMetVal {0, 2}. With recording off it is left as it is. With
// recording on it becomes 9999 and is recorded with kind 1. The unset values 9999 and -1 are never
// replaced.
TEST_F(DeliveryRulesTest, FoldMethodIsCheckedOnlyWhenRecording) {
  d().FoldMethSize = 2;
  d().FoldMetVal[0] = 0;
  d().FoldMetVal[1] = 2;
  m().FoldMethod = 1;
  Resolve(0);
  EXPECT_EQ(m().FoldMethod, 1);
  Resolve(1);
  EXPECT_EQ(m().FoldMethod, 9999);
  ExpectEntries({{1, 3, 3170, 1090, 1, 9999}});
  for (std::int32_t unset : {9999, -1}) {
    ClearList();
    m().FoldMethod = unset;
    Resolve();
    EXPECT_EQ(list_.Count(), 0) << unset;
  }
}

// Fold option 6 (punching) and 7 (reinforcing) are checked against the punch and reinforcement
// units, the fold method and the belt count. Delivery options 8, 9 and 10 are checked against the
// belts. An option that is not allowed falls back, and each fallback records kind 9.
TEST_F(DeliveryRulesTest, FoldOptionsAndDeliveryOptionsFollowTheUnits) {
  struct Row {
    const char* name;
    std::int32_t foldMethod;
    std::int32_t punch;
    std::int32_t reinforce;
    std::int32_t belts;
    std::int32_t foldOption;
    std::int32_t deliveryOption;
    std::int32_t expectedFoldOption;
    std::int32_t expectedDeliveryOption;
    std::vector<ConflictEntry> entries;
  };
  const Row rows[] = {
      {"punching with one belt moves the stacker to belt 1", 0, 1, 1, 1, 6, 8, 6, 9, {{9, 3, 3164, 0, 3165, 3166}}},
      {"punching without a belt", 0, 1, 1, 0, 6, 8, 4, 8, {{9, 3, 3163, 0, 3161, 3159}}},
      {"punching without a punching unit", 0, 0, 1, 2, 6, 9, 4, 9, {{9, 3, 3163, 0, 3161, 3159}}},
      {"punching with fold method 1", 1, 1, 1, 2, 6, 9, 4, 9, {{9, 3, 3163, 0, 3161, 3159}}},
      {"reinforcing with fold method 2", 2, 1, 1, 2, 7, 9, 4, 9, {{9, 3, 3163, 0, 3162, 3159}}},
      {"reinforcing without a reinforcement unit", 0, 1, 0, 2, 7, 9, 4, 9, {{9, 3, 3163, 0, 3162, 3159}}},
      {"reinforcing allowed", 0, 1, 1, 2, 7, 9, 7, 9, {}},
      {"belt 2 with one belt", 0, 1, 1, 1, 4, 10, 4, 9, {{9, 3, 3164, 0, 3168, 3166}}},
      {"belt 2 without belts", 0, 1, 1, 0, 4, 10, 4, 8, {{9, 3, 3164, 0, 3168, 3165}}},
      {"belt 1 without belts", 0, 1, 1, 0, 4, 9, 4, 8, {{9, 3, 3164, 0, 3166, 3165}}},
      {"belt 2 with two belts", 0, 1, 1, 2, 4, 10, 4, 10, {}},
  };
  for (const Row& r : rows) {
    // A fresh SetUp per row keeps one row's corrections from reaching the next.
    SetUp();
    ClearList();
    d().PunchAv = r.punch;
    d().ReinfAv = r.reinforce;
    d().BeltNum = r.belts;
    m().FoldMethod = r.foldMethod;
    m().FoldOption = r.foldOption;
    m().DeliveryOption = r.deliveryOption;
    // Every fold method is allowed, so that only the rules under test record anything.
    d().FoldMethSize = 3;
    d().FoldMetVal[1] = 1;
    d().FoldMetVal[2] = 2;
    Resolve();
    EXPECT_EQ(m().FoldOption, r.expectedFoldOption) << r.name;
    EXPECT_EQ(m().DeliveryOption, r.expectedDeliveryOption) << r.name;
    SCOPED_TRACE(r.name);
    ExpectEntries(r.entries);
  }
}

// A reinforced fold with a reinforcement unit clears BindingEdge and records kind 0 with old value
// 1.
TEST_F(DeliveryRulesTest, ReinforcedFoldsHaveNoBindingStrip) {
  d().ReinfAv = 1;
  m().FoldOption = 7;
  m().BindingEdge = 1;
  Resolve();
  EXPECT_EQ(m().BindingEdge, 0);
  ExpectEntries({{0, 3, 3180, 0, 1, 0}});

  // A reinforced fold that a rule turned into a full fold keeps its strip.
  ClearList();
  // With no reinforcement unit, fold option 7 falls back to 4 first. The binding rule then sees no
  // reinforced fold, so BindingEdge stays and only the kind 9 record appears.
  d().ReinfAv = 0;
  m().FoldOption = 7;
  m().BindingEdge = 1;
  Resolve();
  EXPECT_EQ(m().BindingEdge, 1);
  ExpectEntries({{9, 3, 3163, 0, 3162, 3159}});
}

// With a null description nothing is corrected. With both the DEVMODE and the description given,
// the folder rule runs and records into the given list.
TEST_F(DeliveryRulesTest, CheckDeliveryConflictsRecordsOnItsOwnContext) {
  d().FinisherAlwaysPresentBit1 = 0;
  m().FoldedAv = 1;
  CheckDeliveryConflicts(&list_, devMode_.get(), nullptr);
  EXPECT_EQ(m().FoldedAv, 1);
  CheckDeliveryConflicts(&list_, devMode_.get(), description_.get());
  EXPECT_EQ(m().FoldedAv, 0);
  ExpectEntries({{6, 3, 3171, 0, 3169, 6251}});
  CheckDeliveryConflicts(nullptr, devMode_.get(), description_.get());  // corrects without a list
}

// SelectDeliveryOption with 9999 clears all ten flags and leaves FinVal alone.
// ClearDeliveryOptions keeps Tdt and Ext but clears Lrt, IRTAv and FinVal. Both
// ClearDeliveryOptions and ResolveDeliveryConflicts accept a null context here without touching
// the list.
TEST_F(DeliveryRulesTest, ClearingAndSelectingDeliveryOptions) {
  for (std::int32_t* flag : {&m().IRTAv, &m().CDTAv, &m().FoldedAv, &m().HVSAv, &m().LOTAv, &m().FinNon, &m().Tdt,
                             &m().Ext, &m().Back, &m().Lrt}) {
    *flag = 1;
  }
  m().FinVal = 3;
  SelectDeliveryOption(m(), 9999);
  for (std::int32_t flag : {m().IRTAv, m().CDTAv, m().FoldedAv, m().HVSAv, m().LOTAv, m().FinNon, m().Tdt, m().Ext,
                            m().Back, m().Lrt}) {
    EXPECT_EQ(flag, 0);
  }
  EXPECT_EQ(m().FinVal, 3);

  m().Tdt = m().Ext = m().Lrt = m().IRTAv = 1;
  ClearDeliveryOptions(&context_);
  EXPECT_EQ(m().Tdt, 1);
  EXPECT_EQ(m().Ext, 1);
  EXPECT_EQ(m().Lrt, 0);
  EXPECT_EQ(m().IRTAv, 0);
  EXPECT_EQ(m().FinVal, 0);
  ClearDeliveryOptions(nullptr);
  ResolveDeliveryConflicts(nullptr, 1, &list_);
}

// Only the first FinisherListSize entries are searched, so 7 at index 2 is missed with a size of
// 2. The function returns 1 or 0, and 0 for a null context.
TEST_F(DeliveryRulesTest, FinishersOfTheDescription) {
  d().FinisherListSize = 2;
  d().FinisherVal[0] = 5;
  d().FinisherVal[1] = 1;
  d().FinisherVal[2] = 7;
  EXPECT_EQ(IsFinisherInDescription(&context_, 1), 1);
  EXPECT_EQ(IsFinisherInDescription(&context_, 7), 0);  // beyond the counted entries
  EXPECT_EQ(IsFinisherInDescription(nullptr, 1), 0);
  d().FinisherListSize = 99;  // read within the list's room only
  EXPECT_EQ(IsFinisherInDescription(&context_, 7), 1);
}

// The selected name must match a MediaList name exactly, so "roll" and "" find nothing. The flag
// is set for the Roll entry, whose constraint is 1, but not for the entry with constraint 2.
TEST_F(DeliveryRulesTest, SelectedMediaIsFlaggedByItsExactName) {
  MediaDefinition sources[2] = {};
  std::u16string(u"Roll").copy(sources[0].Name, 4);
  std::u16string(u"7").copy(sources[1].Name, 1);
  sources[0].MSrcConstraint = 1;
  sources[1].MSrcConstraint = 2;
  d().MediaList = sources;
  d().MSrcNum = 2;
  struct Row {
    const char16_t* selected;
    bool found;
    bool constrained;
  };
  const Row rows[] = {{u"Roll", true, true}, {u"7", true, false}, {u"roll", false, false}, {u"", false, false}};
  for (const Row& r : rows) {
    // std::u16string::copy writes no terminator, so the next line ends the name. Otherwise "7"
    // written over "Roll" would read as "7oll".
    std::u16string(r.selected).copy(m().CurMediaName, 47);
    m().CurMediaName[std::char_traits<char16_t>::length(r.selected)] = u'\0';
    bool constrained = false;
    EXPECT_EQ(IsSelectedMediaFlagged(&context_, &constrained), r.found);
    EXPECT_EQ(constrained, r.constrained);
  }
  bool constrained = false;
  // A null context, or a description without MediaList, reports nothing found.
  EXPECT_FALSE(IsSelectedMediaFlagged(nullptr, &constrained));
  d().MediaList = nullptr;
  EXPECT_FALSE(IsSelectedMediaFlagged(&context_, &constrained));
}

// LPTR zero-fills 128 characters. Copying at most 127 leaves the last one as the terminator. The
// caller frees the block with LocalFree.
char16_t* AcquiredText(std::u16string_view text) {
  auto* block = static_cast<char16_t*>(LocalAlloc(LPTR, 128 * sizeof(char16_t)));
  text.copy(block, 127);
  return block;
}

// Finisher 2 is not in the description, so the result is 0 and present becomes 0. Finisher 5 is
// present, so present is 1. For source n, the result is the constraint of MediaList[n - 1]: source
// 1 gives 0 and source 2 gives 3. Sources 0 and 3 have no entry and give 1.
TEST_F(DeliveryRulesTest, FinishingOptionsAllowedForTheSelectedMedium) {
  d().FinisherListSize = 1;
  d().FinisherVal[0] = 5;
  MediaDefinition sources[2] = {};
  sources[0].MSrcConstraint = 0;
  sources[1].MSrcConstraint = 3;
  d().MediaList = sources;
  d().MSrcNum = 2;
  std::int32_t present = -1;

  EXPECT_EQ(IsFinishingOptionAllowed(&context_, 2, 1, &present), 0);
  EXPECT_EQ(present, 0);

  // By media source: its constraint; automatic and unknown sources allow it.
  const std::pair<std::int32_t, std::int32_t> bySource[] = {{0, 1}, {1, 0}, {2, 3}, {3, 1}};
  for (const auto& [source, allowed] : bySource) {
    m().CurPaperSource = source;
    EXPECT_EQ(IsFinishingOptionAllowed(&context_, 5, 1, &present), allowed) << source;
    EXPECT_EQ(present, 1);
  }
  d().MediaList = nullptr;

  // By media type: its mask, or the first type's when it is not listed.
  d().FByType = 1;
  d().MTypeNum = 2;
  d().MTypeVal[0] = 10;
  d().MTypeVal[1] = 11;
  d().MediaFold[0] = 0x1;
  d().MediaFold[1] = 0x1000;
  // Type 11 has mask 0x1000, so option 1 is refused. Type 10 has 0x1, so it is allowed. Unlisted
  // 99 uses the first type's 0x1.
  const std::pair<std::int32_t, std::int32_t> byType[] = {{11, 0}, {10, 1}, {99, 1}};
  for (const auto& [type, allowed] : byType) {
    m().MediaType = type;
    // Only zero versus non-zero is compared, since the result here may be a mask value and not 1.
    EXPECT_EQ(IsFinishingOptionAllowed(&context_, 5, 1, nullptr) != 0, allowed != 0) << type;
  }
  m().MediaType = 11;
  // The option is tested against the mask: 0x1000 with option 4096 is non-zero, though with 1 it
  // was zero.
  EXPECT_NE(IsFinishingOptionAllowed(&context_, 5, 4096, nullptr), 0);

  // By the printer's media catalogue.
  m().MediaType = 9999;
  // MediaDyn 1 turns on the catalogue. An empty name is allowed. film with flag 0x1 is allowed for
  // option 1, bond with 0x1000 is refused, and "Film" and "paper" match no key.
  d().MediaDyn = 1;
  d().AcqMediaCount = 2;
  d().AcqMediaKeys = static_cast<char16_t**>(LocalAlloc(LPTR, 3 * sizeof(char16_t*)));
  d().AcqMediaFlags = static_cast<std::int32_t*>(LocalAlloc(LPTR, 3 * sizeof(std::int32_t)));
  d().AcqMediaKeys[0] = AcquiredText(u"bond");
  d().AcqMediaKeys[1] = AcquiredText(u"film");
  d().AcqMediaFlags[0] = 0x1000;
  d().AcqMediaFlags[1] = 0x1;
  struct Row {
    const char16_t* selected;
    std::int32_t allowed;
  };
  const Row rows[] = {{u"", 1}, {u"film", 1}, {u"bond", 0}, {u"Film", 0}, {u"paper", 0}};
  for (const Row& r : rows) {
    // The DEVMODE text buffer is cleared before each copy, because copy adds no terminator.
    std::memset(m().MediaDyn, 0, sizeof m().MediaDyn);
    std::u16string(r.selected).copy(m().MediaDyn, 127);
    EXPECT_EQ(IsFinishingOptionAllowed(&context_, 5, 1, nullptr), r.allowed) << std::u16string(r.selected).size();
  }
  // A missing identifier ends the search.
  LocalFree(d().AcqMediaKeys[0]);
  d().AcqMediaKeys[0] = nullptr;
  std::u16string(u"film").copy(m().MediaDyn, 127);
  // With key 0 null, the search stops before film at index 1, so option 1 is refused.
  EXPECT_EQ(IsFinishingOptionAllowed(&context_, 5, 1, nullptr), 0);
  d().MediaDyn = 0;
  // MediaDyn 0 ignores the catalogue, and with MediaType 9999 the option is allowed.
  EXPECT_EQ(IsFinishingOptionAllowed(&context_, 5, 1, nullptr), 1);

  LocalFree(d().AcqMediaKeys[1]);
  LocalFree(d().AcqMediaKeys);
  LocalFree(d().AcqMediaFlags);
  d().AcqMediaKeys = nullptr;
  d().AcqMediaFlags = nullptr;
  // A null context refuses the option and reports present as 0.
  EXPECT_EQ(IsFinishingOptionAllowed(nullptr, 5, 1, &present), 0);
  EXPECT_EQ(present, 0);
}

}  // namespace
