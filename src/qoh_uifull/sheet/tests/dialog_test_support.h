#pragma once
// What the tests of the sheet's dialogs share: a sheet context over a DEVMODE whose bytes are a pattern, so
// that a test sees every byte a dialog writes; the comparison of the stored settings image outside the fields
// a dialog owns; the help control that records the topics it shows; and two fixtures over it: one with a
// printer of the colour model whose driver is the built package with its English language DLL and a German
// one whose texts name their ids, one with a hand-filled description.

#include <gtest/gtest.h>

#include <cstddef>
#include <cstdint>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <initializer_list>
#include <memory>
#include <span>
#include <string>
#include <utility>
#include <vector>

#include "base/modules.h"
#include "base/resources.h"
#include "base/winplat.h"
#include "entry/help_control.h"
#include "entry/help_display.h"
#include "settings/registry_operations.h"
#include "settings/tests/definition_fixture_support.h"
#include "settings/tests/plot_devmode_test_support.h"
#include "sheet/property_sheet_context.h"
#include "sheet/stored_form_copy.h"
#include "spooler/winspool.h"
#include "testing/machine_root_fixture.h"
#include "testing/test_printers.h"
#include "ui_test_support.h"

namespace dialog_test {

inline constexpr char16_t kDriverName[] = u"Nimbel Option Plotter";
inline constexpr char16_t kPrinterName[] = u"Nimbel Option Plotter 1";
inline constexpr char16_t kHelpFile[] = u"C:\\drv\\help\\plotter_en.chm";
inline constexpr std::int32_t kGerman = 3;

inline std::u16string Built(const std::filesystem::path& path) { return winplat::to_windows_path(path); }

// The help file's page of a topic, as the help control is asked for it.
inline std::u16string TopicPage(std::u16string_view topic) {
  return std::u16string(kHelpFile) + u"::/JVFYK_LA-" + std::u16string(topic) + u".htm>second";
}

// A printer on "plotter1:9100" of a driver made of the built sheet modules, whose definition file `definition`
// is staged under the machine root as C:\staging\<definitionFile>, with `moreFiles` beside the modules; its
// registry keys are defined, as an installer leaves them. `printer` stays null when any step fails.
inline void AddRoadPrinter(const std::filesystem::path& machineRoot, const char16_t* driverName,
                           const char16_t* printerName, const std::vector<char>& definition,
                           const std::u16string& definitionFile, const std::vector<std::u16string>& moreFiles,
                           HANDLE& printer) {
  const std::filesystem::path staging = machineRoot / "c" / "staging";
  std::filesystem::create_directories(staging);
  ASSERT_FALSE(definition.empty());
  std::ofstream(staging / definitionFile, std::ios::binary)
      .write(definition.data(), static_cast<std::streamsize>(definition.size()));
  const std::filesystem::path built = winplat::testing::output_dir();
  winplat::testing::TestDriver driver{driverName,
                                      Built(built / "jivfyk.dll"),
                                      u"C:\\staging\\" + definitionFile,
                                      Built(built / "jivfykpui.dll"),
                                      u"",
                                      {Built(built / "jivfykmui.dll"), Built(built / "jivfyksui.dll"),
                                       Built(built / "jivfyklen.dll")}};
  driver.dependent_files.insert(driver.dependent_files.end(), moreFiles.begin(), moreFiles.end());
  ASSERT_TRUE(winplat::testing::add_test_driver(driver, APD_COPY_NEW_FILES)) << GetLastError();
  printer = winplat::testing::add_test_printer(printerName, driverName, u"plotter1:9100");
  ASSERT_NE(printer, nullptr) << GetLastError();
  ASSERT_EQ(CRegistryOperations(printer).DefinePrinterInReg(), 1);
}

// The texts of a combo box's items, in order.
inline std::vector<std::u16string> ComboItems(winplat::ui::DialogSession& dialog, int control) {
  const HWND combo = dialog.item(control);
  std::vector<std::u16string> items;
  const auto count = static_cast<int>(SendMessageW(combo, CB_GETCOUNT, 0, 0));
  for (int i = 0; i < count; ++i) {
    WCHAR text[256] = {};
    SendMessageW(combo, CB_GETLBTEXT, static_cast<WPARAM>(i), reinterpret_cast<LPARAM>(text));
    items.emplace_back(text);
  }
  return items;
}

// A field of the DEVMODE by its place in the record.
struct Field {
  std::size_t offset;
  std::size_t size;
};
#define OWNED_FIELD(field) \
  dialog_test::Field { offsetof(DriverDevMode, field), sizeof(DriverDevMode::field) }

template <class T>
Field FieldOf(const DriverDevMode& devMode, const T& member) {
  return {static_cast<std::size_t>(reinterpret_cast<const char*>(&member) - reinterpret_cast<const char*>(&devMode)),
          sizeof(T)};
}

// The offsets of the first `size` bytes that differ outside the owned fields.
inline std::vector<std::size_t> ChangedBytesOutside(const std::uint8_t* before, const std::uint8_t* after,
                                                    std::size_t size, std::span<const Field> owned) {
  std::vector<std::size_t> changed;
  for (std::size_t i = 0; i < size; ++i) {
    if (before[i] == after[i]) continue;
    bool isOwned = false;
    for (const Field& field : owned) isOwned = isOwned || (i >= field.offset && i < field.offset + field.size);
    if (!isOwned) changed.push_back(i);
  }
  return changed;
}

// The offsets of the stored image that differ outside the owned fields.
inline std::vector<std::size_t> ChangedOutside(const DriverDevMode& before, const DriverDevMode& after,
                                               std::initializer_list<Field> owned) {
  return ChangedBytesOutside(reinterpret_cast<const std::uint8_t*>(&before),
                             reinterpret_cast<const std::uint8_t*>(&after), kStoredDevModeSize,
                             std::span<const Field>(owned.begin(), owned.size()));
}

inline bool SameImage(const DriverDevMode& a, const DriverDevMode& b) {
  return std::memcmp(&a, &b, kStoredDevModeSize) == 0;
}

using Image = std::vector<std::uint8_t>;

inline Image StoredImage(const DriverDevMode& devMode) {
  const auto* bytes = reinterpret_cast<const std::uint8_t*>(&devMode);
  return Image(bytes, bytes + kStoredDevModeSize);
}

// Fails for every byte that differs outside the fields a dialog owns.
inline void ExpectChangedOnly(const Image& before, const Image& after, const std::vector<Field>& owned) {
  ASSERT_EQ(before.size(), after.size());
  for (const std::size_t i : ChangedBytesOutside(before.data(), after.data(), before.size(), owned)) {
    ADD_FAILURE() << "byte " << i << " changed outside the dialog's fields";
  }
}

// The English text of a string id, as the dialogs show it.
inline std::u16string TextOf(UINT id) {
  WCHAR text[500] = {};
  LoadStringW(AfxGetResourceHandle(), id, text, 500);
  return text;
}

// The texts a dialog shows in one language; id 0 stands for the caption.
struct LanguageTexts {
  std::int32_t language;
  std::vector<std::pair<int, std::string>> texts;
};

// A control and the topic its help opens; empty: none.
using HelpRow = std::pair<int, std::u16string_view>;

class DialogTest : public UiTest {
 protected:
  void TearDown() override {
    ReleaseHelpControl();
    ReleaseSheet();
    UiTest::TearDown();
  }
  // What a fixture opened for the sheet, let go before the machine root goes.
  virtual void ReleaseSheet() {}

