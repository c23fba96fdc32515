#pragma once
// What the tests of the printable area, cut size and advanced folding dialogs share: a sheet context over a
// hand-filled description and a patterned DEVMODE, the dialog run modally by a script, the comparison of
// the stored settings image outside the fields a dialog owns, and the help control that records the topics
// it shows.

#include <gtest/gtest.h>

#include <cstddef>
#include <cstring>
#include <filesystem>
#include <initializer_list>
#include <memory>
#include <string>
#include <vector>

#include "base/modules.h"
#include "base/resources.h"
#include "base/winplat.h"
#include "entry/help_display.h"
#include "settings/tests/plot_devmode_test_support.h"
#include "sheet/property_sheet_context.h"
#include "testing/machine_root_fixture.h"
#include "ui_test_support.h"

namespace area_dialog_test {

inline constexpr char16_t kHelpFile[] = u"C:\\drv\\help\\plotter_en.chm";

// A field of the settings image, by its name.
struct Field {
  const char* name;
  std::size_t offset;
  std::size_t size;
};
#define AREA_DEVMODE_FIELD(field) \
  area_dialog_test::Field { #field, offsetof(DriverDevMode, field), sizeof(DriverDevMode::field) }

// The offsets of the stored image (its first 3416 bytes) that differ outside the owned fields.
inline std::vector<std::size_t> ChangedOutside(const DriverDevMode& before, const DriverDevMode& after,
                                               std::initializer_list<Field> owned) {
  const auto* a = reinterpret_cast<const unsigned char*>(&before);
  const auto* b = reinterpret_cast<const unsigned char*>(&after);
  std::vector<std::size_t> changed;
  for (std::size_t i = 0; i < kStoredDevModeSize; ++i) {
    bool isOwned = false;
    for (const Field& field : owned) isOwned = isOwned || (i >= field.offset && i < field.offset + field.size);
    if (!isOwned && a[i] != b[i]) changed.push_back(i);
  }
  return changed;
}

inline bool SameImage(const DriverDevMode& a, const DriverDevMode& b) {
  return std::memcmp(&a, &b, kStoredDevModeSize) == 0;
}

// The English text of a string id, as the dialogs show it.
inline std::u16string TextOf(UINT id) {
  WCHAR text[500] = {};
  LoadStringW(AfxGetResourceHandle(), id, text, 500);
  return text;
}

class AreaDialogTest : public UiTest {
 protected:
  void SetUp() override {
    UiTest::SetUp();
    description_ = std::make_unique<PrinterDescription>();
    std::memset(description_.get(), 0, sizeof *description_);
    devMode_ = devmode_test::ZeroedDevMode();
    // Every byte of the image carries a value, so that a stray write shows.
    auto* bytes = reinterpret_cast<unsigned char*>(devMode_.get());
    for (std::size_t i = 0; i < kStoredDevModeSize; ++i) bytes[i] = static_cast<unsigned char>(i * 37 + 11);
    devMode_->LanguageIndex = 0;
    context_.devMode = devMode_.get();
    context_.description = description_.get();
    context_.moduleInstance = AfxGetResourceHandle();
    // The program itself as the language module: it has no GetString, so the texts come from the module's
    // own English table.
    context_.languageModule = GetModuleHandleW(nullptr);
    context_.helpPath = helpPath_.data();
  }
  void TearDown() override {
    ReleaseHelpControl();
    UiTest::TearDown();
  }

  // Runs the dialog over the context; the script plays the user. The caller's settings must come through
  // unchanged whatever the dialog answers: only the opener copies the dialog's settings back.
  template <typename Dialog>
  INT_PTR Run(Dialog& dialog, winplat::ui::DialogScript script) {
    const DriverDevMode before = *devMode_;
    dialog.context = &context_;
    driver().expect_dialog(std::move(script));
    const INT_PTR result = dialog.DoModal();
    EXPECT_TRUE(SameImage(before, *devMode_)) << "the dialog wrote into the caller's settings";
    return result;
  }

  // The help control of the machine, which records the topics it is asked to show.
  void InstallHelpControl() {
    const auto from = winplat::map_path(winplat::to_windows_path(winplat::testing::output_dir() / "hhctrl.ocx"));
    const auto to = winplat::map_path(u"C:\\Windows\\System32\\hhctrl.ocx");
    ASSERT_TRUE(from && to);
    std::filesystem::create_directories(to->parent_path());
    std::filesystem::copy_file(*from, *to, std::filesystem::copy_options::overwrite_existing);
  }

  // What WM_HELP on each control opens: its topic's page, or nothing for a control without one.
  struct HelpCase {
    int control;
    const char16_t* topic;  // null: no topic
  };
  void ExpectHelp(winplat::ui::DialogSession& session, std::initializer_list<HelpCase> cases) {
    for (const HelpCase& c : cases) {
      SCOPED_TRACE(c.control);
      session.help(c.control);
      const std::vector<std::u16string> shown = ShownTopics();
      if (c.topic == nullptr) {
        EXPECT_TRUE(shown.empty());
      } else {
        ASSERT_EQ(shown.size(), 1u);
        EXPECT_EQ(shown[0], std::u16string(kHelpFile) + u"::/JVFYK_LA-" + c.topic + u".htm>second");
      }
    }
  }

  PrinterDescription& d() { return *description_; }
  DriverDevMode& settings() { return *devMode_; }

  std::unique_ptr<PrinterDescription> description_;
  std::unique_ptr<DriverDevMode> devMode_;
  PropertySheetContext context_;
  std::u16string helpPath_ = kHelpFile;

 private:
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

  std::size_t seenCalls_ = 0;
};

}  // namespace area_dialog_test
