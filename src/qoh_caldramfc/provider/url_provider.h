#pragma once
// The binding of the URL provider jivfyksoap.dll (provider/url_provider_functions.h): loaded by the path
// DefineDllPathFull builds for one call of one function and freed again before its result is looked at.
// Without the provider the features it serves stay off.

#include <cstdint>
#include <string>

#include "base/modules.h"
#include "base/wintypes.h"
#include "frame/module_paths.h"
#include "provider/url_provider_functions.h"

// How far a call of the provider got.
enum class ProviderCall { kNoPath, kNotBound, kCalled };

// Loads the provider, looks `name` up as a `Function` and runs `call` (void(Function)) with it, then frees it.
template <class Function, class Call>
ProviderCall CallUrlProvider(HANDLE printer, const char* name, Call&& call) {
  std::u16string path;
  if (!DefineDllPathFull(printer, path)) return ProviderCall::kNoPath;
  const HMODULE provider = LoadLibraryW(path.c_str());
  if (!provider) return ProviderCall::kNotBound;
  const auto function = reinterpret_cast<Function>(GetProcAddress(provider, name));
  if (function) call(function);
  FreeLibrary(provider);
  return function ? ProviderCall::kCalled : ProviderCall::kNotBound;
}

// 1 when the provider cannot be used or fails (no box); otherwise its result, with the enabled flag it gave
// stored into `enabled`.
int QuerySovAccountingEnabled(HANDLE printer, const char16_t* host, std::int32_t& enabled);

// The stamp check of the accounting definition. 1 when no provider path can be built (no box), or with the
// box of texts 6282 and 6283 when the provider is missing, lacks the function or fails (no stamp is then
// written). Otherwise, with a stored stamp "F3214": 100 when the provider's is greater (and stored), -1 when
// not; without one: the provider's result, its stamp stored. `url` receives the provider's accounting URL.
int QueryAccountingUrl(HANDLE printer, const char16_t* host, std::u16string& url, int languageIndex);

// The queue's URL from the provider, given the caller's two values unchanged: 1 when the provider cannot be
// used or fails (no box; `url` untouched), else its result.
int QueryQueueUrl(HANDLE printer, INT_PTR first, INT_PTR second, std::u16string& url);

// The queue's held flag and status name from the provider, given the caller's two values unchanged: 1 when
// the provider cannot be used or fails (no box; the outputs untouched), else its result.
int QueryRefreshedQueueStatus(HANDLE printer, INT_PTR first, INT_PTR second, std::int32_t& held,
                              std::u16string& statusName);
