// One printer query through the stand-in component: the parameter record, the results stored as the query
// flags say, the component's memory exchanged for the DLL's own, the host of the all-users context, the
// administrator's configuration refreshed, and a missing component.

#include <gtest/gtest.h>

#include <string>

#include "base/memory.h"
#include "entry/backchannel_launch.h"
#include "printer_connection_test_support.h"
#include "settings/acquired_results.h"
#include "settings/printer_configuration.h"

namespace {

using connection_test::ConnectionDialogs;
using connection_test::Definition;

class AcquireTest : public connection_test::ConnectionTest {
 protected:
  // Runs one query of `host`; the results' heap parts are freed afterwards.
  int Acquire(CString& host, int flags, int allUsers, int storeResults, CString* zone = nullptr) {
    BackchannelConnectionOut out{};
    InitBackchannelResults(&out);
    CString ignoredZone;
    const int status = AcquirePrinterInformation(host, 20000, &out, flags, allUsers, storeResults,
                                                 zone ? *zone : ignoredZone, printer_, nullptr, 4);
    FreeFeedersBlock(&out.feeders);
    FreeMediaEntryList(&out.mediaTypes);
    FreeRollSizeEntryList(&out.rollSizes);
    return status;
  }

  ConnectionDialogs dialogs_;
};

TEST_F(AcquireTest, ParameterRecordFromTheDescriptionAndTheCall) {
  Definition definition;
  definition.modelCode = 30;
  definition.webService = 1;
  definition.rpc = 1;
  definition.mediaCatalog = 1;
  ASSERT_NO_FATAL_FAILURE(Prepare(definition));
  const struct {
    int allUsers;
    std::int32_t web, rpc, media, rolls;
  } cases[] = {{0, 1, 1, 1, 0}, {1, 0, 0, 0, 0}};
  for (const auto& c : cases) {
    CString host = u"plotter1.example";
    EXPECT_EQ(Acquire(host, 0x41, c.allUsers, 0), StatusSuccess);
    const BackchannelConnectionIn in = ReceivedIn();
    EXPECT_EQ(in.webServicePathWorked, c.web) << c.allUsers;
    EXPECT_EQ(in.rpcPathWorked, c.rpc) << c.allUsers;
    EXPECT_EQ(in.storedValueA, c.media) << c.allUsers;
    EXPECT_EQ(in.storedValueB, c.rolls) << c.allUsers;
    EXPECT_EQ(in.expectedPrinterType, 25);
    EXPECT_EQ(in.queryFlags, 0x41u);
    EXPECT_EQ(in.timeoutMs, 20000u);
    EXPECT_EQ(std::u16string(in.moduleFolder), u"c:\\drv\\3\\");
    EXPECT_EQ(std::u16string(in.rpcLibraryName), u"jivfykkmi.dll");
    EXPECT_EQ(std::u16string(in.networkLibraryName), u"jivfyknet.dll");
    EXPECT_EQ(std::u16string(in.helperProgramName), u"jivfykcom.exe");
    EXPECT_EQ(ReceivedHost(), u"plotter1.example");
  }
  EXPECT_TRUE(dialogs_.errors.empty());
}

TEST_F(AcquireTest, HostOfTheCallerCutTo127CharactersAndTakenBackFromTheComponent) {
  ASSERT_NO_FATAL_FAILURE(Prepare());
  Answer("host=plotter2\nappend=.example\nstatus=1\n");
  CString host(std::u16string(200, u'h'));
  EXPECT_EQ(Acquire(host, 0x20, 0, 0), StatusOffline);
  EXPECT_EQ(ReceivedHost(), std::u16string(127, u'h'));
  EXPECT_EQ(host, u"plotter2.example");
}

// Every part of the results and the value that shows it is stored.
struct StoredPart {
  int flags;
  const char16_t* value;
};
constexpr StoredPart kStoredParts[] = {
    {0x001, u"E434E"}, {0x002, u"E434E"},  {0x004, u"A175E"},  {0x008, u"BD4C3"}, {0x010, u"D739E"},
    {0x200, u"45D9E"}, {0x020, u"F253A"}, {0x080, u"9ABCE0"}, {0x100, u"87E3F4"},
};

TEST_F(AcquireTest, ResultsStoredAsTheQueryFlagsSayAndTheHostAlways) {
  ASSERT_NO_FATAL_FAILURE(Prepare());
  Answer("type=3\n");
  for (int allUsers : {0, 1}) {
    for (const StoredPart& part : kStoredParts) {
      // A fresh printer store for each row: the parts of earlier rows are deleted.
      for (const StoredPart& other : kStoredParts) {
        CRegistryOperations store(printer_);
        WCHAR keyName[100] = {};
        store.DeletePrinterValue(other.value);
        if (store.GetAcquiredInfoKeyName(keyName)) store.DeleteAcquiredUserValue(keyName, other.value);
      }
      CString host = u"plotter1";
      ASSERT_EQ(Acquire(host, part.flags, allUsers, 1), StatusSuccess) << part.flags;
      for (const StoredPart& other : kStoredParts) {
        const bool asked = (other.flags & part.flags) != 0 || (part.flags <= 2 && other.flags <= 2);
        EXPECT_EQ(Stored(other.value, allUsers), asked)
            << "flags " << part.flags << " value " << winplat::to_utf8(other.value) << " allUsers " << allUsers;
      }
      EXPECT_TRUE(Stored(u"DF5A4", allUsers));
    }
  }
  EXPECT_TRUE(dialogs_.errors.empty());
}

TEST_F(AcquireTest, StoredResultsReadBackForTheUser) {
  ASSERT_NO_FATAL_FAILURE(Prepare());
  Answer("feeds=2,1,1\nmedia=2\nrolls=3\naccounting=1,0\n");
  CString host = u"plotter1";
  ASSERT_EQ(Acquire(host, 0x3BF, 0, 1), StatusSuccess);
  BackchannelConnectionOut stored{};
  InitBackchannelResults(&stored);
  CRegistryOperations store(printer_);
  store.ReadAcquiredInformation(&stored, 0);
  EXPECT_EQ(std::u16string(stored.hostUsed), u"plotter1");
  EXPECT_EQ(stored.accounting.accountingAvailable, 1);
  EXPECT_EQ(std::u16string(stored.accounting.accountingAnswer3), u"acc3");
  EXPECT_EQ(stored.feeders.rolls, 2);
  EXPECT_EQ(stored.feeders.trays, 1);
  EXPECT_EQ(stored.feeders.manualFeed, 1);
  EXPECT_EQ(stored.feeders.feederTotal, 3);
  EXPECT_EQ(stored.parkbox.parkboxDestination, 1);
  EXPECT_EQ(stored.parkbox.parkboxWebDestination, 0);
  EXPECT_EQ(stored.stampAvailable, 1);
  EXPECT_EQ(std::u16string(stored.printerInfo.controllerVersion), u"12.1.0.4");
  EXPECT_EQ(stored.printerInfo.margin, 5);
  // The stored finisher record keeps words 0 to 7.
  for (int word = 0; word < 8; ++word) EXPECT_EQ(stored.finisherStatus.words[word], word + 1) << word;
  ASSERT_EQ(stored.mediaTypes.count, 2);
  EXPECT_EQ(std::u16string(stored.mediaTypes.entries.get()[1].mediaTypeName), u"Type 1");
  EXPECT_EQ(stored.mediaTypes.entries.get()[1].mediaCode, 21);
  ASSERT_EQ(stored.rollSizes.count, 3);
  EXPECT_EQ(std::u16string(stored.rollSizes.entries.get()[2].rollSizeName), u"Roll 2");
  FreeMediaEntryList(&stored.mediaTypes);
  FreeRollSizeEntryList(&stored.rollSizes);
  EXPECT_FALSE(Stored(u"E434E", 1)) << "the user's query stores nothing for all users";
}

TEST_F(AcquireTest, ComponentMemoryReleasedThroughItsExportAndReplacedByTheDllsOwn) {
  ASSERT_NO_FATAL_FAILURE(Prepare());
  Answer("feeds=2,1,0\nmedia=2\nrolls=3\nstatus=1\n");
  BackchannelConnectionOut out{};
  InitBackchannelResults(&out);
  CString host = u"plotter1";
  CString zone;
  ASSERT_EQ(AcquirePrinterInformation(host, 20000, &out, 0x3BF, 0, 1, zone, printer_, nullptr, 0), StatusOffline);
  EXPECT_EQ(LeftOvers(), "feeders=3 media=2 rolls=3");
  // Each part is a block of this DLL's local heap, with the component's contents.
  ASSERT_EQ(out.feeders.feederTotal, 3);
  const FeederEntry* feeders = out.feeders.feederEntries.get();
  EXPECT_EQ(LocalSize(const_cast<FeederEntry*>(feeders)), 3 * sizeof(FeederEntry));
  for (int i = 0; i < 2; ++i) {
    ASSERT_NE(feeders[i].media.get(), nullptr);
    EXPECT_EQ(LocalSize(feeders[i].media.get()), sizeof(MediaEntry));
    EXPECT_EQ(std::u16string(feeders[i].media.get()->mediaTypeName), u"Medium " + std::u16string(1, u'1' + i));
  }
  EXPECT_EQ(feeders[2].media.get(), nullptr);
  EXPECT_EQ(feeders[2].kind, 2);
  ASSERT_EQ(out.mediaTypes.count, 2);
  EXPECT_EQ(LocalSize(out.mediaTypes.entries.get()), 2 * sizeof(MediaEntry));
  EXPECT_EQ(out.mediaTypes.entries.get()[0].mediaCode, 20);
  ASSERT_EQ(out.rollSizes.count, 3);
  EXPECT_EQ(LocalSize(out.rollSizes.entries.get()), 3 * sizeof(RollSizeEntry));
  EXPECT_EQ(out.rollSizes.entries.get()[2].rollId, 32);
  FreeFeedersBlock(&out.feeders);
  FreeMediaEntryList(&out.mediaTypes);
  FreeRollSizeEntryList(&out.rollSizes);
  EXPECT_FALSE(Stored(u"A175E", 0)) << "a failed query stores nothing";
}

TEST_F(AcquireTest, EmptyPartsReleasedToo) {
  ASSERT_NO_FATAL_FAILURE(Prepare());
  Answer("feeds=0,0,0\nmedia=0\nrolls=0\n");
  CString host = u"plotter1";
  BackchannelConnectionOut out{};
  InitBackchannelResults(&out);
  CString zone;
  ASSERT_EQ(AcquirePrinterInformation(host, 20000, &out, 0x3BF, 0, 1, zone, printer_, nullptr, 0), StatusSuccess);
  EXPECT_EQ(LeftOvers(), "feeders=0 media=0 rolls=0");
  EXPECT_EQ(out.feeders.feederEntries.get(), nullptr);
  EXPECT_EQ(out.mediaTypes.entries.get(), nullptr);
  EXPECT_EQ(out.rollSizes.entries.get(), nullptr);
}

TEST_F(AcquireTest, AllUsersRememberTheHostWithoutItsZoneUnlessNothingAnswered) {
  ASSERT_NO_FATAL_FAILURE(Prepare());
  const struct {
    int status;
    const char16_t* host;
    const char* append;
    int allUsers;
    const char16_t* hostAfter;
    bool remembered;
  } cases[] = {
      {8, u"fe80::1", "%eth0", 1, u"fe80::1", true},
      {1, u"fe80::1", "%eth0", 1, u"fe80::1", true},
      {6, u"fe80::1", "%eth0", 1, u"fe80::1", true},
      {7, u"plotter1", "", 1, u"plotter1", true},
      {0, u"fe80::1", "%eth0", 1, u"fe80::1%eth0", false},
      {2, u"fe80::1", "%eth0", 1, u"fe80::1%eth0", false},
      {4, u"fe80::1", "%eth0", 1, u"fe80::1%eth0", false},
      {1, u"%zone", "", 1, u"%zone", true},  // a "%" in front is no zone suffix
      {1, u"fe80::1", "%eth0", 0, u"fe80::1%eth0", false},
  };
  for (const auto& c : cases) {
    CRegistryOperations store(printer_);
    store.DeletePrinterValue(u"DF5A4");
    store.DeletePrinterValue(u"DF5A5");
    Answer("status=" + std::to_string(c.status) + "\nappend=" + c.append + "\nzone=eth0\n");
    CString host = c.host;
    CString zone;
    EXPECT_EQ(Acquire(host, 0x20, c.allUsers, 0, &zone), c.status);
    EXPECT_EQ(host, c.hostAfter) << c.status;
    EXPECT_EQ(zone, u"eth0");
    EXPECT_EQ(Stored(u"DF5A4", 1), c.remembered) << c.status << " " << winplat::to_utf8(c.host);
    if (c.remembered) {
      EXPECT_EQ(StoredHost(1), c.hostAfter);
      EXPECT_EQ(store.ReadIpv6ZoneId(), u"eth0");
    }
  }
}

TEST_F(AcquireTest, NoZoneStoredWhenTheComponentReportsNone) {
  ASSERT_NO_FATAL_FAILURE(Prepare());
  Answer("status=8\n");
  CString host = u"plotter1";
  CString zone = u"old";
  EXPECT_EQ(Acquire(host, 0x20, 1, 0, &zone), StatusSuccess);
  EXPECT_TRUE(zone.IsEmpty());
  EXPECT_FALSE(Stored(u"DF5A5", 1));
  EXPECT_EQ(StoredHost(1), u"plotter1");
}

PrinterConfiguration ReadConfiguration(HANDLE printer) {
  PrinterConfiguration configuration{};
  InitPrinterConfiguration(&configuration);
  CRegistryOperations(printer).ReadPrinterConfiguration(&configuration);
  return configuration;
}

TEST_F(AcquireTest, AdministrativeQueryRefreshesTheConfigurationOfAFirstHost) {
  ASSERT_NO_FATAL_FAILURE(Prepare());
  const struct {
    int type;
    std::int32_t available, enabled;  // "FD15", "FA12"
  } cases[] = {{16, 1, 1}, {21, 1, 1}, {23, 1, 1}, {24, 1, 1}, {25, 1, 1}, {3, 0, 2}, {22, 0, 2}};
  for (const auto& c : cases) {
    CRegistryOperations store(printer_);
    store.DeletePrinterValue(u"DF5A4");
    ASSERT_EQ(store.WriteUpdatePolicy(0, 1), 0);
    Answer("type=" + std::to_string(c.type) +
           "\naccounting=0,2\nfeeds=3,2,1\nfinisher=11,12,13,14,15,16,17,18,19,1,0,1\n");
    CString host = u"plotter1";
    ASSERT_EQ(Acquire(host, 0x3BF, 1, 1), StatusSuccess);
    const PrinterConfiguration configuration = ReadConfiguration(printer_);
    EXPECT_EQ(configuration.advancedAccountingAvailable, c.available) << c.type;
    EXPECT_EQ(configuration.advancedAccountingEnabled, c.enabled) << c.type;
    EXPECT_EQ(configuration.autoUpdateForAllUsers, 1);
    EXPECT_EQ(configuration.lockOptions, 0);
    EXPECT_EQ(configuration.feedConfig.rolls, 3);
    EXPECT_EQ(configuration.feedConfig.trays, 2);
    EXPECT_EQ(configuration.feedConfig.manualFeed, 1);
    for (int i = 0; i < 8; ++i) EXPECT_EQ(configuration.finisherOptions.F[2 + i], 11 + i) << i;
    EXPECT_EQ(configuration.finisherOptions.F[10], 47);
  }
}

TEST_F(AcquireTest, AdministrativeQueryLeavesALockedConfigurationOfAKnownHost) {
  ASSERT_NO_FATAL_FAILURE(Prepare());
  CRegistryOperations store(printer_);
  ASSERT_EQ(store.StorePrinterHost(u"plotter0", 1), 0);
  ASSERT_EQ(store.WriteUpdatePolicy(0, 1), 0);
  const FeedConfig feeds{1, 0, 0, 1};
  ASSERT_EQ(store.StoreFeedersOptions(&feeds), 0);
  Answer("type=16\nfeeds=3,2,1\n");
  CString host = u"plotter1";
  ASSERT_EQ(Acquire(host, 0x3BF, 1, 1), StatusSuccess);
  const PrinterConfiguration configuration = ReadConfiguration(printer_);
  EXPECT_EQ(configuration.lockOptions, 1);
  EXPECT_EQ(configuration.autoUpdateForAllUsers, 0);
  EXPECT_EQ(configuration.feedConfig.rolls, 1);
  EXPECT_EQ(configuration.feedConfig.trays, 0);
  EXPECT_EQ(configuration.advancedAccountingAvailable, 0) << "the fixed accounting of type 16 is not stored";
  EXPECT_EQ(StoredHost(1), u"plotter1");
  EXPECT_TRUE(Stored(u"A175E", 1)) << "the results are stored all the same";
}

TEST_F(AcquireTest, AdministrativeQueryRefreshesAnUnlockedConfigurationOfAKnownHost) {
  ASSERT_NO_FATAL_FAILURE(Prepare());
  CRegistryOperations store(printer_);
  ASSERT_EQ(store.StorePrinterHost(u"plotter0", 1), 0);
  ASSERT_EQ(store.WriteUpdatePolicy(0, 0), 0);
  Answer("type=3\naccounting=1,1\nfeeds=3,2,1\nfinisher=0,0,0,0,1,0,0,0,1,0,1,0\n");
  CString host = u"plotter1";
  ASSERT_EQ(Acquire(host, 0x3BF, 1, 1), StatusSuccess);
  const PrinterConfiguration configuration = ReadConfiguration(printer_);
  EXPECT_EQ(configuration.autoUpdateForAllUsers, 0) << "the administrator's choice stays";
  EXPECT_EQ(configuration.lockOptions, 0);
  EXPECT_EQ(configuration.advancedAccountingAvailable, 1);
  EXPECT_EQ(configuration.advancedAccountingEnabled, 1);
  EXPECT_EQ(configuration.feedConfig.rolls, 3);
  EXPECT_EQ(configuration.finisherOptions.F[10], 19);
}

TEST_F(AcquireTest, MissingComponentReportsTheModuleAndStillRemembersTheHost) {
  ASSERT_NO_FATAL_FAILURE(Prepare(Definition{}, false));
  CString host = u"plotter1";
  EXPECT_EQ(Acquire(host, 0x3BF, 1, 1), StatusFailure);
  ASSERT_EQ(dialogs_.errors.size(), 1u);
  EXPECT_EQ(dialogs_.errors[0].errorCode, static_cast<int>(ERROR_MOD_NOT_FOUND << 16));
  EXPECT_EQ(dialogs_.errors[0].firstInsert, u"c:\\drv\\3\\jivfykcom.dll");
  EXPECT_EQ(dialogs_.errors[0].languageIndex, 4);
  EXPECT_EQ(StoredHost(1), u"plotter1");
  for (const StoredPart& part : kStoredParts) EXPECT_FALSE(Stored(part.value, 1)) << winplat::to_utf8(part.value);
}

TEST_F(AcquireTest, ComponentWithoutTheExportFailsSilently) {
  ASSERT_NO_FATAL_FAILURE(Prepare(Definition{}, false));
  // A module of that name that exports no query.
  entry_test::CopyTo(FixtureModule("jivfykxml.dll"), std::u16string(connection_test::kUiFolder) + u"jivfykcom.dll");
  CString host = u"plotter1%eth0";
  EXPECT_EQ(Acquire(host, 0x3BF, 1, 1), StatusFailure);
  EXPECT_TRUE(dialogs_.errors.empty());
  EXPECT_EQ(host, u"plotter1");
  EXPECT_EQ(StoredHost(1), u"plotter1");
  EXPECT_FALSE(Stored(u"A175E", 1));
}

TEST_F(AcquireTest, NullResultRecordGivesFailureWithoutAQuery) {
  ASSERT_NO_FATAL_FAILURE(Prepare());
  CString host = u"plotter1";
  CString zone;
  EXPECT_EQ(AcquirePrinterInformation(host, 20000, nullptr, 0x3BF, 1, 1, zone, printer_, nullptr, 0), StatusFailure);
  EXPECT_FALSE(HasRecord(u"received_in.bin"));
}

TEST_F(AcquireTest, WithoutAPrinterNothingIsExpectedOrStored) {
  ASSERT_NO_FATAL_FAILURE(Prepare());
  Answer("status=8\n");
  CString host = u"plotter1";
  BackchannelConnectionOut out{};
  InitBackchannelResults(&out);
  CString zone;
  EXPECT_EQ(AcquirePrinterInformation(host, 20000, &out, 0x3BF, 1, 1, zone, nullptr, nullptr, 0), StatusSuccess);
  EXPECT_EQ(ReceivedIn().expectedPrinterType, 0);
  EXPECT_FALSE(Stored(u"DF5A4", 1));
  FreeFeedersBlock(&out.feeders);
  FreeMediaEntryList(&out.mediaTypes);
  FreeRollSizeEntryList(&out.rollSizes);
}

}  // namespace
