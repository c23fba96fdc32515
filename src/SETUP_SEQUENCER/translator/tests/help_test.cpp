// Language codes and the setup help: the help file beside the program or in its "setup" folder, and the
// topic each wizard page opens through the help control.

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "translator/translator.h"
#include "translator_test_support.h"
#include "ui/modal_driver.h"

namespace {

namespace fs = std::filesystem;
using translator_test::Utf8;

// Indexes 0 to 21 are checked: 0 and 21 lie outside 1 to 20 and fall back to "US". Index 18 is
// itself "US", and 19 and 20 both give "ZT" because the two Chinese languages share one help file.
TEST(LanguageCode, ByLanguageIndex) {
  const char* const codes[] = {"US", "CZ", "DA", "DE", "EN", "ES", "FR", "FI", "HU", "IT", "JA",
                               "KO", "NL", "NO", "PL", "PT", "RU", "SV", "US", "ZT", "ZT", "US"};
  for (int language = 0; language <= 21; ++language) {
    EXPECT_EQ(Utf8(GetLanguageCode(language)), codes[language]) << language;
  }
  EXPECT_EQ(Utf8(GetLanguageCode(-5)), "US");
}

class HelpTest : public winplat::testing::MachineRootTest {
 protected:
  void SetUp() override {
    RemoveSetupFolder();
    // The modal driver is shared by all tests, so it is reset before and after each one;
    // TopicsShown then reads only the calls this test made.
    Driver().reset();
    const auto control = winplat::map_path(u"C:\\windows\\system32\\hhctrl.ocx");
    ASSERT_TRUE(control);
    fs::create_directories(control->parent_path());
    fs::copy_file(winplat::testing::output_dir() / "hhctrl.ocx", *control, fs::copy_options::overwrite_existing);
  }
  void TearDown() override {
    RemoveSetupFolder();
    Driver().reset();
  }

  static winplat::ui::ModalDriver& Driver() { return winplat::ui::ModalDriver::instance(); }
  static fs::path SetupFolder() { return winplat::testing::test_bin_dir() / "setup"; }
  static void RemoveSetupFolder() {
    std::error_code ignored;
    fs::remove_all(SetupFolder(), ignored);
  }
  // The folder of the test program as Windows names it, with its closing backslash.
  static std::string ProgramFolder() {
    return Utf8(winplat::to_windows_path(winplat::testing::test_bin_dir())) + "\\";
  }

  // Every recorded call must be HtmlHelpW with operation 0 (HH_DISPLAY_TOPIC). The files are
  // returned in call order and are the topic strings that ShowPageHelp built.
  std::vector<std::string> TopicsShown() const {
    std::vector<std::string> files;
    for (const auto& call : Driver().shell_calls()) {
      EXPECT_EQ(call.call, "HtmlHelpW");
      EXPECT_EQ(Utf8(call.operation), "0") << "HH_DISPLAY_TOPIC";
      files.push_back(Utf8(call.file));
    }
    return files;
  }
};

TEST_F(HelpTest, HelpFileBesideTheProgramOrInItsSetupFolder) {
  const struct {
    bool setupFolder;
    int language;
    std::string base;  // after the program's folder
  } cases[] = {
      {false, 4, "jiv_drv_setup_EN.chm::/jiv_drv_setup-M"},
      {false, 19, "jiv_drv_setup_ZT.chm::/jiv_drv_setup-M"},
      {false, 20, "jiv_drv_setup_ZT.chm::/jiv_drv_setup-M"},
      {false, 0, "jiv_drv_setup_US.chm::/jiv_drv_setup-M"},
      {true, 3, "setup\\jiv_drv_setup_DE.chm::/jiv_drv_setup-M"},
      {true, 18, "setup\\jiv_drv_setup_US.chm::/jiv_drv_setup-M"},
  };
  // The folder is made or removed before each case because BuildHelpPath looks for it at the
  // moment it is called.
  for (const auto& c : cases) {
    if (c.setupFolder) {
      fs::create_directories(SetupFolder());
    } else {
      RemoveSetupFolder();
    }
    CTranslator translator;
    translator.BuildHelpPath(c.language);
    EXPECT_EQ(Utf8(translator.GetHelpBase()), ProgramFolder() + c.base) << c.language;
    EXPECT_EQ(translator.GetLanguage(), c.language);
  }
}

// BuildHelpPath only checks that GetFileAttributesW finds something named "setup", not that it is
// a directory, so a plain file also moves the help path into "setup\".
TEST_F(HelpTest, AFileNamedSetupCountsAsTheFolder) {
  { std::ofstream(SetupFolder()) << "not a folder"; }
  CTranslator translator;
  translator.BuildHelpPath(4);
  EXPECT_EQ(Utf8(translator.GetHelpBase()), ProgramFolder() + "setup\\jiv_drv_setup_EN.chm::/jiv_drv_setup-M");
}

TEST_F(HelpTest, EachPageOpensItsTopic) {
  CTranslator translator;
  translator.BuildHelpPath(6);
  const std::string base = ProgramFolder() + "jiv_drv_setup_FR.chm::/jiv_drv_setup-M";
  const int topics[] = {105346, 105347, 105376, 105376, 105376, 106014, 106014, 105348, 105363, 105370, 105370, 105374,
                        105374, 105375, 105373, 105370, 106025, 106026, 106028, 105994, 106014, 106029, 106029};
  // Pages 0 to 22 each open one topic. Pages 23, 24 and -1 fall outside the topic table and return
  // before any call, so exactly 23 calls are expected. For example, page 0 gives base +
  // "105346.htm>second".
  for (int page = 0; page <= 24; ++page) translator.ShowPageHelp(page, nullptr);
  translator.ShowPageHelp(-1, nullptr);
  const std::vector<std::string> shown = TopicsShown();
  ASSERT_EQ(shown.size(), std::size(topics)) << "pages 23 and above open nothing";
  for (std::size_t page = 0; page < shown.size(); ++page) {
    EXPECT_EQ(shown[page], base + std::to_string(topics[page]) + ".htm>second") << "page " << page;
  }
}

}  // namespace
