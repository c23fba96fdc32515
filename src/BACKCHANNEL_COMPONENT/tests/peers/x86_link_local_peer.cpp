// Test peer: x86_link_local_peer MODE REPORT (MODE is "link-local"). Enters a private network namespace of its
// own (exit code 77 when it may not: the test then skips) with a veth pair, wpa (fe80::a) and wpb (fe80::b),
// serves one download on port 80 of fe80::b on wpb, and runs the download alone for the host "fe80::b", first
// with the scripted reachability test finding the zone of wpa, then with no zone. The machine root's module
// folder C:\bc\ holds the scripted reachability DLL pingtest3.dll.
// Reports "download <zone given: 1 or 0> <result> <header text>" per run and, per request served,
// "request <target> <Host header>".

#include <arpa/inet.h>
#include <netinet/in.h>
#include <poll.h>
#include <sched.h>
#include <sys/socket.h>
#include <unistd.h>

#include <fstream>
#include <optional>
#include <string>
#include <thread>

#include "backchannel_records_x86.h"
#include "base/winplat.h"
#include "driver/backchannel_exports.h"
#include "driver/query_texts.h"
#include "records/address_words.h"
#include "records/result_lists.h"
#include "testing/http_reply_writer.h"
#include "testing/http_request_reader.h"
#include "testing/network_namespace.h"

namespace {

using winplat::testing::HttpReply;
using winplat::testing::HttpRequest;

constexpr int kSetupFailed = 2;
constexpr int kServeBoundMs = 20000;

// A listening socket on port 80 of fe80::b on wpb; -1 when it could not be made.
int ListenOnWpb(unsigned wpbIndex) {
  const int listener = socket(AF_INET6, SOCK_STREAM | SOCK_CLOEXEC, 0);
  if (listener < 0) return -1;
  sockaddr_in6 address{};
  address.sin6_family = AF_INET6;
  address.sin6_port = htons(80);
  address.sin6_scope_id = wpbIndex;
  inet_pton(AF_INET6, "fe80::b", &address.sin6_addr);
  if (bind(listener, reinterpret_cast<const sockaddr*>(&address), sizeof address) != 0 || listen(listener, 4) != 0) {
    close(listener);
    return -1;
  }
  return listener;
}

// Serves one request on the listener, bounded in time; answers it when one came.
std::optional<HttpRequest> ServeOne(int listener, const HttpReply& reply) {
  pollfd waiting{listener, POLLIN, 0};
  if (poll(&waiting, 1, kServeBoundMs) != 1) return std::nullopt;
  const int connection = accept4(listener, nullptr, nullptr, SOCK_CLOEXEC);
  if (connection < 0) return std::nullopt;
  const timeval bound{kServeBoundMs / 1000, 0};
  setsockopt(connection, SOL_SOCKET, SO_RCVTIMEO, &bound, sizeof bound);
  setsockopt(connection, SOL_SOCKET, SO_SNDTIMEO, &bound, sizeof bound);
  std::optional<HttpRequest> request = winplat::testing::http::RequestReader(connection).next();
  if (request) winplat::testing::http::write_reply(connection, *request, reply, [] {});
  close(connection);
  return request;
}

// The download of the ticket element alone for "fe80::b", the reachability test finding `zone`.
void Download(std::ofstream& report, const std::string& zone) {
  std::ofstream(*winplat::map_path(u"C:\\bc\\ping.txt")) << "result=" << StatusSuccess << "\nanswer=\nzone=" << zone
                                                          << "\n";
  char16_t host[128] = {};
  SetFieldText(host, u"fe80::b");
  BackchannelConnectionInX86 in{};
  in.queryFlags = QueryX86Accounting;
  in.timeoutMs = 10000;
  in.httpOnly = 1;
  SetFieldText(in.moduleFolder, u"C:\\bc\\");
  SetFieldText(in.rpcLibraryName, u"jivbckmi.dll");
  SetFieldText(in.networkLibraryName, u"pingtest3.dll");
  BackchannelConnectionOutX86 out{};
  InitialiseResultRecord(out);
  const int result = BackchannelConnection(host, &in, &out);
  const AddressedBlock header = ResolveAddressWord(out.headerText);
  report << "download " << (zone.empty() ? 0 : 1) << ' ' << result << ' '
         << (header.data ? static_cast<const char*>(header.data) : "-") << '\n';
  RemoteDelete(&out);
}

int LinkLocal(std::ofstream& report) {
  if (!winplat::testing::run_command(
          "ip link add wpa type veth peer name wpb && ip link set lo up && ip link set wpa up && "
          "ip link set wpb up && ip -6 addr add fe80::a/64 dev wpa nodad && ip -6 addr add fe80::b/64 dev wpb nodad"))
    return kSetupFailed;
  const auto indexes = winplat::testing::link_indexes();
  const int listener = ListenOnWpb(indexes.at("wpb"));
  if (listener < 0) return kSetupFailed;
  HttpReply reply;
  reply.body = "<fields><ticket>z</ticket></fields>";
  std::optional<HttpRequest> served;
  std::thread server([&] { served = ServeOne(listener, reply); });
  Download(report, std::to_string(indexes.at("wpa")));
  server.join();
  close(listener);
  if (served) report << "request " << served->target << ' ' << served->header("Host").value_or("-") << '\n';
  // Without its zone the link-local address names no interface: nothing is reached.
  Download(report, "");
  return 0;
}

}  // namespace

int main(int argc, char** argv) {
  if (argc != 3 || std::string(argv[1]) != "link-local") return kSetupFailed;
  if (unshare(CLONE_NEWNET) != 0) return winplat::testing::kCannotEnterNamespace;
  std::ofstream report(argv[2]);
  return LinkLocal(report);
}
