#pragma once
// A printer whose graphics DLL answers the driver-private escapes as a test sets them (fixtures/escape_driver),
// on a fresh machine root. The same DLL is the printer's interface DLL, answering the paper capabilities.

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <optional>
#include <string>
#include <vector>

#include "base/modules.h"
#include "base/winplat.h"
#include "gdi/wingdi.h"
#include "testing/machine_root_fixture.h"
#include "testing/test_printers.h"

namespace jiv_gdi::testing {

struct EscapeAnswer {
  ULONG escape;
  ULONG value;
  std::vector<std::int32_t> words;
};

class EscapeDriverTest : public winplat::testing::MachineRootTest {
 protected:
  static constexpr char16_t kDriver[] = u"Escape Test Driver";
  static constexpr char16_t kPrinter[] = u"Escape Test Printer";

  void SetUp() override {
    const std::filesystem::path staging = root() / "c" / "staging";
    std::filesystem::create_directories(staging);
    std::ofstream(staging / "escapes.def") << "definition";
    const winplat::testing::TestDriver driver{kDriver, built("escapefixture.dll"), u"C:\\staging\\escapes.def",
                                              built("escapefixture.dll")};
    ASSERT_TRUE(winplat::testing::add_test_driver(driver)) << GetLastError();
    // On a device port: the documents' jobs are printed there.
    HANDLE printer = winplat::testing::add_test_printer(kPrinter, kDriver, u"LPT1:");
    ASSERT_NE(printer, nullptr) << GetLastError();
    ClosePrinter(printer);
    driver_ = LoadLibraryW((winplat::driver_folder() + u"\\escapefixture.dll").c_str());
    ASSERT_NE(driver_, nullptr);
    set_ = reinterpret_cast<SetEscape>(GetProcAddress(driver_, "EscapeDriverSet"));
    reset_ = reinterpret_cast<void (*)()>(GetProcAddress(driver_, "EscapeDriverReset"));
    ASSERT_NE(set_, nullptr);
    ASSERT_NE(reset_, nullptr);
  }
  void TearDown() override {
    if (reset_) reset_();
    if (driver_) FreeLibrary(driver_);
  }

  // Makes the driver answer exactly these escapes.
  void Answer(const std::vector<EscapeAnswer>& answers) {
    reset_();
    for (const EscapeAnswer& a : answers) set_(a.escape, a.value, a.words.data(), static_cast<int>(a.words.size()));
  }

  // The input of the driver's latest call of an escape; none when it was not called.
  std::optional<std::string> Input(ULONG escape) {
    auto input = reinterpret_cast<int (*)(ULONG, char*, int)>(GetProcAddress(driver_, "EscapeDriverInput"));
    char text[256] = {};
    const int length = input(escape, text, sizeof text);
    if (length < 0) return std::nullopt;
    return std::string(text, std::min<std::size_t>(static_cast<std::size_t>(length), sizeof text));
  }

  // The printer's papers: ids, names (cut to 63 characters), sizes in tenths of a millimetre and the values of
  // the paper-units capability, each list as long as given. Answer() clears them, so they come after it.
  void Papers(const std::vector<WORD>& ids, const std::vector<std::u16string>& names, const std::vector<POINT>& sizes,
              const std::vector<std::int32_t>& units) {
    std::vector<char16_t> slots(names.size() * 64, u'\0');
    for (std::size_t i = 0; i < names.size(); ++i)
      std::copy_n(names[i].begin(), std::min<std::size_t>(names[i].size(), 63),
                  slots.begin() + static_cast<std::ptrdiff_t>(i * 64));
    using SetPapers = void (*)(const WORD*, int, const char16_t*, int, const POINT*, int, const std::int32_t*, int);
    reinterpret_cast<SetPapers>(GetProcAddress(driver_, "EscapeDriverSetPapers"))(
        ids.data(), static_cast<int>(ids.size()), slots.data(), static_cast<int>(names.size()), sizes.data(),
        static_cast<int>(sizes.size()), units.data(), static_cast<int>(units.size()));
  }

  // Makes every escape of the driver change the floating-point environment.
  void ChangeFpuInEscapes() {
    reinterpret_cast<void (*)(BOOL)>(GetProcAddress(driver_, "EscapeDriverChangeFpu"))(TRUE);
  }

  // A device context of the printer, deleted by the caller.
  static HDC PrinterDc() {
    HDC dc = CreateDCW(u"WINSPOOL", kPrinter, nullptr, nullptr);
    EXPECT_NE(dc, nullptr) << GetLastError();
    return dc;
  }

 private:
  using SetEscape = void (*)(ULONG escape, ULONG value, const std::int32_t* words, int count);

  static std::u16string built(const std::string& name) {
    return winplat::to_windows_path(winplat::testing::output_dir() / name);
  }

  HMODULE driver_ = nullptr;
  SetEscape set_ = nullptr;
  void (*reset_)() = nullptr;
};

}  // namespace jiv_gdi::testing