  // Every one of the first `size` bytes carries a value, so that a stray write shows.
  void FillWithPattern(std::size_t size) {
    auto* bytes = reinterpret_cast<std::uint8_t*>(devMode_.get());
    for (std::size_t i = 0; i < size; ++i) bytes[i] = static_cast<std::uint8_t>(i * 37 + 11);
  }

  template <class Dialog>
  INT_PTR Run(Dialog& dialog, winplat::ui::DialogScript script) {
    driver().expect_dialog(std::move(script));
    return dialog.DoModal();
  }

  // The help control of the machine, which records the topics it is asked to show.
  void InstallHelpControl() {
    const auto from = winplat::map_path(Built(winplat::testing::output_dir() / "hhctrl.ocx"));
    const auto to = winplat::map_path(u"C:\\Windows\\System32\\hhctrl.ocx");
    ASSERT_TRUE(from && to);
    std::filesystem::create_directories(to->parent_path());
    std::filesystem::copy_file(*from, *to, std::filesystem::copy_options::overwrite_existing);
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

  // Each row asked in a fresh dialog, opened by `run` (which takes the script and answers the dialog's result).
  template <class RunDialog>
  void ExpectHelpRows(std::span<const HelpRow> rows, RunDialog run) {
    for (const HelpRow& row : rows) {
      SCOPED_TRACE(row.first);
      EXPECT_EQ(run([&](winplat::ui::DialogSession& session) {
                  AskHelp(session, row.first);
                  session.cancel();
                }),
                IDCANCEL);
      EXPECT_EQ(ShownTopics(), TopicsOf(row.second));
    }
  }

  // Each language's texts, in a fresh dialog opened by `run` with the settings in that language.
  template <class RunDialog>
  void ExpectTextsByLanguage(std::span<const LanguageTexts> cases, RunDialog run) {
    for (const LanguageTexts& c : cases) {
      SCOPED_TRACE(c.language);
      if (context_.languageModule) FreeLibrary(context_.languageModule);
      context_.languageModule = nullptr;
      devMode_->LanguageIndex = c.language;
      EXPECT_EQ(run([&](winplat::ui::DialogSession& session) {
                  for (const auto& [id, text] : c.texts) {
                    EXPECT_EQ(utf8(id == 0 ? session.caption() : session.text(id)), text) << id;
                  }
                  session.cancel();
                }),
                IDCANCEL);
    }
  }

  std::unique_ptr<DriverDevMode> devMode_ = devmode_test::ZeroedDevMode();
  PropertySheetContext context_;
  std::u16string helpPath_ = kHelpFile;

 private:
  std::size_t seenCalls_ = 0;
};

// A printer of the colour model with the built package as its driver.
class OptionDialogTest : public DialogTest {
 protected:
  void SetUp() override {
    DialogTest::SetUp();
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
    ASSERT_NO_FATAL_FAILURE(InstallHelpControl());

    // Every byte a pattern, then the settings every dialog reads made sound.
    FillWithPattern(kDriverDevModeSize);
    devMode_->LanguageIndex = 0;
    devMode_->Color = 0;

    description_ = std::make_unique<devmode_test::FixtureDescription>("colour_model.def");
    context_.devMode = devMode_.get();
    context_.printer = printer_;
    context_.description = description_->get();
    context_.moduleInstance = AfxGetResourceHandle();
    context_.helpPath = helpPath_.data();
  }

