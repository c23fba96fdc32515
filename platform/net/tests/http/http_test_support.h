#pragma once
// What the HTTP tests share: a fresh machine root, internet handles that close themselves, and a whole fetch
// as the products make it (open, connect, open the request, send, read in 8191-byte pieces to the end).

#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "base/winplat.h"
#include "net/network_seams.h"
#include "net/wininet.h"
#include "testing/machine_root_fixture.h"

namespace winplat::http_tests {

struct InternetCloser {
  void operator()(void* handle) const { InternetCloseHandle(handle); }
};
using InternetHandle = std::unique_ptr<void, InternetCloser>;

// How a fetch asks: Ask().at(u"/path").in(u"HTTP/1.0") ...
struct Ask {
  Ask& on(std::u16string name, INTERNET_PORT number = INTERNET_DEFAULT_HTTP_PORT) {
    server = std::move(name);
    port = number;
    return *this;
  }
  Ask& at(std::u16string object) {
    path = std::move(object);
    return *this;
  }
  Ask& in(std::u16string http_version) {
    version = std::move(http_version);
    return *this;
  }
  Ask& with(DWORD request_flags) {
    flags = request_flags;
    return *this;
  }
  Ask& adding(std::u16string header_text) {
    headers = std::move(header_text);
    return *this;
  }
  Ask& as(std::u16string agent_name) {
    agent = std::move(agent_name);
    return *this;
  }
  Ask& accepting(std::vector<std::u16string> types) {
    accept_types = std::move(types);
    return *this;
  }

  std::u16string server = u"printer.test";
  INTERNET_PORT port = INTERNET_DEFAULT_HTTP_PORT;
  std::u16string path = u"/";
  std::optional<std::u16string> version;  // the default when none
  DWORD flags = 0;
  std::u16string headers;
  std::u16string agent = u"Fyk";
  std::vector<std::u16string> accept_types;
};

// What came back. A failed send leaves status and body empty.
struct Fetched {
  DWORD send_error = 0;  // 0: sent and its head received
  DWORD status = 0;
  std::string body;
  DWORD read_error = 0;  // 0: read to its end
  std::size_t largest_read = 0;
};

// Opens the three handles of a request; null members when a step failed.
struct OpenRequest {
  InternetHandle session;
  InternetHandle connection;
  InternetHandle request;
};

inline OpenRequest open_request(const Ask& ask) {
  OpenRequest opened;
  opened.session.reset(InternetOpenW(ask.agent.c_str(), INTERNET_OPEN_TYPE_PRECONFIG, nullptr, nullptr, 0));
  if (!opened.session) return opened;
  opened.connection.reset(InternetConnectW(opened.session.get(), ask.server.c_str(), ask.port, nullptr, nullptr,
                                           INTERNET_SERVICE_HTTP, ask.flags, 0));
  if (!opened.connection) return opened;
  std::vector<LPCWSTR> accept_types;
  for (const auto& type : ask.accept_types) accept_types.push_back(type.c_str());
  accept_types.push_back(nullptr);
  opened.request.reset(HttpOpenRequestW(opened.connection.get(), u"GET", ask.path.c_str(),
                                        ask.version ? ask.version->c_str() : nullptr, nullptr,
                                        ask.accept_types.empty() ? nullptr : accept_types.data(), ask.flags, 1));
  return opened;
}

// The status as HttpQueryInfoW answers it as a number; 0 when the query fails.
inline DWORD status_of(HINTERNET request) {
  DWORD status = 0;
  DWORD length = sizeof status;
  if (!HttpQueryInfoW(request, HTTP_QUERY_STATUS_CODE | HTTP_QUERY_FLAG_NUMBER, &status, &length, nullptr)) return 0;
  return status;
}

// Reads the body to its end (or a failure) in pieces of `piece` bytes.
inline void read_body(HINTERNET request, Fetched& fetched, std::size_t piece = 8191) {
  std::string buffer(piece, '\0');
  for (;;) {
    DWORD got = 0;
    if (!InternetReadFile(request, buffer.data(), static_cast<DWORD>(piece), &got)) {
      fetched.read_error = GetLastError();
      return;
    }
    if (got == 0) return;
    fetched.largest_read = std::max<std::size_t>(fetched.largest_read, got);
    fetched.body.append(buffer, 0, got);
  }
}

inline Fetched fetch(const Ask& ask) {
  Fetched fetched;
  const OpenRequest opened = open_request(ask);
  if (!opened.request) {
    fetched.send_error = GetLastError();
    return fetched;
  }
  const std::u16string& headers = ask.headers;
  if (!HttpSendRequestW(opened.request.get(), headers.empty() ? nullptr : headers.c_str(),
                        static_cast<DWORD>(headers.size()), nullptr, 0)) {
    fetched.send_error = GetLastError();
    return fetched;
  }
  fetched.status = status_of(opened.request.get());
  read_body(opened.request.get(), fetched);
  return fetched;
}

class HttpTest : public winplat::testing::MachineRootTest {
 protected:
  // Short bounds for the waits that must end at them.
  static void set_bounds(std::uint32_t connect_ms, std::uint32_t receive_ms) {
    seams::set_network_bounds({.connect_ms = connect_ms, .receive_ms = receive_ms, .send_ms = 60000});
  }
};

// How long a call took, for checks that it ended at its bound and not at some longer one.
template <class Call>
std::chrono::milliseconds time_of(Call&& call) {
  const auto start = std::chrono::steady_clock::now();
  call();
  return std::chrono::duration_cast<std::chrono::milliseconds>(std::chrono::steady_clock::now() - start);
}

// Well above every bound the tests set, well below the machine's defaults.
inline constexpr std::chrono::seconds kFarBelowDefaults{10};

}  // namespace winplat::http_tests
