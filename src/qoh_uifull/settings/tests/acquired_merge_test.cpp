#include "settings/acquired_merge.h"

#include <gtest/gtest.h>

#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "base/memory.h"
#include "settings/acquired_results.h"
#include "settings/description_lists.h"
#include "settings/model_defaults.h"
#include "testing/machine_root_fixture.h"

namespace {

template <std::size_t N>
void SetText(char16_t (&field)[N], std::u16string_view text) {
  std::fill(std::begin(field), std::end(field), u'\0');
  std::copy_n(text.begin(), std::min(text.size(), N - 1), field);
}

template <class T>
T* HeapCopy(const std::vector<T>& items) {
  if (items.empty()) return nullptr;
  auto* block = static_cast<T*>(LocalAlloc(LPTR, items.size() * sizeof(T)));
  std::copy(items.begin(), items.end(), block);
  return block;
}

// The settings store as the merge sees it, with what a test puts into it.
class FakeStore : public AcquiredInformationStore {
 public:
  FakeStore() {
    InitPrinterConfiguration(&configuration);
    InitBackchannelResults(&report);
  }

  int ReadPrinterConfiguration(PrinterConfiguration* out) override {
    *out = configuration;
    return 0;
  }
  int ReadUserUpdatePolicy(std::int32_t* out) override {
    if (!policy) return 1;
    *out = *policy;
    return 0;
  }
  int ReadPrinterHost(WCHAR* host, int allUsers) override {
    const std::optional<std::u16string>& stored = allUsers ? allUsersHost : userHost;
    if (!stored) return 1;
    std::copy_n(stored->begin(), std::min<std::size_t>(stored->size(), 127), host);
    return 0;
  }
  int ReadAcquiredInformation(BackchannelConnectionOut* record, int allUsers) override {
    askedAllUsers = allUsers;
    if (!reportReadable) return 1;
    *record = report;
    record->mediaTypes.count = static_cast<std::int32_t>(media.size());
    record->mediaTypes.entries.set(HeapCopy(media));
    record->rollSizes.count = static_cast<std::int32_t>(rollSizes.size());
    record->rollSizes.entries.set(HeapCopy(rollSizes));
    return 0;
  }

  PrinterConfiguration configuration{};
  std::optional<std::int32_t> policy;
  std::optional<std::u16string> allUsersHost;
  std::optional<std::u16string> userHost;
  bool reportReadable = true;
  BackchannelConnectionOut report{};
  std::vector<MediaEntry> media;
  std::vector<RollSizeEntry> rollSizes;
  std::optional<int> askedAllUsers;
};

MediaEntry Medium(std::u16string_view key, std::u16string_view name, std::int32_t flags) {
  MediaEntry entry{};
  SetText(entry.mediaTypeName, key);
  SetText(entry.mediaDescription, name);
  entry.flags = flags;
  return entry;
}

class AcquiredMergeTest : public winplat::testing::MachineRootTest {
 protected:
  void SetUp() override {
    d_ = std::make_unique<PrinterDescription>();
    d_->DrVer = 5;
    ApplyGeneralModelDefaults(*d_);
  }
  void TearDown() override { FreeDescriptionLists(*d_); }

  // A printer with a backchannel whose information was stored for everyone and for this user alike.
  void WithReport() {
    d_->BackChAv = 1;
    store_.allUsersHost = u"plotter1";
    store_.userHost = u"plotter1";
    store_.configuration.autoUpdateForAllUsers = 1;
  }
  void Merge(BOOL withMedia = TRUE) { EXPECT_EQ(MergeAcquiredInformation(*d_, nullptr, withMedia, store_), TRUE); }
  std::vector<std::u16string> SourceNames() const {
    std::vector<std::u16string> names;
    for (std::int32_t i = 0; d_->MediaList != nullptr && i < d_->MSrcNum; ++i) names.push_back(d_->MediaList[i].Name);
    return names;
  }

