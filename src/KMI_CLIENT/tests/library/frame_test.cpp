// The library's frame: KmiInit and KmiExit counted per holder, the rule every export applies before
// KmiInit, and the entry points it does not implement.

#include <atomic>
#include <functional>
#include <thread>

#include "base/environment.h"
#include "kmi_library_fixture.h"

namespace kmi_tests {
namespace {

class Frame : public KmiLibraryTest {
 protected:
  // Whether the library counts as initialised: KmiConnect checks it before its arguments.
  bool initialised() { return kmi.KmiConnect(nullptr, nullptr, nullptr, 1) == 10; }
};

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

TEST_F(Frame, InitQuietsTheStandardErrorTrace) {
  ASSERT_EQ(kmi.KmiInit(), 0);
  WCHAR value[16] = {};
  ASSERT_EQ(GetEnvironmentVariableW(u"DBG_STDERR", value, 16), 3u);
  EXPECT_EQ(text(value), u"off");
}

TEST_F(Frame, EveryExportBeforeInitAnswersItsFamilysCode) {
  std::uint32_t number = 0;
  std::int32_t value = 0;
  const std::int32_t ids[] = {1};
  void* targets[] = {&value};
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
      {"KmiSessIdInfo after init and exit", [&] {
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

TEST_F(Frame, TheEntryPointsNotImplementedAnswer22) {
  for (auto* entry : {kmi.KmiUserCreate, kmi.KmiUserDelete, kmi.KmiUserChangePassword, kmi.KmiUserSetInfoInt,
                      kmi.KmiUserSetInfoStr, kmi.KmiJobFileInfoEnumStart, kmi.KmiJobFileInfoEnumNextElement,
                      kmi.KmiJobFileInfoEnumEnd, kmi.KmiAddIntermediateGroup, kmi.KmiRemoveIntermediateGroup,
                      kmi.KmiEnumAt})
    EXPECT_EQ(entry(), 22);
}

TEST_F(Frame, AHolderNeverSeesTheLibraryEndedByOthers) {
  ASSERT_EQ(kmi.KmiInit(), 0);
  std::atomic<bool> stop = false;
  std::vector<std::thread> others;
  for (int i = 0; i < 3; ++i) {
    others.emplace_back([&] {
      while (!stop) {
        kmi.KmiInit();
        kmi.KmiExit();
      }
    });
  }
  int ended = 0;
  for (int i = 0; i < 2000; ++i) ended += initialised() ? 0 : 1;
  stop = true;
  for (auto& thread : others) thread.join();
  EXPECT_EQ(ended, 0);
  EXPECT_TRUE(initialised());
  kmi.KmiExit();
  EXPECT_FALSE(initialised());
}

}  // namespace
}  // namespace kmi_tests
