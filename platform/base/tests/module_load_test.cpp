// LoadLibraryW and friends: finding modules, binding their exports apart, reference counts, DllMain.

#include <dlfcn.h>

#include "base/resources.h"
#include "module_test_support.h"

namespace fs = std::filesystem;
using module_test::fixture_file;
using module_test::fixture_value;
using module_test::fixture_windows_path;
using module_test::Loaded;

class ModuleLoad : public module_test::ModuleTest {
 protected:
  // Puts a copy of a fixture under another name into a folder of the machine root.
  fs::path copy_fixture(const char* fixture, const fs::path& folder, const char* name) {
    fs::create_directories(folder);
    fs::copy_file(fixture_file(fixture), folder / name, fs::copy_options::overwrite_existing);
    return folder / name;
  }
};

TEST_F(ModuleLoad, FindsAModuleByPathOrByNameInAnyCase) {
  const std::u16string path = fixture_windows_path("fixturea.dll");
  for (const std::u16string& name : {path, winplat::fold_case(path), std::u16string(u"fixturea.dll"),
                                     std::u16string(u"FIXTUREA.DLL"), std::u16string(u"FixtureA"),
                                     std::u16string(u"fixturea.dll.")}) {
    Loaded module(LoadLibraryW(name.c_str()));
    ASSERT_TRUE(module.get()) << winplat::to_utf8(name) << " error " << GetLastError();
    EXPECT_EQ(fixture_value(module.get()), 1) << winplat::to_utf8(name);
  }
  Loaded ansi(LoadLibraryA("fixtureb.dll"));
  EXPECT_EQ(fixture_value(ansi.get()), 2);
}

TEST_F(ModuleLoad, BareNamesAreLookedForInSearchOrder) {
  const fs::path system = root() / "c/windows/system32";
  const fs::path current = root() / "c/work";
  const fs::path extra = root() / "c/extra";
  const fs::path host_extra = root() / "elsewhere";
  copy_fixture("fixtureb.dll", system, "insystem.dll");
  copy_fixture("fixtureb.dll", current, "incurrent.dll");
  copy_fixture("fixtureb.dll", extra, "inextra.dll");
  copy_fixture("fixtureb.dll", host_extra, "InHost.dll");
  // The program's folder comes before the system folder, the system folder before the current one.
  copy_fixture("fixtureb.dll", system, "fixturea.dll");
  copy_fixture("fixturea.dll", system, "order.dll");
  copy_fixture("fixtureb.dll", current, "order.dll");
  // The current folder is the process's: it goes back to what it was, for the tests after this one.
  const std::u16string previous_folder = winplat::current_folder();
  ASSERT_TRUE(winplat::set_current_folder(u"C:\\Work"));
  const std::string module_path = "C:\\extra;" + host_extra.string();
  setenv("WINPLAT_MODULE_PATH", module_path.c_str(), 1);

  struct Case {
    const char16_t* name;
    int value;
    fs::path file;
  } cases[] = {
      {u"INSYSTEM.DLL", 2, system / "insystem.dll"},     {u"incurrent.dll", 2, current / "incurrent.dll"},
      {u"inextra", 2, extra / "inextra.dll"},             {u"inhost.dll", 2, host_extra / "InHost.dll"},
      {u"fixturea.dll", 1, fixture_file("fixturea.dll")}, {u"order.dll", 1, system / "order.dll"},
  };
  for (const Case& c : cases) {
    Loaded module(LoadLibraryW(c.name));
    ASSERT_TRUE(module.get()) << winplat::to_utf8(c.name) << " error " << GetLastError();
    EXPECT_EQ(fixture_value(module.get()), c.value) << winplat::to_utf8(c.name);
    WCHAR path[MAX_PATH];
    const DWORD length = GetModuleFileNameW(module.get(), path, MAX_PATH);
    EXPECT_EQ(std::u16string(path, length), winplat::to_windows_path(c.file)) << winplat::to_utf8(c.name);
  }
  unsetenv("WINPLAT_MODULE_PATH");
  winplat::set_current_folder(previous_folder);
}

