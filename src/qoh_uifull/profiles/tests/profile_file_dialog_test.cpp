// The Templates dialog's Export and Import buttons over the real registry and real files.

#include <gtest/gtest.h>

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <memory>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "base/winerror.h"
#include "profiles/legacy_profile.h"
#include "profiles/profile_file.h"
#include "profiles/settings_file_transfer.h"
#include "profiles/tests/profiles_dialog_test_support.h"
#include "sheet/stamp_settings.h"

namespace {

using winplat::ui::DialogSession;

// Runs the profiles dialog over a registry store for the test's printer and a host directory that
// the paths C:\out.d\... reach.
class ProfileFileDialogTest : public profiles_test::ProfilesDialogTest {
 protected:
  void SetUp() override {
    ProfilesDialogTest::SetUp();
    // The default template is the printer's default settings, as its set-up stores them.
    ASSERT_EQ(CRegistryOperations(printer_).WritePrinterValue(u"DefConfig", devMode_.get(), REG_BINARY,
                                                              kStoredDevModeSize),
              1);
    // Exports chosen as C:\out.d\... land in root()/c/out.d, so the directory must exist before
    // any test writes there.
    std::filesystem::create_directories(root() / "c" / "out.d");
  }
  // Reads back the bytes an export wrote, whole and unconverted.
  std::vector<BYTE> HostBytes(std::string_view name) const {
    std::ifstream in(root() / "c" / "out.d" / name, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
  }
  // The path is queued before the click so the file dialog the click opens returns it.
  void ClickWithChoice(DialogSession& session, int button, std::u16string path) {
    driver().expect_choice(std::move(path));
    session.click(button);
  }
  // Counts save and open file dialogs among the recorded shell calls; each match adds one as the
  // comparison converts to 1.
  std::size_t FileDialogCount() const {
    std::size_t count = 0;
    for (const auto& call : driver().shell_calls())
      count += call.call == "GetSaveFileNameW" || call.call == "GetOpenFileNameW";
    return count;
  }
};

TEST_F(ProfileFileDialogTest, ExportOfTheDefaultProfileWritesThePrinterDefaults) {
  // The default template is selected on opening; "defaults" without an extension is written as
  // defaults.cnf.
  RunProfiles([&](DialogSession& session) {
    ASSERT_EQ(Selected(session), kDefaultProfileName);
    ClickWithChoice(session, IDC_PROFILES_EXPORT, u"C:\\out.d\\defaults");
    session.click(IDC_PROFILES_CLOSE);
  });
  auto defaults = std::make_unique<DriverDevMode>();
  StampSettings stamp{};
  // Expected bytes are built from what operation code 3 reads for the default template into a
  // device mode and stamp settings, then scrambled from the header's end, matching the exported
  // file.
  ASSERT_EQ(CRegistryOperations(printer_).ProfileOperation(3, kDefaultProfileName, 0, &stamp,
                                                           reinterpret_cast<BYTE*>(defaults.get())),
            ERROR_SUCCESS);
  std::vector<BYTE> expected = BuildProfileFile(*defaults, stamp, context_.description->DrVer);
  ScrambleFrom(expected, kProfileHeaderBytes);
  EXPECT_EQ(HostBytes("defaults.cnf"), expected);
  EXPECT_TRUE(recorded_.errors.empty());
}

TEST_F(ProfileFileDialogTest, ExportedProfileImportsUnderTheFileName) {
  // CutLength and a park name holding markup characters and a backslash must come back unchanged
  // through export and import.
  devMode_->CutLength = 1234;
  const std::u16string parkName = u"Park <&\\>";
  // The field is cleared first so the stored name ends right after its characters.
  std::fill(std::begin(devMode_->ParkName), std::end(devMode_->ParkName), u'\0');
  std::copy(parkName.begin(), parkName.end(), devMode_->ParkName);
  StoreProfile(u"plans", *devMode_, nullptr);
  RunProfiles([&](DialogSession& session) {
    Select(session, u"plans");
    // Export and import run in one session; the import takes its profile name from the file name
    // without ".cnf", and the list shows it after the existing entries.
    ClickWithChoice(session, IDC_PROFILES_EXPORT, u"C:\\out.d\\site plans.cnf");
    ClickWithChoice(session, IDC_PROFILES_IMPORT, u"C:\\out.d\\site plans.cnf");
    EXPECT_EQ(ListItems(session), (std::vector<std::u16string>{kDefaultProfileName, u"plans", u"site plans"}));
    session.click(IDC_PROFILES_CLOSE);
  });
  EXPECT_TRUE(recorded_.errors.empty());
  const auto stored = StoredValue(u"site plans", u"B9098AMC");
  ASSERT_TRUE(stored.has_value());
  // The stored value has the full stored size, so it can be read in place as a device mode.
  ASSERT_EQ(stored->size(), kStoredDevModeSize);
  const auto* read = reinterpret_cast<const DriverDevMode*>(stored->data());
  EXPECT_EQ(read->CutLength, 1234);
  EXPECT_EQ(std::u16string(read->ParkName), parkName);
}

TEST_F(ProfileFileDialogTest, PrinterUnitAndPaperFilterWinOnImport) {
  devMode_->UnitsMM = 1;
  devMode_->Iso = 0;
  devMode_->Japan = 0;
  StoreProfile(u"units", *devMode_, nullptr);
  RunProfiles([&](DialogSession& session) {
    Select(session, u"units");
    ClickWithChoice(session, IDC_PROFILES_EXPORT, u"C:\\out.d\\inches.cnf");
    session.click(IDC_PROFILES_CLOSE);
  });
  // The printer works in inches and shows ISO and Japanese sizes alone.
  const std::int32_t units[3] = {0, 0, 0};
  // Of the seven filter numbers only the first and fifth are 1.
  const std::int32_t filter[7] = {1, 0, 0, 0, 1, 0, 0};
  CRegistryOperations store(printer_);
  // Both values are written after the export, so only the import sees the printer in inches.
  ASSERT_TRUE(store.WritePrinterValue(u"Language", units, REG_BINARY, sizeof units));
  ASSERT_TRUE(store.WritePrinterValue(u"Filter", filter, REG_BINARY, sizeof filter));
  RunProfiles([&](DialogSession& session) {
    ClickWithChoice(session, IDC_PROFILES_IMPORT, u"C:\\out.d\\inches.cnf");
    session.click(IDC_PROFILES_CLOSE);
  });
  const auto stored = StoredValue(u"inches", u"B9098AMC");
  ASSERT_TRUE(stored.has_value());
  const auto* read = reinterpret_cast<const DriverDevMode*>(stored->data());
  // The file held millimetres with ISO and Japanese sizes off; the stored profile follows the
  // printer instead.
  EXPECT_EQ(read->UnitsMM, 0);
  EXPECT_EQ(read->Iso, 1);
  EXPECT_EQ(read->Japan, 1);
  EXPECT_EQ(read->Ansi, 0);
}

TEST_F(ProfileFileDialogTest, RefusedFilesShowTheirErrorAndStoreNothing) {
  // Another printer model's file, and one above the size limit.
  auto other = std::make_unique<DriverDevMode>(*devMode_);
  // A file built with DrVer plus one is refused with kProfileModelError.
  const std::vector<BYTE> otherModel = BuildProfileFile(*other, StampSettings{}, context_.description->DrVer + 1);
  ASSERT_EQ(WriteTransferFile(u"C:\\out.d\\other.cnf", otherModel, kProfileHeaderBytes), 0u);
  // The comma expression creates an empty big.cnf through a temporary stream, then resizes it to
  // one byte past kTransferFileLimit.
  std::filesystem::resize_file((std::ofstream(root() / "c" / "out.d" / "big.cnf"), root() / "c" / "out.d" / "big.cnf"),
                               kTransferFileLimit + 1);
  // A file cut short, named after a profile it must not replace.
  const std::vector<BYTE> whole = BuildProfileFile(*devMode_, StampSettings{}, context_.description->DrVer);
  // Only the first half of a whole file is written under the name kept, so a failed import must
  // not replace the profile of that name stored next.
  ASSERT_EQ(WriteTransferFile(u"C:\\out.d\\kept.cnf", std::span(whole).first(whole.size() / 2), kProfileHeaderBytes),
            0u);
  StoreProfile(u"kept", *devMode_, nullptr);
  // The kept bytes are read before the dialog runs so any change by the refused import shows.
  const auto kept = StoredValue(u"kept", u"B9098AMC");
  RunProfiles([&](DialogSession& session) {
    ClickWithChoice(session, IDC_PROFILES_IMPORT, u"C:\\out.d\\other.cnf");
    ClickWithChoice(session, IDC_PROFILES_IMPORT, u"C:\\out.d\\big.cnf");
    ClickWithChoice(session, IDC_PROFILES_IMPORT, u"C:\\out.d\\kept.cnf");
    EXPECT_EQ(ListItems(session), (std::vector<std::u16string>{kDefaultProfileName, u"kept"}));
    session.click(IDC_PROFILES_CLOSE);
  });
  // One error per refused file in click order: the other model, then the oversized and the cut
  // file as invalid; nothing is stored and kept stays as it was.
  ASSERT_EQ(recorded_.errors.size(), 3u);
  EXPECT_EQ(recorded_.errors[0].errorCode, kProfileModelError);
  EXPECT_EQ(recorded_.errors[1].errorCode, kProfileInvalidError);
  EXPECT_EQ(recorded_.errors[2].errorCode, kProfileInvalidError);
  EXPECT_FALSE(StoredValue(u"other", u"B9098AMC").has_value());
  EXPECT_FALSE(StoredValue(u"big", u"B9098AMC").has_value());
  EXPECT_EQ(StoredValue(u"kept", u"B9098AMC"), kept);
}

// Files of the older layouts hold copies, the paper list, the resolution and collation as unsigned numbers that
// also fill signed fields of the public part. Beyond what the current layout takes for the same elements a file is
// refused as invalid and stores nothing; within, the numbers are stored as they stand. The shifts and the colour
// adjustment keep a signed number in their 16 bits and are read as such.
TEST_F(ProfileFileDialogTest, OlderFilesAreHeldToTheLimitsOfTheCurrentLayout) {
  const std::filesystem::path written = root() / "legacy";
  std::filesystem::create_directories(written);
  // A Python script writes valid files of both older layouts, given the device mode's StrVerM; a
  // nonzero exit stops the test and prints the command.
  const std::string command = std::string("/usr/bin/python3 '") + LEGACY_PROFILES_SCRIPT + "' '" + written.string() +
                              "' " + std::to_string(devMode_->StrVerM);
  ASSERT_EQ(std::system(command.c_str()), 0) << command;
  using Field = std::int32_t (*)(const DriverDevMode&);
  // Captureless lambdas convert to plain function pointers, so each case can name the field it
  // reads.
  const Field copies = [](const DriverDevMode& d) -> std::int32_t { return d.dmPublic.dmCopies; };
  const Field paperSize = [](const DriverDevMode& d) -> std::int32_t { return d.dmPublic.dmPaperSize; };
  const Field printQuality = [](const DriverDevMode& d) -> std::int32_t { return d.dmPublic.dmPrintQuality; };
  const Field collate = [](const DriverDevMode& d) -> std::int32_t { return d.dmPublic.dmCollate; };
  const Field shift = [](const DriverDevMode& d) -> std::int32_t { return d.HorizontalShift; };
  const Field contrast = [](const DriverDevMode& d) -> std::int32_t { return d.ColorAdjustment.caContrast; };
  struct Case {
    const char* field;
    std::size_t offset;  // in the old record
    std::uint16_t value;
    Field stored;
    std::optional<std::int32_t> expected;  // none: refused
  };
  constexpr std::size_t kCopies = offsetof(LegacySettingsRecord, copies);
  constexpr std::size_t kPaperList = offsetof(LegacySettingsRecord, paperList);
  constexpr std::size_t kResolution = offsetof(LegacySettingsRecord, resolution);
  constexpr std::size_t kCollate = offsetof(LegacySettingsRecord, collate);
  // Copies stop at 32767; paper list 32510 moves down to 32509, plus 258 is 32767, while 32511
  // would give 32768; resolutions from 200 to 9999 are kept, 999 showing publicly as 600;
  // collation 1 is kept while 2 and 65535 are refused; 65535 and 65436 read as signed give -1 and
  // -100.
  const Case cases[] = {
      {"copies", kCopies, 32767, copies, 32767},
      {"copies", kCopies, 32768, copies, std::nullopt},
      {"copies", kCopies, 40000, copies, std::nullopt},
      {"copies", kCopies, 65535, copies, std::nullopt},
      // Old entries above 25 move down by one, and dmPaperSize is the entry plus 258.
      {"paper list", kPaperList, 32510, paperSize, 32767},
      {"paper list", kPaperList, 32511, paperSize, std::nullopt},
      {"paper list", kPaperList, 40000, paperSize, std::nullopt},
      {"paper list", kPaperList, 25, paperSize, 258},
      {"resolution", kResolution, 200, printQuality, 200},
      {"resolution", kResolution, 999, printQuality, 600},
      {"resolution", kResolution, 9999, printQuality, 9999},
      {"resolution", kResolution, 199, printQuality, std::nullopt},
      {"resolution", kResolution, 10000, printQuality, std::nullopt},
      {"resolution", kResolution, 40000, printQuality, std::nullopt},
      {"collate", kCollate, 1, collate, 1},
      {"collate", kCollate, 2, collate, std::nullopt},
      {"collate", kCollate, 65535, collate, std::nullopt},
      {"shift", offsetof(LegacySettingsRecord, horizontalShift), 65535, shift, -1},
      {"contrast", offsetof(LegacySettingsRecord, contrast), 65436, contrast, -100},
  };
  struct Layout {
    const char* name;
    const char* file;
    std::size_t record;  // where the record starts in the file
  };
  // The record begins 64 bytes into a dp16 file and 108 into an oldest one; each case's offset is
  // added to that start.
  const Layout layouts[] = {{"dp16", "dp16_valid.cnf", 64}, {"oldest", "oldest_valid.cnf", 108}};
  constexpr std::size_t kOldestRecordBytes = 844;  // the part of the record that both layouts hold
  // Each case in a file of its own, named after it.
  std::vector<std::pair<std::u16string, const Case*>> files;
  for (const Layout& layout : layouts) {
    std::ifstream in(written / layout.file, std::ios::binary);
    const std::vector<BYTE> valid{std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
    // Each file must hold at least the shared part of the record before a field inside it is
    // patched.
    ASSERT_GE(valid.size(), layout.record + kOldestRecordBytes) << layout.file;
    for (const Case& c : cases) {
      std::vector<BYTE> file = valid;
      // The 16-bit value is copied in host byte order into a fresh copy of the valid file, so each
      // case changes one field only.
      std::memcpy(file.data() + layout.record + c.offset, &c.value, sizeof c.value);
      // The file name, such as "dp16 copies 32767", becomes the stored profile name, tying each
      // stored value to its case.
      const std::string name = std::string(layout.name) + " " + c.field + " " + std::to_string(c.value);
      std::ofstream(root() / "c" / "out.d" / (name + ".cnf"), std::ios::binary)
          .write(reinterpret_cast<const char*>(file.data()), static_cast<std::streamsize>(file.size()));
      files.emplace_back(winplat::from_utf8(name), &c);
    }
  }
  RunProfiles([&](DialogSession& session) {
    // All files are imported in one session, one file choice per click.
    for (const auto& [name, c] : files) ClickWithChoice(session, IDC_PROFILES_IMPORT, u"C:\\out.d\\" + name + u".cnf");
    session.click(IDC_PROFILES_CLOSE);
  });
  std::size_t refusals = 0;
  for (const auto& [name, c] : files) {
    SCOPED_TRACE(winplat::to_utf8(name));
    const auto stored = StoredValue(name, u"B9098AMC");
    // A refused case must store nothing and is counted, so the recorded errors can be matched
    // against the count.
    if (!c->expected) {
      EXPECT_FALSE(stored.has_value());
      ++refusals;
      continue;
    }
    ASSERT_TRUE(stored.has_value());
    ASSERT_EQ(stored->size(), kStoredDevModeSize);
    auto read = std::make_unique<DriverDevMode>();
    // The stored bytes are copied into a device mode of its own before the case's field is read.
    std::memcpy(static_cast<void*>(read.get()), stored->data(), kStoredDevModeSize);
    EXPECT_EQ(c->stored(*read), *c->expected);
  }
  // Every refusal records exactly one error, and each is kProfileInvalidError, never the model
  // error.
  ASSERT_EQ(recorded_.errors.size(), refusals);
  for (const auto& error : recorded_.errors) EXPECT_EQ(error.errorCode, kProfileInvalidError);
}

// A file named as the default template would be stored under a key that is never read.
TEST_F(ProfileFileDialogTest, FileNamedAsTheDefaultTemplateIsRefused) {
  std::size_t boxesBefore = driver().message_boxes().size();
  // Both spellings are refused, so the name is matched regardless of letter case.
  for (const std::u16string path : {u"C:\\out.d\\Jiv Config.cnf", u"C:\\out.d\\jiv config.cnf"}) {
    SCOPED_TRACE(winplat::to_utf8(path));
    // One OK answer is queued per round for the message box the refusal shows.
    driver().expect_message_box(IDOK);
    RunProfiles([&](DialogSession& session) {
      ClickWithChoice(session, IDC_PROFILES_EXPORT, path);
      ClickWithChoice(session, IDC_PROFILES_IMPORT, path);
      EXPECT_EQ(ListItems(session), std::vector<std::u16string>{kDefaultProfileName});
      session.click(IDC_PROFILES_CLOSE);
    });
    const auto boxes = driver().message_boxes();
    // Exactly one box appears per round, with the fixed text; the list keeps only the default
    // template and no error is recorded.
    ASSERT_EQ(boxes.size(), boxesBefore + 1);
    EXPECT_EQ(boxes.back().text, u"Cannot overwrite Jiv Config");
    boxesBefore = boxes.size();
    EXPECT_TRUE(recorded_.errors.empty());
    std::u16string name;
    std::u16string keyPath;
    // FirstProfileName must return 0; the name it found is printed when it does not.
    EXPECT_EQ(CRegistryOperations(printer_).FirstProfileName(&name, &keyPath), 0) << winplat::to_utf8(name);
  }
}

TEST_F(ProfileFileDialogTest, UnreadableSelectedProfileIsNotExported) {
  StoreProfile(u"gone", *devMode_, nullptr);
  RunProfiles([&](DialogSession& session) {
    Select(session, u"gone");
    // Operation code 2 is run on the selected profile behind the dialog's back, after which Export
    // can no longer read it.
    ASSERT_EQ(CRegistryOperations(printer_).ProfileOperation(2, u"gone", 0, nullptr, nullptr), ERROR_SUCCESS);
    session.click(IDC_PROFILES_EXPORT);
    session.click(IDC_PROFILES_CLOSE);
  });
  // No file dialog opens at all, and the single error carries ERROR_FILE_NOT_FOUND in its upper 16
  // bits.
  EXPECT_EQ(FileDialogCount(), 0u);
  ASSERT_EQ(recorded_.errors.size(), 1u);
  EXPECT_EQ(recorded_.errors[0].errorCode, ERROR_FILE_NOT_FOUND << 16);
}

TEST_F(ProfileFileDialogTest, FileThatCannotBeCreatedShowsThePath) {
  RunProfiles([&](DialogSession& session) {
    // Only out.d was created, so nothing under C:\missing can be written; the error has
    // ERROR_ACCESS_DENIED in its upper 16 bits and the path with .cnf added as its insert.
    ClickWithChoice(session, IDC_PROFILES_EXPORT, u"C:\\missing\\defaults");
    session.click(IDC_PROFILES_CLOSE);
  });
  ASSERT_EQ(recorded_.errors.size(), 1u);
  EXPECT_EQ(recorded_.errors[0].errorCode, ERROR_ACCESS_DENIED << 16);
  EXPECT_EQ(recorded_.errors[0].firstInsert, u"C:\\missing\\defaults.cnf");
}

}  // namespace
