// The component's own factory: the backchannel over the web service or over the RPC interface.

#include "driver/connection_factory.h"

#include <new>

#include "driver/backchannel_interface.h"
#include "profile/kmi_path_profile.h"
#include "profile/ulvo_path_profile.h"
#include "rpc/kmi_backchannel.h"
#include "web_service/ulvo_backchannel.h"

namespace {

// The web-service type gets CUlvoBackchannel and any other type gets the RPC backchannel, each
// with this component's path rules. Failed allocation answers null instead of throwing.
BackChannelOperations* CreateOwnBackchannel(int type, const std::u16string& host, const std::u16string& modulePath) {
  if (type == BackchannelTypeWebService) return new (std::nothrow) CUlvoBackchannel(host, modulePath, kUlvoPathRules);
  return new (std::nothrow) CKmiBackchannel(host, modulePath, kKmiPathRules);
}

// CreateBackchannel always calls through this pointer, so a replacement applies to the next
// creation.
BackchannelFactory g_factory = CreateOwnBackchannel;

}  // namespace

BackChannelOperations* CreateBackchannel(int type, const std::u16string& host, const std::u16string& modulePath) {
  return g_factory(type, host, modulePath);
}

// A null factory restores the component's own, so g_factory is never null.
void SetBackchannelFactory(BackchannelFactory factory) { g_factory = factory ? factory : CreateOwnBackchannel; }
