// The reachability step of a query: the reachability DLL beside the component, or on Windows 2000 the
// down-level ping. A test that cannot be carried out counts the host as reachable.

#include <string>

#include "base/modules.h"
#include "base/strings.h"
#include "base/sysinfo.h"
#include "driver/downlevel_ping.h"
#include "driver/query_context.h"
#include "driver/query_texts.h"
#include "driver/query_threads.h"
#include "driver/query_trace.h"

namespace {

// True only on the NT platform at version 5.0; when GetVersionExW fails it answers false, so the
// thread goes to the reachability DLL.
bool RunsOnWindows2000() {
  OSVERSIONINFOW version{};
  version.dwOSVersionInfoSize = sizeof version;
  return GetVersionExW(&version) && version.dwPlatformId == VER_PLATFORM_WIN32_NT && version.dwMajorVersion == 5 &&
         version.dwMinorVersion == 0;
}

std::u16string UpperCase(std::u16string text) {
  CharUpperW(text.data());
  return text;
}

// A host in brackets loses them (and is kept upper-case); answers the upper-case host.
std::u16string WithoutBrackets(QueryContext& query) {
  std::u16string upper = UpperCase(FieldText(query.host));
  // The brackets come off only when '[' is first and the first ']' is last: "[fe80::1]" becomes
  // "FE80::1" and is written back into the host, while a host without brackets keeps its own case
  // there.
  if (upper.size() >= 2 && upper.front() == u'[' && upper.find(u']') == upper.size() - 1) {
    upper = upper.substr(1, upper.size() - 2);
    SetFieldText(query.host, upper);
  }
  return upper;
}

// The DLL's path is the module folder plus the library name. With this profile, a missing DLL or
// entry point counts the host as reachable, and the DLL is freed on each path after it loaded.
DWORD PingThroughReachabilityModule(QueryContext& query) {
  QueryIn& in = *query.in;
  const std::u16string path = WithClosingBackslash(FieldText(in.moduleFolder)) + FieldText(in.networkLibraryName);
  const HMODULE module = LoadLibraryW(path.c_str());
  if (!module) {
    TraceStep(u" -----> 2.1-BackchannelPingThread::", u"TERMINATION and CLEANING");
    return kDownLevelPingWithoutReachabilityModule ? DownLevelPing(query.host) : static_cast<DWORD>(StatusSuccess);
  }
  TraceStep(kPingTrace, u"Loading .NET library succeeded.");
  const FARPROC doPing = GetProcAddress(module, "DoPingIPV6");
  if (!doPing) {
    FreeLibrary(module);
    TraceStep(kPingTrace, u"TERMINATION and CLEANING");
    return StatusSuccess;
  }
  TraceStep(kPingTrace, u"Invoking DoPingIPV6");
  // Cleared before the call, so only a zone this call writes can be read back.
  std::fill(std::begin(in.ipv6Zone), std::end(in.ipv6Zone), u'\0');
  const std::u16string upper = WithoutBrackets(query);
  // Only a link-local host (upper-case prefix FE80:) gets the zone buffer; any other host passes
  // null.
  WCHAR* zone = upper.starts_with(u"FE80:") ? in.ipv6Zone : nullptr;
  const DWORD result = CallDoPingIPV6(doPing, query.host, in, zone);
  if (kTracesReachabilityZone) {
    const std::u16string found = zone && zone[0] != u'\0' ? FieldText(in.ipv6Zone) : u"None";
    TraceStep(kPingTrace, u"DoPingIPV6 returned IPv6ID:" + found);
  }
  FreeLibrary(module);
  TraceStep(kPingTrace, u"TERMINATION and CLEANING");
  return result;
}

}  // namespace

DWORD WINAPI BackchannelPingThread(LPVOID context) {
  auto* query = static_cast<QueryContext*>(context);
  // A null context answers StatusNoParameter. An empty host answers StatusNoHost, which makes the
  // monitor end the query without a connection.
  if (!query) return StatusNoParameter;
  if (query->host[0] == u'\0') {
    TraceStep(kPingTrace, u"no hostname provided!");
    return StatusNoHost;
  }
  return RunsOnWindows2000() ? DownLevelPing(query->host) : PingThroughReachabilityModule(*query);
}
