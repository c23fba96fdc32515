// GetModuleHandleW / GetModuleHandleExW / GetModuleFileNameW: finding loaded modules and naming them.

#include <cstring>

#include "module_test_support.h"

namespace fs = std::filesystem;
using module_test::fixture_file;
using module_test::fixture_windows_path;
using module_test::Loaded;

namespace {
void inside_the_test_program() {}
}  // namespace

class ModuleHandle : public module_test::ModuleTest {};

TEST_F(ModuleHandle, FindsLoadedModulesWithoutLoadingThem) {
  SetLastError(0);
  EXPECT_EQ(GetModuleHandleW(u"fixturea.dll"), nullptr);
  EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_MOD_NOT_FOUND));
  EXPECT_TRUE(events().empty());

  HMODULE module = LoadLibraryW(u"fixturea.dll");
  ASSERT_TRUE(module);
  const std::u16string path = fixture_windows_path("fixturea.dll");
  for (const std::u16string& name : {std::u16string(u"fixturea.dll"), std::u16string(u"FIXTUREA.DLL"),
                                     std::u16string(u"FixtureA"), path, winplat::fold_case(path)}) {
    EXPECT_EQ(GetModuleHandleW(name.c_str()), module) << winplat::to_utf8(name);
  }
  EXPECT_EQ(GetModuleHandleA("FIXTUREA.dll"), module);
  // None of that took a reference: one FreeLibrary unloads.
  EXPECT_TRUE(FreeLibrary(module));
  EXPECT_EQ(GetModuleHandleW(u"fixturea.dll"), nullptr);
  EXPECT_EQ(events(), (std::vector<std::string>{"attach fixturea", "detach fixturea"}));
}

TEST_F(ModuleHandle, ANullNameIsTheProgram) {
  HMODULE program = GetModuleHandleW(nullptr);
  ASSERT_TRUE(program);
  HMODULE from_address = nullptr;
  ASSERT_TRUE(GetModuleHandleExW(GET_MODULE_HANDLE_EX_FLAG_FROM_ADDRESS | GET_MODULE_HANDLE_EX_FLAG_UNCHANGED_REFCOUNT,
                                 reinterpret_cast<LPCWSTR>(&inside_the_test_program), &from_address));
  EXPECT_EQ(from_address, program);
  WCHAR path[MAX_PATH];
  const DWORD length = GetModuleFileNameW(nullptr, path, MAX_PATH);
  EXPECT_EQ(std::u16string(path, length), winplat::to_windows_path(fs::read_symlink("/proc/self/exe")));
  EXPECT_EQ(GetModuleFileNameW(program, path, MAX_PATH), length);
  // The program cannot be unloaded.
  EXPECT_TRUE(FreeLibrary(program));
  EXPECT_EQ(GetModuleHandleW(nullptr), program);
}

TEST_F(ModuleHandle, FromAddressFindsTheModuleThatHoldsTheAddress) {
  Loaded module(LoadLibraryW(u"fixtureb.dll"));
  ASSERT_TRUE(module.get());
  FARPROC inside = GetProcAddress(module.get(), "FixtureValue");
  HMODULE found = nullptr;
  ASSERT_TRUE(GetModuleHandleExW(GET_MODULE_HANDLE_EX_FLAG_FROM_ADDRESS | GET_MODULE_HANDLE_EX_FLAG_UNCHANGED_REFCOUNT,
                                 reinterpret_cast<LPCWSTR>(inside), &found));
  EXPECT_EQ(found, module.get());

  // The platform library was loaded by the dynamic linker, not through LoadLibraryW.
  HMODULE platform = nullptr;
  ASSERT_TRUE(GetModuleHandleExW(GET_MODULE_HANDLE_EX_FLAG_FROM_ADDRESS | GET_MODULE_HANDLE_EX_FLAG_UNCHANGED_REFCOUNT,
                                 reinterpret_cast<LPCWSTR>(&LoadLibraryW), &platform));
  EXPECT_NE(platform, module.get());
  EXPECT_EQ(GetModuleHandleW(u"libwinplat.so"), platform);
  WCHAR path[MAX_PATH];
  const std::u16string name(path, GetModuleFileNameW(platform, path, MAX_PATH));
  EXPECT_TRUE(name.ends_with(u"\\libwinplat.so")) << winplat::to_utf8(name);
  EXPECT_EQ(reinterpret_cast<void*>(&LoadLibraryW), reinterpret_cast<void*>(GetProcAddress(platform, "LoadLibraryW")));

  int on_the_stack = 0;
  SetLastError(0);
  EXPECT_FALSE(GetModuleHandleExW(GET_MODULE_HANDLE_EX_FLAG_FROM_ADDRESS,
                                  reinterpret_cast<LPCWSTR>(&on_the_stack), &found));
  EXPECT_EQ(found, nullptr);
  EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_MOD_NOT_FOUND));
  EXPECT_FALSE(GetModuleHandleExW(GET_MODULE_HANDLE_EX_FLAG_PIN | GET_MODULE_HANDLE_EX_FLAG_UNCHANGED_REFCOUNT,
                                  nullptr, &found));
  EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_INVALID_PARAMETER));
}

