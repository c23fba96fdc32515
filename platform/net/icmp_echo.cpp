// The Windows ICMP calls over icmp_sockets.h. A handle records the family and the kind of socket this
// process may open; every echo opens its own socket of that kind.

#include <algorithm>
#include <cerrno>
#include <cstring>

#include "base/handles.h"
#include "base/winerror.h"
#include "base/winplat.h"
#include "net/icmp_sockets.h"
#include "net/icmpapi.h"
#include "net/network_seams.h"
#include "net/winsock_calls.h"

namespace net = winplat::net;
namespace icmp = winplat::net::icmp;

namespace {

// Room Windows asks of a reply buffer beyond its records and the echoed data: an ICMP error message.
constexpr DWORD kErrorMessageBytes = 8;

class EchoHandle : public winplat::HandleObject {
 public:
  EchoHandle(net::Family family, icmp::SocketKind kind) : family(family), kind(kind) {}
  const net::Family family;
  const icmp::SocketKind kind;
};

DWORD fail(DWORD error) {
  SetLastError(error);
  return 0;
}

HANDLE create_handle(net::Family family) {
  int error = 0;
  const auto kind = icmp::usable_kind(family, error);
  if (!kind) {
    switch (error) {
      case EACCES:
      case EPERM: SetLastError(ERROR_ACCESS_DENIED); break;
      case EAFNOSUPPORT:
      case EPROTONOSUPPORT: SetLastError(ERROR_NOT_SUPPORTED); break;
      default: SetLastError(ERROR_NO_SYSTEM_RESOURCES); break;
    }
    return INVALID_HANDLE_VALUE;
  }
  return winplat::insert_handle(std::make_shared<EchoHandle>(family, *kind));
}

IP_STATUS status_of(icmp::EchoOutcome outcome) {
  switch (outcome) {
    case icmp::EchoOutcome::replied: return IP_SUCCESS;
    case icmp::EchoOutcome::timed_out: return IP_REQ_TIMED_OUT;
    case icmp::EchoOutcome::net_unreachable: return IP_DEST_NET_UNREACHABLE;
    case icmp::EchoOutcome::host_unreachable: return IP_DEST_HOST_UNREACHABLE;
    case icmp::EchoOutcome::too_big: return IP_PACKET_TOO_BIG;
    case icmp::EchoOutcome::failed: break;
  }
  return IP_GENERAL_FAILURE;
}

// One echo as both calls make it: the request, the reply and how it went.
struct Echo {
  icmp::EchoRequest request;
  icmp::EchoReply reply;
  IP_STATUS status = IP_GENERAL_FAILURE;
  ULONG round_trip_ms = 0;
};

// What both calls check and do: the handle's kind, the request and the buffer (which must hold a record of
// `record_bytes`, the data and an error message), then the echo; the data of a reply follows the record.
// False, with the last error set, when the arguments do not allow an echo.
bool run_echo(HANDLE handle, net::Family family, Echo& echo, LPVOID data, WORD size,
              const IP_OPTION_INFORMATION* options, LPVOID reply_buffer, DWORD reply_size, DWORD record_bytes,
              DWORD timeout) {
  const auto echo_handle = winplat::lookup_handle_as<EchoHandle>(handle);
  if (!echo_handle) return fail(ERROR_INVALID_HANDLE);
  if (echo_handle->family != family || !reply_buffer || (!data && size > 0)) return fail(ERROR_INVALID_PARAMETER);
  if (reply_size < record_bytes + size + kErrorMessageBytes) return fail(ERROR_INSUFFICIENT_BUFFER);
  if (options && options->OptionsSize > 0) return fail(ERROR_NOT_SUPPORTED);
  echo.request.payload = std::span(static_cast<const std::uint8_t*>(data), size);
  if (options) {
    echo.request.hop_limit = options->Ttl;
    echo.request.tos = options->Tos;
    echo.request.dont_fragment = (options->Flags & IP_FLAG_DF) != 0;
  }
  // Like every network wait, an echo ends at the machine's bound at the latest.
  echo.request.timeout_ms = std::min<DWORD>(timeout, winplat::seams::network_bounds().receive_ms);
  std::memset(reply_buffer, 0, record_bytes);
  const std::int64_t sent_at = winplat::clock::tick_ms();
  echo.status = status_of(icmp::echo(echo_handle->kind, echo.request, echo.reply));
  echo.round_trip_ms = static_cast<ULONG>(winplat::clock::tick_ms() - sent_at);
  if (echo.status == IP_SUCCESS) std::memcpy(static_cast<BYTE*>(reply_buffer) + record_bytes, data, size);
  return true;
}

// The call's answer: one reply, or none with the status as the last error.
DWORD replies(const Echo& echo) { return echo.status == IP_SUCCESS ? 1 : fail(echo.status); }

}  // namespace

