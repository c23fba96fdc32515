#include "service_proxies.h"

#include "soap_context.h"
#include "transport_hooks.h"

namespace ulvo::client {

soap* new_controller_context() {
  soap* context = ulvo::messages::new_call_context();
  if (context) route_through_platform(*context);
  return context;
}

ServiceProxy::ServiceProxy(soap* context) : context_(context) {}

ServiceProxy::~ServiceProxy() {
  if (!context_) return;
  soap_destroy(context_);
  soap_end(context_);
  soap_free(context_);
}

// One call may take its connect and then a whole send and a whole receive; the scope makes the sum a bound of
// its own, and ends the call earlier when the caller's scope ends.
DWORD ServiceProxy::call_bound_ms() {
  using namespace ulvo::messages;
  return static_cast<DWORD>((kConnectTimeoutSeconds + 2 * kTransferTimeoutSeconds) * 1000);
}

}  // namespace ulvo::client