TEST_F(ModuleHandle, GetModuleHandleExTakesAReferenceUnlessToldNotTo) {
  HMODULE module = LoadLibraryW(u"fixturea.dll");
  ASSERT_TRUE(module);
  HMODULE referenced = nullptr;
  ASSERT_TRUE(GetModuleHandleExW(0, u"FIXTUREA.DLL", &referenced));
  EXPECT_EQ(referenced, module);
  EXPECT_TRUE(FreeLibrary(module));
  EXPECT_EQ(GetModuleHandleW(u"fixturea.dll"), module) << "the second reference keeps it";
  EXPECT_TRUE(FreeLibrary(referenced));
  EXPECT_EQ(GetModuleHandleW(u"fixturea.dll"), nullptr);

  // A copy of its own, as a pinned module stays for the rest of the process.
  fs::create_directories(root() / "c/pin");
  fs::copy_file(fixture_file("fixturea.dll"), root() / "c/pin/pinned.dll");
  module = LoadLibraryW(u"C:\\pin\\pinned.dll");
  HMODULE pinned = nullptr;
  ASSERT_TRUE(GetModuleHandleExW(GET_MODULE_HANDLE_EX_FLAG_PIN, u"pinned.dll", &pinned));
  EXPECT_EQ(pinned, module);
  EXPECT_TRUE(FreeLibrary(module));
  EXPECT_TRUE(FreeLibrary(module));
  EXPECT_EQ(GetModuleHandleW(u"pinned.dll"), module);
}

TEST_F(ModuleHandle, FileNamesFollowTheBufferSizeRules) {
  Loaded module(LoadLibraryW(u"fixturea.dll"));
  ASSERT_TRUE(module.get());
  const std::u16string full = fixture_windows_path("fixturea.dll");
  ASSERT_TRUE(full.starts_with(u"Z:\\"));
  const auto size = static_cast<DWORD>(full.size());
  struct Case {
    DWORD buffer;
    DWORD answer;
    DWORD error;  // 0: not set
    std::u16string text;
  } cases[] = {
      {size + 5, size, 0, full},
      {size + 1, size, 0, full},
      {size, size, ERROR_INSUFFICIENT_BUFFER, full.substr(0, size - 1)},
      {4, 4, ERROR_INSUFFICIENT_BUFFER, u"Z:\\"},
      {1, 1, ERROR_INSUFFICIENT_BUFFER, u""},
      {0, 0, ERROR_INSUFFICIENT_BUFFER, u""},
  };
  for (const Case& c : cases) {
    std::vector<WCHAR> wide(c.buffer + 1, u'#');
    SetLastError(0);
    EXPECT_EQ(GetModuleFileNameW(module.get(), wide.data(), c.buffer), c.answer) << c.buffer;
    EXPECT_EQ(GetLastError(), c.error) << c.buffer;
    if (c.buffer > 0) {
      EXPECT_EQ(std::u16string(wide.data()), c.text) << c.buffer;
    }
    EXPECT_EQ(wide[c.buffer], u'#') << "wrote past the buffer of " << c.buffer;

    std::vector<char> narrow(c.buffer + 1, '#');
    SetLastError(0);
    EXPECT_EQ(GetModuleFileNameA(module.get(), narrow.data(), c.buffer), c.answer) << c.buffer;
    EXPECT_EQ(GetLastError(), c.error) << c.buffer;
    if (c.buffer > 0) {
      EXPECT_EQ(std::string(narrow.data()), winplat::to_utf8(c.text)) << c.buffer;
    }
    EXPECT_EQ(narrow[c.buffer], '#');
  }
  int not_a_module = 0;
  WCHAR path[MAX_PATH];
  EXPECT_EQ(GetModuleFileNameW(reinterpret_cast<HMODULE>(&not_a_module), path, MAX_PATH), 0u);
  EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_MOD_NOT_FOUND));
}

TEST_F(ModuleHandle, AModuleInsideTheMachineRootIsNamedByItsDrivePath) {
  const fs::path folder = root() / "c/windows/system32/spool/drivers/x64/3";
  fs::create_directories(folder);
  fs::copy_file(fixture_file("fixturea.dll"), folder / "jivtest.dll");
  Loaded module(LoadLibraryW(u"C:\\Windows\\System32\\SPOOL\\drivers\\x64\\3\\JIVTEST.DLL"));
  ASSERT_TRUE(module.get()) << GetLastError();
  WCHAR path[MAX_PATH];
  const DWORD length = GetModuleFileNameW(module.get(), path, MAX_PATH);
  EXPECT_EQ(std::u16string(path, length), u"C:\\windows\\system32\\spool\\drivers\\x64\\3\\jivtest.dll");
  EXPECT_EQ(GetModuleHandleW(u"c:\\windows\\system32\\spool\\drivers\\x64\\3\\jivtest.dll"), module.get());
}

TEST_F(ModuleHandle, AProgramIsAModuleWithItsOwnResources) {
  const fs::path peer = winplat::testing::test_bin_dir() / "module_program_peer";
  const module_test::ProcessResult result = module_test::run(peer.string());
  ASSERT_EQ(result.exit_code, 0) << result.output;
  EXPECT_EQ(result.output, "path=" + winplat::to_utf8(winplat::to_windows_path(peer)) +
                               "\nstring=Program string\nself=yes\n");
}
