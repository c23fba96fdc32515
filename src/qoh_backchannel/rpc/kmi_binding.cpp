/*
 * Loads one library through PDLL and calls into it through KmiWrapper. PDLL loads from a stored
 * path and counts references. KmiWrapper passes each of its functions through Bind with a slot
 * number and the library's own signature; Bind looks the export up by the name at that slot, keeps
 * the address and calls it. Until Load has succeeded, every Kmi* call returns kKmiUnbound. Release
 * frees the module only when the count drops back to zero.
 */
#include "rpc/kmi_binding.h"

#include <string>

#include "base/trace.h"
#include "base/winerror.h"

namespace {

// The export names, in VirtualKmi's slot order.
constexpr const char* kExportNames[] = {
    "KmiInit",          "KmiExit",           "KmiConnect",         "KmiDisconnect",
    "KmiLogin",         "KmiLogout",         "KmiFeedCount",       "KmiGetDeviceTypeInfo",
    "KmiGetFeedInfo",   "KmiGetDeviceInfo",  "KmiGetLangInfo",     "KmiGetJobDefInfo",
    "KmiGetDeviceErrors", "KmiGetDeviceWarnings", "KmiGetDeviceWaitings", "KmiGetSetting"};

// Each enumerator is the index of its name in kExportNames and of its entries in functions_ and
// markers_, so both lists must keep the same order and length; e.g. kGetSetting is 15 and picks
// the last name.
enum Slot : std::size_t {
  kInit,
  kExit,
  kConnect,
  kDisconnect,
  kLogin,
  kLogout,
  kFeedCount,
  kGetDeviceTypeInfo,
  kGetFeedInfo,
  kGetDeviceInfo,
  kGetLangInfo,
  kGetJobDefInfo,
  kGetDeviceErrors,
  kGetDeviceWarnings,
  kGetDeviceWaitings,
  kGetSetting,
};

using Attributes = int (*)(KmiSession, std::int32_t, std::int32_t, const std::int32_t*, void* const*, std::int32_t*);
using DeviceList = int (*)(KmiSession, std::int32_t, std::int32_t*, std::int32_t*);
using Settings = int (*)(KmiSession, std::int32_t, const std::int32_t*, void* const*, std::int32_t*);

void Trace(const std::u16string& text) { OutputDebugStringW(text.c_str()); }

}  // namespace

PDLL::~PDLL() { Release(); }

void PDLL::SetPath(const std::u16string& path) { path_ = path; }

int PDLL::Load() {
  // A holder that already has a reference returns 0 without reloading, and so does an empty path,
  // so 0 alone does not tell "already loaded" from "nothing loaded".
  if (references_ != 0 || path_.empty()) return 0;
  LoadFromPath();
  return module_ ? 1 : 0;
}

void PDLL::LoadFromPath() {
  module_ = LoadLibraryW(path_.c_str());
  if (module_) {
    // The count only reaches 1 here, because Load refuses when it is non-zero, so one Release
    // frees the library.
    ++references_;
    Trace(u" <---> PDLL: DLL Loaded <---->\n");
    return;
  }
  // The code is read right after the failed load, before tracing runs; its digits are ASCII, so
  // widening byte by byte into u16string is exact.
  const std::string code = std::to_string(GetLastError());
  Trace(u" <---> PDLL: FAIL to Load DLL object/w Error code:" + std::u16string(code.begin(), code.end()) +
        u" <---->\n");
}

void PDLL::Release() {
  // Without a reference this does nothing, so the destructor's call after an explicit Release or a
  // failed load frees nothing twice.
  if (references_ == 0) return;
  // module_ is reset, so Module() reports no library and every later Bind answers kKmiUnbound
  // before it looks at a slot.
  if (--references_ == 0 && module_) {
    Trace(u" <---> PDLL: Freeing DLL object <---->\n");
    FreeLibrary(module_);
    module_ = nullptr;
    Trace(u" <---> PDLL: DLL object Freed <---->\n");
  }
}

template <class Function, class... Arguments>
int KmiWrapper::Bind(std::size_t slot, Arguments... arguments) {
  if (!Module()) return kKmiUnbound;
  // Only a successful lookup sets kBoundMarker; a failed one leaves the marker unset, so the name
  // is looked up again on the next call instead of being remembered as missing.
  if (markers_[slot] != kBoundMarker) {
    functions_[slot] = GetProcAddress(Module(), kExportNames[slot]);
    if (functions_[slot]) markers_[slot] = kBoundMarker;
  }
  if (!functions_[slot]) return kKmiUnbound;
  // The address is cast to the type the caller names, which must match the export's real signature
  // because nothing here checks it; arguments are forwarded by value as given.
  return reinterpret_cast<Function>(functions_[slot])(arguments...);
}

