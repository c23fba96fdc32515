// Version information, read from the file of a loaded module, of a module that is not loaded, or of a
// program, and queried with VerQueryValueW.

#include <cstring>

#include "base/version.h"
#include "module_test_support.h"

namespace fs = std::filesystem;
using module_test::fixture_file;
using module_test::Loaded;

namespace {

std::vector<BYTE> version_block(const std::u16string& file) {
  DWORD handle = 99;
  const DWORD size = GetFileVersionInfoSizeW(file.c_str(), &handle);
  EXPECT_EQ(handle, 0u);
  if (size == 0) return {};
  std::vector<BYTE> block(size);
  EXPECT_TRUE(GetFileVersionInfoW(file.c_str(), 0, size, block.data()));
  return block;
}

std::u16string text_value(const std::vector<BYTE>& block, const char16_t* path) {
  LPVOID value = nullptr;
  UINT length = 0;
  if (!VerQueryValueW(block.data(), path, &value, &length) || length == 0) return u"<none>";
  const auto* text = static_cast<const char16_t*>(value);
  EXPECT_EQ(text[length - 1], 0) << "the length counts the terminator";
  return std::u16string(text, length - 1);
}

}  // namespace

class VersionInfo : public module_test::ModuleTest {};

TEST_F(VersionInfo, ComesFromTheFileOfALoadedModule) {
  Loaded module(LoadLibraryW(u"fixturea.dll"));
  WCHAR path[MAX_PATH];
  ASSERT_GT(GetModuleFileNameW(module.get(), path, MAX_PATH), 0u);
  const std::vector<BYTE> block = version_block(path);
  ASSERT_FALSE(block.empty());

  LPVOID value = nullptr;
  UINT length = 0;
  ASSERT_TRUE(VerQueryValueW(block.data(), u"\\", &value, &length));
  ASSERT_EQ(length, sizeof(VS_FIXEDFILEINFO));
  VS_FIXEDFILEINFO fixed;
  std::memcpy(&fixed, value, sizeof fixed);
  EXPECT_EQ(fixed.dwSignature, 0xFEEF04BDu);
  EXPECT_EQ(fixed.dwStrucVersion, 0x00010000u);
  EXPECT_EQ(fixed.dwFileVersionMS, 0x00010002u);
  EXPECT_EQ(fixed.dwFileVersionLS, 0x00030004u);
  EXPECT_EQ(fixed.dwProductVersionMS, 0x00050006u);
  EXPECT_EQ(fixed.dwProductVersionLS, 0x00070008u);
  EXPECT_EQ(fixed.dwFileFlagsMask, VS_FFI_FILEFLAGSMASK);
  EXPECT_EQ(fixed.dwFileFlags, VS_FF_PRERELEASE);
  EXPECT_EQ(fixed.dwFileOS, VOS_NT_WINDOWS32);
  EXPECT_EQ(fixed.dwFileType, VFT_DLL);

  ASSERT_TRUE(VerQueryValueW(block.data(), u"\\VarFileInfo\\Translation", &value, &length));
  ASSERT_EQ(length, 4u);
  WORD translation[2];
  std::memcpy(translation, value, sizeof translation);
  EXPECT_EQ(translation[0], 0x040A);
  EXPECT_EQ(translation[1], 1252);

  EXPECT_EQ(text_value(block, u"\\StringFileInfo\\040A04E4\\FileVersion"), u"1.2.3.4");
  EXPECT_EQ(text_value(block, u"\\stringfileinfo\\040a04e4\\COMPANYNAME"), u"Compañía de pruebas");
  EXPECT_EQ(text_value(block, u"\\StringFileInfo\\040A04E4\\OriginalFilename"), u"fixturea.dll");
  for (const char16_t* missing : {u"\\StringFileInfo\\040A04E4\\ProductName", u"\\StringFileInfo\\040904B0\\FileVersion",
                                  u"\\NoSuchBlock"}) {
    EXPECT_FALSE(VerQueryValueW(block.data(), missing, &value, &length)) << winplat::to_utf8(missing);
  }
}

TEST_F(VersionInfo, ComesFromFilesThatAreNotLoaded) {
  fs::create_directories(root() / "c/drivers");
  fs::copy_file(fixture_file("fixtureb.dll"), root() / "c/drivers/copy.dll");
  const std::vector<BYTE> module = version_block(u"C:\\DRIVERS\\Copy.dll");
  EXPECT_EQ(text_value(module, u"\\StringFileInfo\\040904B0\\FileVersion"), u"9.8.7.6");
  EXPECT_EQ(GetModuleHandleW(u"copy.dll"), nullptr);
  EXPECT_TRUE(events().empty()) << "nothing was loaded";

  const std::vector<BYTE> program =
      version_block(winplat::to_windows_path(winplat::testing::test_bin_dir() / "module_program_peer"));
  EXPECT_EQ(text_value(program, u"\\StringFileInfo\\040904E4\\ProductName"), u"Peer");
  LPVOID value = nullptr;
  UINT length = 0;
  ASSERT_TRUE(VerQueryValueW(program.data(), u"\\", &value, &length));
  EXPECT_EQ(static_cast<const VS_FIXEDFILEINFO*>(value)->dwFileVersionMS, 0x00030001u);
}

TEST_F(VersionInfo, FilesWithoutVersionInformationAnswerTheirError) {
  fs::create_directories(root() / "c/data");
  std::ofstream(root() / "c/data/notes.txt") << "just text";
  struct Case {
    std::u16string file;
    DWORD error;
  } cases[] = {
      {winplat::to_windows_path(fs::read_symlink("/proc/self/exe")), ERROR_RESOURCE_TYPE_NOT_FOUND},
      {u"C:\\data\\notes.txt", ERROR_BAD_EXE_FORMAT},
      {u"C:\\data\\missing.dll", ERROR_FILE_NOT_FOUND},
  };
  for (const Case& c : cases) {
    DWORD handle = 0;
    SetLastError(0);
    EXPECT_EQ(GetFileVersionInfoSizeW(c.file.c_str(), &handle), 0u) << winplat::to_utf8(c.file);
    EXPECT_EQ(GetLastError(), c.error) << winplat::to_utf8(c.file);
  }
}

TEST_F(VersionInfo, AShortBufferHoldsTheBeginningOnly) {
  const std::u16string file = winplat::to_windows_path(fixture_file("fixturea.dll"));
  std::vector<BYTE> block(48, 0xCC);
  ASSERT_TRUE(GetFileVersionInfoW(file.c_str(), 0, 40, block.data()));
  EXPECT_EQ(block[40], 0xCC) << "wrote past the buffer";
  LPVOID value = nullptr;
  UINT length = 0;
  EXPECT_FALSE(VerQueryValueW(block.data(), u"\\", &value, &length)) << "the fixed info was cut off";
}
