/*
 * Builds the table of operations run against the generated stubs: each row pairs a request body, a
 * canned answer body and an expected summary with send and call functions made from one Row
 * template. send fills a request and writes it with an empty endpoint and a null action; call
 * fills it, calls a given endpoint and, only on SOAP_OK, reduces the decoded answer to a summary.
 * Fills and request strings are written separately, so each value a fill sets must match its row's
 * request body. A fresh RequestParts on the stack of each send or call keeps every pointer a fill
 * sets valid until the stub returns.
 */
#include "testing/operations.h"

#include "soapH.h"

namespace ulvo::messages::testing {
namespace {

// What requests point at, kept alive for the call.
struct RequestParts {
  // The trailing texts are what the request strings below expect for these bytes; kSession and the
  // login request body repeat them, so a byte changed here must change there too.
  unsigned char session_bytes[4] = {1, 2, 3, 4};    // "AQIDBA=="
  unsigned char key_bytes[2] = {0x30, 0x82};        // "MII="
  unsigned char signature_bytes[3] = {10, 11, 12};  // "CgsM"
  // Both point into this object's own arrays once the constructor runs, so a copied RequestParts
  // would still point into the original; requests must refer to the instance they were filled
  // from.
  xsd__base64Binary key;
  xsd__base64Binary signature;
  // Held here because localization.country takes its address; the request expects GB after en.
  std::string country = "GB";
  datLoc__Localization localization;
  // Two units because only startMonitoringConfigurations expects US; every other request that
  // carries a unit expects SI.
  datLoc__Unit unit = "SI";
  datLoc__Unit us_unit = "US";
  apiCap__ConfigurationFilter constraints_filter;
  // Left with no entries: getPrintServerConfiguration and startMonitoringStatuses expect their
  // filter element present but empty.
  apiCap__ConfigurationFilter empty_configuration_filter;
  ns2__StatusFilter printer_and_finisher_filter;
  ns2__StatusFilter printer_filter;
  ns2__StatusFilter empty_status_filter;

