#pragma once
// What the tests of the pages' option dialogs share: a printer of the colour model whose driver is the built
// package with its English language DLL and a German one whose texts name their ids; a sheet context over a
// DEVMODE whose bytes are a pattern, so that a test sees every byte a dialog writes; the topics the help
// control was asked for.

#include <gtest/gtest.h>

#include <cstddef>
#include <cstdint>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <memory>
#include <string>
#include <vector>

#include "base/modules.h"
#include "base/resources.h"
#include "base/winplat.h"
#include "entry/help_display.h"
#include "settings/registry_operations.h"
#include "settings/tests/definition_fixture_support.h"
#include "settings/tests/plot_devmode_test_support.h"
#include "sheet/property_sheet_context.h"
#include "spooler/winspool.h"
#include "testing/test_printers.h"
#include "ui_test_support.h"

namespace option_dialog_test {

inline constexpr char16_t kDriverName[] = u"Nimbel Option Plotter";
inline constexpr char16_t kPrinterName[] = u"Nimbel Option Plotter 1";
inline constexpr char16_t kHelpFile[] = u"C:\\drv\\help\\plotter_en.chm";
inline constexpr std::int32_t kGerman = 3;

inline std::u16string Built(const std::filesystem::path& path) { return winplat::to_windows_path(path); }

// The help file's page of a topic, as the help control is asked for it.
inline std::u16string TopicPage(std::u16string_view topic) {
  return std::u16string(kHelpFile) + u"::/JVFYK_LA-" + std::u16string(topic) + u".htm>second";
}

// A field of the DEVMODE by its place in the record.
struct Field {
  std::size_t offset;
  std::size_t size;
};

template <class T>
Field FieldOf(const DriverDevMode& devMode, const T& member) {
  return {static_cast<std::size_t>(reinterpret_cast<const char*>(&member) - reinterpret_cast<const char*>(&devMode)),
          sizeof(T)};
}

using Image = std::vector<std::uint8_t>;

inline Image StoredImage(const DriverDevMode& devMode) {
  const auto* bytes = reinterpret_cast<const std::uint8_t*>(&devMode);
  return Image(bytes, bytes + kStoredDevModeSize);
}

// Fails for every byte that differs outside the fields a dialog owns.
inline void ExpectChangedOnly(const Image& before, const Image& after, const std::vector<Field>& owned) {
  ASSERT_EQ(before.size(), after.size());
  for (std::size_t i = 0; i < before.size(); ++i) {
    if (before[i] == after[i]) continue;
    bool inOwned = false;
    for (const Field& field : owned) inOwned = inOwned || (i >= field.offset && i < field.offset + field.size);
    EXPECT_TRUE(inOwned) << "byte " << i << " changed outside the dialog's fields";
  }
}

class OptionDialogTest : public UiTest {
 protected:
  void SetUp() override {
    UiTest::SetUp();
    const std::filesystem::path staging = root() / "c" / "staging";
    std::filesystem::create_directories(staging);
    const std::vector<char> definition = definition_test::FixtureBytes("colour_model.def");
    ASSERT_FALSE(definition.empty()) << "the scrambled colour model is built beside the tests";
    std::ofstream(staging / "colour.def", std::ios::binary)
        .write(definition.data(), static_cast<std::streamsize>(definition.size()));
    const std::filesystem::path built = winplat::testing::output_dir();
    const std::filesystem::path german =
        std::filesystem::path(WINPLAT_TEST_BIN_DIR) / "sheet_fixtures" / "jivfyklde.dll";
    const winplat::testing::TestDriver driver{kDriverName,
                                              Built(built / "jivfyk.dll"),
                                              u"C:\\staging\\colour.def",
                                              Built(built / "jivfykmui.dll"),
                                              u"",
                                              {Built(built / "jivfyklen.dll"), Built(german)}};
    ASSERT_TRUE(winplat::testing::add_test_driver(driver, APD_COPY_NEW_FILES)) << GetLastError();
    printer_ = winplat::testing::add_test_printer(kPrinterName, kDriverName);
    ASSERT_NE(printer_, nullptr) << GetLastError();
    ASSERT_EQ(CRegistryOperations(printer_).DefinePrinterInReg(), 1);

    const auto helpControl = winplat::map_path(Built(built / "hhctrl.ocx"));
    const auto systemCopy = winplat::map_path(u"C:\\Windows\\System32\\hhctrl.ocx");
    ASSERT_TRUE(helpControl && systemCopy);
    std::filesystem::create_directories(systemCopy->parent_path());
    std::filesystem::copy_file(*helpControl, *systemCopy, std::filesystem::copy_options::overwrite_existing);

    // Every byte a pattern, then the settings every dialog reads made sound.
    auto* bytes = reinterpret_cast<std::uint8_t*>(devMode_.get());
    for (std::size_t i = 0; i < kDriverDevModeSize; ++i) bytes[i] = static_cast<std::uint8_t>(i * 37 + 11);
    devMode_->LanguageIndex = 0;
    devMode_->Color = 0;

    description_ = std::make_unique<devmode_test::FixtureDescription>("colour_model.def");
    context_.devMode = devMode_.get();
    context_.printer = printer_;
    context_.description = description_->get();
    context_.moduleInstance = AfxGetResourceHandle();
    context_.helpPath = helpPath_.data();
  }

  void TearDown() override {
    ReleaseHelpControl();
    if (context_.languageModule) FreeLibrary(context_.languageModule);
    if (printer_) ClosePrinter(printer_);
    UiTest::TearDown();
  }

  template <class Dialog>
  INT_PTR Run(Dialog& dialog, winplat::ui::DialogScript script) {
    driver().expect_dialog(std::move(script));
    return dialog.DoModal();
  }

  // The topics shown since the last call.
  std::vector<std::u16string> ShownTopics() {
    std::vector<std::u16string> topics;
    const std::vector<winplat::ui::ShellCall> calls = driver().shell_calls();
    for (std::size_t i = seenCalls_; i < calls.size(); ++i) {
      if (calls[i].call == "HtmlHelpW") topics.push_back(calls[i].file);
    }
    seenCalls_ = calls.size();
    return topics;
  }

  // F1 and the context menu on the control, in an open dialog.
  static void AskHelp(winplat::ui::DialogSession& session, int control) {
    session.help(control);
    SendMessageW(session.handle(), WM_CONTEXTMENU, reinterpret_cast<WPARAM>(session.item(control)), MAKELPARAM(5, 5));
  }

  // What the help rows of a control should open: its topic twice (F1 and the context menu), or nothing.
  static std::vector<std::u16string> TopicsOf(std::u16string_view topic) {
    if (topic.empty()) return {};
    return {TopicPage(topic), TopicPage(topic)};
  }

  PrinterDescription& d() { return **description_; }

  HANDLE printer_ = nullptr;
  std::unique_ptr<devmode_test::FixtureDescription> description_;  // parsed once the machine root stands
  std::unique_ptr<DriverDevMode> devMode_ = devmode_test::ZeroedDevMode();
  PropertySheetContext context_;
  std::u16string helpPath_ = kHelpFile;

 private:
  std::size_t seenCalls_ = 0;
};

}  // namespace option_dialog_test