  void ReleaseSheet() override {
    if (context_.languageModule) FreeLibrary(context_.languageModule);
    if (printer_) ClosePrinter(printer_);
  }

  // Runs the dialog as the Image page does: the settings are copied back only after IDOK.
  template <class Dialog>
  INT_PTR RunAsPage(Dialog& dialog, winplat::ui::DialogScript script) {
    dialog.SetContext(&context_);
    const INT_PTR result = Run(dialog, std::move(script));
    if (result == IDOK) CopyStoredForm(dialog.settings(), *devMode_);
    return result;
  }

  PrinterDescription& d() { return **description_; }

  HANDLE printer_ = nullptr;
  std::unique_ptr<devmode_test::FixtureDescription> description_;  // parsed once the machine root stands
};

// A hand-filled description, the program itself as the language module.
class AreaDialogTest : public DialogTest {
 protected:
  void SetUp() override {
    DialogTest::SetUp();
    description_ = std::make_unique<PrinterDescription>();
    std::memset(description_.get(), 0, sizeof *description_);
    FillWithPattern(kStoredDevModeSize);
    devMode_->LanguageIndex = 0;
    context_.devMode = devMode_.get();
    context_.description = description_.get();
    context_.moduleInstance = AfxGetResourceHandle();
    // The program itself as the language module: it has no GetString, so the texts come from the module's
    // own English table.
    context_.languageModule = GetModuleHandleW(nullptr);
    context_.helpPath = helpPath_.data();
  }

  // Runs the dialog over the context; the script plays the user. The caller's settings must come through
  // unchanged whatever the dialog answers: only the opener copies the dialog's settings back.
  template <typename Dialog>
  INT_PTR Run(Dialog& dialog, winplat::ui::DialogScript script) {
    const DriverDevMode before = *devMode_;
    dialog.context = &context_;
    const INT_PTR result = DialogTest::Run(dialog, std::move(script));
    EXPECT_TRUE(SameImage(before, *devMode_)) << "the dialog wrote into the caller's settings";
    return result;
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
        EXPECT_EQ(shown[0], TopicPage(c.topic));
      }
    }
  }

  PrinterDescription& d() { return *description_; }
  DriverDevMode& settings() { return *devMode_; }

  std::unique_ptr<PrinterDescription> description_;
};

}  // namespace dialog_test
