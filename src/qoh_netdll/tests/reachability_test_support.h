#pragma once
// The reachability DLL as the backchannel component uses it: loaded by file name from a folder of the machine
// root, its one export called with a 128-character host buffer and a 4-character zone buffer.

#include <filesystem>
#include <string>

#include "base/modules.h"
#include "base/winplat.h"
#include "testing/machine_root_fixture.h"

namespace reachability_test {

inline constexpr char16_t kLibraryPath[] = u"C:\\net\\jivfyknet.dll";

using DoPingIPV6Function = unsigned int(WINAPI*)(WCHAR* host, WCHAR* zone);

// Copies the built DLL into the current machine root and loads it; false when that fails.
inline bool LoadReachabilityDll(HMODULE& module, DoPingIPV6Function& doPing) {
  const auto target = winplat::map_path(kLibraryPath);
  if (!target) return false;
  std::filesystem::create_directories(target->parent_path());
  std::filesystem::copy_file(winplat::testing::output_dir() / "jivfyknet.dll", *target,
                             std::filesystem::copy_options::overwrite_existing);
  module = LoadLibraryW(kLibraryPath);
  doPing = module ? reinterpret_cast<DoPingIPV6Function>(GetProcAddress(module, "DoPingIPV6")) : nullptr;
  return doPing != nullptr;
}

// One call: the host as text, the zone buffer when `withZone`; what came back.
struct PingAnswer {
  unsigned int result = 0;
  std::string host;
  std::string zone;
};

inline PingAnswer Ping(DoPingIPV6Function doPing, const std::string& host, bool withZone) {
  WCHAR hostBuffer[128] = {};
  std::copy(host.begin(), host.end(), hostBuffer);
  WCHAR zone[4] = {u'z', u'z', u'z', u'\0'};
  PingAnswer answer;
  answer.result = doPing(hostBuffer, withZone ? zone : nullptr);
  for (const WCHAR* c = hostBuffer; *c; ++c) answer.host += static_cast<char>(*c);
  for (const WCHAR* c = zone; *c && withZone; ++c) answer.zone += static_cast<char>(*c);
  return answer;
}

}  // namespace reachability_test