TEST_F(ModuleLoad, SameNamedExportsOfTwoModulesStayApart) {
  Loaded a(LoadLibraryW(u"fixturea.dll"));
  Loaded b(LoadLibraryW(u"fixtureb.dll"));
  ASSERT_TRUE(a.get() && b.get());
  EXPECT_NE(a.get(), b.get());
  EXPECT_EQ(fixture_value(a.get()), 1);
  EXPECT_EQ(fixture_value(b.get()), 2);
  EXPECT_NE(GetProcAddress(a.get(), "DllMain"), GetProcAddress(b.get(), "DllMain"));
  // Each module's own code sees its own handle and its own resources.
  for (HMODULE module : {a.get(), b.get()}) {
    auto own = module_test::export_of<module_test::FixtureOwnModuleProc>(module, "FixtureOwnModule");
    ASSERT_TRUE(own);
    EXPECT_EQ(own(), module);
  }
  WCHAR text[32];
  ASSERT_GT(LoadStringW(a.get(), IDS_HELLO, text, 32), 0);
  EXPECT_EQ(std::u16string(text), u"Hello from A");
  ASSERT_GT(LoadStringW(b.get(), IDS_HELLO, text, 32), 0);
  EXPECT_EQ(std::u16string(text), u"Hello from B");
}

TEST_F(ModuleLoad, LoadsAreCountedAndTheLastFreeUnloads) {
  const std::string file = fixture_file("fixturea.dll").string();
  HMODULE first = LoadLibraryW(fixture_windows_path("fixturea.dll").c_str());
  HMODULE second = LoadLibraryW(u"FIXTUREA");
  ASSERT_TRUE(first);
  EXPECT_EQ(first, second);
  EXPECT_EQ(events(), std::vector<std::string>{"attach fixturea"});

  EXPECT_TRUE(FreeLibrary(first));
  EXPECT_EQ(GetModuleHandleW(u"fixturea.dll"), first);
  EXPECT_EQ(events(), std::vector<std::string>{"attach fixturea"});

  EXPECT_TRUE(FreeLibrary(second));
  EXPECT_EQ(events(), (std::vector<std::string>{"attach fixturea", "detach fixturea"}));
  EXPECT_EQ(GetModuleHandleW(u"fixturea.dll"), nullptr);
  EXPECT_EQ(dlopen(file.c_str(), RTLD_NOW | RTLD_NOLOAD), nullptr) << "still mapped";
  EXPECT_FALSE(FreeLibrary(first));
  EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_MOD_NOT_FOUND));

  // Loaded again, it is attached again.
  Loaded again(LoadLibraryW(u"fixturea.dll"));
  EXPECT_EQ(events().size(), 3u);
}

// A module's static data lives and dies with it: freed to no reference, the library is unmapped, and loaded
// again it starts afresh, as on Windows.
TEST_F(ModuleLoad, AModuleLoadedAgainStartsWithFreshStatics) {
  using Count = int (*)();
  const std::string file = fixture_file("fixtureb.dll").string();
  for (int round = 0; round < 2; ++round) {
    Loaded module(LoadLibraryW(u"fixtureb.dll"));
    ASSERT_TRUE(module.get());
    const auto next = module_test::export_of<Count>(module.get(), "FixtureNextCount");
    ASSERT_TRUE(next);
    EXPECT_EQ(next(), 1) << "round " << round;
    EXPECT_EQ(next(), 2) << "round " << round;
  }
  EXPECT_EQ(dlopen(file.c_str(), RTLD_NOW | RTLD_NOLOAD), nullptr) << "still mapped";
}

TEST_F(ModuleLoad, AFalseAttachFailsTheLoad) {
  setenv("MODULE_FIXTURE_FAIL_ATTACH", "1", 1);
  HMODULE module = LoadLibraryW(u"fixtureb.dll");
  const DWORD error = GetLastError();
  unsetenv("MODULE_FIXTURE_FAIL_ATTACH");
  EXPECT_EQ(module, nullptr);
  EXPECT_EQ(error, static_cast<DWORD>(ERROR_DLL_INIT_FAILED));
  EXPECT_EQ(events(), (std::vector<std::string>{"attach fixtureb", "detach fixtureb"}));
  EXPECT_EQ(GetModuleHandleW(u"fixtureb.dll"), nullptr);
}

