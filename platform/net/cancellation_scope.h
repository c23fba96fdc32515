#pragma once
// Cancellation scopes: the one facility the platform offers beyond Windows, in place of suspending or
// terminating a thread (which it does not offer). Product code calls these directly.
//
// A thread enters a scope with a time-out; the threads it creates with CreateThread while inside belong to the
// scope too, and so do the threads those create. Another thread holding the scope's handle can cancel it. Inside
// a scope every platform wait on the network or on a process ends at the scope's deadline or at its
// cancellation, as that call's own time-out would end it:
//   connect, send, sendto, recv, recvfrom   SOCKET_ERROR with WSAETIMEDOUT
//   select                                  0
//   getaddrinfo, gethostbyname (names)      WSATRY_AGAIN
//   IcmpSendEcho, Icmp6SendEcho2            0 replies with IP_REQ_TIMED_OUT
//   HTTP send and read                      ERROR_INTERNET_TIMEOUT
//   WaitForSingleObject, WaitForMultipleObjects with a process handle among theirs   WAIT_TIMEOUT
// A network call begun once the scope has ended fails at once in the same way. Sockets opened inside a scope
// are shut down at its cancellation, so that a library blocked on one returns. A scope entered inside another
// ends with it as well. Outside every scope nothing changes.

#include <memory>

#include "base/wintypes.h"

namespace winplat {

namespace cancellation {
class Scope;
}

// A handle on a scope that any thread may hold and keep after the scope was left; an empty handle (the
// default) stands for no scope.
class WINPLAT_VISIBLE CancellationHandle {
 public:
  CancellationHandle() = default;

  // Ends every wait inside the scope and shuts its sockets down; later waits inside end at once.
  void cancel() const;
  // The scope was cancelled, or its deadline has passed (its own or that of a scope around it).
  bool ended() const;
  explicit operator bool() const { return scope_ != nullptr; }

 private:
  friend class CancellationScope;
  explicit CancellationHandle(std::shared_ptr<cancellation::Scope> scope) : scope_(std::move(scope)) {}
  std::shared_ptr<cancellation::Scope> scope_;
};

// Enters a new scope for the calling thread until destroyed, which must happen on the same thread; the thread
// is then back in the scope it was in before. The scope itself lives on for the threads created inside.
class WINPLAT_VISIBLE CancellationScope {
 public:
  // `timeout_ms`: milliseconds until the deadline (INFINITE: none; the scope then ends only when cancelled).
  explicit CancellationScope(DWORD timeout_ms = INFINITE);
  ~CancellationScope();
  CancellationScope(const CancellationScope&) = delete;
  CancellationScope& operator=(const CancellationScope&) = delete;

  CancellationHandle handle() const { return CancellationHandle(scope_); }
  void cancel() const { handle().cancel(); }

 private:
  std::shared_ptr<cancellation::Scope> scope_;
  std::shared_ptr<cancellation::Scope> outer_;
};

}  // namespace winplat
