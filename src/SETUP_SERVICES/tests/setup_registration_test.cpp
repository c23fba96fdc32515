// The setup's registration as an installed program, driven by a second process in the role of the front end
// that binds the real library from its own folder: the setup copy, the Uninstall entry under the key of the
// profile's architecture, both shortcuts; their removal, with the self-deleting batch written and started
// (journalled, never run) only for a removal that runs from the setup copy.

#include <gtest/gtest.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <map>
#include <sstream>
#include <string>
#include <vector>

#include "base/journal.h"
#include "base/seams.h"
#include "base/winplat.h"
#include "com/shell_link_file.h"
#include "loaded_services.h"
#include "registry/registry.h"
#include "testing/machine_root_fixture.h"
#include "testing/peer_process.h"

namespace {

namespace fs = std::filesystem;
using pellam_test::kSetupFolder;

// Sets up a machine root holding the built library, a peer program acting as the front end and a
// small driver package, then runs that peer as a second process to register or unregister the
// product. The peer writes a result and an error to a report file, which is read back as an
// Answer. The checks look at HKLM Uninstall values under the key chosen by the simulated processor
// architecture, byte-for-byte file copies, shortcuts read back as shell links, and the journal of
// ShellExecuteW calls. Tests that register more than once unregister at the end of each round, so
// the next round starts from an empty registration.
constexpr char16_t kRegisteredProduct[] = u"{0C2F4A61-8D3B-4E55-A9F7-31B6D2E40C8A}";
constexpr char16_t kProductName[] = u"Jiv FYK Drivers";
constexpr char16_t kShortcut[] = u"Un-install";
constexpr char16_t kArguments[] = u" /cmd \"-Gr\"";
// In the batch file this name is written in Windows-1252, so the accented letter becomes the
// single byte 0xE9.
constexpr char16_t kFrontEnd[] = u"Dorvan \u00e9.exe";  // a blank and a character beyond ASCII
constexpr char16_t kInf[] = u"C:\\Setup\\fyk\\fyk.inf";
// Registration copies the front end, Pellam.dll and the manual into this folder, which is named by
// the product GUID under Program Files\Jiv.
constexpr char16_t kCopyFolder[] = u"C:\\Program Files\\Jiv\\{0C2F4A61-8D3B-4E55-A9F7-31B6D2E40C8A}";
constexpr char16_t kStartMenuJiv[] = u"C:\\ProgramData\\Microsoft\\Windows\\Start Menu\\Programs\\Jiv";
constexpr char16_t kDescription[] = u"Jiv FYK un-setup for Drelm printer drivers";

// The expected entry is built from this package: Publisher is Provider's %Maker% resolved through
// [Strings] to "Nimbel", URLInfoAbout is the one line in [OEM URLS], and DisplayVersion "5.40" is
// the first two parts of DriverVer's 5.40.0.12.
constexpr char kPackageInf[] =
    "[Version]\r\n"
    "Signature=\"$Windows NT$\"\r\n"
    "Class=Printer\r\n"
    "Provider=%Maker%\r\n"
    "CatalogFile=fyk.cat\r\n"
    "DriverVer=05/14/2012,5.40.0.12\r\n"
    "\r\n"
    "[Manufacturer]\r\n"
    "%Maker%=Models,NTx86\r\n"
    "\r\n"
    "[Models.NTx86]\r\n"
    "\"Drelm 900\"=Install900,LPTENUM\\Drelm900\r\n"
    "\r\n"
    "[SourceDisksNames]\r\n"
    "1=%Disk%,,,\r\n"
    "\r\n"
    "[OEM URLS]\r\n"
    "\"http://support.example/drivers\"\r\n"
    "\r\n"
    "[Strings]\r\n"
    "Maker=\"Nimbel\"\r\n"
    "Disk=\"FYK_Drivers\"\r\n";

// Both fields default to -1, which matches no Answer that any test expects.
struct Answer {
  int result = -1;
  int error = -1;
  bool operator==(const Answer&) const = default;
};

// Lets gtest print both fields when an Answer comparison fails.
std::ostream& operator<<(std::ostream& out, const Answer& answer) {
  return out << "answer " << answer.result << ", error " << answer.error;
}

class SetupRegistrationTest : public winplat::testing::MachineRootTest {
 protected:
  void SetUp() override {
    // The manual at fyk\FYK_Doc\FYK.pdf is the file that registration copies into the setup copy
    // and that the manual shortcut points at.
    fs::create_directories(Host(kSetupFolder) / "fyk" / "FYK_Doc");
    fs::copy_file(winplat::testing::output_dir() / "Pellam.dll", Host(kSetupFolder) / "Pellam.dll");
    // The peer is stored under kFrontEnd, so every program path carries a blank and a non-ASCII
    // character through registration.
    fs::copy_file(winplat::testing::test_bin_dir() / "pellam_peer_front_end", Host(SetupProgram()));
    std::ofstream(Host(kSetupFolder) / "fyk" / "FYK_Doc" / "FYK.pdf", std::ios::binary) << "%PDF manual";
    std::ofstream(Host(kInf), std::ios::binary) << kPackageInf;
  }

