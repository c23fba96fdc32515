/*
 * Keeps a process-wide map from Winsock value (the host descriptor) to shared OpenSocket objects,
 * guarded by one mutex. Lookups hand out shared owners, so close() only shuts the socket down. The
 * descriptor is closed in the destructor once the last owner is gone.
 */
#include "net/socket_registry.h"

#include <mutex>
#include <unordered_map>

#include "net/host_sockets.h"

namespace winplat::net {
namespace {

struct Registry {
  std::mutex mutex;
  std::unordered_map<std::uintptr_t, std::shared_ptr<OpenSocket>> sockets;
};

Registry& registry() {
  static Registry instance;
  return instance;
}

}  // namespace

OpenSocket::~OpenSocket() {
  // The subscription is dropped before the descriptor is closed. A cancellation therefore cannot
  // shut down a later socket that reuses the number.
  shutdown_at_cancel = {};
  host::close_socket(fd);
}

void OpenSocket::close() {
  closed = true;
  host::shut_down(fd, 2);
}

std::uintptr_t register_socket(std::shared_ptr<OpenSocket> socket) {
  const auto value = static_cast<std::uintptr_t>(socket->fd);
  Registry& r = registry();
  std::lock_guard lock(r.mutex);
  // An entry already holding this value is replaced.
  r.sockets[value] = std::move(socket);
  return value;
}

std::shared_ptr<OpenSocket> find_socket(std::uintptr_t value) {
  Registry& r = registry();
  std::lock_guard lock(r.mutex);
  const auto it = r.sockets.find(value);
  return it == r.sockets.end() ? nullptr : it->second;
}

std::shared_ptr<OpenSocket> unregister_socket(std::uintptr_t value) {
  Registry& r = registry();
  std::lock_guard lock(r.mutex);
  const auto it = r.sockets.find(value);
  if (it == r.sockets.end()) return nullptr;
  auto socket = std::move(it->second);
  r.sockets.erase(it);
  return socket;
}

std::vector<std::shared_ptr<OpenSocket>> unregister_all_sockets() {
  Registry& r = registry();
  std::lock_guard lock(r.mutex);
  std::vector<std::shared_ptr<OpenSocket>> all;
  // The owners are moved out under the lock and returned, so the last releases happen in the
  // caller.
  for (auto& [value, socket] : r.sockets) all.push_back(std::move(socket));
  r.sockets.clear();
  return all;
}

}  // namespace winplat::net
