#pragma once
// Shared pieces of the printer-connection tests: a printer whose definition the test writes, a copy of
// jivfykmui.dll in C:\drv\3 with the stand-in backchannel component and accounting DLL beside it, the
// component's answer file and records, and dialogs that answer as the test says.

#include <gtest/gtest.h>

#include <cstring>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <optional>
#include <string>
#include <vector>

#include "backchannel_records.h"
#include "entry_test_support.h"
#include "settings/registry_operations.h"
#include "settings/scramble_table.h"

namespace connection_test {

using entry_test::CopyTo;

namespace fs = std::filesystem;

inline constexpr char16_t kUiFolder[] = u"C:\\drv\\3\\";
inline constexpr char16_t kRecordFolder[] = u"C:\\backchannel\\";

// Error dialogs recorded and answered with `errorAnswer`; the printer-name dialog records the name it was
// offered and answers with `nameAnswer`, the name becoming `enteredName` at OK when one is set.
class ConnectionDialogs : public entry_test::RecordingDialogs {
 public:
  DialogAnswer ShowErrorMessage(const ErrorDialogRequest& request) override {
    RecordingDialogs::ShowErrorMessage(request);
    errorCursors.push_back(GetCursor());
    return errorAnswer;
  }
  DialogAnswer AskNewPrinterName(std::u16string& name, int languageIndex, HANDLE) override {
    offeredNames.push_back(name);
    nameCursors.push_back(GetCursor());
    nameLanguages.push_back(languageIndex);
    if (nameAnswer.result == IDOK && enteredName) name = *enteredName;
    return nameAnswer;
  }

  DialogAnswer errorAnswer{IDOK, 0};
  DialogAnswer nameAnswer{IDOK, 0};
  std::optional<std::u16string> enteredName;
  std::vector<std::u16string> offeredNames;
  std::vector<int> nameLanguages;
  std::vector<HCURSOR> errorCursors;  // the cursor while each dialog was shown
  std::vector<HCURSOR> nameCursors;
};

// A definition file's clear text with the keys that the connection reads.
struct Definition {
  int modelCode = 28;
  int backChannel = 1;
  int webService = 0;
  int rpc = 0;
  int mediaCatalog = 0;
  int paperSeriesCatalog = 0;

  std::string Text() const {
    const auto key = [](const char* name, int value) {
      return "<" + std::string(name) + ">" + std::to_string(value) + "</" + name + ">";
    };
    return key("DrVer", modelCode) + key("BackChAv", backChannel) + key("IsUlvoSupported", webService) +
           key("IsKmiSupported", rpc) + key("HasMediaCatalog", mediaCatalog) +
           key("HasPaperSeriesCatalog", paperSeriesCatalog);
  }
};

class ConnectionTest : public entry_test::DriverPrinterTest {
 protected:
  void SetUp() override {
    // The loader keeps a mapped jivfykmui.dll, so another copy would not be the one found by name; ctest
    // runs each test in a process of its own.
    if (GetModuleHandleW(u"jivfykmui.dll") != nullptr) GTEST_SKIP() << "jivfykmui.dll already mapped";
  }
  void TearDown() override {
    if (ui_) FreeLibrary(ui_);
    DriverPrinterTest::TearDown();
  }

  // The printer with the definition, its store identity, and the UI DLL with the stand-ins beside it.
  void Prepare(const Definition& definition = {}, bool withComponent = true, bool withAccounting = true) {
    // The language DLLs of the indexes the tests use (0 "en", 2 "us", 4 "nl"), so that the error texts
    // come without module errors.
    InstallPrinter({entry_test::Built("jivfyklen.dll"), entry_test::Built("jivfyklus.dll"),
                    entry_test::Built("jivfyklnl.dll")});
    WriteDefinition(definition);
    ASSERT_TRUE(CRegistryOperations(printer_).DefinePrinterInReg());
    CopyTo(entry_test::Built("jivfykmui.dll"), std::u16string(kUiFolder) + u"jivfykmui.dll");
    if (withComponent) CopyTo(FixtureModule("jivfykcom.dll"), std::u16string(kUiFolder) + u"jivfykcom.dll");
    if (withAccounting) CopyTo(FixtureModule("jivfykxml.dll"), std::u16string(kUiFolder) + u"jivfykxml.dll");
    ui_ = LoadLibraryW((std::u16string(kUiFolder) + u"jivfykmui.dll").c_str());
    ASSERT_NE(ui_, nullptr) << GetLastError();
  }

