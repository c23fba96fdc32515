#pragma once
// A printer for the document-event tests: its driver's definition is a fixture's text with chosen
// changes, its driver folder may hold the hand-off peer as "jivfykcom.exe", its jobs carry the driver's
// DEVMODE; and what the peer recorded of its run.

#include <gtest/gtest.h>

#include <cstring>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <map>
#include <memory>
#include <optional>
#include <sstream>
#include <string>
#include <vector>

#include "base/winplat.h"
#include "entry/document_events.h"
#include "entry/tests/entry_test_support.h"
#include "entry/tests/job_parameter_reader.h"
#include "entry/tests/outside_program_limit.h"
#include "gdi/wingdi.h"
#include "registry/registry.h"
#include "settings/plot_devmode.h"
#include "settings/registry_operations.h"
#include "settings/tests/definition_fixture_support.h"
#include "spooler/winddiui.h"
#include "spooler/winspool.h"
#include "testing/machine_root_fixture.h"
#include "testing/test_printers.h"

namespace document_events_test {

using entry_test::CopyTo;

namespace fs = std::filesystem;

inline constexpr char16_t kDriverName[] = u"Nimbel Hand-off Plotter";
inline constexpr char16_t kPrinterName[] = u"Nimbel Hand-off Plotter 1";

// The colour model's definition with its "<key>old</key>" lines changed to the given values.
inline std::string DefinitionText(const std::map<std::string, std::string>& values) {
  std::string text = winplat::to_utf8(definition_test::FixtureText("colour_model.def"));
  for (const auto& [key, value] : values) {
    const std::string open = "<" + key + ">";
    const std::size_t at = text.find(open);
    const std::string item = open + value + "</" + key + ">";
    if (at == std::string::npos) {
      text = item + "\r\n" + text;
    } else {
      text.replace(at, text.find("</" + key + ">", at) + key.size() + 3 - at, item);
    }
  }
  return text;
}

struct PrinterSetup {
  std::map<std::string, std::string> definition;  // changes to the colour model
  bool withProgram = true;                        // the peer as "jivfykcom.exe" in the driver folder
  bool accountingOn = true;                       // the printer's configuration switches accounting on
  std::u16string port = u"plotter1:9100";
};

class DocumentEventTest : public entry_test::DriverPrinterTest {
 protected:
  void InstallHandoffPrinter(const PrinterSetup& setup) {
    const std::vector<char> definition = definition_test::Scrambled(DefinitionText(setup.definition));
    std::vector<std::u16string> dependents;
    if (setup.withProgram) {
      dependents.push_back(u"C:\\staging\\jivfykcom.exe");
      CopyTo(winplat::to_windows_path(winplat::testing::test_bin_dir() / "jivfykcom_peer"), dependents.back());
    }
    const winplat::testing::TestDriver driver{kDriverName, Stage("handoffgfx.dll", "graphics"),
                                              Stage("handoff.def", std::string(definition.begin(), definition.end())),
                                              Stage("handoffui.dll", "interface"), u"", dependents};
    ASSERT_TRUE(winplat::testing::add_test_driver(driver, APD_COPY_NEW_FILES)) << GetLastError();
    printer_ = winplat::testing::add_test_printer(kPrinterName, kDriverName, setup.port);
    ASSERT_NE(printer_, nullptr) << GetLastError();
    printsToFile_ = winplat::equal_ignoring_case(setup.port, u"FILE:");

    CRegistryOperations store(printer_);
    ASSERT_TRUE(store.DefinePrinterInReg());
    const std::u16string host = u"plotter1";
    ASSERT_TRUE(store.WritePrinterValue(u"DF5A4", host.c_str(), REG_SZ,
                                        static_cast<DWORD>((host.size() + 1) * sizeof(char16_t))));
    if (setup.accountingOn) {
      ASSERT_EQ(store.WriteAdvancedAccountingEnabled(1), 0);
    }

    auto devMode = std::make_unique<DriverDevMode>();
    std::memset(static_cast<void*>(devMode.get()), 0, sizeof *devMode);
    CPlotDevMode().FillDefaults(printer_, devMode.get(), FALSE, nullptr, 0);
    PRINTER_INFO_8W info{&devMode->dmPublic};
    ASSERT_TRUE(SetPrinterW(printer_, 8, reinterpret_cast<LPBYTE>(&info), 0)) << GetLastError();
    entry_test::SetOutsideProgramTimeout(60000);
  }


  std::u16string MappingName() {
    WCHAR keyName[100] = {};
    EXPECT_TRUE(CRegistryOperations(printer_).GetPrinterKeyName(keyName));
    return std::u16string(u"Local\\") + keyName;
  }

