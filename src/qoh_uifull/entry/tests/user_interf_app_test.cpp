// The application object starts with the module and keeps its instance for the pages.

#include <gtest/gtest.h>

#include "base/modules.h"
#include "entry/own_module.h"
#include "entry/product_dialogs.h"
#include "entry_test_support.h"
#include "entry/user_interf_app.h"
#include "sheet/splash_wnd.h"

extern "C" BOOL WINAPI DllMain(HINSTANCE, DWORD reason, LPVOID);

namespace {

// Starting the module installs the DLL's dialogs and switches the splash picture on for the whole program;
// each test takes both back, so that the tests after it still find the stand-in dialogs and no splash.
class UserInterfAppTest : public ::testing::Test {
 protected:
  void TearDown() override {
    RemoveProductDialogs();
    CSplashWnd::EnableSplashScreen(false);
  }
};

TEST_F(UserInterfAppTest, StartingTheModuleStartsTheApplicationAndKeepsTheInstance) {
  AFX_MANAGE_STATE(AfxGetStaticModuleState());
  auto* app = dynamic_cast<CUserInterfApp*>(AfxGetApp());
  ASSERT_NE(app, nullptr);
  EXPECT_EQ(ModuleInstance(), OwnModule());
  ASSERT_TRUE(DllMain(nullptr, DLL_PROCESS_ATTACH, nullptr));
  EXPECT_EQ(ModuleInstance(), app->m_hInstance);
  EXPECT_EQ(ModuleInstance(), AfxGetInstanceHandle());
}

TEST_F(UserInterfAppTest, TheDllLoadsAndUnloadsWithItsApplication) {
  winplat::testing::FreshMachineRoot root;
  HMODULE ui = LoadLibraryW(entry_test::Built("jivfykmui.dll").c_str());
  ASSERT_NE(ui, nullptr) << GetLastError();
  EXPECT_NE(GetProcAddress(ui, "DllMain"), nullptr);
  EXPECT_TRUE(FreeLibrary(ui));
}

TEST_F(UserInterfAppTest, StartingTheModuleSwitchesTheSplashPictureOn) {
  winplat::testing::FreshMachineRoot root;
  AFX_MANAGE_STATE(AfxGetStaticModuleState());
  CSplashWnd::EnableSplashScreen(false);
  ASSERT_TRUE(DllMain(nullptr, DLL_PROCESS_ATTACH, nullptr));
  CWnd owner;
  ASSERT_TRUE(owner.CreateEx(0, AfxRegisterWndClass(0), u"sheet", WS_POPUP, 0, 0, 600, 400, nullptr, nullptr));
  CSplashWnd::ShowSplashScreen(&owner);
  CSplashWnd* splash = CSplashWnd::Current();
  EXPECT_NE(splash, nullptr);
  if (splash) splash->DestroyWindow();
  owner.DestroyWindow();
  CSplashWnd::EnableSplashScreen(false);
}

}  // namespace