  RequestParts() {
    key.__ptr = key_bytes;
    key.__size = sizeof key_bytes;
    signature.__ptr = signature_bytes;
    signature.__size = sizeof signature_bytes;
    localization.language = "en";
    localization.country = &country;
    constraints_filter.configurationElement = {"PrintConstraints"};
    printer_and_finisher_filter.statusElement = {"PrinterStatus", "FinisherStatus"};
    // Entry order is the order the statusElement children appear in the expected getQueueStatus
    // body.
    printer_filter.statusElement = {"PrinterStatus"};
  }
  // Every request's session id points at the same four bytes, never copied, so each written
  // session element carries kSession.
  void set_session(xsd__base64Binary& session) {
    session.__ptr = session_bytes;
    session.__size = sizeof session_bytes;
  }
};

// Text of the session in every expected request and in the login answer; session_element writes
// it.
constexpr char kSession[] = "AQIDBA==";

// One row: `fill` builds the request, `summarize` reads the answer.
template <class Request, class Answer, int (*Send)(soap*, const char*, const char*, Request*),
          int (*Call)(soap*, const char*, const char*, Request*, Answer&), void (*Fill)(Request&, RequestParts&),
          std::string (*Summarize)(const Answer&)>
struct Row {
  // Writes one request through the generated send stub with an empty endpoint and a null action;
  // parts and request both end when this returns, so the stub must have finished writing by then.
  static int send(soap* context) {
    RequestParts parts;
    Request request;
    Fill(request, parts);
    return Send(context, "", nullptr, &request);
  }
  // Fills the same request, calls `endpoint` and decodes into a local answer; the summary is taken
  // before return because the answer does not outlive this call.
  static CallResult call(soap* context, const char* endpoint) {
    RequestParts parts;
    Request request;
    Fill(request, parts);
    Answer answer;
    CallResult result;
    result.error = Call(context, endpoint, nullptr, &request, answer);
    // On any error the summary stays as CallResult starts it, and Summarize never sees the answer
    // of a failed call.
    if (result.error == SOAP_OK) result.summary = Summarize(answer);
    return result;
  }
};

// The stubs, fill and summary are template arguments, so each row binds them to its request and
// answer types at compile time and a mismatched signature fails to build.
template <class Request, class Answer, int (*Send)(soap*, const char*, const char*, Request*),
          int (*Call)(soap*, const char*, const char*, Request*, Answer&), void (*Fill)(Request&, RequestParts&),
          std::string (*Summarize)(const Answer&)>
Operation row(std::string name, std::string service_path, std::string action, std::string request_body,
              std::string answer_body, std::string answer_summary) {
  using Functions = Row<Request, Answer, Send, Call, Fill, Summarize>;
  // Brace initialization fills Operation's members in declaration order, so this sequence follows
  // it: name, service path, action, request body, answer body, summary, then the two functions.
  return {std::move(name),        std::move(service_path),   std::move(action), std::move(request_body),
          std::move(answer_body), std::move(answer_summary), Functions::send,   Functions::call};
}

// For answers whose members are not checked; the rows using it expect exactly this text.
template <class Answer>
std::string empty_answer(const Answer&) {
  return "empty";
}

// Built from kSession, so it matches what the stubs write for session_bytes only while the two
// agree.
std::string session_element(const std::string& prefix) {
  return "<" + prefix + ":clientSessionId>" + kSession + "</" + prefix + ":clientSessionId>";
}

// Mirrors RequestParts' localization: language en, then country GB.
std::string localization_element(const std::string& prefix) {
  return "<" + prefix + ":localization><datLoc:language>en</datLoc:language><datLoc:country>GB</datLoc:country></" +
         prefix + ":localization>";
}

// The request element of `operation` in `prefix` around `members`.
std::string request(const std::string& prefix, const std::string& operation, const std::string& members) {
  const std::string element = prefix + ":" + operation + "Request";
  return "<" + element + ">" + members + "</" + element + ">";
}

std::string answer(const std::string& prefix, const std::string& operation, const std::string& members) {
  const std::string element = prefix + ":" + operation + "Response";
  // With no members the element is self-closing, e.g. answer("apiLog", "logout", "") gives
  // <apiLog:logoutResponse/>.
  return members.empty() ? "<" + element + "/>" : "<" + element + ">" + members + "</" + element + ">";
}

// Fills of the requests.
void fill_login(apiLog__LoginRequest& r, RequestParts& p) {
  // These texts and the key and signature bytes must match the login request body in the table.
  r.clientName = "plotter-pc";
  r.clientVersion = "1.3";
  r.clientPublicKey = &p.key;
  r.clientSignature = &p.signature;
}
template <class Request>
void fill_session(Request& r, RequestParts& p) {
  // One template for every request whose only filled member is clientSessionId.
  p.set_session(r.clientSessionId);
}
template <class Request>
void fill_session_and_queue(Request& r, RequestParts& p) {
  p.set_session(r.clientSessionId);
  // queue-7 is also the queue the canned topology and status answers name.
  r.queueId = "queue-7";
}
// Builds on fill_session_and_queue, then adds localization, the SI unit and the filter, the
// members the expected body lists after session and queue.
void fill_queue_configuration(apiCap__GetQueueConfigurationRequest& r, RequestParts& p) {
  fill_session_and_queue(r, p);
  r.localization = &p.localization;
  r.unit = &p.unit;
  // Asks only for PrintConstraints, the single configurationElement in the expected request.
  r.configurationFilter = &p.constraints_filter;
}
void fill_print_server_configuration(apiCap__GetPrintServerConfigurationRequest& r, RequestParts& p) {
  p.set_session(r.clientSessionId);
  r.localization = &p.localization;
  r.unit = &p.unit;
  // Unlike the queue configuration, this request points at the empty filter, matching the empty
  // configurationFilter element its row expects.
  r.configurationFilter = &p.empty_configuration_filter;
}
void fill_start_configurations(apiCap__StartMonitoringConfigurationsRequest& r, RequestParts& p) {
  p.set_session(r.clientSessionId);
  // No localization or filter is set here, and the expected body carries only the session and US.
  r.unit = &p.us_unit;
}
void fill_pop_queue_configuration(apiCap__PopQueueConfigurationUpdatesRequest& r, RequestParts& p) {
  p.set_session(r.clientSessionId);  // the queue stays empty: written as an empty element
}
void fill_print_server_status(ns2__GetPrintServerStatusRequest& r, RequestParts& p) {
  p.set_session(r.clientSessionId);
  r.localization = &p.localization;
  r.unit = &p.unit;
  r.statusFilter = &p.printer_filter;
}
void fill_queue_status(ns2__GetQueueStatusRequest& r, RequestParts& p) {
  fill_session_and_queue(r, p);
  r.localization = &p.localization;
  r.unit = &p.unit;
  r.statusFilter = &p.printer_and_finisher_filter;
}
void fill_start_statuses(ns2__StartMonitoringStatusesRequest& r, RequestParts& p) {
  p.set_session(r.clientSessionId);
  // The expected request writes this empty filter as a self-closing statusFilter element.
  r.statusFilter = &p.empty_status_filter;
}

// Summaries of the answers.
std::string login_summary(const apiLog__LoginResponse& a) { return a.serverVersion + "/" + a.clientQueueId; }
std::string session_status_summary(const apiLog__GetClientSessionStatusResponse& a) {
  // A missing reasonToLogout shows as a dash; the table's answer gives 120 and GoingToSleep, hence
  // 120/GoingToSleep.
  return std::to_string(a.loggedInElapsedTime) + "/" + (a.reasonToLogout ? *a.reasonToLogout : "-");
}
template <class Answer>
std::string topology_summary(const Answer& a) {
  // A null topology gives no topology; popQueueConfigurationUpdates answers with an empty element,
  // so its row expects exactly that.
  return a.topology ? "topology " + a.topology->queueId : "no topology";
}
template <class Answer>
std::string print_server_topology_summary(const Answer& a) {
  // Same as topology_summary but prints printerServerId, which fits the print-server configuration
  // answers.
  return a.topology ? "topology " + a.topology->printerServerId : "no topology";
}
template <class Answer>
std::string queue_status_summary(const Answer& a) {
  // popQueueStatusUpdates answers with an empty element, so its row expects no queue.
  return a.queueStatus ? "queue " + a.queueStatus->queueState : "no queue";
}
template <class Answer>
std::string print_server_status_summary(const Answer& a) {
  // Answers built from kServerStatus give server Stopped.
  return a.printServerStatus ? "server " + a.printServerStatus->printServerState : "no server";
}

// Canned answer parts; their ids and states are what the summaries print, so a change here changes
// the expected summaries too.
const std::string kQueueTopology = "<apiCap:topology><datCap:queueId>queue-7</datCap:queueId></apiCap:topology>";
const std::string kServerTopology =
    "<apiCap:topology><datCap:printerServerId>server-1</datCap:printerServerId></apiCap:topology>";
const std::string kQueueStatus =
    "<ns2:queueStatus><ns1:queueId>queue-7</ns1:queueId><ns1:queueState>Running</ns1:queueState>"
    "<ns1:jobCountInQueue>0</ns1:jobCountInQueue></ns2:queueStatus>";
const std::string kServerStatus =
    "<ns2:printServerStatus><ns1:printServerId>server-1</ns1:printServerId><ns1:printServerState>Stopped"
    "</ns1:printServerState></ns2:printServerStatus>";

}  // namespace

const std::vector<Operation>& bound_operations() {
  // Built once on first use and kept for the program's life, so the returned reference stays
  // valid. The two get-status rows use actions ending in Request while every other row's action is
  // its operation name; popQueueConfigurationUpdates expects an empty queueId element because its
  // fill leaves queueId unset.
  static const std::vector<Operation> operations = {
      row<apiLog__LoginRequest, apiLog__LoginResponse, soap_send___apiLog__login, soap_call___apiLog__login, fill_login,
          login_summary>(
          "login", "/ulvo/LoginService", "login",
          request("apiLog", "login",
                  "<apiLog:clientName>plotter-pc</apiLog:clientName><apiLog:clientVersion>1.3</apiLog:clientVersion>"
                  "<apiLog:clientPublicKey>MII=</apiLog:clientPublicKey>"
                  "<apiLog:clientSignature>CgsM</apiLog:clientSignature>"),
          answer("apiLog", "login",
                 "<apiLog:clientSessionId>AQIDBA==</apiLog:clientSessionId>"
                 "<apiLog:serverVersion>4.0</apiLog:serverVersion>"
                 "<apiLog:serverType>Printer</apiLog:serverType><apiLog:clientQueueId>queue-7</apiLog:clientQueueId>"
                 "<apiLog:defaultLocalization><datLoc:language>en</datLoc:language></apiLog:defaultLocalization>"
                 "<apiLog:defaultUnit>SI</apiLog:defaultUnit>"),
          "4.0/queue-7"),
      row<apiLog__LogoutRequest, apiLog__LogoutResponse, soap_send___apiLog__logout, soap_call___apiLog__logout,
          fill_session, empty_answer>("logout", "/ulvo/LoginService", "logout",
                                      request("apiLog", "logout", session_element("apiLog")),
                                      answer("apiLog", "logout", ""), "empty"),
      row<apiLog__GetClientSessionStatusRequest, apiLog__GetClientSessionStatusResponse,
          soap_send___apiLog__getClientSessionStatus, soap_call___apiLog__getClientSessionStatus, fill_session,
          session_status_summary>("getClientSessionStatus", "/ulvo/LoginService", "getClientSessionStatus",
                                  request("apiLog", "getClientSessionStatus", session_element("apiLog")),
                                  answer("apiLog", "getClientSessionStatus",
                                         "<apiLog:loggedInElapsedTime>120</apiLog:loggedInElapsedTime>"
                                         "<apiLog:delayBeforeLoggedOut>600</apiLog:delayBeforeLoggedOut>"
                                         "<apiLog:reasonToLogout>GoingToSleep</apiLog:reasonToLogout>"),
                                  "120/GoingToSleep"),
      row<apiCap__GetQueueConfigurationRequest, apiCap__GetQueueConfigurationResponse,
          soap_send___apiCap__getQueueConfiguration, soap_call___apiCap__getQueueConfiguration,
          fill_queue_configuration, topology_summary>(
          "getQueueConfiguration", "/ulvo/PrintCapabilitiesService", "getQueueConfiguration",
          request("apiCap", "getQueueConfiguration",
                  session_element("apiCap") + "<apiCap:queueId>queue-7</apiCap:queueId>" +
                      localization_element("apiCap") +
                      "<apiCap:unit>SI</apiCap:unit><apiCap:configurationFilter><apiCap:configurationElement>"
                      "PrintConstraints</apiCap:configurationElement></apiCap:configurationFilter>"),
          answer("apiCap", "getQueueConfiguration", kQueueTopology + "<apiCap:printResources/>"), "topology queue-7"),
      row<apiCap__GetPrintServerConfigurationRequest, apiCap__GetPrintServerConfigurationResponse,
          soap_send___apiCap__getPrintServerConfiguration, soap_call___apiCap__getPrintServerConfiguration,
          fill_print_server_configuration, print_server_topology_summary>(
          "getPrintServerConfiguration", "/ulvo/PrintCapabilitiesService", "getPrintServerConfiguration",
          request("apiCap", "getPrintServerConfiguration",
                  session_element("apiCap") + localization_element("apiCap") +
                      "<apiCap:unit>SI</apiCap:unit><apiCap:configurationFilter></apiCap:configurationFilter>"),
          answer("apiCap", "getPrintServerConfiguration",
                 kServerTopology + "<apiCap:defaultQueueId>queue-7</apiCap:defaultQueueId><apiCap:printResources/>"),
          "topology server-1"),
      row<apiCap__StartMonitoringConfigurationsRequest, apiCap__StartMonitoringConfigurationsResponse,
          soap_send___apiCap__startMonitoringConfigurations, soap_call___apiCap__startMonitoringConfigurations,
          fill_start_configurations, empty_answer>("startMonitoringConfigurations", "/ulvo/PrintCapabilitiesService",
                                                   "startMonitoringConfigurations",
                                                   request("apiCap", "startMonitoringConfigurations",
                                                           session_element("apiCap") + "<apiCap:unit>US</apiCap:unit>"),
                                                   answer("apiCap", "startMonitoringConfigurations", ""), "empty"),
      row<apiCap__PopQueueConfigurationUpdatesRequest, apiCap__PopQueueConfigurationUpdatesResponse,
          soap_send___apiCap__popQueueConfigurationUpdates, soap_call___apiCap__popQueueConfigurationUpdates,
          fill_pop_queue_configuration, topology_summary>(
          "popQueueConfigurationUpdates", "/ulvo/PrintCapabilitiesService", "popQueueConfigurationUpdates",
          request("apiCap", "popQueueConfigurationUpdates",
                  session_element("apiCap") + "<apiCap:queueId></apiCap:queueId>"),
          answer("apiCap", "popQueueConfigurationUpdates", ""), "no topology"),
      row<apiCap__PopPrintServerConfigurationUpdatesRequest, apiCap__PopPrintServerConfigurationUpdatesResponse,
          soap_send___apiCap__popPrintServerConfigurationUpdates,
          soap_call___apiCap__popPrintServerConfigurationUpdates, fill_session, print_server_topology_summary>(
          "popPrintServerConfigurationUpdates", "/ulvo/PrintCapabilitiesService", "popPrintServerConfigurationUpdates",
          request("apiCap", "popPrintServerConfigurationUpdates", session_element("apiCap")),
          answer("apiCap", "popPrintServerConfigurationUpdates", kServerTopology), "topology server-1"),
      row<apiCap__StopMonitoringConfigurationsRequest, apiCap__StopMonitoringConfigurationsResponse,
          soap_send___apiCap__stopMonitoringConfigurations, soap_call___apiCap__stopMonitoringConfigurations,
          fill_session, empty_answer>("stopMonitoringConfigurations", "/ulvo/PrintCapabilitiesService",
                                      "stopMonitoringConfigurations",
                                      request("apiCap", "stopMonitoringConfigurations", session_element("apiCap")),
                                      answer("apiCap", "stopMonitoringConfigurations", ""), "empty"),
      row<ns2__GetPrintServerStatusRequest, ns2__GetPrintServerStatusResponse, soap_send___ns2__getPrintServerStatus,
          soap_call___ns2__getPrintServerStatus, fill_print_server_status, print_server_status_summary>(
          "getPrintServerStatus", "/ulvo/StatusMonitoringService", "getPrintServerStatusRequest",
          request("ns2", "getPrintServerStatus",
                  session_element("ns2") + localization_element("ns2") +
                      "<ns2:unit>SI</ns2:unit><ns2:statusFilter><ns2:statusElement>PrinterStatus</ns2:statusElement>"
                      "</ns2:statusFilter>"),
          answer("ns2", "getPrintServerStatus", kServerStatus + "<ns2:printResources/>"), "server Stopped"),
      row<ns2__GetQueueStatusRequest, ns2__GetQueueStatusResponse, soap_send___ns2__getQueueStatus,
          soap_call___ns2__getQueueStatus, fill_queue_status, queue_status_summary>(
          "getQueueStatus", "/ulvo/StatusMonitoringService", "getQueueStatusRequest",
          request("ns2", "getQueueStatus",
                  session_element("ns2") + "<ns2:queueId>queue-7</ns2:queueId>" + localization_element("ns2") +
                      "<ns2:unit>SI</ns2:unit><ns2:statusFilter><ns2:statusElement>PrinterStatus</ns2:statusElement>"
                      "<ns2:statusElement>FinisherStatus</ns2:statusElement></ns2:statusFilter>"),
          answer("ns2", "getQueueStatus", kQueueStatus + "<ns2:printResources/>"), "queue Running"),
      row<ns2__StartMonitoringStatusesRequest, ns2__StartMonitoringStatusesResponse,
          soap_send___ns2__startMonitoringStatuses, soap_call___ns2__startMonitoringStatuses, fill_start_statuses,
          empty_answer>("startMonitoringStatuses", "/ulvo/StatusMonitoringService", "startMonitoringStatuses",
                        request("ns2", "startMonitoringStatuses", session_element("ns2") + "<ns2:statusFilter/>"),
                        answer("ns2", "startMonitoringStatuses", ""), "empty"),
      row<ns2__PopPrintServerStatusUpdatesRequest, ns2__PopPrintServerStatusUpdatesResponse,
          soap_send___ns2__popPrintServerStatusUpdates, soap_call___ns2__popPrintServerStatusUpdates, fill_session,
          print_server_status_summary>("popPrintServerStatusUpdates", "/ulvo/StatusMonitoringService",
                                       "popPrintServerStatusUpdates",
                                       request("ns2", "popPrintServerStatusUpdates", session_element("ns2")),
                                       answer("ns2", "popPrintServerStatusUpdates", kServerStatus), "server Stopped"),
      row<ns2__PopQueueStatusUpdatesRequest, ns2__PopQueueStatusUpdatesResponse, soap_send___ns2__popQueueStatusUpdates,
          soap_call___ns2__popQueueStatusUpdates, fill_session_and_queue, queue_status_summary>(
          "popQueueStatusUpdates", "/ulvo/StatusMonitoringService", "popQueueStatusUpdates",
          request("ns2", "popQueueStatusUpdates", session_element("ns2") + "<ns2:queueId>queue-7</ns2:queueId>"),
          answer("ns2", "popQueueStatusUpdates", ""), "no queue"),
      row<ns2__StopMonitoringStatusesRequest, ns2__StopMonitoringStatusesResponse,
          soap_send___ns2__stopMonitoringStatuses, soap_call___ns2__stopMonitoringStatuses, fill_session, empty_answer>(
          "stopMonitoringStatuses", "/ulvo/StatusMonitoringService", "stopMonitoringStatuses",
          request("ns2", "stopMonitoringStatuses", session_element("ns2")), answer("ns2", "stopMonitoringStatuses", ""),
          "empty"),
  };
  return operations;
}

}  // namespace ulvo::messages::testing
