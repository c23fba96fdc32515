#pragma once
// The three services of the controller, one proxy each over the generated call functions. A proxy owns one
// SOAP context, prepared by the message layer (namespace table, UTF-8 texts, limits, time-outs) and routed
// through the platform; it lives for one operation of the client, and everything the runtime read into an
// answer goes with it. Every call opens a connection of its own and sends the operation's own SOAPAction.

#include "net/cancellation_scope.h"
#include "soapH.h"

namespace ulvo::client {

// A new context for a proxy, or null when none can be had.
soap* new_controller_context();

class ServiceProxy {
 public:
  // Takes `context` (null: every call answers SOAP_EOM without a connection).
  explicit ServiceProxy(soap* context);
  virtual ~ServiceProxy();
  ServiceProxy(const ServiceProxy&) = delete;
  ServiceProxy& operator=(const ServiceProxy&) = delete;

  // The URL the calls go to; it must live until the call returns.
  void set_endpoint(const char* endpoint) { endpoint_ = endpoint; }

 protected:
  template <typename Request, typename Answer>
  using CallFunction = int (*)(soap*, const char*, const char*, Request*, Answer&);

  // One call within its bound; no SOAPAction, so the operation's own goes out.
  template <typename Request, typename Answer>
  int call(CallFunction<Request, Answer> function, Request& request, Answer& answer) {
    if (!context_) return SOAP_EOM;
    const winplat::CancellationScope bound(call_bound_ms());
    return function(context_, endpoint_, nullptr, &request, answer);
  }

 private:
  static DWORD call_bound_ms();

  soap* context_;
  const char* endpoint_ = nullptr;
};

// One virtual operation of a proxy. The message classes and the call function are named after the operation
// (`Message` is its name with the first letter in capitals), so each operation is one row of its proxy.
#define ULVO_PROXY_OPERATION(prefix, operation, Message)                                                \
  virtual int operation(prefix##__##Message##Request& request, prefix##__##Message##Response& answer) { \
    return call(soap_call___##prefix##__##operation, request, answer);                                  \
  }

class LoginBinding : public ServiceProxy {
 public:
  explicit LoginBinding(soap* context = new_controller_context()) : ServiceProxy(context) {}
  ULVO_PROXY_OPERATION(apiLog, login, Login)
  ULVO_PROXY_OPERATION(apiLog, logout, Logout)
  ULVO_PROXY_OPERATION(apiLog, getClientSessionStatus, GetClientSessionStatus)
};

class PrintCapabilitiesBinding : public ServiceProxy {
 public:
  explicit PrintCapabilitiesBinding(soap* context = new_controller_context()) : ServiceProxy(context) {}
  ULVO_PROXY_OPERATION(apiCap, getQueueConfiguration, GetQueueConfiguration)
  ULVO_PROXY_OPERATION(apiCap, getPrintServerConfiguration, GetPrintServerConfiguration)
  ULVO_PROXY_OPERATION(apiCap, startMonitoringConfigurations, StartMonitoringConfigurations)
  ULVO_PROXY_OPERATION(apiCap, popQueueConfigurationUpdates, PopQueueConfigurationUpdates)
  ULVO_PROXY_OPERATION(apiCap, popPrintServerConfigurationUpdates, PopPrintServerConfigurationUpdates)
  ULVO_PROXY_OPERATION(apiCap, stopMonitoringConfigurations, StopMonitoringConfigurations)
};

class StatusMonitoringBinding : public ServiceProxy {
 public:
  explicit StatusMonitoringBinding(soap* context = new_controller_context()) : ServiceProxy(context) {}
  ULVO_PROXY_OPERATION(ns2, getPrintServerStatus, GetPrintServerStatus)
  ULVO_PROXY_OPERATION(ns2, getQueueStatus, GetQueueStatus)
  ULVO_PROXY_OPERATION(ns2, startMonitoringStatuses, StartMonitoringStatuses)
  ULVO_PROXY_OPERATION(ns2, popPrintServerStatusUpdates, PopPrintServerStatusUpdates)
  ULVO_PROXY_OPERATION(ns2, popQueueStatusUpdates, PopQueueStatusUpdates)
  ULVO_PROXY_OPERATION(ns2, stopMonitoringStatuses, StopMonitoringStatuses)
};

#undef ULVO_PROXY_OPERATION

}  // namespace ulvo::client