  std::unique_ptr<PrinterDescription> d_;
  FakeStore store_;
};

TEST_F(AcquiredMergeTest, WithoutBackchannelTheConfigurationDecides) {
  store_.configuration.feedConfig.rolls = 2;
  store_.configuration.feedConfig.trays = 1;
  store_.configuration.advancedAccountingAvailable = 5;
  store_.configuration.advancedAccountingEnabled = 1;
  for (int i = 0; i < 11; ++i) store_.configuration.finisherOptions.F[i] = 100 + i + 1;  // F1 = 101 ...
  d_->FinAv = 1;
  d_->AdvAccAv = 1;
  Merge();
  EXPECT_FALSE(store_.askedAllUsers.has_value());
  EXPECT_EQ(SourceNames(), (std::vector<std::u16string>{u"1", u"2", u"7"}));
  EXPECT_EQ(d_->FinisherAlwaysPresentBit3, 103);
  EXPECT_EQ(d_->FinisherAlwaysPresentBit2, 104);
  EXPECT_EQ(d_->FinisherAlwaysPresentBit1, 107);
  EXPECT_EQ(d_->AcqExtraState, 108);
  EXPECT_EQ(d_->FinisherStateA, 105);
  EXPECT_EQ(d_->FinisherStateB, 106);
  EXPECT_EQ(d_->FinisherStateC, 109);
  EXPECT_EQ(d_->FinisherAlwaysPresentBit0, 101);
  EXPECT_EQ(d_->FinisherAlwaysPresentBit4, 102);
  EXPECT_EQ(d_->FinisherStateD, 110);
  EXPECT_EQ(d_->AcqAccountingAvailable, 1);
  EXPECT_EQ(d_->AcqAccountingEnabled, 1);
  // Active accounting without a report keeps jobs from printing directly.
  EXPECT_EQ(d_->DirectPrintAv, 0);
  EXPECT_EQ(d_->ParkboxDefault, 0);
  EXPECT_EQ(d_->TMar, 5);
}

TEST_F(AcquiredMergeTest, ReportFillsFeedsFinishersMediaAndMargins) {
  WithReport();
  store_.report.feeders.rolls = 1;
  store_.report.feeders.trays = 2;
  for (int i = 0; i < 12; ++i) store_.report.finisherStatus.words[i] = 10 + i;
  store_.report.printerInfo.margin = 7;
  SetText(store_.report.printerInfo.controllerVersion, u"10.4.1");
  store_.media = {Medium(u"PLAIN", u"Plain paper", 0x1001), Medium(u"FILM", u"Matt film", 0x1)};
  d_->FinAv = 1;
  d_->MediaDyn = 1;
  d_->AdvAccAv = 1;
  Merge();
  EXPECT_EQ(store_.askedAllUsers, 0);  // same host, automatic update on: the user's own copy
  EXPECT_EQ(SourceNames(), (std::vector<std::u16string>{u"1", u"7", u"8"}));
  EXPECT_EQ(d_->FinisherAlwaysPresentBit3, 10);
  EXPECT_EQ(d_->FinisherAlwaysPresentBit2, 11);
  EXPECT_EQ(d_->FinisherStateA, 12);
  EXPECT_EQ(d_->FinisherStateB, 13);
  EXPECT_EQ(d_->FinisherAlwaysPresentBit1, 14);
  EXPECT_EQ(d_->AcqExtraState, 15);
  EXPECT_EQ(d_->FinisherStateC, 16);
  EXPECT_EQ(d_->FinisherStateD, 17);
  EXPECT_EQ(d_->TMar, 7);
  EXPECT_EQ(d_->BMar, 7);
  EXPECT_EQ(d_->ThickLines, 1);  // model 5 and a controller below 10.10
  EXPECT_EQ(std::u16string(d_->AcqHostText), u"plotter1");
  ASSERT_EQ(d_->AcqMediaCount, 2);
  EXPECT_EQ(std::u16string(d_->AcqMediaKeys[1]), u"FILM");
  EXPECT_EQ(std::u16string(d_->AcqMediaNames[0]), u"Plain paper");
  EXPECT_EQ(d_->AcqMediaFlags[0], 0x1001);
  EXPECT_EQ(d_->AcqMediaKeys[2], nullptr);
}

TEST_F(AcquiredMergeTest, UnreportedMarginAndLockedOptionsKeepTheConfiguration) {
  WithReport();
  store_.report.printerInfo.margin = 0xFFFF;
  store_.report.feeders.rolls = 3;
  store_.configuration.lockOptions = 1;
  store_.configuration.feedConfig.rolls = 1;
  Merge();
  EXPECT_EQ(SourceNames(), (std::vector<std::u16string>{u"1"}));
  EXPECT_EQ(d_->TMar, 5);
}

TEST_F(AcquiredMergeTest, SourceOfTheReportFollowsPolicyAndHosts) {
  struct Case {
    const char* label;
    std::int32_t autoUpdate;
    std::optional<std::int32_t> policy;
    std::optional<std::u16string> userHost;
    int allUsers;
  };
  const std::vector<Case> cases = {
      {"automatic update off", 0, std::nullopt, u"plotter1", 1},
      {"user policy set", 1, 1, u"plotter1", 1},
      {"no user host", 1, std::nullopt, std::nullopt, 1},
      {"other user host", 1, 0, u"plotter2", 1},
      {"same host", 1, 0, u"plotter1", 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.label);
    FakeStore store;
    d_->BackChAv = 1;
    store.allUsersHost = u"plotter1";
    store.userHost = c.userHost;
    store.policy = c.policy;
    store.configuration.autoUpdateForAllUsers = c.autoUpdate;
    MergeAcquiredInformation(*d_, nullptr, FALSE, store);
    EXPECT_EQ(store.askedAllUsers, c.allUsers);
  }
}

TEST_F(AcquiredMergeTest, ParkboxFollowsTheReportedDestinations) {
  struct Case {
    std::int32_t web;
    std::int32_t rpc;
    bool accounting;
    std::int32_t state;
    std::int32_t direct;
    std::int32_t parkboxDefault;
  };
  const std::vector<Case> cases = {
      {3, 0, false, 3, 0, 0}, {3, 1, false, 3, 0, 1}, {3, 1, true, 3, 0, 0},
      {3, 3, false, 3, 9, 3}, {3, 2, false, 3, 1, 2}, {3, 2, true, 3, 0, 0},
      {0, 0, false, 0, 9, 2}, {1, 0, false, 1, 9, 2}, {2, 0, false, 2, 1, 2},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << "web " << c.web << " rpc " << c.rpc << " accounting " << c.accounting);
    FreeDescriptionLists(*d_);
    ApplyGeneralModelDefaults(*d_);
    WithReport();
    d_->DirectPrintAv = 9;
    d_->AdvAccAv = c.accounting ? 1 : 0;
    store_.report.accounting.accountingAvailable = 1;
    store_.report.accounting.advancedAccounting = 1;
    store_.report.parkbox.parkboxWebDestination = c.web;
    store_.report.parkbox.parkboxDestination = c.rpc;
    Merge(FALSE);
    EXPECT_EQ(d_->ParkboxState, c.state);
    EXPECT_EQ(d_->DirectPrintAv, c.direct);
    EXPECT_EQ(d_->ParkboxDefault, c.parkboxDefault);
  }
}

