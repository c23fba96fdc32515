// Test peer: net_peer_fetch HOST PATH REPORT. Resolves the host through the machine root's hosts map,
// fetches the path from port 80 of its first address with Winsock, and writes the first address and the
// status line (or the resolution's error) to the report file. Exit code: 0 when it got an answer, 1 when
// the resolution failed, 2 when the connection or the exchange did.

#include <fstream>
#include <string>

#include "net/ws2tcpip.h"

int main(int argc, char** argv) {
  if (argc != 4) return 3;
  std::ofstream report(argv[3]);
  WSADATA data;
  if (WSAStartup(MAKEWORD(2, 2), &data) != 0) return 3;
  ADDRINFOA hints{};
  hints.ai_socktype = SOCK_STREAM;
  hints.ai_protocol = IPPROTO_TCP;
  PADDRINFOA result = nullptr;
  if (const int error = getaddrinfo(argv[1], "80", &hints, &result); error != 0) {
    report << "error " << error << std::endl;
    WSACleanup();
    return 1;
  }
  char host[NI_MAXHOST] = {};
  getnameinfo(result->ai_addr, static_cast<socklen_t>(result->ai_addrlen), host, sizeof host, nullptr, 0,
              NI_NUMERICHOST);
  report << "address " << host << std::endl;
  const SOCKET s = socket(result->ai_family, SOCK_STREAM, IPPROTO_TCP);
  std::string answer;
  if (connect(s, result->ai_addr, static_cast<int>(result->ai_addrlen)) == 0) {
    const std::string request = std::string("GET ") + argv[2] + " HTTP/1.0\r\n\r\n";
    send(s, request.data(), static_cast<int>(request.size()), 0);
    char buffer[4096];
    for (int got; (got = recv(s, buffer, sizeof buffer, 0)) > 0;) answer.append(buffer, static_cast<std::size_t>(got));
  }
  closesocket(s);
  freeaddrinfo(result);
  WSACleanup();
  if (answer.empty()) return 2;
  report << "status " << answer.substr(0, answer.find("\r\n")) << std::endl;
  return 0;
}