WINBASEAPI HANDLE WINAPI IcmpCreateFile(VOID) { return create_handle(net::Family::v4); }

WINBASEAPI HANDLE WINAPI Icmp6CreateFile(VOID) { return create_handle(net::Family::v6); }

WINBASEAPI BOOL WINAPI IcmpCloseHandle(HANDLE IcmpHandle) {
  if (!winplat::lookup_handle_as<EchoHandle>(IcmpHandle) || !winplat::remove_handle(IcmpHandle)) {
    SetLastError(ERROR_INVALID_HANDLE);
    return FALSE;
  }
  return TRUE;
}

WINBASEAPI DWORD WINAPI IcmpSendEcho(HANDLE IcmpHandle, IPAddr DestinationAddress, LPVOID RequestData,
                                     WORD RequestSize, PIP_OPTION_INFORMATION RequestOptions, LPVOID ReplyBuffer,
                                     DWORD ReplySize, DWORD Timeout) {
  Echo echo;
  std::memcpy(echo.request.destination.address.data(), &DestinationAddress, sizeof DestinationAddress);
  if (!run_echo(IcmpHandle, net::Family::v4, echo, RequestData, RequestSize, RequestOptions, ReplyBuffer, ReplySize,
                 sizeof(ICMP_ECHO_REPLY), Timeout)) {
    return 0;
  }
  auto* record = static_cast<ICMP_ECHO_REPLY*>(ReplyBuffer);
  record->Status = echo.status;
  record->RoundTripTime = echo.round_trip_ms;
  if (echo.status == IP_SUCCESS) {
    std::memcpy(&record->Address, echo.reply.from.address.data(), sizeof record->Address);
    record->DataSize = RequestSize;
    record->Data = record + 1;
    record->Options.Ttl = echo.reply.hop_limit;
    record->Options.Tos = echo.reply.tos;
  } else {
    record->Address = DestinationAddress;
  }
  return replies(echo);
}

WINBASEAPI DWORD WINAPI Icmp6SendEcho2(HANDLE IcmpHandle, HANDLE Event, PIO_APC_ROUTINE ApcRoutine, PVOID,
                                       sockaddr_in6* SourceAddress, sockaddr_in6* DestinationAddress,
                                       LPVOID RequestData, WORD RequestSize, PIP_OPTION_INFORMATION RequestOptions,
                                       LPVOID ReplyBuffer, DWORD ReplySize, DWORD Timeout) {
  if (Event || ApcRoutine) return fail(ERROR_NOT_SUPPORTED);
  Echo echo;
  const auto address_of = [](const sockaddr_in6* address, net::Endpoint& out) {
    return address && net::endpoint_of(reinterpret_cast<const sockaddr*>(address), sizeof *address, out) == 0 &&
           out.family == net::Family::v6;
  };
  if (!address_of(DestinationAddress, echo.request.destination)) return fail(ERROR_INVALID_PARAMETER);
  // An unspecified source leaves the choice to the system.
  if (SourceAddress) {
    net::Endpoint source;
    if (!address_of(SourceAddress, source)) return fail(ERROR_INVALID_PARAMETER);
    if (!source.same_address(net::any_address(net::Family::v6))) echo.request.source = source;
  }
  if (!run_echo(IcmpHandle, net::Family::v6, echo, RequestData, RequestSize, RequestOptions, ReplyBuffer, ReplySize,
                 sizeof(ICMPV6_ECHO_REPLY), Timeout)) {
    return 0;
  }
  auto* record = static_cast<ICMPV6_ECHO_REPLY*>(ReplyBuffer);
  const net::Endpoint& replier = echo.status == IP_SUCCESS ? echo.reply.from : echo.request.destination;
  std::memcpy(record->Address.sin6_addr, replier.address.data(), sizeof record->Address.sin6_addr);
  record->Address.sin6_scope_id = replier.scope_id;
  record->Status = echo.status;
  record->RoundTripTime = echo.round_trip_ms;
  return replies(echo);
}