  // The optional from map_path is dereferenced without a check, so callers pass only paths that
  // map into the root.
  fs::path Host(const std::u16string& windowsPath) { return *winplat::map_path(windowsPath); }

  static std::u16string SetupProgram() { return std::u16string(kSetupFolder) + u"\\" + kFrontEnd; }
  static std::u16string CopiedProgram() { return std::u16string(kCopyFolder) + u"\\" + kFrontEnd; }
  // With x64 true the entry sits under Wow6432Node; otherwise it sits under the plain Uninstall
  // key, and the product GUID is the last key name in both cases.
  static std::u16string UninstallKey(bool x64) {
    return std::u16string(x64 ? u"SOFTWARE\\Wow6432Node\\Microsoft\\Windows\\CurrentVersion\\Uninstall\\"
                              : u"SOFTWARE\\Microsoft\\Windows\\CurrentVersion\\Uninstall\\") +
           kRegisteredProduct;
  }

  // Runs the front end at `program` with the arguments and answers what it reported.
  Answer RunFrontEnd(const std::u16string& program, const std::vector<std::u16string>& arguments) {
    // Arguments reach the peer process as UTF-8.
    std::vector<std::string> args;
    for (const auto& argument : arguments) args.push_back(winplat::to_utf8(argument));
    const fs::path report = root() / "front_end_report.txt";
    // The peer writes its two numbers to this report file, and exit code 0 is taken to mean that
    // the front end bound the library.
    const pid_t peer = winplat::testing::start_program(Host(program), args, report);
    EXPECT_EQ(winplat::testing::finish_peer(peer), 0) << "the front end bound the library";
    Answer answer;
    std::ifstream(report) >> answer.result >> answer.error;
    return answer;
  }

  // The order the peer expects: verb, product GUID, shortcut arguments, shortcut name, product
  // name, INF path.
  Answer Register(const std::u16string& program = SetupProgram(), const std::u16string& inf = kInf) {
    return RunFrontEnd(program, {u"register", kRegisteredProduct, kArguments, kShortcut, kProductName, inf});
  }
  Answer Unregister(const std::u16string& program) {
    return RunFrontEnd(program, {u"unregister", kRegisteredProduct, kProductName});
  }

  // The entry's values as stored, each with its byte count; empty when the key is missing.
  static std::map<std::u16string, std::pair<std::u16string, DWORD>> EntryValues(const std::u16string& key) {
    // Only the six values that registration writes are read, and a value that is absent is left
    // out of the map.
    std::map<std::u16string, std::pair<std::u16string, DWORD>> values;
    HKEY opened = nullptr;
    if (RegOpenKeyExW(HKEY_LOCAL_MACHINE, key.c_str(), 0, KEY_READ, &opened) != ERROR_SUCCESS) return values;
    for (const char16_t* name :
         {u"Publisher", u"URLInfoAbout", u"DisplayVersion", u"Comments", u"DisplayName", u"UninstallString"}) {
      WCHAR text[512] = {};
      // The size passed in leaves room for one WCHAR, so text stays NUL-terminated even when the
      // stored data fills the rest. The size returned is the stored byte count, which the tests
      // expect to be exactly 2 per character, with no NUL stored.
      DWORD size = sizeof text - sizeof(WCHAR);
      if (RegQueryValueExW(opened, name, nullptr, nullptr, reinterpret_cast<BYTE*>(text), &size) == ERROR_SUCCESS) {
        values[name] = {text, size};
      }
    }
    RegCloseKey(opened);
    return values;
  }

  // ShellExecuteW calls are recorded in the journal rather than performed, so the batch launch can
  // be checked without running it.
  static std::vector<winplat::journal::Entry> ShellExecutes() {
    std::vector<winplat::journal::Entry> found;
    for (const auto& entry : winplat::journal::entries()) {
      if (entry.call == "ShellExecuteW") found.push_back(entry);
    }
    return found;
  }

