// The library's frame: KmiInit and KmiExit counted per holder, the rule every export applies before
// KmiInit, and the entry points it does not implement.

#include <atomic>
#include <functional>
#include <thread>

#include "base/environment.h"
#include "base/handles.h"
#include "base/sync.h"
#include "kmi_library_fixture.h"

namespace kmi_tests {
namespace {

// Tests of the library's init and exit count and of how the exports answer before KmiInit.
class Frame : public KmiLibraryTest {
 protected:
  // Whether the library counts as initialised: KmiConnect checks it before its arguments.
  bool initialised() { return kmi.KmiConnect(nullptr, nullptr, nullptr, 1) == 10; }
};

// Every KmiInit adds a hold, even one that answers 6 because the library is already initialised.
// The library ends only when the exits have matched the inits. In the second case: init gives 0
// (one hold), init gives 6 (two), exit leaves one, init gives 6 (two again), and two more exits
// end it. An exit without an init answers 0 and changes nothing.
TEST_F(Frame, InitAndExitAreCountedPerHolder) {
  struct Step {
    const char* call;
    int expected;
    bool initialised_after;
  };
  struct Case {
    const char* name;
    std::vector<Step> steps;
  };
  const Case cases[] = {
      {"init, exit, init, init",
       {{"init", 0, true}, {"exit", 0, false}, {"init", 0, true}, {"init", 6, true}}},
      {"a second holder keeps it through the first's exit",
       {{"init", 0, true}, {"init", 6, true}, {"exit", 0, true}, {"init", 6, true}, {"exit", 0, true},
        {"exit", 0, false}}},
      {"exit without init", {{"exit", 0, false}, {"init", 0, true}}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    for (std::size_t i = 0; i < c.steps.size(); ++i) {
      const Step& step = c.steps[i];
      SCOPED_TRACE(i);
      EXPECT_EQ(std::string(step.call) == "init" ? kmi.KmiInit() : kmi.KmiExit(), step.expected);
      EXPECT_EQ(initialised(), step.initialised_after);
    }
    while (initialised()) kmi.KmiExit();
  }
}

// After KmiInit, the process environment holds DBG_STDERR set to "off". GetEnvironmentVariableW
// answers 3, the length without the terminator.
TEST_F(Frame, InitQuietsTheStandardErrorTrace) {
  ASSERT_EQ(kmi.KmiInit(), 0);
  WCHAR value[16] = {};
  ASSERT_EQ(GetEnvironmentVariableW(u"DBG_STDERR", value, 16), 3u);
  EXPECT_EQ(text(value), u"off");
}

// The build must wait out its bound against a lock already held under the shared name, and then go
// on.
TEST_F(Frame, InitBuildsTheDeviceTableUnderTheLockEveryProcessShares) {
  // Held by another holder of the name, the lock keeps the build waiting for its bound (2 s, here 0.2 s); the
  // library then builds alone and gives back no unit it did not take.
  winplat::clock::set_scale(10);
  // The semaphore starts with no free unit, so the library's wait cannot acquire one and runs
  // until its bound.
  const HANDLE held = CreateSemaphoreW(nullptr, 0, 150, u"SEM32/HURRY/10042");
  ASSERT_NE(held, nullptr);
  const std::int64_t start = winplat::clock::wall_ms();
  EXPECT_EQ(kmi.KmiInit(), 0);
  // wall_ms counts on the same scaled clock, so the 0.2 s real wait reads as at least 2000.
  EXPECT_GE(winplat::clock::wall_ms() - start, 2000);
  // A zero-time wait that still times out shows the count is still 0. The library released no unit
  // of the semaphore.
  EXPECT_EQ(WaitForSingleObject(held, 0), static_cast<DWORD>(WAIT_TIMEOUT)) << "still held";
  CloseHandle(held);
}

// Before KmiInit, each export answers its family's code whatever its arguments are. Code 44 is for
// KmiConnect, 3 and 4 for the connection, session and device families, -1009 for the object API,
// and 16 for KmiJobEnumNextElement. KmiEventSubscribe with null pointers answers -1009 here but 10
// once initialised. This shows the initialisation check comes before the argument checks.
TEST_F(Frame, EveryExportBeforeInitAnswersItsFamilysCode) {
  std::uint32_t number = 0;
  std::int32_t value = 0;
  const std::int32_t ids[] = {1};
  void* targets[] = {&value};
  std::int32_t count = 1, list[128] = {};
  WCHAR text_value[128] = {};
  struct Case {
    const char* name;
    std::function<int()> call;
    int expected;
  };
  const Case cases[] = {
      {"KmiConnect", [&] { return kmi.KmiConnect(&number, u"host", u"FYK DRIVER", 0); }, 44},
      {"KmiDisconnect", [&] { return kmi.KmiDisconnect(1); }, 3},
      {"KmiConnIdInfoInt", [&] { return kmi.KmiConnIdInfoInt(1, 10400, nullptr); }, 3},
      {"KmiConnIdInfoStr", [&] { return kmi.KmiConnIdInfoStr(1, 20404, nullptr); }, 3},
      {"KmiLogin", [&] { return kmi.KmiLogin(nullptr, 1, nullptr, nullptr); }, 3},
      {"KmiLogout", [&] { return kmi.KmiLogout(1); }, 3},
      {"KmiSessIdInfoInt", [&] { return kmi.KmiSessIdInfoInt(1, 441, nullptr); }, 3},
      {"KmiSessIdInfoStr", [&] { return kmi.KmiSessIdInfoStr(1, 20000, nullptr); }, 3},
      {"KmiSessIdInfo", [&] { return kmi.KmiSessIdInfo(1, 0, nullptr, nullptr, nullptr); }, 3},
      {"KmiDisconnection", [&] { return kmi.KmiDisconnection(1); }, -1009},
      {"KmiEndConnection", [&] { return kmi.KmiEndConnection(1); }, -1009},
      {"KmiStartSession", [&] { return kmi.KmiStartSession(1, nullptr, nullptr, 0, nullptr); }, -1009},
      {"KmiEndSession", [&] { return kmi.KmiEndSession(1, 1); }, -1009},
      {"KmiFeedCount", [&] { return kmi.KmiFeedCount(1, nullptr); }, 3},
      {"KmiGetFeedInfo", [&] { return kmi.KmiGetFeedInfo(1, 0, 0, nullptr, nullptr, nullptr); }, 3},
      {"KmiGetFeedDefault", [&] { return kmi.KmiGetFeedDefault(1, 0, 0, nullptr, nullptr, nullptr); }, 3},
      {"KmiSetFeedInfo", [&] { return kmi.KmiSetFeedInfo(1, 0, 0, nullptr, nullptr, nullptr); }, 3},
      {"KmiGetFeedInfoInt", [&] { return kmi.KmiGetFeedInfoInt(1, 0, 1, nullptr); }, 3},
      {"KmiGetFeedInfoStr", [&] { return kmi.KmiGetFeedInfoStr(1, 0, 20000, nullptr); }, 3},
      {"KmiGetLangInfo", [&] { return kmi.KmiGetLangInfo(1, 0, 0, nullptr, nullptr, nullptr); }, 3},
      {"KmiGetLangDefault", [&] { return kmi.KmiGetLangDefault(1, 0, 0, nullptr, nullptr, nullptr); }, 3},
      {"KmiSetLangInfo", [&] { return kmi.KmiSetLangInfo(1, 0, 0, nullptr, nullptr, nullptr); }, 3},
      {"KmiGetSetting", [&] { return kmi.KmiGetSetting(1, 0, nullptr, nullptr, nullptr); }, 3},
      {"KmiGetSettingDefault", [&] { return kmi.KmiGetSettingDefault(1, 0, nullptr, nullptr, nullptr); }, 3},
      {"KmiSetSetting", [&] { return kmi.KmiSetSetting(1, 0, nullptr, nullptr, nullptr); }, 3},
      {"KmiGetJobDefInfo", [&] { return kmi.KmiGetJobDefInfo(1, 0, 1, ids, targets, &value); }, 4},
      {"KmiGetJobDefDefault", [&] { return kmi.KmiGetJobDefDefault(1, 0, 1, ids, targets, &value); }, 4},
      {"KmiSetJobDefInfo", [&] { return kmi.KmiSetJobDefInfo(1, 0, 1, ids, targets, &value); }, 4},
      {"KmiGetDeviceCount", [&] { return kmi.KmiGetDeviceCount(1, &value); }, 4},
      {"KmiGetDeviceInfo", [&] { return kmi.KmiGetDeviceInfo(1, 0, 1, ids, targets, &value); }, 4},
      {"KmiGetDeviceDefault", [&] { return kmi.KmiGetDeviceDefault(1, 0, 1, ids, targets, &value); }, 4},
      {"KmiSetDeviceInfo", [&] { return kmi.KmiSetDeviceInfo(1, 0, 1, ids, targets, &value); }, 4},
      {"KmiGetDeviceList", [&] { return kmi.KmiGetDeviceList(1, &count, list); }, 4},
      {"KmiGetDeviceTypeInfo", [&] { return kmi.KmiGetDeviceTypeInfo(1, 802, &count, list); }, 4},
      {"KmiGetDeviceErrors", [&] { return kmi.KmiGetDeviceErrors(1, 0, &count, list, list); }, 4},
      {"KmiGetDeviceWarnings", [&] { return kmi.KmiGetDeviceWarnings(1, 0, &count, list); }, 4},
      {"KmiGetDeviceWaitings", [&] { return kmi.KmiGetDeviceWaitings(1, 0, &count, list); }, 4},
      {"KmiGetDeviceInfoInt", [&] { return kmi.KmiGetDeviceInfoInt(1, 800, 10828, &value); }, 4},
      {"KmiGetDeviceInfoStr", [&] { return kmi.KmiGetDeviceInfoStr(1, 800, 20821, list); }, 4},
      {"KmiJobEnumStart", [&] { return kmi.KmiJobEnumStart(1, &value, 0, 1, ids); }, 4},
      {"KmiJobSegmentEnumStart", [&] { return kmi.KmiJobSegmentEnumStart(1, &value, 0, 1, ids); }, 4},
      {"KmiNetworkEnumStart", [&] { return kmi.KmiNetworkEnumStart(1, &value, 0, 1, ids); }, 4},
      {"KmiUserEnumStart", [&] { return kmi.KmiUserEnumStart(1, &value, 1, ids); }, 4},
      {"KmiDataEnumStart", [&] { return kmi.KmiDataEnumStart(1, &value, u"C:\\", 1, ids); }, 4},
      {"KmiJobEnumEnd", [&] { return kmi.KmiJobEnumEnd(1, 1); }, 4},
      {"KmiJobEnumNextElement finds no enumeration",
       [&] { return kmi.KmiJobEnumNextElement(1, &value, targets, &value); }, 16},
      {"KmiJobGetInfo", [&] { return kmi.KmiJobGetInfo(1, 0, 1, ids, targets, &value); }, 4},
      {"KmiJobSegmentGetInfo", [&] { return kmi.KmiJobSegmentGetInfo(1, 0, 0, 1, ids, targets, &value); }, 4},
      {"KmiUserGetInfo", [&] { return kmi.KmiUserGetInfo(1, 0, 1, ids, targets, &value); }, 4},
      {"KmiJobGetInfoInt", [&] { return kmi.KmiJobGetInfoInt(1, 0, 1, &value); }, 4},
      {"KmiJobGetInfoStr", [&] { return kmi.KmiJobGetInfoStr(1, 0, 20000, text_value); }, 4},
      {"KmiJobSetInfoInt", [&] { return kmi.KmiJobSetInfoInt(1, 0, 1, 0); }, 4},
      {"KmiJobSetInfoStr", [&] { return kmi.KmiJobSetInfoStr(1, 0, 20000, u""); }, 4},
      {"KmiJobSetInfo", [&] { return kmi.KmiJobSetInfo(1, 0, 1, ids, targets, &value); }, 4},
      {"KmiJobDelete", [&] { return kmi.KmiJobDelete(1, 0, 0); }, 4},
      {"KmiJobDeleteAll", [&] { return kmi.KmiJobDeleteAll(1, 0, 0); }, 4},
      {"KmiJobMoveTo", [&] { return kmi.KmiJobMoveTo(1, 0, 1, ids); }, 4},
      {"KmiAddInstance", [&] { return kmi.KmiAddInstance(1, {}, nullptr); }, -1009},
      {"KmiRemoveInstance", [&] { return kmi.KmiRemoveInstance(1, nullptr); }, -1009},
      {"KmiGetInstanceCount", [&] { return kmi.KmiGetInstanceCount(1, {}, nullptr); }, -1009},
      {"KmiGetOneAttribute", [&] { return kmi.KmiGetOneAttribute(1, nullptr, 1, nullptr); }, -1009},
      {"KmiSetOneAttribute", [&] { return kmi.KmiSetOneAttribute(1, nullptr, 1, nullptr); }, -1009},
      {"KmiSetAttributes", [&] { return kmi.KmiSetAttributes(1, nullptr, 0, nullptr, nullptr, nullptr); }, -1009},
      {"KmiGetAttributes", [&] { return kmi.KmiGetAttributes(1, nullptr, 0, nullptr, nullptr, nullptr); }, -1009},
      {"KmiGetMultipleInstances",
       [&] { return kmi.KmiGetMultipleInstances(1, nullptr, 1, 0, nullptr, nullptr, nullptr); }, -1009},
      {"KmiEnumStart", [&] { return kmi.KmiEnumStart(1, nullptr, {}, nullptr, 0, 0, nullptr); }, -1009},
      {"KmiEnumStartEx", [&] { return kmi.KmiEnumStartEx(1, nullptr, {}, {}, nullptr, 0, 0, nullptr); }, -1009},
      {"KmiEnumFilteringStartEx",
       [&] { return kmi.KmiEnumFilteringStartEx(1, nullptr, {}, {}, nullptr, 0, 0, nullptr, nullptr, nullptr); },
       -1009},
      {"KmiEnumNext", [&] { return kmi.KmiEnumNext(1, 0, nullptr, nullptr); }, -1009},
      {"KmiEnumEnd", [&] { return kmi.KmiEnumEnd(1, 0); }, -1009},
      {"KmiStartTransaction", [&] { return kmi.KmiStartTransaction(1, 1); }, -1009},
      {"KmiEndTransaction", [&] { return kmi.KmiEndTransaction(1, 1); }, -1009},
      {"KmiCancelTransaction", [&] { return kmi.KmiCancelTransaction(1, 1); }, -1009},
      {"KmiCheckTransaction", [&] { return kmi.KmiCheckTransaction(1, 1); }, -1009},
      {"KmiEventSubscribe", [&] { return kmi.KmiEventSubscribe(1, nullptr, 0, 0, {}, nullptr, 0, nullptr); }, -1009},
      {"KmiEventUnSubscribe", [&] { return kmi.KmiEventUnSubscribe(1, 1); }, -1009},
      {"KmiEventAcknowledge", [&] { return kmi.KmiEventAcknowledge(1, 1, 1); }, -1009},
      {"KmiGetEvent", [&] { return kmi.KmiGetEvent(1, 1, 1, nullptr); }, -1009},
      {"KmiEventWait", [&] { return kmi.KmiEventWait(1, 1, 0, nullptr); }, -1009},
      {"KmiNotificationSubscribe", [&] { return kmi.KmiNotificationSubscribe(1, 0); }, 3},
      {"KmiNotificationUnSubscribe", [&] { return kmi.KmiNotificationUnSubscribe(1, 0); }, 3},
      {"KmiNotificationWait", [&] { return kmi.KmiNotificationWait(1, 0, nullptr, nullptr, nullptr, nullptr); }, 3},
      {"Kmi_TestClientReady", [&] { return kmi.Kmi_TestClientReady(1); }, 4},
      {"KmiNetworkCount", [&] { return kmi.KmiNetworkCount(1, 0, &value); }, 4},
      {"KmiGetNetworkSetting", [&] { return kmi.KmiGetNetworkSetting(1, 0, 0, 1, ids, targets, &value); }, 4},
      {"KmiGetNetworkSettingInt", [&] { return kmi.KmiGetNetworkSettingInt(1, 2567, &value); }, 4},
      {"KmiSetNetworkSettingInt", [&] { return kmi.KmiSetNetworkSettingInt(1, 2567, 0); }, 4},
      {"KmiPenCount", [&] { return kmi.KmiPenCount(1, nullptr); }, 3},
      {"KmiGetPenInfo", [&] { return kmi.KmiGetPenInfo(1, 0, 0, 0, nullptr, nullptr, nullptr); }, 3},
      {"KmiSetPenInfo", [&] { return kmi.KmiSetPenInfo(1, 0, 0, 0, nullptr, nullptr, nullptr); }, 3},
      {"KmiScannerTemplateCount", [&] { return kmi.KmiScannerTemplateCount(1, nullptr); }, 3},
      {"KmiGetScannerTemplate", [&] { return kmi.KmiGetScannerTemplate(1, 0, 0, nullptr, nullptr, nullptr); }, 3},
      {"KmiGetMediaRequestInfo",
       [&] { return kmi.KmiGetMediaRequestInfo(1, 3100, 0, 0, nullptr, nullptr, nullptr); }, 3},
      {"KmiStartInternalJob", [&] { return kmi.KmiStartInternalJob(1, 0, 1); }, 3},
      {"KmiSettingsSession", [&] { return kmi.KmiSettingsSession(1, 0); }, 3},
      {"KmiSettingsTransaction", [&] { return kmi.KmiSettingsTransaction(1, 0); }, 3},
      {"KmiUserCheckPassword", [&] { return kmi.KmiUserCheckPassword(1, u"u", u"p"); }, 4},
      {"KmiUserByName", [&] { return kmi.KmiUserByName(1, u"u", &value); }, 4},
      {"KmiUserGetInfoInt", [&] { return kmi.KmiUserGetInfoInt(1, 0, 1, &value); }, 4},
      {"KmiUserGetSessIdList", [&] { return kmi.KmiUserGetSessIdList(1, 0, 1, list); }, 4},
      {"KmiDataCheckLocation", [&] { return kmi.KmiDataCheckLocation(1, u"C:\\"); }, 4},
      {"KmiDataOpen", [&] { return kmi.KmiDataOpen(1, u"C:\\", 0, &value); }, 4},
      {"KmiDataClose", [&] { return kmi.KmiDataClose(1, 0); }, 4},
      {"KmiDataRead", [&] { return kmi.KmiDataRead(1, 0, &count, list); }, 4},
      {"KmiDataGetLocationAttributes",
       [&] { return kmi.KmiDataGetLocationAttributes(1, u"C:\\", 1, ids, targets, &value); }, 4},
      {"KmiSessIdInfo after init and exit", [&] {
         // An init followed by an exit leaves no hold, so this call still meets the uninitialised
         // library and answers 3.
         kmi.KmiInit();
         kmi.KmiExit();
         return kmi.KmiSessIdInfo(1, 1, ids, targets, &value);
       }, 3},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(c.call(), c.expected);
  }
}

// Called with no arguments and before any KmiInit, each of these entry points answers 22.
TEST_F(Frame, TheEntryPointsNotImplementedAnswer22) {
  for (auto* entry : {kmi.KmiUserCreate, kmi.KmiUserDelete, kmi.KmiUserChangePassword, kmi.KmiUserSetInfoInt,
                      kmi.KmiUserSetInfoStr, kmi.KmiJobFileInfoEnumStart, kmi.KmiJobFileInfoEnumNextElement,
                      kmi.KmiJobFileInfoEnumEnd, kmi.KmiAddIntermediateGroup, kmi.KmiRemoveIntermediateGroup,
                      kmi.KmiEnumAt})
    EXPECT_EQ(entry(), 22);
}

// The main thread keeps one hold while three threads keep starting and ending holds of their own.
// None of their exits may end the main thread's hold.
TEST_F(Frame, AHolderNeverSeesTheLibraryEndedByOthers) {
  ASSERT_EQ(kmi.KmiInit(), 0);
  std::atomic<bool> stop = false;
  std::vector<std::thread> others;
  for (int i = 0; i < 3; ++i) {
    // Each loop pass pairs one init with one exit, so after the join only the main thread's hold
    // remains.
    others.emplace_back([&] {
      while (!stop) {
        kmi.KmiInit();
        kmi.KmiExit();
      }
    });
  }
  int ended = 0;
  // Each of the 2000 probes calls KmiConnect while the other threads are inside KmiInit or
  // KmiExit. Every probe must see the library initialised.
  for (int i = 0; i < 2000; ++i) ended += initialised() ? 0 : 1;
  stop = true;
  for (auto& thread : others) thread.join();
  EXPECT_EQ(ended, 0);
  EXPECT_TRUE(initialised());
  // The main thread's single exit ends the last hold.
  kmi.KmiExit();
  EXPECT_FALSE(initialised());
}

}  // namespace
}  // namespace kmi_tests