TEST_F(ModuleLoad, MissingModulesAndFilesThatAreNoModulesFail) {
  fs::create_directories(root() / "c/data");
  std::ofstream(root() / "c/data/notes.dll") << "not a library";
  struct Case {
    const char16_t* name;
    DWORD error;
  } cases[] = {
      {u"nosuch.dll", ERROR_MOD_NOT_FOUND},
      {u"C:\\nowhere\\fixturea.dll", ERROR_MOD_NOT_FOUND},
      {u"", ERROR_MOD_NOT_FOUND},
      {u"C:\\data\\NOTES.DLL", ERROR_BAD_EXE_FORMAT},
      {nullptr, ERROR_INVALID_PARAMETER},
  };
  for (const Case& c : cases) {
    SetLastError(0);
    EXPECT_EQ(LoadLibraryW(c.name), nullptr);
    EXPECT_EQ(GetLastError(), c.error) << (c.name ? winplat::to_utf8(c.name) : "null");
  }
}

TEST_F(ModuleLoad, GetProcAddressFindsOnlyTheModulesOwnExports) {
  Loaded module(LoadLibraryW(u"fixturea.dll"));
  ASSERT_TRUE(module.get());
  // LoadLibraryW is visible through the module's dependency on the platform, but it is not its export.
  for (const char* name : {"NoSuchExport", "LoadLibraryW", "winplat_export_ordinalsX"}) {
    SetLastError(0);
    EXPECT_EQ(GetProcAddress(module.get(), name), nullptr) << name;
    EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_PROC_NOT_FOUND)) << name;
  }
  int not_a_module = 0;
  EXPECT_EQ(GetProcAddress(reinterpret_cast<HMODULE>(&not_a_module), "FixtureValue"), nullptr);
  EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_MOD_NOT_FOUND));
}

TEST_F(ModuleLoad, OrdinalsComeFromTheModulesOrdinalTable) {
  Loaded module(LoadLibraryW(u"fixtureb.dll"));
  ASSERT_TRUE(module.get());
  const auto by_ordinal = [&](ULONG_PTR ordinal) {
    return GetProcAddress(module.get(), reinterpret_cast<LPCSTR>(ordinal));
  };
  EXPECT_EQ(by_ordinal(FIXTURE_VALUE_ORDINAL), GetProcAddress(module.get(), "FixtureValue"));
  EXPECT_EQ(reinterpret_cast<module_test::FixtureValueProc>(reinterpret_cast<void (*)()>(by_ordinal(FIXTURE_VALUE_ORDINAL)))(), 2);
  SetLastError(0);
  EXPECT_EQ(by_ordinal(FIXTURE_VALUE_ORDINAL + 1), nullptr);
  EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_PROC_NOT_FOUND));
}

TEST_F(ModuleLoad, ADataFileLoadGivesResourcesWithoutRunningTheModule) {
  HMODULE module = LoadLibraryExW(fixture_windows_path("fixturea.dll").c_str(), nullptr, LOAD_LIBRARY_AS_DATAFILE);
  ASSERT_TRUE(module);
  EXPECT_EQ(reinterpret_cast<ULONG_PTR>(module) & 1, 1u);
  EXPECT_TRUE(events().empty());
  WCHAR text[32];
  EXPECT_EQ(LoadStringW(module, IDS_HELLO, text, 32), 12);
  EXPECT_EQ(std::u16string(text), u"Hello from A");
  EXPECT_EQ(GetProcAddress(module, "FixtureValue"), nullptr);
  EXPECT_EQ(GetModuleHandleW(u"fixturea.dll"), nullptr);
  EXPECT_EQ(GetModuleFileNameW(module, text, 32), 0u);
  EXPECT_TRUE(FreeLibrary(module));
  EXPECT_EQ(LoadStringW(module, IDS_HELLO, text, 32), 0);
}
