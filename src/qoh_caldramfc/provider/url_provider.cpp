/*
 * Runs the four queries of the URL provider, each through CallUrlProvider, which loads the module
 * for just that one call. Each query keeps the provider's answers in locals that start as failure,
 * and copies them to the caller's outputs only when the result is not 1. Only the accounting URL
 * query reads the stored definition stamp and hands it in. It writes the provider's stamp back
 * when none was stored or when the stamp grew. It also shows the failure box when the module or
 * function is missing or fails.
 */
#include "provider/url_provider.h"

#include <array>

#include "frame/text_boxes.h"
#include "store/store_integers.h"

namespace {

constexpr int kDefinitionChanged = 100;
constexpr int kDefinitionUnchanged = -1;
constexpr int kFailed = 1;

// The box has no owner and uses the caller's language. Returning 1 lets a query return the box's
// outcome directly.
int ShowServiceFailure(HANDLE printer, int languageIndex) {
  ShowTextBox(kServiceFailedCaptionText, kServiceFailedMessageText, nullptr, languageIndex, printer);
  return kFailed;
}

// The provider's text buffer as a text, its terminator assured.
std::u16string TextOf(std::array<WCHAR, kProviderTextUnits>& buffer) {
  // The last unit is forced to zero, so a provider that fills all 300 units still gives a text
  // that ends inside the buffer.
  buffer.back() = u'\0';
  return buffer.data();
}

}  // namespace

int QuerySovAccountingEnabled(HANDLE printer, const char16_t* host, std::int32_t& enabled) {
  // Starting at 1 makes a missing path, module or function read as failure, because the lambda
  // never runs then.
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
  // A missing stamp reads as 0, and 0 means "none stored" below, so a stored 0 behaves like no
  // stamp at all.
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
  url = TextOf(urlBuffer);
  // Example with no stamp yet: provider stamp 5 and result 42 store 5 and return 42.
  if (storedStamp == 0) {
    WriteAccountingStamp(printer, stamp);
    return result;
  }
  // Example with stored stamp 7: provider stamp 8 stores 8 and returns 100, while 7 or 6 keeps 7
  // and returns -1. The provider's own result is dropped either way.
  if (stamp > storedStamp) {
    WriteAccountingStamp(printer, stamp);
    return kDefinitionChanged;
  }
  return kDefinitionUnchanged;
}

int QueryQueueUrl(HANDLE printer, INT_PTR first, INT_PTR second, std::u16string& url) {
  std::int32_t result = kFailed;
  std::array<WCHAR, kProviderTextUnits> urlBuffer{};
  CallUrlProvider<PFN_GetQueueURL>(printer, "GetQueueURL",
                                   [&](auto getUrl) { result = getUrl(first, second, urlBuffer.data()); });
  // There is no box here: a missing path, module or function, or a provider answer of 1, all
  // return 1 and leave `url` untouched.
  if (result == kFailed) return kFailed;
  url = TextOf(urlBuffer);
  return result;
}

int QueryRefreshedQueueStatus(HANDLE printer, INT_PTR first, INT_PTR second, std::int32_t& held,
                              std::u16string& statusName) {
  std::int32_t result = kFailed;
  std::int32_t heldAnswer = 0;
  std::array<WCHAR, kProviderTextUnits> nameBuffer{};
  CallUrlProvider<PFN_GetRefreshedQueueStatus>(printer, "GetRefreshedQueueStatus", [&](auto getStatus) {
    result = getStatus(first, second, &heldAnswer, nameBuffer.data());
  });
  if (result == kFailed) return kFailed;
  held = heldAnswer;
  statusName = TextOf(nameBuffer);
  return result;
}
