// Test peer: ux_link_local_peer MODE REPORT. Enters a private network namespace of its own (exit code 77 when
// it may not: the test then skips) with a veth pair, wpa (fe80::a) and wpb (fe80::b), runs the fake controller
// on port 80 of fe80::b on wpb, and logs jivfykux1v6.dll in on "fe80::b%<wpa's index>" (MODE is "link-local").
// Reports "login <result>", "query <result>" and, per request the controller logged, "request <operation>
// <Host header>" (with "problem" and its text when the request failed the controller's checks).

#include <sched.h>

#include <fstream>
#include <string>

#include "base/modules.h"
#include "controller_peer.h"
#include "recording_receivers.h"
#include "testing/network_namespace.h"
#include "web_service_client.h"

namespace {

constexpr int kSetupFailed = 2;

int link_local(std::ofstream& report) {
  using ulvo::client::testing::ControllerPeer;
  using ulvo::client::testing::ControllerScenario;
  if (!winplat::testing::run_command(
          "ip link add wpa type veth peer name wpb && ip link set lo up && ip link set wpa up && "
          "ip link set wpb up && ip -6 addr add fe80::a/64 dev wpa nodad && ip -6 addr add fe80::b/64 dev wpb nodad"))
    return kSetupFailed;
  ControllerScenario scenario;
  scenario.listen = "fe80::b%wpb";
  scenario.port = 80;
  scenario.status = R"({"ns2:queueStatus": {"ns1:queueState": "Running"}})";
  const ControllerPeer peer(scenario);
  if (!peer.failure().empty()) {
    report << "peer " << peer.failure() << '\n';
    return kSetupFailed;
  }
  const HMODULE library = LoadLibraryW(u"C:\\ulvo\\jivfykux1v6.dll");
  const auto get_class = reinterpret_cast<UxGetClassFn>(GetProcAddress(library, "GetClass"));
  if (!get_class) return kSetupFailed;
  UX* client = get_class();
  const std::string host = "fe80::b%" + std::to_string(winplat::testing::link_indexes().at("wpa"));
  report << "login " << client->Login("TestClient", host, 80, 0, 0, 0) << '\n';
  ulvo::client::testing::RecordingReceivers queue;
  report << "query " << client->GetQueueState(queue) << '\n';
  client->Release();
  FreeLibrary(library);
  for (const auto& request : peer.requests()) {
    report << "request " << request.at("operation") << ' ' << request.at("host");
    if (request.count("problem")) report << " problem " << request.at("problem");
    report << '\n';
  }
  return 0;
}

}  // namespace

int main(int argc, char** argv) {
  if (argc != 3 || std::string(argv[1]) != "link-local") return kSetupFailed;
  if (unshare(CLONE_NEWNET) != 0) return winplat::testing::kCannotEnterNamespace;
  std::ofstream report(argv[2]);
  return link_local(report);
}
