#include "provider/url_provider.h"

#include <array>

#include "frame/language_texts.h"
#include "store/store_integers.h"
#include "ui/winuser.h"

namespace {

constexpr UINT kServiceFailedCaptionText = 6282;
constexpr UINT kServiceFailedMessageText = 6283;
constexpr int kDefinitionChanged = 100;
constexpr int kDefinitionUnchanged = -1;
constexpr int kFailed = 1;

int ShowServiceFailure(HANDLE printer, int languageIndex) {
  const std::u16string message = LoadTextById(kServiceFailedMessageText, nullptr, languageIndex, printer);
  const std::u16string caption = LoadTextById(kServiceFailedCaptionText, nullptr, languageIndex, printer);
  MessageBoxW(nullptr, message.c_str(), caption.c_str(), MB_OK | MB_ICONERROR);
  return kFailed;
}

}  // namespace

int QuerySovAccountingEnabled(HANDLE printer, const char16_t* host, std::int32_t& enabled) {
  std::int32_t result = kFailed;
  std::int32_t answer = 0;
  CallUrlProvider<PFN_IsSovAccountingEnabled>(printer, "IsSovAccountingEnabled", [&](auto isEnabled) {
    result = isEnabled(host, &answer);
  });
  if (result != kFailed) enabled = answer;
  return result;
}

int QueryAccountingUrl(HANDLE printer, const char16_t* host, std::u16string& url, int languageIndex) {
  std::int32_t storedStamp = 0;
  if (!ReadAccountingStamp(printer, storedStamp)) storedStamp = 0;
  std::int32_t stamp = storedStamp;
  std::int32_t result = kFailed;
  std::array<WCHAR, kProviderTextUnits> urlBuffer{};
  const ProviderCall call = CallUrlProvider<PFN_GetAccountingURL>(printer, "GetAccountingURL", [&](auto getUrl) {
    result = getUrl(host, urlBuffer.data(), &stamp);
  });
  if (call == ProviderCall::kNoPath) return kFailed;
  // A provider that is missing or fails gives no stamp worth keeping.
  if (call == ProviderCall::kNotBound || result == kFailed) return ShowServiceFailure(printer, languageIndex);
  urlBuffer.back() = u'\0';
  url = urlBuffer.data();
  if (storedStamp == 0) {
    WriteAccountingStamp(printer, stamp);
    return result;
  }
  if (stamp > storedStamp) {
    WriteAccountingStamp(printer, stamp);
    return kDefinitionChanged;
  }
  return kDefinitionUnchanged;
}
