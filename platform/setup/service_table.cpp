// The table is a text file, a line per service of tab-separated "name=value" fields (texts escaped as
// base/escaped_text.h says, dependencies joined by "/", which no service name holds), replaced whole on
// every save.

#include "setup/service_table.h"

#include <fcntl.h>
#include <sys/file.h>
#include <unistd.h>

#include <algorithm>
#include <charconv>
#include <fstream>
#include <map>

#include "base/escaped_text.h"
#include "base/seam_changes.h"
#include "base/winplat.h"
#include "setup/winsvc.h"

namespace fs = std::filesystem;

namespace winplat::services {
namespace {

fs::path table_file() { return state_folder("services") / "table"; }

// The one service a root has before any table is saved: running, with nothing pending, no
// dependencies and no times or faults set. read() falls back on it only when the table file does
// not open.
Service spooler() {
  Service service;
  service.name = u"Spooler";
  service.display_name = u"Print Spooler";
  service.settled = SERVICE_RUNNING;
  return service;
}

// A missing field, or one that does not start with a number, leaves the value at zero. The
// from_chars result is not checked, so a value too large for T also gives zero, and trailing text
// is ignored ("12x" reads as 12).
template <class T>
T number(const std::map<std::string, std::string>& fields, const char* key) {
  T value{};
  const auto it = fields.find(key);
  if (it != fields.end()) std::from_chars(it->second.data(), it->second.data() + it->second.size(), value);
  return value;
}

std::string text(const std::map<std::string, std::string>& fields, const char* key) {
  const auto it = fields.find(key);
  return it == fields.end() ? std::string() : it->second;
}

// Pieces between slashes are taken in order and empty ones are dropped, so "" gives no names and
// "Spooler//Fax" gives {Spooler, Fax]. A find that meets no slash returns npos, which min clamps
// to the end.
std::vector<std::u16string> split_names(const std::string& joined) {
  std::vector<std::u16string> names;
  std::size_t start = 0;
  while (start < joined.size()) {
    const std::size_t end = std::min(joined.find('/', start), joined.size());
    if (end > start) names.push_back(unescape_field(joined.substr(start, end - start)));
    start = end + 1;
  }
  return names;
}

// The loop runs while start <= size, so the text after the last tab is read as a field even when
// it is empty. A field without "=" is dropped. Only the first "=" splits a field, so a value may
// itself hold "=". A key that appears twice keeps its later value.
Service parse(const std::string& line) {
  std::map<std::string, std::string> fields;
  std::size_t start = 0;
  while (start <= line.size()) {
    const std::size_t end = std::min(line.find('\t', start), line.size());
    const std::string field = line.substr(start, end - start);
    const std::size_t equals = field.find('=');
    if (equals != std::string::npos) fields[field.substr(0, equals)] = field.substr(equals + 1);
    start = end + 1;
  }
  Service service;
  service.name = unescape_field(text(fields, "name"));
  service.display_name = unescape_field(text(fields, "display"));
  service.depends_on = split_names(text(fields, "depends"));
  service.settled = number<DWORD>(fields, "settled");
  service.pending = number<DWORD>(fields, "pending");
  service.pending_since = number<std::int64_t>(fields, "since");
  service.pending_until = number<std::int64_t>(fields, "until");
  service.stop_ms = number<DWORD>(fields, "stop_ms");
  service.start_ms = number<DWORD>(fields, "start_ms");
  service.wait_hint_ms = number<DWORD>(fields, "hint");
  service.faults.open_error = number<DWORD>(fields, "open_error");
  service.faults.stop_error = number<DWORD>(fields, "stop_error");
  service.faults.start_error = number<DWORD>(fields, "start_error");
  service.faults.stop_hangs = number<int>(fields, "stop_hangs") != 0;
  service.faults.start_hangs = number<int>(fields, "start_hangs") != 0;
  return service;
}

// Every field is written, including zeros and the 1/0 flags that parse reads back through
// number<int> != 0. The dependencies are escaped one by one before they are joined by "/".
std::string line_of(const Service& service) {
  std::string depends;
  for (const auto& name : service.depends_on) depends += (depends.empty() ? "" : "/") + escape_field(name);
  const std::pair<const char*, std::string> fields[] = {
      {"name", escape_field(service.name)},
      {"display", escape_field(service.display_name)},
      {"depends", depends},
      {"settled", std::to_string(service.settled)},
      {"pending", std::to_string(service.pending)},
      {"since", std::to_string(service.pending_since)},
      {"until", std::to_string(service.pending_until)},
      {"stop_ms", std::to_string(service.stop_ms)},
      {"start_ms", std::to_string(service.start_ms)},
      {"hint", std::to_string(service.wait_hint_ms)},
      {"open_error", std::to_string(service.faults.open_error)},
      {"stop_error", std::to_string(service.faults.stop_error)},
      {"start_error", std::to_string(service.faults.start_error)},
      {"stop_hangs", service.faults.stop_hangs ? "1" : "0"},
      {"start_hangs", service.faults.start_hangs ? "1" : "0"},
  };
  std::string line;
  for (const auto& [key, value] : fields) line += (line.empty() ? "" : "\t") + std::string(key) + "=" + value;
  return line;
}

}  // namespace

// The state is worked out on each call, and pending is never cleared here. For example, start
// pending since 1000 until 4000 reads SERVICE_START_PENDING at 3999 and SERVICE_RUNNING at 4000.
// With kNever the pending state lasts for ever.
DWORD Service::state(std::int64_t now) const {
  if (!pending) return settled;
  const bool done = pending_until != kNever && now >= pending_until;
  return done ? (pending == SERVICE_STOP_PENDING ? SERVICE_STOPPED : SERVICE_RUNNING) : pending;
}

// The step is half the wait hint, but at least 1000 ms. With hint 5000 the step is 2500; pending
// since 1000 and now 6500 gives 1 + 5500 / 2500 = 3. A clock before pending_since counts as no
// time passed, giving 1.
DWORD Service::check_point(std::int64_t now) const {
  const DWORD current = state(now);
  if (current != SERVICE_START_PENDING && current != SERVICE_STOP_PENDING) return 0;
  const std::int64_t step = std::max<std::int64_t>(wait_hint_ms / 2, 1000);
  return static_cast<DWORD>(1 + std::max<std::int64_t>(now - pending_since, 0) / step);
}

// settled takes the target at once. With span 0 and an ending change, nothing is pending and
// state() reports the target right away. Otherwise a target of SERVICE_STOPPED gets a stop pending
// and any other target a start pending. never_ends makes span irrelevant.
void Service::change_to(DWORD target, std::int64_t now, DWORD span, bool never_ends) {
  settled = target;
  pending = 0;
  if (span == 0 && !never_ends) return;
  pending = target == SERVICE_STOPPED ? SERVICE_STOP_PENDING : SERVICE_START_PENDING;
  pending_since = now;
  pending_until = never_ends ? kNever : now + span;
}

// The lock file sits beside the table. flock blocks until whoever holds the lock closes its
// descriptor. If the open fails, the table is still read and changed, but without the lock.
// O_CLOEXEC keeps started programs from inheriting the descriptor and holding the lock.
ServiceTable::ServiceTable() {
  const fs::path lock_file = state_folder("services") / "lock";
  lock_fd_ = open(lock_file.c_str(), O_RDWR | O_CREAT | O_CLOEXEC, 0644);
  if (lock_fd_ >= 0) flock(lock_fd_, LOCK_EX);
  read();
}

// lock_fd_ stays -1 here, so the destructor has nothing to close.
ServiceTable::ServiceTable(ForReading) { read(); }

// Only a table that does not open gets the spooler; an existing but empty file gives no services.
// Blank lines are skipped.
void ServiceTable::read() {
  std::ifstream in(table_file());
  if (!in) {
    services_.push_back(spooler());
    return;
  }
  for (std::string line; std::getline(in, line);) {
    if (!line.empty()) services_.push_back(parse(line));
  }
}

ServiceTable::~ServiceTable() {
  if (lock_fd_ >= 0) close(lock_fd_);  // closing releases the lock
}

// The first match in list order wins. The pointer stays good only while the vector is not resized.
const Service* find_service(const std::vector<Service>& services, std::u16string_view name) {
  const auto it = std::find_if(services.begin(), services.end(),
                               [&](const Service& service) { return equal_ignoring_case(service.name, name); });
  return it == services.end() ? nullptr : &*it;
}

Service* ServiceTable::find(std::u16string_view name) {
  // The table's own services, found as in any list.
  return const_cast<Service*>(find_service(services_, name));
}

// The temporary name is fixed, so two saves at once would write the same file; only the lock the
// plain constructor takes keeps saves apart. A failed rename is swallowed through ec, and the
// change is still noted.
void ServiceTable::save() const {
  const fs::path file = table_file();
  const fs::path temp = file.string() + ".new";
  {
    std::ofstream out(temp, std::ios::trunc);
    for (const Service& service : services_) out << line_of(service) << '\n';
  }
  std::error_code ec;
  fs::rename(temp, file, ec);
  // Readers keep what they read until the root's count of changes moves.
  seams::note_change();
}

}  // namespace winplat::services