  std::string Bytes(const std::u16string& windowsPath) {
    std::ostringstream bytes;
    bytes << std::ifstream(Host(windowsPath), std::ios::binary).rdbuf();
    return bytes.str();
  }
};

// Both architectures run in one fixture: the profile seam is set before each Register, and the
// Unregister at the end clears the x64 entry so that the x86 round can check the other key is
// empty.
TEST_F(SetupRegistrationTest, RegisteringCopiesTheSetupWritesItsEntryUnderTheArchitecturesKeyAndAddsShortcuts) {
  for (const bool x64 : {true, false}) {
    SCOPED_TRACE(x64 ? "x64 Windows" : "x86 Windows");
    winplat::seams::OsProfile profile;
    profile.processor_architecture = x64 ? 9 : 0;
    winplat::seams::set_os_profile(profile);
    ASSERT_EQ(Register(), (Answer{1, 0}));

    // kArguments already begins with a blank, so it follows the quoted program path directly.
    const std::u16string uninstallString = u"\"" + CopiedProgram() + u"\"" + kArguments;
    using Value = std::pair<std::u16string, DWORD>;
    // A stored value's byte count is twice its UTF-16 length, so a stored NUL would make the count
    // 2 larger.
    const auto stored = [](const std::u16string& text) { return Value{text, static_cast<DWORD>(text.size() * 2)}; };
    const std::map<std::u16string, Value> expected = {
        {u"Publisher", stored(u"Nimbel")},
        {u"URLInfoAbout", stored(u"http://support.example/drivers")},
        {u"DisplayVersion", stored(u"5.40")},
        {u"Comments", stored(kDescription)},
        {u"DisplayName", stored(kProductName)},
        {u"UninstallString", stored(uninstallString)},
    };
    EXPECT_EQ(EntryValues(UninstallKey(x64)), expected) << "six values, none with its NUL";
    EXPECT_TRUE(EntryValues(UninstallKey(!x64)).empty()) << "nothing under the other architecture's key";

    EXPECT_EQ(Bytes(CopiedProgram()), Bytes(SetupProgram())) << "the setup copy";
    EXPECT_EQ(Bytes(std::u16string(kCopyFolder) + u"\\Pellam.dll"), Bytes(u"C:\\Setup\\Pellam.dll"));
    // The manual is copied twice: to the top of the copy folder and to its original relative path
    // fyk\FYK_Doc.
    EXPECT_EQ(Bytes(std::u16string(kCopyFolder) + u"\\FYK.pdf"), "%PDF manual");
    EXPECT_EQ(Bytes(std::u16string(kCopyFolder) + u"\\fyk\\FYK_Doc\\FYK.pdf"), "%PDF manual");

    // Both shortcuts are placed in a Start Menu folder named after the product, inside Jiv; the
    // uninstall link's file name is kShortcut plus ".lnk".
    const std::u16string menu = std::u16string(kStartMenuJiv) + u"\\" + kProductName;
    const auto uninstall = winplat::com::read_shell_link(menu + u"\\Un-install.lnk");
    ASSERT_TRUE(uninstall);
    // The target is the quoted copied program and the arguments are kept separately, unlike
    // UninstallString, which joins them.
    EXPECT_EQ(uninstall->target, u"\"" + CopiedProgram() + u"\"");
    EXPECT_EQ(uninstall->arguments, kArguments);
    EXPECT_EQ(uninstall->description, kDescription);
    const auto manual = winplat::com::read_shell_link(menu + u"\\user manual.pdf.lnk");
    ASSERT_TRUE(manual);
    // The manual shortcut points at the top-level copy of the manual, not at the nested one.
    EXPECT_EQ(manual->target, std::u16string(kCopyFolder) + u"\\FYK.pdf");
    EXPECT_EQ(manual->arguments, u"");
    EXPECT_EQ(manual->description, kDescription);

    // Registered again (an entry without "LogFile" is no earlier installation): the copy is overwritten.
    ASSERT_EQ(Register(), (Answer{1, 0}));
    EXPECT_EQ(EntryValues(UninstallKey(x64)), expected);
    // Clears the registration so that the next architecture round starts with no entry.
    ASSERT_EQ(Unregister(SetupProgram()).result, 1);
  }
}

TEST_F(SetupRegistrationTest, WithoutAManualInTheDistributionThereIsNoShortcutToIt) {
  // Without the manual, registration still succeeds; it only skips both the top-level copy of the
  // manual and the manual shortcut.
  fs::remove(Host(kSetupFolder) / "fyk" / "FYK_Doc" / "FYK.pdf");
  ASSERT_EQ(Register(), (Answer{1, 0}));
  const std::u16string menu = std::u16string(kStartMenuJiv) + u"\\" + kProductName;
  EXPECT_TRUE(winplat::com::read_shell_link(menu + u"\\Un-install.lnk"));
  EXPECT_FALSE(fs::exists(Host(menu + u"\\user manual.pdf.lnk")));
  EXPECT_FALSE(fs::exists(Host(std::u16string(kCopyFolder) + u"\\FYK.pdf")));
}

TEST_F(SetupRegistrationTest, UnregisteringFromTheSetupCopyRemovesTheRegistrationAndStartsTheBatch) {
  ASSERT_EQ(Register(), (Answer{1, 0}));
  // Running from the copy means the program cannot remove its own folder directly, so a batch is
  // left to do it.
  ASSERT_EQ(Unregister(CopiedProgram()), (Answer{1, 0}));

  EXPECT_TRUE(EntryValues(UninstallKey(true)).empty());
  EXPECT_FALSE(fs::exists(Host(kStartMenuJiv))) << "the shortcuts and the empty Jiv folder are gone";

  // The paths as the running program reads its own, in the letter case of the folders on disk.
  const std::u16string copyFolder = winplat::to_windows_path(Host(kCopyFolder));
  const std::u16string batch = copyFolder + u"\\_SelfDestruct.bat";
  const std::string folder = winplat::to_cp1252(copyFolder);
  const std::string program = folder + "\\Dorvan \xE9.exe";
  // The batch retries deleting the program until the file is gone, then removes the whole copy
  // folder and finally deletes itself.
  EXPECT_EQ(Bytes(batch), ":Repeat\r\n"
                          "del \"" + program + "\"\r\n"
                          "if exist \"" + program + "\" goto Repeat\r\n"
                          "rmdir /s/q \"" + folder + "\"\r\n"
                          "del \"" + folder + "\\_SelfDestruct.bat\"")
      << "five lines in Windows-1252, the last without its end";

  const auto started = ShellExecutes();
  // Exactly one launch: the batch, opened with show value 0, which is SW_HIDE.
  ASSERT_EQ(started.size(), 1u);
  EXPECT_EQ(started[0].details.at("operation"), u"open");
  EXPECT_EQ(started[0].details.at("file"), batch);
  EXPECT_EQ(started[0].details.at("show"), u"0");
  EXPECT_TRUE(fs::exists(Host(CopiedProgram()))) << "journalled, never run";
}

TEST_F(SetupRegistrationTest, UnregisteringFromElsewhereDeletesTheCopyItselfAndLeavesTheProgramsFolder) {
  ASSERT_EQ(Register(), (Answer{1, 0}));
  // Unregistering from the setup folder removes the copy folder directly, with no batch written or
  // started.
  ASSERT_EQ(Unregister(SetupProgram()), (Answer{1, 0}));
  EXPECT_TRUE(EntryValues(UninstallKey(true)).empty());
  EXPECT_FALSE(fs::exists(Host(kStartMenuJiv)));
  EXPECT_FALSE(fs::exists(Host(kCopyFolder))) << "nothing ran from the copy";
  EXPECT_TRUE(ShellExecutes().empty()) << "no batch started";
  // Nothing is written beside the setup program, and the program and the package stay.
  EXPECT_FALSE(fs::exists(Host(kSetupFolder) / "_SelfDestruct.bat"));
  EXPECT_TRUE(fs::exists(Host(SetupProgram())));
  EXPECT_TRUE(fs::exists(Host(kInf)));
}

// Only the product's own shortcut folder is removed; the shared Jiv folder is removed only when it
// is left empty.
TEST_F(SetupRegistrationTest, TheJivStartMenuFolderStaysWhileAnotherProductHasShortcutsThere) {
  const fs::path other = Host(std::u16string(kStartMenuJiv) + u"\\Other Product");
  fs::create_directories(other);
  std::ofstream(other / "Other.lnk") << "link";
  ASSERT_EQ(Register(), (Answer{1, 0}));
  ASSERT_EQ(Unregister(SetupProgram()), (Answer{1, 0}));
  EXPECT_FALSE(fs::exists(Host(std::u16string(kStartMenuJiv) + u"\\" + kProductName)));
  EXPECT_TRUE(fs::exists(other / "Other.lnk"));
}

// A prior Uninstall entry that carries LogFile counts as an earlier installation, and the folder
// of the program quoted in its UninstallString is deleted only when it is this product's copy
// folder. In every case the SOFTWARE\Jiv\<product> state key is removed.
TEST_F(SetupRegistrationTest, AnEarlierInstallationIsRemovedOnlyFromItsOwnSetupCopyFolder) {
  struct Case {
    const char* what;
    std::u16string oldProgram;  // what the earlier entry's UninstallString starts
    bool oldFolderKept;
  };
  const Case cases[] = {
      {"the product's setup copy", CopiedProgram(), false},
      {"a download folder", u"C:\\Users\\Me\\Downloads\\Dorvan.exe", true},
      {"another product's copy", u"C:\\Program Files\\Jiv\\{other}\\Dorvan.exe", true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    // Takes everything before the last backslash: for example, "C:\Users\Me\Downloads\Dorvan.exe"
    // gives "C:\Users\Me\Downloads".
    const std::u16string oldFolder = c.oldProgram.substr(0, c.oldProgram.rfind(u'\\'));
    fs::create_directories(Host(oldFolder));
    std::ofstream(Host(oldFolder + u"\\stale.txt")) << "stale";
    HKEY key = nullptr;
    ASSERT_EQ(RegCreateKeyExW(HKEY_LOCAL_MACHINE, UninstallKey(true).c_str(), 0, nullptr, 0, KEY_ALL_ACCESS, nullptr,
                              &key, nullptr),
              ERROR_SUCCESS);
    const std::u16string uninstallString = u"\"" + c.oldProgram + u"\" /cmd";
    RegSetValueExW(key, u"UninstallString", 0, REG_SZ, reinterpret_cast<const BYTE*>(uninstallString.c_str()),
                   static_cast<DWORD>(uninstallString.size() * 2));
    // 18 bytes is the 9 UTF-16 characters of "setup.log", without NUL.
    RegSetValueExW(key, u"LogFile", 0, REG_SZ, reinterpret_cast<const BYTE*>(u"setup.log"), 18);
    RegCloseKey(key);
    HKEY state = nullptr;
    // The state key is created empty, because the test checks only that it exists beforehand and
    // is gone afterwards.
    ASSERT_EQ(RegCreateKeyExW(HKEY_LOCAL_MACHINE, (std::u16string(u"SOFTWARE\\Jiv\\") + kRegisteredProduct).c_str(), 0,
                              nullptr, 0, KEY_ALL_ACCESS, nullptr, &state, nullptr),
              ERROR_SUCCESS);
    RegCloseKey(state);

    ASSERT_EQ(Register(), (Answer{1, 0}));
    EXPECT_EQ(fs::exists(Host(oldFolder + u"\\stale.txt")), c.oldFolderKept);
    EXPECT_TRUE(fs::exists(Host(CopiedProgram()))) << "the new copy is in place";
    EXPECT_NE(RegOpenKeyExW(HKEY_LOCAL_MACHINE, (std::u16string(u"SOFTWARE\\Jiv\\") + kRegisteredProduct).c_str(), 0,
                            KEY_READ, &state),
              ERROR_SUCCESS)
        << "the earlier setup state is gone";
    // Unregisters so that the next case starts with no entry.
    ASSERT_EQ(Unregister(SetupProgram()).result, 1);
  }
}

TEST_F(SetupRegistrationTest, WithoutItsArgumentsOrAReadablePackageNothingIsRegistered) {
  // An empty INF argument, or an empty product GUID when unregistering, gives result 0 with error
  // 1.
  EXPECT_EQ(RunFrontEnd(SetupProgram(), {u"register", kRegisteredProduct, kArguments, kShortcut, kProductName, u""}),
            (Answer{0, 1}));
  EXPECT_EQ(RunFrontEnd(SetupProgram(), {u"unregister", u"", kProductName}), (Answer{0, 1}));
  // An INF path that cannot be read gives error 20, and the Uninstall key is not created at all.
  EXPECT_EQ(Register(SetupProgram(), u"C:\\Setup\\missing.inf"), (Answer{0, 20}));
  EXPECT_TRUE(EntryValues(UninstallKey(true)).empty()) << "no empty entry is left";
}

}  // namespace
