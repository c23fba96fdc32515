// The URL provider binding against the scripted stand-in in the printer's driver folder: what each query
// answers, which definition stamp it keeps, and which box the user sees (through the modal driver).

#include <gtest/gtest.h>

#include <cstring>
#include <optional>
#include <string>

#include "jivfykxml_exports.h"
#include "provider/url_provider.h"
#include "provider_test_support.h"

namespace {

using provider_test::Provider;
using provider_test::ProviderTest;
using provider_test::kServiceFailedCaption;
using provider_test::kServiceFailedMessage;
namespace script = scripted_provider;

constexpr char16_t kHost[] = u"plotter1.example";
// Preset into every output before a call, so a row expecting 77 afterwards proves the query left
// that output alone.
constexpr std::int32_t kUntouched = 77;

struct EnabledCase {
  const char* name;
  Provider provider;
  std::int32_t providerResult;
  std::int32_t providerEnabled;
  int result;
  std::int32_t enabled;
};

TEST_F(ProviderTest, SovAccountingEnabledAsTheProviderAnswersAndNeverABox) {
  const EnabledCase cases[] = {
      {"enabled", Provider::kScripted, 0, 1, 0, 1},
      {"not enabled", Provider::kScripted, 0, 0, 0, 0},
      {"another working result", Provider::kScripted, 5, 1, 5, 1},
      {"provider fails", Provider::kScripted, 1, 1, 1, kUntouched},
      {"no function", Provider::kWithoutFunctions, 0, 1, 1, kUntouched},
      {"no provider", Provider::kNone, 0, 1, 1, kUntouched},
  };
  for (const EnabledCase& c : cases) {
    SCOPED_TRACE(c.name);
    // Each row starts with no module in the driver folder, so a module copied by an earlier row
    // cannot answer for the "no provider" row.
    std::filesystem::remove(*winplat::map_path(driverFolder_ + u"jivfyksoap.dll"));
    Install(c.provider);
    Script(script::kEnabledResult, c.providerResult);
    Script(script::kEnabled, c.providerEnabled);
    std::int32_t enabled = kUntouched;
    EXPECT_EQ(QuerySovAccountingEnabled(printer_, kHost, enabled), c.result);
    EXPECT_EQ(enabled, c.enabled);
    if (c.provider == Provider::kScripted) {
      EXPECT_EQ(RecordedHost(), kHost);
    }
  }
  // None of the six rows, the failing ones included, may show a box, because this query reports
  // failure only through its result.
  EXPECT_TRUE(driver().message_boxes().empty());
}

TEST_F(ProviderTest, WithoutAProviderPathNothingIsLoadedAndNoBoxShows) {
  Install(Provider::kScripted);
  Script(script::kEnabled, 1);
  // A driver file without ".dll" gives no provider path.
  SetDriverFile(u"jivfyk.drv");
  std::int32_t enabled = kUntouched;
  EXPECT_EQ(QuerySovAccountingEnabled(printer_, kHost, enabled), 1);
  std::u16string url;
  EXPECT_EQ(QueryAccountingUrl(printer_, kHost, url, frame_test::kEnglish), 1);
  EXPECT_EQ(enabled, kUntouched);
  // The call count is never written when the module is not loaded.
  EXPECT_FALSE(Recorded(script::kCalls).has_value()) << "the provider was not called";
  EXPECT_TRUE(driver().message_boxes().empty());
  // No stamp appears, because the query returns 1 before any stamp could be written.
  EXPECT_FALSE(StoredStamp().has_value());
}

struct UrlCase {
  const char* name;
  Provider provider;
  std::optional<std::int32_t> storedStamp;
  std::int32_t providerStamp;
  std::int32_t providerResult;
  int result;
  std::optional<std::int32_t> stampAfter;
  bool box;
};

TEST_F(ProviderTest, AccountingUrlChecksTheDefinitionStamp) {
  // Examples: "greater stamp" goes 7 stored, 8 given, then 100 returned and 8 kept. "No stored
  // stamp, provider's own result" stores 5 and passes 42 on. With a stamp stored, 42 is dropped
  // and 100 is returned.
  const UrlCase cases[] = {
      {"same stamp", Provider::kScripted, 7, 7, 0, -1, 7, false},
      {"greater stamp", Provider::kScripted, 7, 8, 0, 100, 8, false},
      {"smaller stamp", Provider::kScripted, 7, 6, 0, -1, 7, false},
      {"greater stamp, provider's own result", Provider::kScripted, 7, 9, 42, 100, 9, false},
      {"no stored stamp", Provider::kScripted, std::nullopt, 5, 0, 0, 5, false},
      {"no stored stamp, provider's own result", Provider::kScripted, std::nullopt, 5, 42, 42, 5, false},
      {"failing provider with a stored stamp", Provider::kScripted, 7, 8, 1, 1, 7, true},
      {"failing provider without a stored stamp", Provider::kScripted, std::nullopt, 8, 1, 1, std::nullopt, true},
      {"no function", Provider::kWithoutFunctions, 7, 8, 0, 1, 7, true},
      {"no provider", Provider::kNone, std::nullopt, 8, 0, 1, std::nullopt, true},
  };
  for (const UrlCase& c : cases) {
    SCOPED_TRACE(c.name);
    RegDeleteTreeW(HKEY_CURRENT_USER, provider_test::kStorePath);
    RegDeleteTreeW(HKEY_CURRENT_USER, script::kScriptKey);
    std::filesystem::remove(*winplat::map_path(driverFolder_ + u"jivfyksoap.dll"));
    Install(c.provider);
    if (c.storedStamp) StoreStamp(*c.storedStamp);
    Script(script::kStamp, c.providerStamp);
    Script(script::kUrlResult, c.providerResult);
    // The driver keeps every box of the whole test, so a row checks only the boxes added after
    // this point.
    const std::size_t boxesBefore = driver().message_boxes().size();
    // Only rows that expect a box tell the modal driver to answer it with IDOK.
    if (c.box) driver().expect_message_box(IDOK);

    std::u16string url;
    EXPECT_EQ(QueryAccountingUrl(printer_, kHost, url, frame_test::kEnglish), c.result);
    EXPECT_EQ(StoredStamp(), c.stampAfter);
    if (c.provider == Provider::kScripted) {
      // The stored stamp goes in as the provider's in value, and the query passes 0 when none is
      // stored.
      EXPECT_EQ(Recorded(script::kStampGiven), c.storedStamp.value_or(0)) << "the stored stamp goes in";
      EXPECT_EQ(RecordedHost(), kHost);
    }
    const auto boxes = driver().message_boxes();
    ASSERT_EQ(boxes.size(), boxesBefore + (c.box ? 1 : 0));
    if (c.box) {
      EXPECT_EQ(boxes.back().caption, kServiceFailedCaption);
      EXPECT_EQ(boxes.back().text, kServiceFailedMessage);
      EXPECT_EQ(boxes.back().owner, nullptr);
      EXPECT_EQ(boxes.back().type, static_cast<UINT>(MB_OK | MB_ICONERROR));
    }
  }
}

TEST_F(ProviderTest, AvailInfoWithSovantaAsksTheProviderAlone) {
  Install(Provider::kScripted);
  const struct {
    const char* name;
    std::int32_t providerResult;
    std::int32_t providerEnabled;
    int result;
    std::int32_t available;
  } cases[] = {
      {"enabled", 0, 1, 0, 1},
      {"not enabled", 0, 0, 1, 0},
      {"provider fails", 1, 1, 1, kUntouched},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    Script(script::kEnabledResult, c.providerResult);
    Script(script::kEnabled, c.providerEnabled);
    CaldraAvailInfo info{};
    // Filling every byte, padding included, with 0x5A lets memcmp catch a write to any field other
    // than `available`.
    std::memset(&info, 0x5A, sizeof info);
    info.available = kUntouched;
    CaldraAvailInfo expected = info;
    expected.available = c.available;
    // "not enabled" returns 1 even though the provider answered 0, and `available` still receives
    // 0.
    EXPECT_EQ(GetCaldraAvailInfo(kHost, 1, &info, frame_test::kEnglish, printer_), c.result);
    EXPECT_EQ(std::memcmp(&info, &expected, sizeof info), 0) << "only `available` may change";
  }
  // A null record gives 1, and no box shows.
  EXPECT_EQ(GetCaldraAvailInfo(kHost, 1, nullptr, frame_test::kEnglish, printer_), 1);
  EXPECT_TRUE(driver().message_boxes().empty());
}

}  // namespace
