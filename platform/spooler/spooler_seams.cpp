#include "spooler/spooler_seams.h"

#include <unistd.h>

#include <charconv>
#include <cstdio>
#include <fstream>
#include <functional>
#include <map>
#include <mutex>
#include <string>

#include "base/winplat.h"
#include "registry/user_rights.h"
#include "spooler/spooler.h"

namespace fs = std::filesystem;

namespace winplat::spooler {
namespace {

// A seam file holds one line per printer: the folded name (UTF-8), a tab, the setting.
using SeamTable = std::map<std::string, std::string>;

fs::path seam_file(const char* name) { return state_folder("spooler") / name; }

std::string table_key(std::u16string_view printer) { return to_utf8(fold_case(printer)); }

std::optional<std::string> setting_in(const SeamTable& table, std::u16string_view printer) {
  const auto found = table.find(table_key(printer));
  if (found == table.end()) return std::nullopt;
  return found->second;
}

SeamTable read_table(const fs::path& file) {
  SeamTable table;
  std::ifstream in(file);
  std::string line;
  while (std::getline(in, line)) {
    const auto tab = line.find('\t');
    if (tab != std::string::npos) table[line.substr(0, tab)] = line.substr(tab + 1);
  }
  return table;
}

// Replaces the file in one step, so a reader in another process sees the old table or the new one.
void write_table(const fs::path& file, const SeamTable& table) {
  const fs::path temporary = file.string() + "." + std::to_string(::getpid()) + ".tmp";
  {
    std::ofstream out(temporary, std::ios::trunc);
    for (const auto& [printer, setting] : table) out << printer << '\t' << setting << '\n';
  }
  std::error_code ec;
  fs::rename(temporary, file, ec);
}

using SettingUpdate = std::function<std::optional<std::string>(const std::optional<std::string>&)>;

// The seam tables as this process knows them, for the current machine root: each file is read once, and
// this process's own changes keep them current. Seams are set before the code they steer runs, and
// reading them on every spooler call would cost more than the call.
class KnownTables {
 public:
  std::optional<std::string> setting(const char* name, std::u16string_view printer) {
    std::lock_guard lock(mutex_);
    return setting_in(table_of(name), printer);
  }

  // The setting as the file holds it now, with the changes of other processes.
  std::optional<std::string> current_setting(const char* name, std::u16string_view printer) {
    std::lock_guard lock(mutex_);
    SeamTable& table = table_of(name);
    table = read_table(seam_file(name));
    return setting_in(table, printer);
  }

  // Replaces the printer's setting with what `update` makes of it (none removes it).
  void change(const char* name, std::u16string_view printer, const SettingUpdate& update) {
    const fs::path path = seam_file(name);
    std::lock_guard lock(mutex_);
    // The file as it is now: another process may have changed it.
    SeamTable table = read_table(path);
    if (const std::optional<std::string> value = update(setting_in(table, printer))) {
      table[table_key(printer)] = *value;
    } else {
      table.erase(table_key(printer));
    }
    write_table(path, table);
    table_of(name) = std::move(table);
  }

 private:
  SeamTable& table_of(const char* name) {
    if (const fs::path now = machine_root(); now.native() != root_) {
      root_ = now.native();
      tables_.clear();
    }
    const auto found = tables_.find(name);
    if (found != tables_.end()) return found->second;
    return tables_.emplace(name, read_table(seam_file(name))).first->second;
  }

