// The session manager: logs in and out through the web-service client.

#include <new>
#include <string>

#include "managers.h"
#include "text_forms.h"

namespace ulvo::api {
namespace {

// The session manager's answers.
enum LoginResult : int {
  kLoggedIn = 0,
  kLoginFailed = 1,
  kLoginHttpError = 4,
  kLoginRefusedParameter = 5,
  kLoginNoConnection = 6,
};

// Maps the web-service client's results to the session manager's answers; any result not listed
// here becomes kLoginFailed.
int LoginResultOf(int uxResult) {
  switch (uxResult) {
    case UX_OK: return kLoggedIn;
    case UX_HTTP_ERROR: return kLoginHttpError;
    case UX_INVALID_ARGUMENT: return kLoginRefusedParameter;
    case UX_TCP_ERROR: return kLoginNoConnection;
    default: return kLoginFailed;
  }
}

class SessionManager final : public CSessionManager {
 public:
  explicit SessionManager(UX* client) : client_(client) {}

  // The last two arguments are ignored, and language, country and unit are always sent as 0.
  // Without a client nothing is stored and the login fails. Otherwise host, name and port are kept
  // in the members that are passed to the client.
  int Login(const std::u16string& client_name, const std::u16string& host, int port, int, int) override {
    if (!client_) return kLoginFailed;
    // The web-service client takes its texts as UTF-8, every character whole.
    host_ = Narrow(host);
    client_name_ = Narrow(client_name);
    port_ = port;
    const std::int32_t language = 0;
    const std::int32_t country = 0;
    const std::int32_t unit = 0;
    return LoginResultOf(client_->Login(client_name_, host_, port_, language, country, unit));
  }
  // Answers 0 whether or not there is a client to log out.
  int Logout() override {
    if (client_) client_->Logout();
    return 0;
  }

 private:
  std::string host_;
  std::string client_name_;
  std::int32_t port_ = 0;
  UX* client_;
};

}  // namespace

CSessionManager* NewSessionManager(UX* client) { return new (std::nothrow) SessionManager(client); }
void DeleteManager(CSessionManager* manager) { delete static_cast<SessionManager*>(manager); }

}  // namespace ulvo::api