int KmiWrapper::KmiInit() {
  Trace(u"Init KMI Library\n");
  return Bind<int (*)()>(kInit);
}

int KmiWrapper::KmiExit() { return Bind<int (*)()>(kExit); }

int KmiWrapper::KmiConnect(std::uint32_t* connection, const char16_t* host, const char16_t* clientType,
                           std::int32_t flags) {
  return Bind<int (*)(std::uint32_t*, const char16_t*, const char16_t*, std::int32_t)>(kConnect, connection, host,
                                                                                       clientType, flags);
}

int KmiWrapper::KmiDisconnect(std::uint32_t connection) {
  return Bind<int (*)(std::uint32_t)>(kDisconnect, connection);
}

int KmiWrapper::KmiLogin(std::int32_t* session, std::uint32_t connection, const char16_t* user,
                         const char16_t* password) {
  return Bind<int (*)(std::int32_t*, std::uint32_t, const char16_t*, const char16_t*)>(kLogin, session, connection,
                                                                                      user, password);
}

int KmiWrapper::KmiLogout(KmiSession session) { return Bind<int (*)(KmiSession)>(kLogout, session); }

int KmiWrapper::KmiFeedCount(KmiSession session, std::int32_t* count) {
  return Bind<int (*)(KmiSession, std::int32_t*)>(kFeedCount, session, count);
}

int KmiWrapper::KmiGetDeviceTypeInfo(KmiSession session, std::int32_t type, std::int32_t* count,
                                     std::int32_t* devices) {
  // DeviceList serves the type, warning and waiting lookups alike: a session, a number and two int
  // pointers.
  return Bind<DeviceList>(kGetDeviceTypeInfo, session, type, count, devices);
}

int KmiWrapper::KmiGetFeedInfo(KmiSession session, std::int32_t feed, std::int32_t count, const std::int32_t* ids,
                               void* const* values, std::int32_t* statuses) {
  // Attributes serves the four info functions: an object number, a count, then count attribute
  // ids, count output buffers and count per-attribute statuses.
  return Bind<Attributes>(kGetFeedInfo, session, feed, count, ids, values, statuses);
}

int KmiWrapper::KmiGetDeviceInfo(KmiSession session, std::int32_t device, std::int32_t count,
                                 const std::int32_t* ids, void* const* values, std::int32_t* statuses) {
  return Bind<Attributes>(kGetDeviceInfo, session, device, count, ids, values, statuses);
}

int KmiWrapper::KmiGetLangInfo(KmiSession session, std::int32_t language, std::int32_t count,
                               const std::int32_t* ids, void* const* values, std::int32_t* statuses) {
  return Bind<Attributes>(kGetLangInfo, session, language, count, ids, values, statuses);
}

int KmiWrapper::KmiGetJobDefInfo(KmiSession session, std::int32_t definition, std::int32_t count,
                                 const std::int32_t* ids, void* const* values, std::int32_t* statuses) {
  return Bind<Attributes>(kGetJobDefInfo, session, definition, count, ids, values, statuses);
}

int KmiWrapper::KmiGetDeviceErrors(KmiSession session, std::int32_t device, std::int32_t* count,
                                   std::int32_t* errors, std::int32_t* details) {
  // The errors call has a third pointer for details, so it spells out its own signature instead of
  // using DeviceList.
  return Bind<int (*)(KmiSession, std::int32_t, std::int32_t*, std::int32_t*, std::int32_t*)>(
      kGetDeviceErrors, session, device, count, errors, details);
}

int KmiWrapper::KmiGetDeviceWarnings(KmiSession session, std::int32_t device, std::int32_t* count,
                                     std::int32_t* warnings) {
  return Bind<DeviceList>(kGetDeviceWarnings, session, device, count, warnings);
}

int KmiWrapper::KmiGetDeviceWaitings(KmiSession session, std::int32_t device, std::int32_t* count,
                                     std::int32_t* waitings) {
  return Bind<DeviceList>(kGetDeviceWaitings, session, device, count, waitings);
}

int KmiWrapper::KmiGetSetting(KmiSession session, std::int32_t count, const std::int32_t* ids, void* const* values,
                              std::int32_t* statuses) {
  // Settings is Attributes without the object number.
  return Bind<Settings>(kGetSetting, session, count, ids, values, statuses);
}
