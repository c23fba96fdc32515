/*
 * Sets up and inspects the service table that the service calls read: declaring a service,
 * injecting per-service failures, forcing OpenSCManagerW to fail through a seam, and reading one
 * service's current state. The first three open the table, change it and save it. service_state
 * reads a shared snapshot that is rebuilt only after a save.
 */
#include "setup/service_seams.h"

#include <memory>
#include <string>
#include <vector>

#include "base/seam_changes.h"
#include "base/seams.h"
#include "base/winplat.h"
#include "setup/service_table.h"
#include "setup/winsvc.h"

namespace winplat::services {

void declare_service(const ServiceDeclaration& declaration) {
  ServiceTable table;
  Service service;
  service.name = declaration.name;
  service.display_name = declaration.display_name;
  service.depends_on = declaration.depends_on;
  // Every other Service field, faults included, keeps its default, so redeclaring a service also
  // clears its injected faults.
  service.settled = declaration.running ? SERVICE_RUNNING : SERVICE_STOPPED;
  service.stop_ms = declaration.stop_ms;
  service.start_ms = declaration.start_ms;
  service.wait_hint_ms = declaration.wait_hint_ms;
  // Redeclaring replaces the entry in place, keeping its position in the table.
  if (Service* existing = table.find(declaration.name)) {
    *existing = service;
  } else {
    table.services().push_back(service);
  }
  table.save();
}

bool set_service_faults(std::u16string_view name, const ServiceFaults& faults) {
  ServiceTable table;
  Service* service = table.find(name);
  // Nothing is saved when no service has that name.
  if (!service) return false;
  service->faults = faults;
  table.save();
  return true;
}

void set_manager_open_error(DWORD error) {
  // The number is stored as text and parsed back with std::stoul by OpenSCManagerW; 0 removes the
  // seam, so opening no longer fails.
  if (error)
    seams::write_seam("service-manager", {{"open_error", std::to_string(error)}});
  else
    seams::remove_seam("service-manager");
}

DWORD service_state(std::u16string_view name) {
  // Every spooler call asks. The table is read again only after a save, which every process of the root
  // counts; a look takes no lock.
  using Services = std::shared_ptr<const std::vector<Service>>;
  static auto& kept = *new seams::SeamDerived<Services>;  // kept past exit, as the count is
  // Each caller holds its own shared pointer, so a refresh by another thread never frees the
  // vector while it is searched.
  const Services services = kept.get(
      [] { return std::make_shared<const std::vector<Service>>(ServiceTable(ServiceTable::ForReading{}).services()); });
  const Service* service = find_service(*services, name);
  // The state is computed from the current time on each call, so pending states advance without a
  // new read; 0, which is not a service state, means no such service.
  return service ? service->state(clock::wall_ms()) : 0;
}

}  // namespace winplat::services
