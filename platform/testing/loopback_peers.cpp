#include "testing/loopback_peers.h"

#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <mutex>
#include <stdexcept>
#include <thread>

#include "net/network_seams.h"
#include "testing/host_socket_helpers.h"

namespace winplat::testing {

struct UdpResponder::State {
  std::string address;
  int fd = -1;
  Answer answer;
  host_sockets::WakePipe stop;
  mutable std::mutex mutex;
  std::vector<std::string> received;
  std::thread thread;

  void serve() {
    std::string buffer(65536, '\0');
    for (;;) {
      pollfd polled[] = {{fd, POLLIN, 0}, {stop.read_end, POLLIN, 0}};
      if (::poll(polled, 2, -1) < 0) continue;
      if (polled[1].revents) return;
      sockaddr_storage sender{};
      socklen_t length = sizeof sender;
      const ssize_t size =
          ::recvfrom(fd, buffer.data(), buffer.size(), 0, reinterpret_cast<sockaddr*>(&sender), &length);
      if (size < 0) continue;
      const std::string datagram(buffer.data(), static_cast<std::size_t>(size));
      {
        std::lock_guard lock(mutex);
        received.push_back(datagram);
      }
      for (const auto& reply : answer(datagram))
        ::sendto(fd, reply.data(), reply.size(), 0, reinterpret_cast<sockaddr*>(&sender), length);
    }
  }
};

UdpResponder::UdpResponder(std::string_view address, Answer answer) : state_(std::make_unique<State>()) {
  state_->address = address;
  state_->fd = host_sockets::bind_loopback(address, 0, SOCK_DGRAM, -1);
  if (state_->fd < 0) throw std::runtime_error("cannot open a UDP responder on " + std::string(address));
  state_->answer = std::move(answer);
  state_->thread = std::thread([state = state_.get()] { state->serve(); });
}

UdpResponder::~UdpResponder() {
  state_->stop.wake();
  state_->thread.join();
  ::close(state_->fd);
}

std::uint16_t UdpResponder::port() const { return host_sockets::local_port(state_->fd); }

void UdpResponder::answer_for(std::string_view destination, std::uint16_t port) const {
  seams::map_port(net::Transport::udp, destination, port, state_->address, this->port());
}

std::vector<std::string> UdpResponder::received() const {
  std::lock_guard lock(state_->mutex);
  return state_->received;
}

IdleTcpPort::IdleTcpPort(Kind kind, std::string_view address)
    : fd_(host_sockets::bind_loopback(address, 0, SOCK_STREAM, kind == Kind::never_accepting ? 0 : -1)) {
  if (fd_ < 0) throw std::runtime_error("cannot hold a TCP port on " + std::string(address));
  port_ = host_sockets::local_port(fd_);
}

IdleTcpPort::~IdleTcpPort() { ::close(fd_); }

}  // namespace winplat::testing
