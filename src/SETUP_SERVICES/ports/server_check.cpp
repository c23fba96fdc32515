// Whether a printer controller answers at an address, asked through the backchannel with no query but the
// connection itself.

#include <new>
#include <string_view>

#include "backchannel/backchannel_errors.h"
#include "backchannel/backchannel_services.h"
#include "package/owned_value.h"
#include "ports/port_services_class.h"
#include "setup_string.h"

namespace {

constexpr std::size_t kAddressLimit = 48;  // longer addresses do not fit a port's host field

}  // namespace

bool CPortServices::ValidateServer(const WCHAR* address, std::uint8_t* sameAddress, IString** ipAddress) {
  lastError_ = kPortNoError;
  CBackchannelServices backchannel(0);
  const Owned<IConnectedPrinter> printer(backchannel.BackchannelConnection(address, nullptr));
  if (address && std::u16string_view(address).size() > kAddressLimit) lastError_ = kPortHostTooLong;
  if (!printer) {
    lastError_ = backchannel.GetLastError() == kBackchannelNoAnswer ? kPortServerUnreachable : kPortMissingArgument;
    return false;
  }
  const WCHAR* answered = printer->GetIpAddress();
  if (answered && address && std::u16string_view(answered) == address) {
    if (sameAddress) *sameAddress = 1;
    return true;
  }
  if (sameAddress) *sameAddress = 0;
  // A controller that reports no IP address (an IPv6 one) leaves the text out.
  if (answered && ipAddress) {
    GString* text = new (std::nothrow) GString();
    if (!text) {
      lastError_ = kPortNoMemory;
      return true;
    }
    text->SetText(answered);
    *ipAddress = text;
  }
  return true;
}
