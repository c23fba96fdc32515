#pragma once
// The machine root's services as the service control calls keep them: one table in the root's state,
// read and written whole under a lock that every process of the root takes.

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "setup/service_seams.h"

namespace winplat::services {

inline constexpr std::int64_t kNever = -1;

struct Service {
  std::u16string name;
  std::u16string display_name;
  std::vector<std::u16string> depends_on;
  DWORD settled = 0;   // SERVICE_RUNNING or SERVICE_STOPPED once no change is pending
  DWORD pending = 0;   // SERVICE_START_PENDING or SERVICE_STOP_PENDING while a change is
  std::int64_t pending_since = 0;  // platform-clock milliseconds
  std::int64_t pending_until = 0;  // kNever: the change never completes
  DWORD stop_ms = 0;
  DWORD start_ms = 0;
  DWORD wait_hint_ms = 0;
  ServiceFaults faults;

  // The state at `now`: the pending one until its time, then the one it leads to.
  DWORD state(std::int64_t now) const;
  // Counts up while a change is pending: one more per half wait hint (or second) that passed.
  DWORD check_point(std::int64_t now) const;
  // Starts a change to `target` (SERVICE_RUNNING or SERVICE_STOPPED) taking `span` ms, or never ending.
  void change_to(DWORD target, std::int64_t now, DWORD span, bool never_ends);
};

// The service of that key name (any case) in the list, or null.
const Service* find_service(const std::vector<Service>& services, std::u16string_view name);

// Holds the root's services lock while it lives. A root that has no table yet starts with the spooler.
class ServiceTable {
 public:
  // Held under the table's lock until destroyed, for a change and its save.
  ServiceTable();
  // Read without the lock, for a look only: a save replaces the file whole (written aside and renamed over
  // it), so a reader sees one saved table or the other.
  struct ForReading {};
  explicit ServiceTable(ForReading);
  ~ServiceTable();
  ServiceTable(const ServiceTable&) = delete;
  ServiceTable& operator=(const ServiceTable&) = delete;

  std::vector<Service>& services() { return services_; }
  // The service of that key name (any case), or null.
  Service* find(std::u16string_view name);
  void save() const;

 private:
  void read();

  int lock_fd_ = -1;
  std::vector<Service> services_;
};

}  // namespace winplat::services
