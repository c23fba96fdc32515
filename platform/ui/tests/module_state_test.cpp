// Per-module framework state: a library's application object, instance and resources are its own, and
// AFX_MANAGE_STATE enters them for a scope only.

#include <gtest/gtest.h>

#include "base/modules.h"
#include "demo_ids.h"
#include "fixtures/fixture_afxmodule.h"
#include "ui/afxwin.h"
#include "ui_test_support.h"

namespace {

// The tests load the fixtureafx.dll library and call its FixtureModuleLook export. That export
// fills a FixtureModuleView with the instance, resource handle, application object and title the
// library sees, either entering its own module state or not. SetUp resolves the exports and
// fetches the library's application object, and TearDown frees the library. Each test compares
// what the library sees with the program's own module handle and application object, and checks
// that a scope entered with AFX_MANAGE_STATE leaves the thread's state as it was once the scope
// ends.
class ModuleStateTest : public UiTest {
 protected:
  void SetUp() override {
    UiTest::SetUp();
    const std::u16string path = winplat::to_windows_path(winplat::testing::output_dir() / "fixtureafx.dll");
    library_ = LoadLibraryW(path.c_str());
    ASSERT_NE(library_, nullptr);
    look_ = reinterpret_cast<FixtureModuleLookProc>(GetProcAddress(library_, "FixtureModuleLook"));
    module_app_ = reinterpret_cast<FixtureModuleAppProc>(GetProcAddress(library_, "FixtureModuleApp"))();
    ASSERT_NE(look_, nullptr);
  }
  void TearDown() override {
    if (library_) FreeLibrary(library_);
    UiTest::TearDown();
  }
  // Passing TRUE makes the library enter its own module state before it looks. Passing FALSE makes
  // it look from the program's state.
  FixtureModuleView look(BOOL manage) {
    FixtureModuleView view{};
    look_(manage, &view);
    return view;
  }
  HMODULE library_ = nullptr;
  FixtureModuleLookProc look_ = nullptr;
  CWinApp* module_app_ = nullptr;
};

TEST_F(ModuleStateTest, EachModuleHasItsOwnApplicationInstanceAndResources) {
  // Constructing this object makes it the application of the program's module state for the rest
  // of the test.
  CWinApp program_app(u"Program");
  const HMODULE program = GetModuleHandleW(nullptr);
  EXPECT_EQ(AfxGetApp(), &program_app);
  EXPECT_EQ(AfxGetInstanceHandle(), program);
  EXPECT_EQ(module_app_->m_hInstance, library_);

  const FixtureModuleView managed = look(TRUE);
  EXPECT_EQ(managed.instance, library_);
  EXPECT_EQ(managed.resources, library_);
  EXPECT_EQ(managed.app, module_app_);
  EXPECT_EQ(utf8(managed.title), "Module's own title");

  // Without entering its state, a library works in the program's, as an MFC regular DLL does.
  const FixtureModuleView unmanaged = look(FALSE);
  EXPECT_EQ(unmanaged.instance, program);
  EXPECT_EQ(unmanaged.app, &program_app);
  // Here the title comes from the program's resources rather than the library's.
  EXPECT_EQ(utf8(unmanaged.title), "Demo settings");

  EXPECT_EQ(AfxGetApp(), &program_app) << "the scope's end restores the thread's state";
  EXPECT_EQ(AfxGetResourceHandle(), program);
}

TEST_F(ModuleStateTest, ResourceHandleIsSetForTheStateEnteredOnly) {
  // This changes only the program's state. The next LoadString therefore reads the library's
  // string table.
  AfxSetResourceHandle(library_);
  CString title;
  title.LoadString(IDS_DEMO_TITLE);
  EXPECT_EQ(utf8(static_cast<LPCWSTR>(title)), "Module's own title");
  {
    // The library's state stays entered until the closing brace. The resource handle set inside
    // the scope is stored in that state only.
    AFX_MANAGE_STATE(winplat::ui::module_state_at(module_app_));
    AfxSetResourceHandle(GetModuleHandleW(nullptr));
    EXPECT_EQ(AfxGetResourceHandle(), GetModuleHandleW(nullptr));
    EXPECT_EQ(AfxGetInstanceHandle(), library_);
  }
  EXPECT_EQ(AfxGetResourceHandle(), library_);
  // The library's state now points at the program module, so its title lookup finds the program's
  // string.
  EXPECT_EQ(utf8(look(TRUE).title), "Demo settings") << "the library's state kept its own setting";
  // Both states have their resource handle cleared. The test expects a null handle to read back as
  // the program module.
  winplat::ui::module_state_at(module_app_)->m_hCurrentResourceHandle = nullptr;
  AfxSetResourceHandle(nullptr);
  EXPECT_EQ(AfxGetResourceHandle(), GetModuleHandleW(nullptr));
}

}  // namespace
