#include <chrono>
#include <fstream>
#include <mutex>
#include <thread>

#include "base/winplat.h"

namespace fs = std::filesystem;

namespace winplat::clock {
namespace {

struct Seam {
  std::int64_t anchor_real = 0;     // real wall ms when the seam was set
  std::int64_t anchor_virtual = 0;  // virtual wall ms at that moment
  double scale = 1.0;
};

std::int64_t real_wall_ms() {
  using namespace std::chrono;
  return duration_cast<milliseconds>(system_clock::now().time_since_epoch()).count();
}

fs::path seam_file() { return state_folder("seams") / "clock"; }

// The seam in force; re-read when the file changes, so every process of a root follows it.
Seam current_seam() {
  static std::mutex mutex;
  static std::string cached_path;
  static fs::file_time_type cached_stamp;
  static Seam cached;
  const fs::path file = seam_file();
  std::error_code ec;
  const auto stamp = fs::last_write_time(file, ec);
  std::lock_guard lock(mutex);
  if (ec) {
    cached_path.clear();
    return Seam{};
  }
  if (cached_path != file.string() || cached_stamp != stamp) {
    Seam seam;
    std::ifstream in(file);
    if (!(in >> seam.anchor_real >> seam.anchor_virtual >> seam.scale) || seam.scale <= 0) seam = Seam{};
    cached = seam;
    cached_path = file.string();
    cached_stamp = stamp;
  }
  return cached;
}

std::int64_t virtual_at(const Seam& seam, std::int64_t real) {
  if (seam.anchor_real == 0) return real;
  return seam.anchor_virtual + static_cast<std::int64_t>(static_cast<double>(real - seam.anchor_real) * seam.scale);
}

void write_seam(const Seam& seam) {
  const fs::path file = seam_file();
  const fs::path temp = file.string() + ".new";
  {
    std::ofstream out(temp, std::ios::trunc);
    out << seam.anchor_real << ' ' << seam.anchor_virtual << ' ' << seam.scale << '\n';
  }
  std::error_code ec;
  fs::rename(temp, file, ec);
  // Make sure readers see a new stamp even within the file system's time resolution.
  fs::last_write_time(file, fs::file_time_type::clock::now(), ec);
}

}  // namespace

std::int64_t wall_ms() { return virtual_at(current_seam(), real_wall_ms()); }

std::int64_t tick_ms() {
  using namespace std::chrono;
  const Seam seam = current_seam();
  const std::int64_t real = duration_cast<milliseconds>(steady_clock::now().time_since_epoch()).count();
  return static_cast<std::int64_t>(static_cast<double>(real) * seam.scale);
}

std::int64_t real_span_ms(std::int64_t virtual_ms) {
  if (virtual_ms <= 0) return 0;
  const double scale = current_seam().scale;
  return scale <= 1.0 ? virtual_ms : static_cast<std::int64_t>(static_cast<double>(virtual_ms) / scale);
}

void sleep_ms(std::int64_t virtual_ms) {
  std::this_thread::sleep_for(std::chrono::milliseconds(real_span_ms(virtual_ms)));
}

void set_scale(double scale) {
  const std::int64_t real = real_wall_ms();
  Seam seam = current_seam();
  seam.anchor_virtual = virtual_at(seam, real);
  seam.anchor_real = real;
  seam.scale = scale > 0 ? scale : 1.0;
  write_seam(seam);
}

void advance_ms(std::int64_t delta_ms) {
  const std::int64_t real = real_wall_ms();
  Seam seam = current_seam();
  seam.anchor_virtual = virtual_at(seam, real) + delta_ms;
  seam.anchor_real = real;
  write_seam(seam);
}

}  // namespace winplat::clock
