// The two requests every query is made of: the status and the configuration of the client's queue, each with
// the session token, the queue of the login, the client's localisation and unit, and the caller's filter.

#include <string>

#include "base64_values.h"
#include "client_object.h"
#include "localisation_codes.h"
#include "queue_answers.h"
#include "result_codes.h"
#include "service_proxies.h"

namespace ulvo::client {
namespace {

// Appended to the controller's address by endpoint() to form the URL of each service.
constexpr char kStatusServicePath[] = "/ulvo/StatusMonitoringService";
constexpr char kCapabilitiesServicePath[] = "/ulvo/PrintCapabilitiesService";

// What the two requests share: the session token, the queue, localisation and unit, each living until the
// call returns.
struct CommonRequestParts {
  // The indices are used unchecked; Login accepts only values inside the three code tables.
  CommonRequestParts(std::int32_t language_index, std::int32_t country_index, std::int32_t unit_index)
      : country(kCountryCodes[static_cast<std::size_t>(country_index)]),
        unit(kUnitCodes[static_cast<std::size_t>(unit_index)]) {
    localization.language = kLanguageCodes[static_cast<std::size_t>(language_index)];
    localization.country = &this->country;
  }
  // Copying is deleted because `localization.country` points at this object's own `country`, and
  // filled requests point at its members.
  CommonRequestParts(const CommonRequestParts&) = delete;
  CommonRequestParts& operator=(const CommonRequestParts&) = delete;

  Bytes token;
  std::string country;
  datLoc__Localization localization;
  std::string unit;

  template <typename Request>
  void fill(Request& request, const std::string& queue_id) {
    request.clientSessionId = base64_over(token);
    request.queueId = queue_id;
    request.localization = &localization;
    request.unit = &unit;
  }
};

// Where each request carries the caller's filter.
template <typename Request>
struct FilterSlot;
// Pointers to members let SendQueueRequest place the filter through one generic path for both
// request types.
template <>
struct FilterSlot<ns2__GetQueueStatusRequest> {
  using Filter = ns2__StatusFilter;
  static constexpr auto filter = &ns2__GetQueueStatusRequest::statusFilter;
  static constexpr auto parts = &ns2__StatusFilter::statusElement;
};
template <>
struct FilterSlot<apiCap__GetQueueConfigurationRequest> {
  using Filter = apiCap__ConfigurationFilter;
  static constexpr auto filter = &apiCap__GetQueueConfigurationRequest::configurationFilter;
  static constexpr auto parts = &apiCap__ConfigurationFilter::configurationElement;
};

}  // namespace

// Sets the endpoint, builds the session token, fills the request, attaches the filter and makes
// the call. `address` and `parts` are locals because the proxy and the request keep pointers into
// them until the call returns.
template <typename Proxy, typename Request, typename Answer>
int UX1::SendQueueRequest(Proxy& proxy, int (Proxy::*operation)(Request&, Answer&), const char* service_path,
                          const FilterList& filter, Answer& answer) {
  const std::string address = endpoint(service_path);
  proxy.set_endpoint(address.c_str());
  CommonRequestParts parts(language_, country_, unit_);
  // Without a token, no request is sent and the caller gets UX_FAILURE.
  if (BuildSessionToken(parts.token) != UX_OK) return UX_FAILURE;
  Request request;
  parts.fill(request, queue_id_);
  using Slot = FilterSlot<Request>;
  // Declared outside the if so that the pointer stored in the request stays valid through the
  // call.
  typename Slot::Filter wanted;
  // An empty filter leaves the request's filter slot as the request was constructed.
  if (!filter.empty()) {
    wanted.*Slot::parts = filter;
    request.*Slot::filter = &wanted;
  }
  // The runtime's code is mapped, e.g. 28 (TCP) becomes UX_TCP_ERROR and 404 becomes
  // UX_HTTP_ERROR.
  return result_of_call((proxy.*operation)(request, answer));
}

int UX1::RequestQueueStatus(ns2__GetQueueStatusResponse& answer, const FilterList& filter,
                            StatusMonitoringBinding& proxy) {
  return SendQueueRequest(proxy, &StatusMonitoringBinding::getQueueStatus, kStatusServicePath, filter, answer);
}

int UX1::RequestQueueConfiguration(apiCap__GetQueueConfigurationResponse& answer, const FilterList& filter,
                                   PrintCapabilitiesBinding& proxy) {
  return SendQueueRequest(proxy, &PrintCapabilitiesBinding::getQueueConfiguration, kCapabilitiesServicePath, filter,
                          answer);
}

}  // namespace ulvo::client

namespace ulvo::client {

// Each request builds its own token. When the first request fails, its code is returned and the
// second is never sent; e.g. status_first with a status TCP error returns UX_TCP_ERROR without
// asking for the configuration.
int UX1::RequestBoth(QueueAnswers& answers, RequestOrder order, const FilterList& status_filter,
                     const FilterList& configuration_filter) {
  const auto status = [&] { return RequestQueueStatus(answers.status, status_filter, answers.status_proxy); };
  const auto configuration = [&] {
    return RequestQueueConfiguration(answers.configuration, configuration_filter, answers.configuration_proxy);
  };
  const int first = order == RequestOrder::status_first ? status() : configuration();
  if (first != UX_OK) return first;
  return order == RequestOrder::status_first ? configuration() : status();
}

}  // namespace ulvo::client
