// Stamping copies of the built jivfykid.dll: the versions every reader sees afterwards, what does not fit or is
// no module, and the program's exit codes.

#include <gtest/gtest.h>

#include <sys/wait.h>

#include <cstdlib>
#include <fstream>
#include <iterator>

#include "base/modules.h"
#include "base/version.h"
#include "base/winplat.h"
#include "stamp_file.h"
#include "testing/machine_root_fixture.h"

namespace fs = std::filesystem;

namespace {

using version_stamp::parse_version;

// Answers the whole file as bytes for the unchanged-file comparison, or an empty string when the
// file cannot be read.
std::string bytes_of(const fs::path& file) {
  std::ifstream in(file, std::ios::binary);
  return std::string(std::istreambuf_iterator<char>(in), {});
}

class VersionStampTest : public winplat::testing::MachineRootTest {
 protected:
  // A copy of the built module in the machine root.
  fs::path module_copy(const std::string& folder) {
    const fs::path target = root() / "c" / folder / "jivfykid.dll";
    fs::create_directories(target.parent_path());
    fs::copy_file(winplat::testing::output_dir() / "jivfykid.dll", target);
    return target;
  }

  std::u16string version_text(const fs::path& file, const char16_t* name) {
    const std::u16string path = winplat::to_windows_path(file);
    std::vector<std::uint8_t> block(GetFileVersionInfoSizeW(path.c_str(), nullptr));
    EXPECT_TRUE(GetFileVersionInfoW(path.c_str(), 0, static_cast<DWORD>(block.size()), block.data()));
    void* value = nullptr;
    UINT length = 0;
    const std::u16string query = u"\\StringFileInfo\\040904B0\\" + std::u16string(name);
    if (!VerQueryValueW(block.data(), query.c_str(), &value, &length)) return u"<none>";
    return static_cast<const char16_t*>(value);
  }

  // Answers a zeroed struct when the root query fails, so the field checks fail instead of
  // dereferencing null.
  VS_FIXEDFILEINFO fixed_info(const fs::path& file) {
    const std::u16string path = winplat::to_windows_path(file);
    std::vector<std::uint8_t> block(GetFileVersionInfoSizeW(path.c_str(), nullptr));
    GetFileVersionInfoW(path.c_str(), 0, static_cast<DWORD>(block.size()), block.data());
    VS_FIXEDFILEINFO* fixed = nullptr;
    UINT length = 0;
    EXPECT_TRUE(VerQueryValueW(block.data(), u"\\", reinterpret_cast<void**>(&fixed), &length));
    return fixed ? *fixed : VS_FIXEDFILEINFO{};
  }

