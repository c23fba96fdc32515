#include "backchannel_library.h"

#include <algorithm>
#include <cstring>
#include <iterator>

#include "backchannel/record_texts.h"
#include "base/modules.h"

namespace {

using BackchannelConnectionFunction = int(WINAPI*)(WCHAR*, BackchannelConnectionInX86*, BackchannelConnectionOutX86*);
using RemoteDeleteFunction = void(WINAPI*)(BackchannelConnectionOutX86*);

// The component's defaults of a result record that holds no blocks.
void SetResultDefaults(BackchannelConnectionOutX86& out) {
  std::memset(&out, 0, sizeof out);
  SetRecordText(out.controllerVersion, u"Unknown");
  out.finisher.words[7] = -1;
  out.parkboxDestination = 2;
  out.parkboxWebDestination = 3;
  out.inkBlack = out.inkCyan = out.inkMagenta = out.inkYellow = 0xFFFF;
  out.margin = 0xFFFF;
  std::fill(std::begin(out.featureFlags), std::end(out.featureFlags), -1);
  out.rpcInfoValue = -1;
}

constexpr int kStatusFailure = 6;

}  // namespace

BackchannelAnswer CallBackchannelLibrary(const std::u16string& folder, const WCHAR* address,
                                         BackchannelConnectionInX86& in) {
  BackchannelAnswer answer{kStatusFailure, 0, u""};
  const HMODULE library = LoadLibraryW((folder + u"jivbccom.dll").c_str());
  if (!library) return answer;
  const auto connect =
      reinterpret_cast<BackchannelConnectionFunction>(GetProcAddress(library, "BackchannelConnection"));
  const auto remoteDelete = reinterpret_cast<RemoteDeleteFunction>(GetProcAddress(library, "RemoteDelete"));
  // The version field is copied as it stands: building its text may throw, which must not skip the releases.
  decltype(BackchannelConnectionOutX86::controllerVersion) version{};
  if (connect) {
    char16_t host[128];
    SetRecordText(host, address);
    BackchannelConnectionOutX86 out;
    SetResultDefaults(out);
    answer.status = connect(host, &in, &out);
    // Only the two inline fields are read: the record's blocks belong to the component.
    answer.typeCode = out.printerType;
    std::copy(std::begin(out.controllerVersion), std::end(out.controllerVersion), version);
    if (remoteDelete) remoteDelete(&out);
  }
  FreeLibrary(library);
  answer.release = RecordText(version);
  return answer;
}
