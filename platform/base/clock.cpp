#include <chrono>
#include <fstream>
#include <thread>

#include "base/seam_changes.h"
#include "base/winplat.h"

namespace fs = std::filesystem;

namespace winplat::clock {
namespace {

struct Seam {
  std::int64_t anchor_real = 0;     // real wall ms when the seam was set
  std::int64_t anchor_virtual = 0;  // virtual wall ms at that moment
  std::int64_t anchor_steady = 0;   // real monotonic ms at that moment (system-wide, so shared by processes)
  std::int64_t anchor_tick = 0;     // virtual tick ms at that moment
  double scale = 1.0;
};

std::int64_t real_wall_ms() {
  using namespace std::chrono;
  return duration_cast<milliseconds>(system_clock::now().time_since_epoch()).count();
}

std::int64_t real_steady_ms() {
  using namespace std::chrono;
  return duration_cast<milliseconds>(steady_clock::now().time_since_epoch()).count();
}

fs::path seam_file() { return state_folder("seams") / "clock"; }

Seam read_seam_file() {
  Seam seam;
  std::ifstream in(seam_file());
  if (!(in >> seam.anchor_real >> seam.anchor_virtual >> seam.anchor_steady >> seam.anchor_tick >> seam.scale) ||
      seam.scale <= 0) {
    return Seam{};
  }
  return seam;
}

// The seam in force; read again after a seam of the root changed, so every process of a root follows it.
Seam current_seam() {
  static auto& seam = *new seams::SeamDerived<Seam>;  // kept past exit: late destructors read the clock
  return seam.get(read_seam_file);
}

std::int64_t virtual_at(const Seam& seam, std::int64_t real) {
  if (seam.anchor_real == 0) return real;
  return seam.anchor_virtual + static_cast<std::int64_t>(static_cast<double>(real - seam.anchor_real) * seam.scale);
}

// The tick runs at the seam's scale from its anchor, so changing the scale never moves it backwards.
std::int64_t tick_at(const Seam& seam, std::int64_t steady) {
  if (seam.anchor_real == 0) return steady;
  return seam.anchor_tick + static_cast<std::int64_t>(static_cast<double>(steady - seam.anchor_steady) * seam.scale);
}

// A new anchor at this moment, keeping virtual wall time and tick continuous.
Seam reanchored(const Seam& seam) {
  Seam next = seam;
  const std::int64_t real = real_wall_ms();
  const std::int64_t steady = real_steady_ms();
  next.anchor_virtual = virtual_at(seam, real);
  next.anchor_tick = tick_at(seam, steady);
  next.anchor_real = real;
  next.anchor_steady = steady;
  return next;
}

void write_seam(const Seam& seam) {
  const fs::path file = seam_file();
  const fs::path temp = file.string() + ".new";
  {
    std::ofstream out(temp, std::ios::trunc);
    out << seam.anchor_real << ' ' << seam.anchor_virtual << ' ' << seam.anchor_steady << ' ' << seam.anchor_tick
        << ' ' << seam.scale << '\n';
  }
  std::error_code ec;
  fs::rename(temp, file, ec);
  seams::note_change();
}

}  // namespace

std::int64_t wall_ms() { return virtual_at(current_seam(), real_wall_ms()); }

std::int64_t tick_ms() { return tick_at(current_seam(), real_steady_ms()); }

std::int64_t real_span_ms(std::int64_t virtual_ms) {
  if (virtual_ms <= 0) return 0;
  const double scale = current_seam().scale;
  return scale <= 1.0 ? virtual_ms : static_cast<std::int64_t>(static_cast<double>(virtual_ms) / scale);
}

void sleep_ms(std::int64_t virtual_ms) {
  std::this_thread::sleep_for(std::chrono::milliseconds(real_span_ms(virtual_ms)));
}

void set_scale(double scale) {
  Seam seam = reanchored(current_seam());
  seam.scale = scale > 0 ? scale : 1.0;
  write_seam(seam);
}

void advance_ms(std::int64_t delta_ms) {
  Seam seam = reanchored(current_seam());
  seam.anchor_virtual += delta_ms;
  seam.anchor_tick += delta_ms;
  write_seam(seam);
}

}  // namespace winplat::clock