  std::mutex mutex_;
  std::string root_;
  std::map<std::string, SeamTable> tables_;  // by the seam file's name
};

KnownTables& known_tables() {
  static auto* tables = new KnownTables;  // spooler calls may come from static destructors
  return *tables;
}

std::optional<std::string> setting(const char* name, std::u16string_view printer) {
  return known_tables().setting(name, printer);
}

void change_setting(const char* name, std::u16string_view printer, const std::optional<std::string>& value) {
  known_tables().change(name, printer, [&](const std::optional<std::string>&) { return value; });
}

constexpr const char* kDeniedDataWrites = "denied-printer-data-writes";
constexpr const char* kWriteLimits = "job-write-limits";
constexpr const char* kDeniedDataReads = "denied-printer-data-reads";
constexpr const char* kFailedJobEndings = "failed-job-endings";
constexpr const char* kFailedJobReads = "failed-job-reads";
constexpr const char* kCountedDeliveries = "counted-job-deliveries";
constexpr const char* kRemovedMonitors = "removed-monitors";
constexpr const char* kDeniedXcv = "denied-xcv";

std::optional<std::string> flag(bool set) { return set ? std::optional<std::string>("set") : std::nullopt; }

// A failure seam's setting is the error and the tries left ("<error> <times>", 0 for every try).
void set_failure(const char* name, std::u16string_view printer, std::optional<DWORD> error, DWORD times) {
  const auto value = error ? std::optional<std::string>(std::to_string(*error) + " " + std::to_string(times))
                           : std::nullopt;
  change_setting(name, printer, value);
}

std::optional<DWORD> take_failure(const char* name, std::u16string_view printer) {
  const auto text = setting(name, printer);
  if (!text) return std::nullopt;
  DWORD error = 0;
  DWORD times = 0;
  if (std::sscanf(text->c_str(), "%u %u", &error, &times) != 2) return std::nullopt;
  if (times == 1) change_setting(name, printer, std::nullopt);
  if (times > 1) set_failure(name, printer, error, times - 1);
  return error;
}

std::optional<DWORD> count_of(const std::optional<std::string>& text) {
  DWORD count = 0;
  if (!text || std::from_chars(text->data(), text->data() + text->size(), count).ec != std::errc()) {
    return std::nullopt;
  }
  return count;
}

}  // namespace

bool printer_data_writes_denied(std::u16string_view printer) {
  return !user_is_administrator() || setting(kDeniedDataWrites, printer).has_value();
}

bool printer_data_reads_denied(std::u16string_view printer) {
  return setting(kDeniedDataReads, printer).has_value();
}

std::optional<std::uint64_t> job_write_limit(std::u16string_view printer) {
  const auto text = setting(kWriteLimits, printer);
  std::uint64_t limit = 0;
  if (!text || std::from_chars(text->data(), text->data() + text->size(), limit).ec != std::errc()) {
    return std::nullopt;
  }
  return limit;
}

std::optional<DWORD> take_job_ending_failure(std::u16string_view printer) {
  return take_failure(kFailedJobEndings, printer);
}

std::optional<DWORD> take_job_read_failure(std::u16string_view printer) {
  return take_failure(kFailedJobReads, printer);
}

void note_job_delivery(std::u16string_view printer) {
  if (!setting(kCountedDeliveries, printer)) return;
  const auto add_one = [](const std::optional<std::string>& count) -> std::optional<std::string> {
    if (!count) return std::nullopt;  // the count stopped meanwhile
    return std::to_string(count_of(count).value_or(0) + 1);
  };
  known_tables().change(kCountedDeliveries, printer, add_one);
}

bool monitor_removed(std::u16string_view monitor) { return setting(kRemovedMonitors, monitor).has_value(); }

bool xcv_access_denied(std::u16string_view object) { return setting(kDeniedXcv, object).has_value(); }

namespace testing {

void deny_printer_data_writes(std::u16string_view printer, bool deny) {
  change_setting(kDeniedDataWrites, printer, deny ? std::optional<std::string>("denied") : std::nullopt);
}

void deny_printer_data_reads(std::u16string_view printer, bool deny) {
  change_setting(kDeniedDataReads, printer, deny ? std::optional<std::string>("denied") : std::nullopt);
}

void fail_writes_after(std::u16string_view printer, std::optional<std::uint64_t> bytes) {
  change_setting(kWriteLimits, printer, bytes ? std::optional<std::string>(std::to_string(*bytes)) : std::nullopt);
}

void fail_job_endings(std::u16string_view printer, std::optional<DWORD> error, DWORD times) {
  set_failure(kFailedJobEndings, printer, error, times);
}

void fail_job_reads(std::u16string_view printer, std::optional<DWORD> error, DWORD times) {
  set_failure(kFailedJobReads, printer, error, times);
}

void count_job_deliveries(std::u16string_view printer, bool count) {
  change_setting(kCountedDeliveries, printer, count ? std::optional<std::string>("0") : std::nullopt);
}

DWORD counted_job_deliveries(std::u16string_view printer) {
  return count_of(known_tables().current_setting(kCountedDeliveries, printer)).value_or(0);
}

void set_monitor_installed(std::u16string_view monitor, bool installed) {
  change_setting(kRemovedMonitors, monitor, flag(!installed));
}

void deny_xcv_access(std::u16string_view object, bool deny) { change_setting(kDeniedXcv, object, flag(deny)); }

}  // namespace testing
}  // namespace winplat::spooler
