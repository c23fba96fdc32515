#include "testing/loopback_http_server.h"

#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <condition_variable>
#include <map>
#include <mutex>
#include <set>
#include <stdexcept>
#include <thread>

#include "net/network_seams.h"
#include "testing/host_socket_helpers.h"
#include "testing/http_reply_writer.h"
#include "testing/http_request_reader.h"

namespace winplat::testing {

std::optional<std::string> HttpRequest::header(std::string_view name) const {
  for (const auto& [key, value] : headers)
    if (http::same_name(key, name)) return value;
  return std::nullopt;
}

std::size_t HttpRequest::header_count(std::string_view name) const {
  std::size_t count = 0;
  for (const auto& entry : headers)
    if (http::same_name(entry.first, name)) ++count;
  return count;
}

HttpReply HttpReply::of_file(std::filesystem::path file) {
  HttpReply reply;
  reply.file = std::move(file);
  return reply;
}

struct LoopbackHttpServer::State {
  std::vector<int> listeners;  // 127.0.0.1 and, where the host has it, ::1
  std::uint16_t port = 0;
  host_sockets::WakePipe wake;
  std::thread acceptor;

  mutable std::mutex mutex;
  mutable std::condition_variable changed;
  bool stopping = false;
  bool silent = false;
  std::map<std::string, HttpReply> replies;
  std::vector<HttpRequest> requests;
  std::size_t connections = 0;
  std::set<int> open_connections;
  std::vector<std::thread> workers;

  void wait_for_stop() const {
    std::unique_lock lock(mutex);
    changed.wait(lock, [this] { return stopping; });
  }

  HttpReply reply_for(const std::string& target) const {
    std::lock_guard lock(mutex);
    const auto found = replies.find(target.substr(0, target.find('?')));
    if (found != replies.end()) return found->second;
    HttpReply missing;
    missing.status = 404;
    missing.body = "not found";
    return missing;
  }

  void serve_connection(int fd, bool hold_silent) {
    if (hold_silent) {
      wait_for_stop();
    } else {
      http::RequestReader reader(fd);
      while (auto request = reader.next()) {
        const HttpReply reply = reply_for(request->target);
        {
          std::lock_guard lock(mutex);
          requests.push_back(*request);
        }
        changed.notify_all();
        if (!http::write_reply(fd, *request, reply, [this] { wait_for_stop(); })) break;
      }
    }
    {
      std::lock_guard lock(mutex);
      open_connections.erase(fd);
    }
    ::close(fd);
  }

  void accept_connections() {
    std::vector<pollfd> polled;
    for (const int fd : listeners) polled.push_back({fd, POLLIN, 0});
    polled.push_back({wake.read_end, POLLIN, 0});
    for (;;) {
      if (::poll(polled.data(), polled.size(), -1) < 0) continue;
      if (polled.back().revents) return;
      for (std::size_t i = 0; i + 1 < polled.size(); ++i) {
        if (!polled[i].revents) continue;
        const int fd = ::accept4(polled[i].fd, nullptr, nullptr, SOCK_CLOEXEC);
        if (fd < 0) continue;
        std::lock_guard lock(mutex);
        ++connections;
        open_connections.insert(fd);
        workers.emplace_back([this, fd, hold = silent] { serve_connection(fd, hold); });
        changed.notify_all();
      }
    }
  }
};

LoopbackHttpServer::LoopbackHttpServer() : state_(std::make_unique<State>()) {
  const int v4 = host_sockets::bind_loopback("127.0.0.1", 0, SOCK_STREAM, 64);
  if (v4 < 0) throw std::runtime_error("cannot listen on 127.0.0.1");
  state_->listeners.push_back(v4);
  state_->port = host_sockets::local_port(v4);
  if (const int v6 = host_sockets::bind_loopback("::1", state_->port, SOCK_STREAM, 64); v6 >= 0)
    state_->listeners.push_back(v6);
  state_->acceptor = std::thread([state = state_.get()] { state->accept_connections(); });
}

LoopbackHttpServer::~LoopbackHttpServer() {
  stop();
  for (const int fd : state_->listeners) ::close(fd);
}

std::uint16_t LoopbackHttpServer::port() const { return state_->port; }

void LoopbackHttpServer::serve(std::string path, HttpReply reply) {
  std::lock_guard lock(state_->mutex);
  state_->replies[std::move(path)] = std::move(reply);
}

void LoopbackHttpServer::hold_silent() {
  std::lock_guard lock(state_->mutex);
  state_->silent = true;
}

void LoopbackHttpServer::expose_as(std::string_view host, std::string_view address) const {
  seams::map_host(host, {std::string(address)});
  const bool v6 = address.find(':') != std::string_view::npos;
  seams::map_port(net::Transport::tcp, address, 80, v6 ? "::1" : "127.0.0.1", state_->port);
}

std::vector<HttpRequest> LoopbackHttpServer::requests() const {
  std::lock_guard lock(state_->mutex);
  return state_->requests;
}

std::size_t LoopbackHttpServer::connections() const {
  std::lock_guard lock(state_->mutex);
  return state_->connections;
}

bool LoopbackHttpServer::wait_for_requests(std::size_t count, std::chrono::milliseconds bound) const {
  std::unique_lock lock(state_->mutex);
  return state_->changed.wait_for(lock, bound, [&] { return state_->requests.size() >= count; });
}

bool LoopbackHttpServer::wait_for_connections(std::size_t count, std::chrono::milliseconds bound) const {
  std::unique_lock lock(state_->mutex);
  return state_->changed.wait_for(lock, bound, [&] { return state_->connections >= count; });
}

void LoopbackHttpServer::stop() {
  if (state_->acceptor.joinable()) {
    state_->wake.wake();
    state_->acceptor.join();
  }
  std::vector<std::thread> workers;
  {
    std::lock_guard lock(state_->mutex);
    state_->stopping = true;
    // Wakes the workers blocked reading a request or sending a body.
    for (const int fd : state_->open_connections) ::shutdown(fd, SHUT_RDWR);
    workers.swap(state_->workers);
  }
  state_->changed.notify_all();
  for (auto& worker : workers) worker.join();
}

}  // namespace winplat::testing
