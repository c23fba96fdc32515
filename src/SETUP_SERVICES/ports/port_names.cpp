/*
 * Name rules for the port services. UpperCase and LowerCase fold case in place on a copy through
 * the Windows character functions. The file also recognises device ports and builds the name of a
 * new LPR or Standard TCP/IP port.
 */
#include "ports/port_names.h"

#include "base/strings.h"
#include "print_port.h"

std::u16string UpperCase(std::u16string text) {
  if (!text.empty()) CharUpperW(text.data());
  return text;
}

std::u16string LowerCase(std::u16string text) {
  if (!text.empty()) CharLowerW(text.data());
  return text;
}

bool IsDevicePortName(const std::u16string& upperName) {
  if (upperName == u"FILE:") return true;
  // Exactly five characters with a digit from 1 to 9 before the colon: COM3: and LPT1: match,
  // COM10: and COM0: do not.
  const bool numbered = upperName.size() == 5 && upperName[4] == u':' && upperName[3] >= u'1' && upperName[3] <= u'9';
  return numbered && (upperName.starts_with(u"COM") || upperName.starts_with(u"LPT"));
}

std::optional<std::u16string> BuildPortName(std::int32_t kind, const WCHAR* host, const WCHAR* ipAddress,
                                            const WCHAR* queue) {
  const WCHAR* server = host ? host : ipAddress;
  if (!server || !queue) return std::nullopt;
  if (kind != kStandardTcpIpPort && kind != kLprMonitorPort) return std::nullopt;
  std::u16string name = server;
  name += kind == kStandardTcpIpPort ? u"_" : u":";
  name += queue;
  // A name is built with the host, or else the address, before the queue; reaching the
  // 64-character limit gives none.
  if (name.size() >= kPortNameLimit) return std::nullopt;
  return UpperCase(std::move(name));
}