  // Calls the module's exported GetString with a number into a 300-unit zeroed buffer, which stays
  // empty when the export is missing. The module is freed before returning, so the file can be
  // stamped again afterwards.
  std::u16string loaded_text(const fs::path& file, int number) {
    HMODULE module = LoadLibraryW(winplat::to_windows_path(file).c_str());
    EXPECT_NE(module, nullptr);
    if (!module) return u"<not loaded>";
    const auto get_string = reinterpret_cast<int(WINAPI*)(int, WCHAR*)>(GetProcAddress(module, "GetString"));
    std::vector<WCHAR> buffer(300, u'\0');
    if (get_string) get_string(number, buffer.data());
    FreeLibrary(module);
    return buffer.data();
  }
};

TEST_F(VersionStampTest, EveryReaderSeesTheStampedVersions) {
  const fs::path file = module_copy("newer");
  version_stamp::stamp_file(file, *parse_version("5.3.10.18"), *parse_version("5.3.1.8"));
  EXPECT_EQ(version_text(file, u"FileVersion"), u"5.3.10.18");
  EXPECT_EQ(version_text(file, u"ProductVersion"), u"5.3.1.8");
  const VS_FIXEDFILEINFO fixed = fixed_info(file);
  // high_low packs two parts per word: 5.3 gives 0x00050003, and 10.18 gives 0x000A0012.
  EXPECT_EQ(fixed.dwFileVersionMS, 0x00050003u);
  EXPECT_EQ(fixed.dwFileVersionLS, 0x000A0012u);
  EXPECT_EQ(fixed.dwProductVersionMS, 0x00050003u);
  EXPECT_EQ(fixed.dwProductVersionLS, 0x00010008u);
  // The other texts of the resource stay.
  EXPECT_EQ(version_text(file, u"ProductName"), u"Jiv FYK Printer Driver");
  // The loaded module answers from the same resource.
  EXPECT_EQ(loaded_text(file, 2), u"5.3.1.8");
  EXPECT_EQ(loaded_text(file, 7), u"18");
  EXPECT_EQ(loaded_text(file, 1), u"Jiv FYK Printer Driver");

  // Stamped again, to a shorter text and back: the room stays the module's.
  version_stamp::stamp_file(file, *parse_version("1.0.0.1"), *parse_version("1.0.0.1"));
  EXPECT_EQ(version_text(file, u"FileVersion"), u"1.0.0.1");
  EXPECT_EQ(loaded_text(file, 2), u"1.0.0.1");
  version_stamp::stamp_file(file, *parse_version("5.2.10.17"), *parse_version("5.2.10.17"));
  EXPECT_EQ(loaded_text(file, 2), u"5.2.10.17");
}

TEST_F(VersionStampTest, RefusesWhatDoesNotFitOrIsNoModuleAndLeavesTheFileAlone) {
  const fs::path file = module_copy("long");
  const std::string before = bytes_of(file);
  // The longer texts need more room than the blob has, so write_blob throws before any temporary
  // file is written.
  EXPECT_THROW(version_stamp::stamp_file(file, *parse_version("5.2.100.17"), *parse_version("5.2.100.17")),
               version_stamp::StampError);
  EXPECT_TRUE(bytes_of(file) == before);  // (not printed when it fails: a module is large)

  const fs::path text = root() / "c" / "long" / "readme.txt";
  // A plain text file fails the ELF magic check in find_section, so module_blob throws.
  std::ofstream(text) << "not a module";
  EXPECT_THROW(version_stamp::stamp_file(text, *parse_version("1.0.0.0"), *parse_version("1.0.0.0")),
               version_stamp::StampError);
  // A module without resources: the stamping program itself.
  const fs::path program = root() / "c" / "long" / "verstamp";
  fs::copy_file(VERSTAMP, program);
  EXPECT_THROW(version_stamp::stamp_file(program, *parse_version("1.0.0.0"), *parse_version("1.0.0.0")),
               version_stamp::StampError);
}

TEST(VersionText, ParsesFourNumbersUpTo65535) {
  for (const char* good : {"5.2.0.17", "0.0.0.0", "65535.65535.65535.65535"}) {
    EXPECT_TRUE(parse_version(good).has_value()) << good;
  }
  for (const char* bad : {"", "5.2.0", "5.2.0.17.1", "5.2.0.65536", "5..0.1", "5.2.0.1a", "a.b.c.d", "-1.0.0.0",
                          "5.2.0.000017"}) {
    EXPECT_FALSE(parse_version(bad).has_value()) << bad;
  }
  const auto version = parse_version("12.5.7.1");
  ASSERT_TRUE(version.has_value());
  EXPECT_EQ(version->parts[0], 12);
  EXPECT_EQ(version->parts[3], 1);
  EXPECT_EQ(version->text, "12.5.7.1");
}

TEST_F(VersionStampTest, ProgramExitCodes) {
  const fs::path file = module_copy("program");
  const auto run = [](const std::string& arguments) {
    const int status = std::system((std::string(VERSTAMP) + " " + arguments + " 2>/dev/null").c_str());
    // Answers -1 when the program did not exit normally, for example when killed by a signal.
    return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
  };
  EXPECT_EQ(run("'" + file.string() + "' 5.2.0.19"), 0);
  EXPECT_EQ(version_text(file, u"ProductVersion"), u"5.2.0.19");
  // A bad version and a missing argument give 2. An absent file gives 1, because read_image throws
  // StampError.
  EXPECT_EQ(run("'" + file.string() + "' 5.2.0"), 2);
  EXPECT_EQ(run("'" + file.string() + "'"), 2);
  EXPECT_EQ(run("'" + (root() / "absent.dll").string() + "' 5.2.0.1"), 1);
}

}  // namespace
