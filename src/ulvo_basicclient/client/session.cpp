// Login, logout and the session token.

#include <string>

#include "base/time.h"
#include "base64_values.h"
#include "client_object.h"
#include "host_names.h"
#include "localisation_codes.h"
#include "result_codes.h"
#include "service_proxies.h"

namespace ulvo::client {
namespace {

constexpr char kLoginServicePath[] = "/ulvo/LoginService";
constexpr char kClientVersion[] = "1.3";
constexpr auto kLanguages = static_cast<std::int32_t>(kLanguageCodes.size());
constexpr auto kCountries = static_cast<std::int32_t>(kCountryCodes.size());
constexpr auto kUnits = static_cast<std::int32_t>(kUnitCodes.size());

std::int64_t process_clock_seconds() { return static_cast<std::int64_t>(_clock64() / 1000); }

// Under the size protocol: a first call for the size, a second for the bytes. 0 or 1.
template <typename Operation>
int run_sized(Operation operation, const Bytes& input, Bytes& output) {
  std::uint32_t length = 0;
  if (operation(input.data(), static_cast<std::uint32_t>(input.size()), nullptr, length) != 0 || length == 0)
    return UX_FAILURE;
  output.assign(length, 0);
  if (operation(input.data(), static_cast<std::uint32_t>(input.size()), output.data(), length) != 0) {
    wipe(output);
    return UX_FAILURE;
  }
  shorten_wiping(output, length);
  return UX_OK;
}

// Wipes a copy of the session id however its scope ends.
class WipedAtExit {
 public:
  explicit WipedAtExit(Bytes& bytes) : bytes_(bytes) {}
  ~WipedAtExit() { wipe(bytes_); }
  WipedAtExit(const WipedAtExit&) = delete;
  WipedAtExit& operator=(const WipedAtExit&) = delete;

 private:
  Bytes& bytes_;
};

}  // namespace

int UX1::Login(const std::string& client_name, const std::string& host, const std::int32_t& port,
               const std::int32_t& language, const std::int32_t& country, const std::int32_t& unit) {
  if (host.empty() || language < 0 || language >= kLanguages || country < 0 || country >= kCountries || unit < 0 ||
      unit >= kUnits) {
    return UX_INVALID_ARGUMENT;
  }
  if (logged_in_) Logout();
  LoginBinding proxy;
  apiLog__LoginResponse answer;
  client_name_ = client_name;
  NormaliseHost(host, host_);
  port_ = port >= 1 && port <= 65535 ? std::to_string(port) : "80";
  language_ = language;
  unit_ = unit;
  country_ = country;

  const int result = SendLogin(answer, proxy);
  login_time_ = process_clock_seconds();
  server_version_ = answer.serverVersion;
  queue_id_ = answer.clientQueueId;
  // A refused or failed exchange grants no session, whatever the answer held when it broke off.
  if (result != UX_OK) return result;
  return TakeSessionId(answer);
}

int UX1::TakeSessionId(const apiLog__LoginResponse& answer) {
  Bytes sent = bytes_of(answer.clientSessionId);
  const WipedAtExit sent_wiped(sent);
  wipe(session_id_);
  if (!answer.serverPublicKey || !keys_) {
    // The session id as the controller sent it, and every request carries it so.
    session_id_ = sent;
    logged_in_ = true;
    token_form_ = false;
    return UX_OK;
  }
  // With key material in hand the exchange must hold end to end: a session id the client key cannot open, or a
  // controller key that cannot be read, would put the session on the wire in clear.
  if (!keys_->has_private_key()) return UX_FAILURE;
  Bytes session_id;
  const WipedAtExit session_id_wiped(session_id);
  if (run_sized([this](auto&&... args) { return keys_->PrivateDecrypt(args...); }, sent, session_id) != UX_OK)
    return UX_FAILURE;
  const Bytes server_key = bytes_of(*answer.serverPublicKey);
  if (keys_->LoadServerKey(server_key.data(), static_cast<std::uint32_t>(server_key.size())) != 0) return UX_FAILURE;
  session_id_ = session_id;
  logged_in_ = true;
  token_form_ = true;
  return UX_OK;
}

int UX1::SendLogin(apiLog__LoginResponse& answer, LoginBinding& proxy) {
  const std::string address = endpoint(kLoginServicePath);
  proxy.set_endpoint(address.c_str());
  apiLog__LoginRequest request;
  request.clientName = client_name_;
  request.clientVersion = kClientVersion;
  xsd__base64Binary public_key = base64_over(key_material_.public_key);
  xsd__base64Binary signature = base64_over(key_material_.signature);
  if (!key_material_.public_key.empty()) request.clientPublicKey = &public_key;
  if (!key_material_.signature.empty()) request.clientSignature = &signature;
  return result_of_call(proxy.login(request, answer));
}

int UX1::Logout() {
  if (!logged_in_) return UX_OK;
  LoginBinding proxy;
  apiLog__LogoutResponse answer;
  const int result = SendLogout(answer, proxy);
  EndSession();
  return result;
}

int UX1::SendLogout(apiLog__LogoutResponse& answer, LoginBinding& proxy) {
  const std::string address = endpoint(kLoginServicePath);
  proxy.set_endpoint(address.c_str());
  // A token that cannot be made still ends the session: the controller hears of it with an empty id.
  Bytes token;
  BuildSessionToken(token);
  apiLog__LogoutRequest request;
  request.clientSessionId = base64_over(token);
  return result_of_call(proxy.logout(request, answer));
}

void UX1::EndSession() {
  wipe(session_id_);
  logged_in_ = false;
}

int UX1::BuildSessionToken(Bytes& token) const {
  token.clear();
  if (!token_form_) {
    token = session_id_;
    return UX_OK;
  }
  // A token is never the session id in clear: without the controller's key none is made.
  if (!keys_ || !keys_->has_server_key()) return UX_FAILURE;
  Bytes plain = session_id_;
  const WipedAtExit plain_wiped(plain);
  const std::string seconds = ":" + std::to_string(process_clock_seconds() - login_time_);
  plain.insert(plain.end(), seconds.begin(), seconds.end());
  return run_sized([this](auto&&... args) { return keys_->PublicEncrypt(args...); }, plain, token);
}

}  // namespace ulvo::client
