/*
 * Owns a non-blocking eventfd: raise sets the flag before bumping its counter, so a waiter woken
 * by fd() already sees raised() true.
 */
#include "net/http_close_signal.h"

#include <sys/eventfd.h>
#include <unistd.h>

#include <cstdint>

namespace winplat::net {

HttpCloseSignal::HttpCloseSignal() : fd_(::eventfd(0, EFD_CLOEXEC | EFD_NONBLOCK)) {}

HttpCloseSignal::~HttpCloseSignal() {
  if (fd_ >= 0) ::close(fd_);
}

void HttpCloseSignal::raise() {
  raised_ = true;
  const std::uint64_t one = 1;
  [[maybe_unused]] const auto written = ::write(fd_, &one, sizeof one);
}

}  // namespace winplat::net
