// CoInitialize(Ex) and CoUninitialize: results and counts, per thread.

#include <gtest/gtest.h>

#include <thread>
#include <vector>

#include "com/com_frame.h"
#include "com/objbase.h"

using winplat::com::Apartment;
using winplat::com::thread_state;

namespace {

// initialize_sta passes COINIT_DISABLE_OLE1DDE together with the apartment flag, and the cases
// expect it to behave like CoInitialize.
enum class Call { initialize, initialize_sta, initialize_mta, uninitialize };

// CoUninitialize returns nothing, so that step reports S_OK, which every uninitialize step
// expects.
HRESULT perform(Call call) {
  switch (call) {
    case Call::initialize:
      return CoInitialize(nullptr);
    case Call::initialize_sta:
      return CoInitializeEx(nullptr, COINIT_APARTMENTTHREADED | COINIT_DISABLE_OLE1DDE);
    case Call::initialize_mta:
      return CoInitializeEx(nullptr, COINIT_MULTITHREADED);
    case Call::uninitialize:
      CoUninitialize();
      return S_OK;
  }
  // Gives the function a return for a value outside the enumerators.
  return E_UNEXPECTED;
}

// One expected outcome: the call's result, and then the thread's apartment kind and initialisation
// count right after that call.
struct Step {
  Call call;
  HRESULT result;
  Apartment apartment;
  unsigned count;
};

struct Case {
  const char* name;
  std::vector<Step> steps;
};

// Trace of the first case: three initialisations move the count 1, 2, 3 (S_OK, then S_FALSE
// twice); three uninitialisations bring it back to 0 with no apartment; a fourth uninitialisation
// on a thread without COM leaves it at 0.
const Case kCases[] = {
    {"nested single-threaded",
     {{Call::initialize, S_OK, Apartment::single_threaded, 1},
      {Call::initialize, S_FALSE, Apartment::single_threaded, 2},
      {Call::initialize_sta, S_FALSE, Apartment::single_threaded, 3},
      {Call::uninitialize, S_OK, Apartment::single_threaded, 2},
      {Call::uninitialize, S_OK, Apartment::single_threaded, 1},
      {Call::uninitialize, S_OK, Apartment::none, 0},
      {Call::uninitialize, S_OK, Apartment::none, 0}}},
    {"nested multithreaded",
     {{Call::initialize_mta, S_OK, Apartment::multithreaded, 1},
      {Call::initialize_mta, S_FALSE, Apartment::multithreaded, 2},
      {Call::uninitialize, S_OK, Apartment::multithreaded, 1},
      {Call::uninitialize, S_OK, Apartment::none, 0}}},
    {"the other kind is refused and not counted",
     {{Call::initialize, S_OK, Apartment::single_threaded, 1},
      {Call::initialize_mta, RPC_E_CHANGED_MODE, Apartment::single_threaded, 1},
      {Call::uninitialize, S_OK, Apartment::none, 0}}},
    {"single-threaded refused in a multithreaded apartment",
     {{Call::initialize_mta, S_OK, Apartment::multithreaded, 1},
      {Call::initialize, RPC_E_CHANGED_MODE, Apartment::multithreaded, 1},
      {Call::initialize_sta, RPC_E_CHANGED_MODE, Apartment::multithreaded, 1},
      {Call::uninitialize, S_OK, Apartment::none, 0}}},
    {"uninitialising first does nothing; the kind may change once balanced",
     {{Call::uninitialize, S_OK, Apartment::none, 0},
      {Call::initialize, S_OK, Apartment::single_threaded, 1},
      {Call::uninitialize, S_OK, Apartment::none, 0},
      {Call::initialize_mta, S_OK, Apartment::multithreaded, 1},
      {Call::uninitialize, S_OK, Apartment::none, 0}}},
};

// Each case on a thread of its own, which starts without COM.
TEST(Apartment, CallsGiveTheirResultsAndCountsAndBalancedCallsLeaveTheThreadAsItWas) {
  for (const Case& c : kCases) {
    // Each case gets a new thread that is joined before the loop moves on, so no thread state
    // carries over between cases and the captured reference to c stays valid.
    std::thread([&] {
      for (std::size_t i = 0; i < c.steps.size(); ++i) {
        const Step& step = c.steps[i];
        EXPECT_EQ(perform(step.call), step.result) << c.name << ", step " << i;
        EXPECT_EQ(thread_state().apartment, step.apartment) << c.name << ", step " << i;
        EXPECT_EQ(thread_state().initializations, step.count) << c.name << ", step " << i;
      }
      // Every case is written to end balanced, with the thread back to no apartment.
      EXPECT_EQ(thread_state().apartment, Apartment::none) << c.name;
    }).join();
  }
}

TEST(Apartment, ReservedArgumentsAndUnknownFlagsAreRefused) {
  int reserved = 0;
  // A non-null reserved pointer is refused, and so is 0x100 as an unknown flag.
  EXPECT_EQ(CoInitialize(&reserved), E_INVALIDARG);
  EXPECT_EQ(CoInitializeEx(nullptr, 0x100), E_INVALIDARG);
  // Neither refused call is counted.
  EXPECT_EQ(thread_state().initializations, 0u);
}

TEST(Apartment, EachThreadHasItsOwn) {
  ASSERT_EQ(CoInitialize(nullptr), S_OK);
  // The new thread starts without COM even though the main thread is single-threaded, so it may
  // choose multithreaded.
  std::thread([] {
    EXPECT_EQ(thread_state().apartment, Apartment::none);
    EXPECT_EQ(CoInitializeEx(nullptr, COINIT_MULTITHREADED), S_OK);
    CoUninitialize();
  }).join();
  // The other thread's initialise and uninitialise left the main thread's kind and count
  // untouched.
  EXPECT_EQ(thread_state().apartment, Apartment::single_threaded);
  EXPECT_EQ(thread_state().initializations, 1u);
  CoUninitialize();
  EXPECT_EQ(thread_state().apartment, Apartment::none);
}

}  // namespace
