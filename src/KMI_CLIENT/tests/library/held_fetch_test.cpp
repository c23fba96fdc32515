// The object API's enumeration starts while the controller holds back their fetch: another thread finds no
// enumeration under the number the start is about to hand out until the start has returned, and a fetch that
// fails leaves none behind.

#include <chrono>
#include <functional>
#include <future>

#include "kmi_object_fixture.h"

namespace kmi_tests {
namespace {

constexpr int kHeldFetchProcedure = 58;
constexpr KmiPair kHeldFetchSelector{7, 8};
const std::uint32_t kHeldFetchIds[] = {100, 25000};

// Two instances under the selector 7,8.
std::string held_fetch_model() {
  return "\"instances\": {\"7,8\": {\"1\": {\"100\": 11, \"25000\": \"first\"}, "
         "\"2\": {\"100\": 12, \"25000\": \"second\"}}}";
}

class HeldFetch : public KmiObjectTest {
 protected:
  int plain_start(std::int32_t& number) {
    std::int32_t reserved = 0;
    return kmi.KmiEnumStart(session(), &number, kHeldFetchSelector, &reserved, 1338, 2, kHeldFetchIds);
  }

  // The number the next start hands out: one past that of a start ended at once, as numbers are not reused.
  std::int32_t next_number() {
    std::int32_t number = -1;
    EXPECT_EQ(plain_start(number), 0);
    EXPECT_EQ(kmi.KmiEnumEnd(session(), number), 0);
    return number + 1;
  }

  // KmiEnumNext's result; `integer` takes the first value of the instance.
  int next(std::int32_t number, std::int32_t* integer = nullptr) {
    KmiAttributeValue values[2] = {};
    std::int32_t statuses[2] = {};
    const int result = kmi.KmiEnumNext(session(), number, values, statuses);
    if (integer) *integer = values[0].integer;
    return result;
  }
};

TEST_F(HeldFetch, AStartsNumberIsUnknownUntilTheStartHasReturned) {
  open(held_fetch_model());
  std::int32_t reserved = 0;
  const std::int32_t no_filter[] = {0, 0};
  const KmiAttributeValue filter[] = {integer_value(0), text_value(u"")};
  struct Case {
    const char* name;
    std::function<int(std::int32_t&)> start;
    int fetch_answer;
  };
  const Case cases[] = {
      {"plain", [&](std::int32_t& number) { return plain_start(number); }, 0},
      {"extended",
       [&](std::int32_t& number) {
         return kmi.KmiEnumStartEx(session(), &number, kHeldFetchSelector, {3, 4}, &reserved, 1338, 2,
                                   kHeldFetchIds);
       },
       0},
      {"filtering",
       [&](std::int32_t& number) {
         return kmi.KmiEnumFilteringStartEx(session(), &number, kHeldFetchSelector, {3, 4}, &reserved, 1338, 2,
                                            kHeldFetchIds, no_filter, filter);
       },
       0},
      {"plain, the fetch refused", [&](std::int32_t& number) { return plain_start(number); }, 5},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const std::int32_t pending = next_number();
    controller_->script("\"hold\": [" + std::to_string(kHeldFetchProcedure) + "], \"answers\": {\"" +
                        std::to_string(kHeldFetchProcedure) + "\": " + std::to_string(c.fetch_answer) + "}");
    std::int32_t number = -1;
    int result = -1;
    {
      auto started = std::async(std::launch::async, [&] { return c.start(number); });
      const bool held = controller_->holding(kHeldFetchProcedure);
      EXPECT_TRUE(held) << "the fetch reached the controller";
      if (held) {
        EXPECT_EQ(next(pending), 16) << "while the fetch is pending";
        EXPECT_EQ(kmi.KmiEnumEnd(session(), pending), 16) << "while the fetch is pending";
      }
      // Released whatever was found, so that the start returns.
      controller_->release(kHeldFetchProcedure);
      ASSERT_EQ(started.wait_for(std::chrono::seconds(30)), std::future_status::ready);
      result = started.get();
    }
    controller_->script("\"hold\": [], \"answers\": {}");
    EXPECT_EQ(result, c.fetch_answer);
    if (c.fetch_answer != 0) {
      EXPECT_EQ(number, -1) << "no number for a failed start";
      EXPECT_EQ(next(pending), 16) << "nothing is left of a failed start";
      EXPECT_EQ(kmi.KmiEnumEnd(session(), pending), 16);
      continue;
    }
    EXPECT_EQ(number, pending);
    for (std::int32_t expected : {11, 12}) {
      std::int32_t integer = 0;
      EXPECT_EQ(next(number, &integer), 0);
      EXPECT_EQ(integer, expected);
    }
    EXPECT_EQ(next(number), 1);
    EXPECT_EQ(kmi.KmiEnumEnd(session(), number), 0);
  }
}

}  // namespace
}  // namespace kmi_tests