TEST_F(AcquiredMergeTest, FoldingAidAndColourFeelFollowTheControllerVersion) {
  struct Case {
    std::u16string version;
    std::int32_t foldingAid;
    std::int32_t colourFeelGate;
  };
  const std::vector<Case> cases = {
      {u"1.1.5", 0, 1}, {u"1.2", 1, 1}, {u"2.0", 1, 1}, {u"1", 0, 1}, {u"11.6.2.0", 1, 0}, {u"", 0, 1},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.version.begin(), c.version.end()));
    FreeDescriptionLists(*d_);
    ApplyGeneralModelDefaults(*d_);
    WithReport();
    d_->SupJFM = 1;
    d_->ColFeelAv = 1;
    store_.report.finisherStatus.words[5] = 2;
    SetText(store_.report.printerInfo.controllerVersion, c.version);
    Merge(FALSE);
    EXPECT_EQ(d_->SupJFMAcquired, c.foldingAid);
    EXPECT_EQ(d_->AcqPrinterFlag, c.colourFeelGate);
  }
}

TEST_F(AcquiredMergeTest, UnreadableReportFallsBackAndFolderModelsConfirmTheAid) {
  WithReport();
  store_.reportReadable = false;
  store_.configuration.feedConfig.trays = 1;
  d_->DrVer = 28;
  d_->ColFeelAv = 1;
  d_->MediaDyn = 1;
  Merge();
  EXPECT_EQ(SourceNames(), (std::vector<std::u16string>{u"7"}));
  EXPECT_EQ(d_->SupJFMAcquired, 1);
  EXPECT_EQ(d_->AcqPrinterFlag, 1);
  EXPECT_EQ(d_->AcqMediaCount, 0);
  EXPECT_EQ(d_->AcqMediaKeys, nullptr);
}

}  // namespace
