// The component's own factory: until the client-library backchannels land, each path answers as its client
// library missing would.

#include "driver/connection_factory.h"

#include <new>

#include "driver/backchannel_interface.h"
#include "operations/unavailable_backchannel.h"

namespace {

BackChannelOperations* CreateOwnBackchannel(int type, const std::u16string&, const std::u16string&) {
  return new (std::nothrow)
      UnavailableBackchannel(type == BackchannelTypeWebService ? StatusFailure : StatusModelNotSupported);
}

BackchannelFactory g_factory = CreateOwnBackchannel;

}  // namespace

BackChannelOperations* CreateBackchannel(int type, const std::u16string& host, const std::u16string& modulePath) {
  return g_factory(type, host, modulePath);
}

void SetBackchannelFactory(BackchannelFactory factory) { g_factory = factory ? factory : CreateOwnBackchannel; }
