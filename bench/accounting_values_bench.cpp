// GetAcctgValuesFromRegistry on a store of 10000 characters, as the user-interface DLL calls it for the job's
// accounting block, without and with a clear list (with one, the stored texts and the values-missing flag are
// written back on every call). Beside each, the same registry reads and writes done alone: the export's own
// work (joining lines, finding whole items, removing the listed fields, breaking long items) should stay
// small beside them. "stored_bytes": the stored ticket values after the calls, which keep their size.

#include <benchmark/benchmark.h>

#include <fstream>
#include <string>
#include <vector>

#include "jivfykxml_exports.h"
#include "registry/registry.h"
#include "settings/xml_string.h"
#include "spooler/winspool.h"
#include "store/accounting_store.h"
#include "testing/machine_root_fixture.h"
#include "testing/test_printers.h"

namespace {

constexpr int kBufferChars = 10000;
constexpr std::size_t kStoreChars = 10000;
constexpr char16_t kStoreName[] = u"2f8d6e41-07ab-4c95-9e13-5b7a0c4d8e26";
constexpr char16_t kStorePath[] = u"Printers\\Information\\Nimbel\\2f8d6e41-07ab-4c95-9e13-5b7a0c4d8e26";

// A printer with an accounting store in a fresh machine root, its values about 10000 characters of items
// of every length up to a few lines, and, when asked, a clear list naming a field that is not stored (so
// every call removes nothing yet writes everything back).
class AccountingStore {
 public:
  explicit AccountingStore(bool withClearList) {
    const auto staging = root_.path() / "c" / "staging";
    std::filesystem::create_directories(staging);
    for (const char* file : {"jivfyk.dll", "jivfyk.def", "jivfykcfg.dll"}) std::ofstream(staging / file) << file;
    winplat::testing::add_test_driver({u"Bench Plotter", u"C:\\staging\\jivfyk.dll", u"C:\\staging\\jivfyk.def",
                                       u"C:\\staging\\jivfykcfg.dll"});
    printer_ = winplat::testing::add_test_printer(u"Bench Plotter 1", u"Bench Plotter");
    std::u16string name = kStoreName;
    SetPrinterDataW(printer_, const_cast<LPWSTR>(u"F3218"), REG_SZ, reinterpret_cast<LPBYTE>(name.data()),
                    static_cast<DWORD>((name.size() + 1) * sizeof(char16_t)));
    CXMLString ticket, display;
    for (int field = 0; ticket.GetText().size() < kStoreChars; ++field) {
      std::u16string tag = u"F";
      tag += static_cast<char16_t>(u'A' + field % 26);
      tag += static_cast<char16_t>(u'a' + field / 26);
      const std::u16string value(static_cast<std::size_t>(40 + field * 37 % 600),
                                 static_cast<char16_t>(u'a' + field % 26));
      ticket.SetItem(tag, value + u" & <" + tag + u">");
      display.SetItem(tag, u"shown " + value);
    }
    WriteStoredValues(ticket, display, printer_);
    if (withClearList) {
      CXMLString clear;
      clear.SetItem(u"NotStored", u"clear");
      WriteClearFieldList(printer_, clear);
    }
  }
  ~AccountingStore() { ClosePrinter(printer_); }
  AccountingStore(const AccountingStore&) = delete;
  AccountingStore& operator=(const AccountingStore&) = delete;

  HANDLE printer() const { return printer_; }

 private:
  winplat::testing::FreshMachineRoot root_;
  HANDLE printer_ = nullptr;
};

std::vector<BYTE> ReadValue(HKEY key, const char16_t* name) {
  DWORD size = 0;
  if (RegQueryValueExW(key, name, nullptr, nullptr, nullptr, &size) != ERROR_SUCCESS) return {};
  std::vector<BYTE> bytes(size);
  RegQueryValueExW(key, name, nullptr, nullptr, bytes.data(), &size);
  return bytes;
}

void GetValues(benchmark::State& state) {
  AccountingStore store(state.range(0) != 0);
  std::vector<char16_t> buffer(kBufferChars);
  for (auto _ : state) {
    benchmark::DoNotOptimize(GetAcctgValuesFromRegistry(store.printer(), buffer.data(), kBufferChars));
  }
  HKEY key = nullptr;
  RegOpenKeyExW(HKEY_CURRENT_USER, kStorePath, 0, KEY_QUERY_VALUE, &key);
  state.counters["stored_bytes"] = static_cast<double>(ReadValue(key, u"F3218").size());
  RegCloseKey(key);
}
BENCHMARK(GetValues)->ArgName("clear_list")->Arg(0)->Arg(1);

// The registry calls the export makes, done alone: the store name and the three texts read (the clear list
// each time, the values under one open key), and with a clear list both texts and the flag written back.
void RegistryAlone(benchmark::State& state) {
  const bool withClearList = state.range(0) != 0;
  AccountingStore store(withClearList);
  for (auto _ : state) {
    BYTE name[78] = {};
    DWORD needed = 0;
    GetPrinterDataW(store.printer(), const_cast<LPWSTR>(u"F3218"), nullptr, name, sizeof name, &needed);
    HKEY key = nullptr;
    RegOpenKeyExW(HKEY_CURRENT_USER, kStorePath, 0, KEY_QUERY_VALUE, &key);
    const std::vector<BYTE> ticket = ReadValue(key, u"F3218");
    const std::vector<BYTE> display = ReadValue(key, u"F3219");
    RegCloseKey(key);
    GetPrinterDataW(store.printer(), const_cast<LPWSTR>(u"F3218"), nullptr, name, sizeof name, &needed);
    RegOpenKeyExW(HKEY_CURRENT_USER, kStorePath, 0, KEY_QUERY_VALUE, &key);
    benchmark::DoNotOptimize(ReadValue(key, u"F3220"));
    RegCloseKey(key);
    if (withClearList) {
      for (int write = 0; write < 2; ++write) {
        GetPrinterDataW(store.printer(), const_cast<LPWSTR>(u"F3218"), nullptr, name, sizeof name, &needed);
        RegCreateKeyExW(HKEY_CURRENT_USER, kStorePath, 0, nullptr, 0, KEY_ALL_ACCESS, nullptr, &key, nullptr);
        if (write == 0) {
          RegSetValueExW(key, u"F3218", 0, REG_BINARY, ticket.data(), static_cast<DWORD>(ticket.size()));
          RegFlushKey(key);
          RegSetValueExW(key, u"F3219", 0, REG_BINARY, display.data(), static_cast<DWORD>(display.size()));
        } else {
          const DWORD one = 1;
          RegSetValueExW(key, u"8F1B", 0, REG_DWORD, reinterpret_cast<const BYTE*>(&one), sizeof one);
        }
        RegFlushKey(key);
        RegCloseKey(key);
      }
    }
    benchmark::DoNotOptimize(ticket.data());
  }
}
BENCHMARK(RegistryAlone)->ArgName("clear_list")->Arg(0)->Arg(1);

}  // namespace
