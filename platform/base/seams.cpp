// Seam files: one small "key=value" text per seam under <root>/state/seams, replaced whole on every write.

#include "base/seams.h"

#include <pwd.h>
#include <unistd.h>

#include <charconv>
#include <fstream>
#include <map>
#include <memory>
#include <mutex>
#include <system_error>

#include "base/seam_changes.h"
#include "base/winplat.h"

namespace fs = std::filesystem;

namespace winplat::seams {
namespace {

using Values = SeamValues;

fs::path seam_file(std::string_view name) { return state_folder("seams") / std::string(name); }

Values read_seam_file(std::string_view name) {
  Values values;
  std::ifstream in(seam_file(name));
  for (std::string line; std::getline(in, line);) {
    const auto eq = line.find('=');
    if (eq != std::string::npos) values[line.substr(0, eq)] = line.substr(eq + 1);
  }
  return values;
}

}  // namespace

// Seams are read far more often than written (some on every file write, module load or trace line), so
// each seam's values are kept until a seam of the root changes.
Values read_seam(std::string_view name) {
  static auto& kept_mutex = *new std::mutex;  // kept past exit, as the map it guards
  // Never destroyed: modules unloaded while the process exits may still read a seam.
  static auto& kept = *new std::map<std::string, std::unique_ptr<SeamDerived<Values>>, std::less<>>;
  SeamDerived<Values>* seam = nullptr;
  {
    std::lock_guard lock(kept_mutex);
    auto it = kept.find(name);
    if (it == kept.end()) it = kept.emplace(std::string(name), std::make_unique<SeamDerived<Values>>()).first;
    seam = it->second.get();
  }
  return seam->get([name] { return read_seam_file(name); });
}

// Written beside and renamed over, so that a reader in another process never sees half a seam.
void write_seam(std::string_view name, const Values& values) {
  const fs::path file = seam_file(name);
  const fs::path temp = file.string() + ".new." + std::to_string(getpid());
  {
    std::ofstream out(temp, std::ios::trunc);
    for (const auto& [key, value] : values) out << key << '=' << value << '\n';
  }
  std::error_code ec;
  fs::rename(temp, file, ec);
  note_change();
}

void remove_seam(std::string_view name) {
  std::error_code ec;
  fs::remove(seam_file(name), ec);
  note_change();
}

namespace {

// A number from a seam, or the fallback when the entry is missing or malformed.
template <class T>
T number(const Values& values, const std::string& key, T fallback) {
  const auto it = values.find(key);
  if (it == values.end()) return fallback;
  unsigned long long parsed = 0;
  const auto& text = it->second;
  const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), parsed);
  if (error != std::errc() || end != text.data() + text.size() || parsed > static_cast<unsigned long long>(T(-1)))
    return fallback;
  return static_cast<T>(parsed);
}

// Looked up once: the lookup reads the password database (some system calls), and the platform never
// changes the process's user.
const std::u16string& login_name() {
  static const std::u16string name = [] {
    passwd entry{};
    passwd* found = nullptr;
    char buffer[4096];
    if (getpwuid_r(geteuid(), &entry, buffer, sizeof buffer, &found) == 0 && found && found->pw_name[0])
      return from_utf8(found->pw_name);
    return std::u16string(u"User");
  }();
  return name;
}

}  // namespace

std::u16string user_name() {
  const Values values = read_seam("user");
  const auto it = values.find("name");
  return it != values.end() && !it->second.empty() ? from_utf8(it->second) : login_name();
}

void set_user_name(std::u16string_view name) {
  if (name.empty())
    remove_seam("user");
  else
    write_seam("user", {{"name", to_utf8(name)}});
}

OsProfile os_profile() {
  const Values values = read_seam("os");
  OsProfile profile;
  profile.major = number(values, "major", profile.major);
  profile.minor = number(values, "minor", profile.minor);
  profile.build = number(values, "build", profile.build);
  profile.service_pack_major = number(values, "service_pack_major", profile.service_pack_major);
  profile.service_pack_minor = number(values, "service_pack_minor", profile.service_pack_minor);
  if (const auto it = values.find("service_pack"); it != values.end()) profile.service_pack = from_utf8(it->second);
  profile.suite_mask = number(values, "suite_mask", profile.suite_mask);
  profile.product_type = number(values, "product_type", profile.product_type);
  profile.server_r2 = number(values, "server_r2", profile.server_r2);
  profile.processor_architecture = number(values, "processor_architecture", profile.processor_architecture);
  return profile;
}

std::optional<std::uint64_t> free_disk_space() {
  const Values values = read_seam("disk");
  if (!values.count("free")) return std::nullopt;
  return number<std::uint64_t>(values, "free", 0);
}

void set_free_disk_space(std::optional<std::uint64_t> bytes) {
  if (bytes)
    write_seam("disk", {{"free", std::to_string(*bytes)}});
  else
    remove_seam("disk");
}

void set_os_profile(const OsProfile& profile) {
  write_seam("os", {{"major", std::to_string(profile.major)},
                    {"minor", std::to_string(profile.minor)},
                    {"build", std::to_string(profile.build)},
                    {"service_pack_major", std::to_string(profile.service_pack_major)},
                    {"service_pack_minor", std::to_string(profile.service_pack_minor)},
                    {"service_pack", to_utf8(profile.service_pack)},
                    {"suite_mask", std::to_string(profile.suite_mask)},
                    {"product_type", std::to_string(profile.product_type)},
                    {"server_r2", profile.server_r2 ? "1" : "0"},
                    {"processor_architecture", std::to_string(profile.processor_architecture)}});
}

LocaleProfile locale() {
  const Values values = read_seam("locale");
  LocaleProfile profile;
  profile.user_locale = number(values, "user_locale", profile.user_locale);
  profile.system_locale = number(values, "system_locale", profile.system_locale);
  profile.user_ui_language = number(values, "user_ui_language", profile.user_ui_language);
  profile.system_ui_language = number(values, "system_ui_language", profile.system_ui_language);
  profile.nation =
      static_cast<GEOID>(number<std::uint32_t>(values, "nation", static_cast<std::uint32_t>(profile.nation)));
  profile.installed_language_groups = number(values, "installed_language_groups", profile.installed_language_groups);
  return profile;
}

void set_locale(const LocaleProfile& profile) {
  write_seam("locale", {{"user_locale", std::to_string(profile.user_locale)},
                        {"system_locale", std::to_string(profile.system_locale)},
                        {"user_ui_language", std::to_string(profile.user_ui_language)},
                        {"system_ui_language", std::to_string(profile.system_ui_language)},
                        {"nation", std::to_string(static_cast<std::uint32_t>(profile.nation))},
                        {"installed_language_groups", std::to_string(profile.installed_language_groups)}});
}

}  // namespace winplat::seams