  // The peer's script, one command a line.
  void PeerScript(const std::vector<std::string>& lines) {
    fs::create_directories(PeerFolder());
    std::ofstream script(PeerFolder() / "script.txt", std::ios::binary);
    for (const std::string& line : lines) script << line << "\n";
  }

  // The program's answer in front of the block's own lines, so that its "NumJob=" comes first.
  void Answer(const std::vector<std::string>& lines) {
    std::vector<std::string> script;
    for (auto line = lines.rbegin(); line != lines.rend(); ++line) script.push_back("prepend " + *line);
    PeerScript(script);
  }

  fs::path PeerFolder() const { return root() / "jivfykcom_peer"; }
  bool PeerRan() const { return fs::exists(PeerFolder() / "record.txt"); }

  // The peer's record.txt as key=value pairs.
  std::map<std::string, std::string> PeerRecord() const {
    std::map<std::string, std::string> values;
    std::ifstream record(PeerFolder() / "record.txt", std::ios::binary);
    for (std::string line; std::getline(record, line);) {
      const std::size_t equals = line.find('=');
      if (equals != std::string::npos) values[line.substr(0, equals)] = line.substr(equals + 1);
    }
    return values;
  }

  // The block's bytes as the peer found them.
  std::vector<char> PeerBlock() const {
    std::ifstream file(PeerFolder() / "block.bin", std::ios::binary);
    return {std::istreambuf_iterator<char>(file), std::istreambuf_iterator<char>()};
  }

  static int SendEvent(HANDLE printer, int event, ULONG size, void* input) {
    return DrvDocumentEvent(printer, nullptr, event, size, input, 0, nullptr);
  }

  int StartDocEvent(const char16_t* documentName, const char16_t* output = nullptr) {
    DOCINFOW info{};
    info.cbSize = sizeof info;
    info.lpszDocName = documentName;
    info.lpszOutput = output;
    const DOCINFOW* pointer = &info;
    return SendEvent(printer_, DOCUMENTEVENT_STARTDOC, sizeof pointer, &pointer);
  }

  DWORD StartJob(const char16_t* documentName) {
    DOC_INFO_1W info{};
    info.pDocName = const_cast<LPWSTR>(documentName);
    // On the print-to-file port the user names the file when Windows asks, after the start-document event.
    std::u16string named = u"C:\\printed.prn";
    if (printsToFile_) info.pOutputFile = named.data();
    const DWORD job = StartDocPrinterW(printer_, 1, reinterpret_cast<LPBYTE>(&info));
    EXPECT_NE(job, 0u) << GetLastError();
    return job;
  }

  int StartDocPostEvent(DWORD job) { return SendEvent(printer_, DOCUMENTEVENT_STARTDOCPOST, sizeof job, &job); }

  // The start-document event, the spooler's job and the post-start-document event of one document.
  DWORD PrintDocument(const char16_t* documentName) {
    EXPECT_EQ(StartDocEvent(documentName), DOCUMENTEVENT_SUCCESS);
    const DWORD job = StartJob(documentName);
    EXPECT_EQ(StartDocPostEvent(job), DOCUMENTEVENT_SUCCESS);
    return job;
  }

  bool JobExists(DWORD job) {
    DWORD needed = 0;
    GetJobW(printer_, job, 2, nullptr, 0, &needed);
    return GetLastError() == ERROR_INSUFFICIENT_BUFFER;
  }

  // The job parameter string as the graphics DLL reads it (lowered, entities still in place).
  std::u16string JobParameters(DWORD job) {
    DWORD needed = 0;
    GetJobW(printer_, job, 2, nullptr, 0, &needed);
    std::vector<BYTE> block(needed);
    if (needed == 0 || !GetJobW(printer_, job, 2, block.data(), needed, &needed)) return {};
    const auto* info = reinterpret_cast<const JOB_INFO_2W*>(block.data());
    return info->pParameters ? job_parameter_test::ReadStored(info->pParameters) : std::u16string();
  }

  static std::optional<std::u16string> Item(const std::u16string& parameters, char16_t tag) {
    return job_parameter_test::ReadValue(parameters, tag);
  }

  entry_test::RecordingDialogs dialogs_;
  bool printsToFile_ = false;
};

// The UTF-16LE bytes of a text.
inline std::vector<char> Utf16Bytes(std::u16string_view text) {
  std::vector<char> bytes;
  for (const char16_t unit : text) {
    bytes.push_back(static_cast<char>(unit & 0xFF));
    bytes.push_back(static_cast<char>(unit >> 8));
  }
  return bytes;
}

}  // namespace document_events_test