  // Replaces the printer's definition file (the driver's data file) by the scrambled text.
  void WriteDefinition(const Definition& definition) {
    std::string bytes = definition.Text();
    ScrambleBlocks(reinterpret_cast<std::uint8_t*>(bytes.data()), bytes.size());
    std::ofstream(Mapped(DriverFolder() + u"text.def"), std::ios::binary | std::ios::trunc) << bytes;
  }

  // What the stand-in component answers next: lines key=value.
  void Answer(const std::string& lines) {
    const fs::path file = Mapped(std::u16string(kRecordFolder) + u"answer.txt");
    fs::create_directories(file.parent_path());
    std::ofstream(file, std::ios::binary | std::ios::trunc) << lines;
  }

  static std::u16string FixtureModule(const std::string& name) {
    return entry_test::TestModule("connection_fixtures/" + name);
  }

  static fs::path Mapped(const std::u16string& windowsPath) {
    const auto path = winplat::map_path(windowsPath);
    EXPECT_TRUE(path.has_value()) << winplat::to_utf8(windowsPath);
    return path.value_or(fs::path());
  }

  static std::vector<char> RecordBytes(const char16_t* name) {
    std::ifstream file(Mapped(std::u16string(kRecordFolder) + name), std::ios::binary);
    return {std::istreambuf_iterator<char>(file), std::istreambuf_iterator<char>()};
  }

  static bool HasRecord(const char16_t* name) { return fs::exists(Mapped(std::u16string(kRecordFolder) + name)); }

  static void RemoveRecord(const char16_t* name) { fs::remove(Mapped(std::u16string(kRecordFolder) + name)); }

  // The parameter record the component received last.
  static BackchannelConnectionIn ReceivedIn() {
    BackchannelConnectionIn in{};
    const std::vector<char> bytes = RecordBytes(u"received_in.bin");
    EXPECT_EQ(bytes.size(), sizeof in);
    std::memcpy(&in, bytes.data(), std::min(bytes.size(), sizeof in));
    return in;
  }

  // The host buffer the component received last, up to its terminator.
  static std::u16string ReceivedHost() {
    const std::vector<char> bytes = RecordBytes(u"received_host.bin");
    std::u16string host(bytes.size() / 2, u'\0');
    std::memcpy(host.data(), bytes.data(), host.size() * 2);
    return host.substr(0, host.find(u'\0'));
  }

  static std::string LeftOvers() {
    const std::vector<char> bytes = RecordBytes(u"left_overs.txt");
    return {bytes.begin(), bytes.end()};
  }

  // Whether a value of the query results is stored: in printer data (allUsers 1) or the user's acquired key.
  bool Stored(const char16_t* name, int allUsers) const {
    CRegistryOperations store(printer_);
    std::vector<BYTE> buffer(8192);
    if (allUsers) {
      DWORD size = static_cast<DWORD>(buffer.size());
      return store.ReadPrinterValue(name, buffer.data(), REG_BINARY, &size) != 0;
    }
    WCHAR keyName[100] = {};
    return store.GetAcquiredInfoKeyName(keyName) &&
           store.ReadAcquiredUserValue(keyName, name, buffer.data(), static_cast<DWORD>(buffer.size())) != 0;
  }

  std::u16string StoredHost(int allUsers) const {
    WCHAR host[128] = {};
    CRegistryOperations(printer_).ReadPrinterHost(host, allUsers);
    return host;
  }

  HMODULE ui_ = nullptr;
};

}  // namespace connection_test
