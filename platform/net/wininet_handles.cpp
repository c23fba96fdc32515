// InternetOpenW, InternetConnectW, HttpOpenRequestW and InternetCloseHandle: opening touches no network.

#include "base/winplat.h"
#include "net/internet_request.h"
#include "net/wininet.h"

namespace net = winplat::net;

namespace {

// Sets the thread's last error and returns the null handle that the handle-returning calls use for
// failure.
HINTERNET fail(DWORD error) {
  SetLastError(error);
  return nullptr;
}

// Enters a handle opened under `parent`, so that closing the parent closes it too.
HINTERNET insert_under(net::InternetObject& parent, std::shared_ptr<net::InternetObject> child) {
  // The child is registered first, so the parent adopts a handle value that already names a live
  // object.
  const HINTERNET handle = net::insert_internet_handle(std::move(child));
  parent.adopt(handle);
  return handle;
}

// A null text becomes an empty string. Any other text is converted to code page 1252.
std::string ansi(LPCWSTR text) { return text ? winplat::to_cp1252(text) : std::string(); }

// The request's own fields: the agent, the accepted types, the referrer, and what its flags ask for.
net::HttpFields request_fields(const std::string& agent, LPCWSTR* accept_types, LPCWSTR referrer, DWORD flags) {
  net::HttpFields fields;
  if (!agent.empty()) fields.emplace_back("User-Agent", agent);
  std::string accepted;
  for (LPCWSTR* type = accept_types; type && *type; ++type) accepted += (accepted.empty() ? "" : ", ") + ansi(*type);
  if (!accepted.empty()) fields.emplace_back("Accept", accepted);
  // A null or empty referrer adds no Referer field.
  if (referrer && *referrer) fields.emplace_back("Referer", ansi(referrer));
  if (flags & INTERNET_FLAG_PRAGMA_NOCACHE) fields.emplace_back("Pragma", "no-cache");
  return fields;
}

}  // namespace

WINBASEAPI HINTERNET WINAPI InternetOpenW(LPCWSTR agent, DWORD access_type, LPCWSTR, LPCWSTR, DWORD) {
  // Only the four known access types pass, and all four are handled alike, with the proxy
  // arguments ignored.
  if (access_type != INTERNET_OPEN_TYPE_PRECONFIG && access_type != INTERNET_OPEN_TYPE_DIRECT &&
      access_type != INTERNET_OPEN_TYPE_PROXY && access_type != INTERNET_OPEN_TYPE_PRECONFIG_WITH_NO_AUTOPROXY)
    return fail(ERROR_INVALID_PARAMETER);
  return net::insert_internet_handle(std::make_shared<net::InternetSession>(ansi(agent)));
}

WINBASEAPI HINTERNET WINAPI InternetConnectW(HINTERNET internet, LPCWSTR server_name, INTERNET_PORT server_port,
                                             LPCWSTR, LPCWSTR, DWORD service, DWORD, DWORD_PTR) {
  const auto session = net::internet_object_as<net::InternetSession>(internet);
  // A handle that is not a session returns null here, and this function sets no error of its own
  // for it.
  if (!session) return nullptr;
  if (!server_name || !*server_name || service != INTERNET_SERVICE_HTTP) return fail(ERROR_INVALID_PARAMETER);
  // Port 0 (INTERNET_INVALID_PORT_NUMBER) becomes 80.
  const INTERNET_PORT port = server_port == INTERNET_INVALID_PORT_NUMBER ? INTERNET_DEFAULT_HTTP_PORT : server_port;
  // The connection keeps a copy of the session's agent, so requests opened under it can send it as
  // User-Agent.
  return insert_under(*session,
                      std::make_shared<net::InternetConnection>(session->agent, net::http_server(server_name, port)));
}

WINBASEAPI HINTERNET WINAPI HttpOpenRequestW(HINTERNET connect, LPCWSTR verb, LPCWSTR object_name, LPCWSTR version,
                                             LPCWSTR referrer, LPCWSTR* accept_types, DWORD flags, DWORD_PTR) {
  const auto connection = net::internet_object_as<net::InternetConnection>(connect);
  if (!connection) return nullptr;
  net::HttpRequestSpec spec;
  // A null object name is passed as an empty string to request_target.
  spec.location = {connection->server, net::request_target(object_name ? object_name : u"")};
  spec.method = verb && *verb ? ansi(verb) : "GET";
  // "HTTP/1.0" is matched ignoring case. A null or any other version gives HTTP/1.1.
  spec.http10 = version && winplat::equal_ignoring_case(version, u"HTTP/1.0");
  spec.follow_redirects = !(flags & INTERNET_FLAG_NO_AUTO_REDIRECT);
  spec.fields = request_fields(connection->agent, accept_types, referrer, flags);
  auto request = std::make_shared<net::InternetRequest>(std::move(spec));
  // A request that is not usable is refused with ERROR_INTERNET_OUT_OF_HANDLES and never enters
  // the handle table.
  if (!request->usable()) return fail(ERROR_INTERNET_OUT_OF_HANDLES);
  return insert_under(*connection, std::move(request));
}

WINBASEAPI BOOL WINAPI InternetCloseHandle(HINTERNET internet) {
  // Any handle that close_internet_handle does not accept fails with ERROR_INVALID_HANDLE.
  if (net::close_internet_handle(internet)) return TRUE;
  SetLastError(ERROR_INVALID_HANDLE);
  return FALSE;
}
