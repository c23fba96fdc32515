#pragma once
// UX1, the one implementation of UX: the login state of one controller connection, the key material and the
// RSA key object of the key exchange. It keeps no network state between calls: every operation that talks to
// the controller makes its own proxies, and with them its own connections.

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "key_material.h"
#include "rsa_keys.h"
#include "web_service_client.h"

class apiLog__LoginResponse;
class apiLog__LogoutResponse;
class ns2__GetQueueStatusResponse;
class apiCap__GetQueueConfigurationResponse;

namespace ulvo::client {

class LoginBinding;
class PrintCapabilitiesBinding;
class StatusMonitoringBinding;
struct QueueAnswers;

using Bytes = std::vector<std::uint8_t>;
using FilterList = std::vector<std::string>;

class UX1 final : public UX {
 public:
  UX1();

  int Login(const std::string& client_name, const std::string& host, const std::int32_t& port,
            const std::int32_t& language, const std::int32_t& country, const std::int32_t& unit) override;
  int Logout() override;
  int GetFeeders(IFeederList& receiver) override;
  int GetMediaTypes(IMediaTypeList& receiver) override;
  int GetRollSizes(IRollSizeList& receiver) override;
  int SetKeyProvider(UlvoKeyProviderFn provider) override;
  int GetPrinterModels(IPrinterInformation& receiver) override;
  int GetPrinterFirmware(IPrinterInformation& receiver) override;
  int GetPrinterState(IPrinterStatuses& receiver) override;
  int GetQueueState(IQueueStatuses& receiver) override;
  int GetInkLevels(IInk& receiver) override;
  int GetJobDestination(std::string& destination) override;
  int GetFoldCapabilities(IFinisherList& receiver) override;
  int GetFinisherState(IFinisherStatuses& receiver, const std::string& finisher_id) override;
  int GetHardwareMargins(std::int32_t* margin) override;
  int GetStampSupport(std::string& stamp) override;
  void Release() override;
  bool IsFeatureSupported(std::int32_t feature) override;

 private:
  ~UX1();

  // The exchanges; each answers a result code.
  int SendLogin(apiLog__LoginResponse& answer, LoginBinding& proxy);
  int SendLogout(apiLog__LogoutResponse& answer, LoginBinding& proxy);
  int RequestQueueStatus(ns2__GetQueueStatusResponse& answer, const FilterList& filter, StatusMonitoringBinding& proxy);
  int RequestQueueConfiguration(apiCap__GetQueueConfigurationResponse& answer, const FilterList& filter,
                                PrintCapabilitiesBinding& proxy);
  // One request about the client's queue to the service at `service_path`: the common parts, and the
  // caller's filter when it names any part (empty: every part).
  template <typename Proxy, typename Request, typename Answer>
  int SendQueueRequest(Proxy& proxy, int (Proxy::*operation)(Request&, Answer&), const char* service_path,
                       const FilterList& filter, Answer& answer);
  enum class RequestOrder { status_first, configuration_first };
  // Both requests in the order given, each with its filter (empty: every part); the first failing one's
  // result.
  int RequestBoth(QueueAnswers& answers, RequestOrder order, const FilterList& status_filter,
                  const FilterList& configuration_filter);
  int RequestStateAnswers(QueueAnswers& answers);
  // The session's proof for one request: the session id as granted, or (token form) the session id, ":" and
  // the seconds since login, encrypted for the controller. 0, or 1 when it cannot be made.
  int BuildSessionToken(Bytes& token) const;
  // The session id the login answer carries, as the client keeps it: decrypted with the client's key when
  // the controller sent its own key and the client holds key material. 0 or 1.
  int TakeSessionId(const apiLog__LoginResponse& answer);
  void FreeKeyMaterial();
  void EndSession();
  std::string endpoint(const char* service_path) const;

  std::string client_name_ = "UlvoBasicClient";
  std::string host_;
  std::string server_version_;
  std::string port_ = "80";
  Bytes session_id_;
  std::string queue_id_;
  std::int32_t language_ = 0;
  std::int32_t unit_ = 0;
  std::int32_t country_ = 0;
  bool logged_in_ = false;
  KeyMaterial key_material_;
  bool token_form_ = false;
  std::int64_t login_time_ = -1;  // seconds of the process clock at the end of the last login
  std::unique_ptr<UxRsaKeys> keys_;
};

}  // namespace ulvo::client
