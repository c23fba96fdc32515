/*
 * Tests importing profile files from raw bytes. BuildProfileFile gives a fixed header followed by
 * the UTF-16 profile text. ScrambleFrom turns the bytes after the header into the stored form and,
 * as the first test shows, back again. ImportProfileBytes reads the result into a settings record
 * and a stamp record. Each refused case pre-fills its targets with a byte pattern and checks that
 * the pattern survives, so a refusal must happen before any write. The legacy fixture first runs a
 * Python script that writes older-layout files under the machine root, then feeds those files
 * through the same import.
 */
#include <gtest/gtest.h>

#include <cstddef>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "profiles/legacy_profile.h"
#include "profiles/profile_file.h"
#include "profiles/settings_file_transfer.h"
#include "profile_file_test_support.h"
#include "testing/machine_root_fixture.h"

namespace {

// ConvertLegacyProfile is handed the bytes at this offset, so the expected record is converted
// from the same record the import finds in the file.
constexpr std::size_t kFixtureRecordOffset = 64;  // where the fixture script puts a "DP16" record
// SetUp stores it in StrVerM and BuildProfileFile writes it as the Model element; a file built for
// the next model up is refused with kProfileModelError.
constexpr std::int32_t kPrinterModel = 5;  // the printer model the profiles are written for

// Reads the whole host file in binary; a file that cannot be opened yields an empty vector rather
// than an error.
std::vector<BYTE> HostBytes(const std::filesystem::path& path) {
  std::ifstream in(path, std::ios::binary);
  return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

// Holds the settings record and stamp to export, the printer description and the read environment;
// SetUp leaves every checked field in range, so a file built from settings_ imports without
// refusal.
class ProfileFileTest : public winplat::testing::MachineRootTest {
 protected:
  void SetUp() override {
    settings_->StrVerM = kPrinterModel;
    // Values that pass the reader's checks, with the public copies the reader sets beside them.
    settings_->dmPublic.dmOrientation = 1;
    settings_->dmPublic.dmDefaultSource = 256;
    // The reader sets dmPrintQuality and dmYResolution from Resolution, so all three hold 300;
    // otherwise the byte comparison of the round trip would differ in the public copies.
    settings_->Resolution = 300;
    settings_->dmPublic.dmPrintQuality = 300;
    settings_->dmPublic.dmYResolution = 300;
    // Copy 2 is mirrored into dmCopies for the same reason.
    settings_->Copy = 2;
    settings_->dmPublic.dmCopies = 2;
    // PaperList stays 0 in the zeroed record, and the reader fills dmPaperSize with PaperList plus
    // 258, so 0 + 258 gives this value.
    settings_->dmPublic.dmPaperSize = 258;
    settings_->StampExist = 1;
    std::u16string text = u"<&\\";
    std::copy(text.begin(), text.end(), stamp_.StText);
    stamp_.StFontDef = 30;
    // The first test writes to C:\out\mine.cnf and reads it back from root()/c/out, so this
    // directory has to exist before WriteTransferFile runs.
    std::filesystem::create_directories(root() / "c" / "out");
  }

  // Every test imports through this wrapper, so all of them read with the same environment_.
  ProfileImportResult Import(std::span<const BYTE> file, DriverDevMode& into, StampSettings& stamp) const {
    return ImportProfileBytes(file, environment_, nullptr, into, stamp);
  }

  // Zeroed first, so fields that SetUp does not set hold known bytes and the byte-wise comparisons
  // after a round trip are stable.
  std::unique_ptr<DriverDevMode> settings_ = ZeroedSettings();
  StampSettings stamp_{};
  std::unique_ptr<PrinterDescription> description_ = SampleDescription();
  // Holds a raw pointer into description_, so it must stay declared after description_ to be
  // initialized once the description exists; unlike the text test that sets them, no unit or paper
  // filter is given here.
  ProfileReadEnvironment environment_{description_.get(), std::nullopt, std::nullopt};
};

// The written file is read back from the host and checked against a fixed 20-byte header. A second
// ScrambleFrom then restores the text for comparison; an even size follows from the text being
// whole UTF-16 units.
TEST_F(ProfileFileTest, ExportedFileIsTheHeaderThenTheScrambledText) {
  const std::vector<BYTE> exported = BuildProfileFile(*settings_, stamp_, kPrinterModel);
  // A return of 0 is expected for a written file.
  ASSERT_EQ(WriteTransferFile(u"C:\\out\\mine.cnf", exported, kProfileHeaderBytes), 0u);
  std::vector<BYTE> file = HostBytes(root() / "c" / "out" / "mine.cnf");
  ASSERT_GT(file.size(), kProfileHeaderBytes);
  const std::vector<BYTE> header{0x4D, 0x00, 0x43, 0x00, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0};
  EXPECT_EQ(std::vector<BYTE>(file.begin(), file.begin() + kProfileHeaderBytes), header);
  EXPECT_EQ(file.size() % 2, 0u);
  // Applying ScrambleFrom to the stored bytes restores the plain text, which the following checks
  // rely on.
  ScrambleFrom(file, kProfileHeaderBytes);
  const std::u16string text = TransferBytesToText(std::span(file).subspan(kProfileHeaderBytes));
  EXPECT_EQ(text.size() * 2, file.size() - kProfileHeaderBytes) << "no terminator, nothing after the text";
  EXPECT_TRUE(text.starts_with(u"<?xml version=\"1.0\" encoding=\"UTF-8\"?><Template><Model>5</Model>"));
  EXPECT_TRUE(text.ends_with(u"</Template>"));
}

// The exported bytes, scrambled, must import into a zeroed record equal to settings_ over the
// first kStoredDevModeSize bytes, with the stamp text and font size intact.
TEST_F(ProfileFileTest, ExportedFileImportsWithItsValues) {
  std::vector<BYTE> file = BuildProfileFile(*settings_, stamp_, kPrinterModel);
  ScrambleFrom(file, kProfileHeaderBytes);
  auto read = ZeroedSettings();
  StampSettings readStamp{};
  const ProfileImportResult result = Import(file, *read, readStamp);
  EXPECT_EQ(result.outcome, ProfileImportOutcome::Imported);
  EXPECT_EQ(std::memcmp(read.get(), settings_.get(), kStoredDevModeSize), 0);
  EXPECT_EQ(std::u16string(readStamp.StText), u"<&\\");
  EXPECT_EQ(readStamp.StFontDef, 30);
}

// Covers plain text that was never scrambled, a header alone, a 6-byte start of a header,
// scrambled text without a closing tag, and a valid file for another model. All but the last are
// invalid; the last is a model mismatch.
TEST_F(ProfileFileTest, FilesThatAreNoProfileTextAreRefused) {
  std::vector<BYTE> unscrambled = BuildProfileFile(*settings_, stamp_, kPrinterModel);
  std::vector<BYTE> headerOnly(unscrambled.begin(), unscrambled.begin() + kProfileHeaderBytes);
  std::vector<BYTE> shortHeader{0x4D, 0x00, 0x43, 0x00, 0x00, 0x00};
  std::vector<BYTE> noClosingTag = TextToTransferBytes(u"<Template><Model>5");
  // The real header goes in front, so only the text part is damaged.
  noClosingTag.insert(noClosingTag.begin(), headerOnly.begin(), headerOnly.end());
  ScrambleFrom(noClosingTag, kProfileHeaderBytes);
  std::vector<BYTE> otherModel = BuildProfileFile(*settings_, stamp_, kPrinterModel + 1);
  ScrambleFrom(otherModel, kProfileHeaderBytes);
  const std::pair<const std::vector<BYTE>*, std::int32_t> cases[] = {
      {&unscrambled, kProfileInvalidError}, {&headerOnly, kProfileInvalidError}, {&shortHeader, kProfileInvalidError},
      {&noClosingTag, kProfileInvalidError}, {&otherModel, kProfileModelError},
  };
  for (const auto& [file, error] : cases) {
    // The 0x66 fill makes any write by a refused import visible to IsFilled.
    auto read = FilledSettings(0x66);
    StampSettings readStamp{};
    const ProfileImportResult result = Import(*file, *read, readStamp);
    EXPECT_EQ(result.outcome, ProfileImportOutcome::Refused);
    EXPECT_EQ(result.errorCode, error);
    EXPECT_TRUE(IsFilled(read.get(), sizeof *read, 0x66));
  }
}

// A file cut anywhere after its header misses its closing tag and the elements behind the cut: none is read
// with the missing values as 0.
TEST_F(ProfileFileTest, FileCutAnywhereIsRefused) {
  std::vector<BYTE> whole = BuildProfileFile(*settings_, stamp_, kPrinterModel);
  ScrambleFrom(whole, kProfileHeaderBytes);
  constexpr std::size_t kCutStride = 17;  // odd, so that cuts fall inside units as well as between them
  std::size_t cuts = 0;
  // Lengths start at the header alone and grow by 17 bytes, so every prefix keeps the whole header
  // and any refusal comes from the text; every other length ends halfway through a UTF-16 unit.
  for (std::size_t length = kProfileHeaderBytes; length < whole.size(); length += kCutStride, ++cuts) {
    auto read = FilledSettings(0x66);
    StampSettings readStamp{};
    // The stamp is pre-filled as well, so a refused import that touched it would show.
    std::memset(&readStamp, 0x77, sizeof readStamp);
    const ProfileImportResult result = Import(std::span(whole).first(length), *read, readStamp);
    ASSERT_EQ(result.outcome, ProfileImportOutcome::Refused) << length;
    EXPECT_EQ(result.errorCode, kProfileInvalidError) << length;
    EXPECT_TRUE(IsFilled(read.get(), sizeof *read, 0x66)) << length;
    EXPECT_TRUE(IsFilled(&readStamp, sizeof readStamp, 0x77)) << length;
  }
  // More than 300 cuts means the exported file is longer than kProfileHeaderBytes + 300 × 17
  // bytes, so the cuts reach deep into the elements.
  EXPECT_GT(cuts, 300u);
  // Cut only by the last character of its closing tag.
  auto read = ZeroedSettings();
  StampSettings readStamp{};
  // Dropping the last two bytes removes one UTF-16 unit, the final > of </Template>, a cut the
  // stride may not hit.
  EXPECT_EQ(Import(std::span(whole).first(whole.size() - 2), *read, readStamp).errorCode, kProfileInvalidError);
}

// A number beyond the field it fills would be stored as another number: the file is refused as invalid and
// nothing of it is read. The same numbers within the field's range are stored as they stand.
TEST_F(ProfileFileTest, NumbersBeyondTheirFieldsRefuseTheFile) {
  // One edited element per case; accepted cases also give the field's offset and width so the
  // stored number can be read back.
  struct Case {
    std::u16string_view element;
    const char* value;
    bool accepted;
    std::size_t offset;  // of the field in the settings record; ignored for stamp fields
    int width;           // bytes of the field
  };
  // offsetof gives each field's byte offset in DriverDevMode for the raw reads below.
  constexpr std::size_t kHorizontalShift = offsetof(DriverDevMode, HorizontalShift);
  constexpr std::size_t kScaleX = offsetof(DriverDevMode, ScaleX);
  constexpr std::size_t kCopy = offsetof(DriverDevMode, Copy);
  constexpr std::size_t kPaperList = offsetof(DriverDevMode, PaperList);
  constexpr std::size_t kCutLength = offsetof(DriverDevMode, CutLength);
  // Both StFontNList cases are refused, so this offset is never used.
  constexpr std::size_t kStampField = 0;
  // Fields are probed at their limits: 2-byte signed takes -32768 to 32767, 2-byte unsigned 0 to
  // 65535, 4-byte the int32 range, and one past either end is refused. PaperList stops lower,
  // since 32509 + 258 = 32767 fits dmPaperSize and 32510 would give 32768.
  const Case cases[] = {
      {u"HorizontalShift", "32767", true, kHorizontalShift, 2},
      {u"HorizontalShift", "-32768", true, kHorizontalShift, 2},
      {u"HorizontalShift", "32768", false, kHorizontalShift, 2},
      {u"HorizontalShift", "-32769", false, kHorizontalShift, 2},
      {u"HorizontalShift", "1000000", false, kHorizontalShift, 2},
      {u"ScaleX", "0", true, kScaleX, 2},
      {u"ScaleX", "65535", true, kScaleX, 2},
      {u"ScaleX", "-1", false, kScaleX, 2},
      {u"ScaleX", "65536", false, kScaleX, 2},
      // Copies fill dmCopies as well, a signed 16-bit field.
      {u"Copy", "32767", true, kCopy, 2},
      {u"Copy", "32768", false, kCopy, 2},
      {u"Copy", "70000", false, kCopy, 2},
      {u"Copy", "-1", false, kCopy, 2},
      // The paper list fills dmPaperSize with the value plus 258.
      {u"PaperList", "32509", true, kPaperList, 2},
      {u"PaperList", "32510", false, kPaperList, 2},
      {u"CutLength", "2147483647", true, kCutLength, 4},
      {u"CutLength", "-2147483648", true, kCutLength, 4},
      {u"CutLength", "2147483648", false, kCutLength, 4},
      {u"CutLength", "-2147483649", false, kCutLength, 4},
      {u"CutLength", "99999999999999999999999", false, kCutLength, 4},
      {u"StFontNList", "2147483648", false, kStampField, 4},
      {u"StFontNList", "-99999999999", false, kStampField, 4},
  };
  // The header comes from a real export and the text is rebuilt from the same settings, so each
  // case differs from a valid file only in the one edited value.
  const std::vector<BYTE> exported = BuildProfileFile(*settings_, stamp_, kPrinterModel);
  const std::vector<BYTE> header(exported.begin(), exported.begin() + kProfileHeaderBytes);
  const std::u16string text = BuildProfileText(*settings_, stamp_, kPrinterModel);
  for (const Case& c : cases) {
    SCOPED_TRACE(Utf8(c.element) + " " + c.value);
    std::vector<BYTE> file = header;
    const std::vector<BYTE> changed = TextToTransferBytes(ReplaceElement(text, c.element, Utf16(c.value)));
    file.insert(file.end(), changed.begin(), changed.end());
    // Scrambled after the edit, like an export, so the import reads the changed text.
    ScrambleFrom(file, kProfileHeaderBytes);
    auto read = FilledSettings(0x66);
    StampSettings readStamp{};
    const ProfileImportResult result = Import(file, *read, readStamp);
    if (!c.accepted) {
      EXPECT_EQ(result.outcome, ProfileImportOutcome::Refused);
      EXPECT_EQ(result.errorCode, kProfileInvalidError);
      EXPECT_TRUE(IsFilled(read.get(), sizeof *read, 0x66)) << "nothing read";
      continue;
    }
    ASSERT_EQ(result.outcome, ProfileImportOutcome::Imported);
    // Refused cases continue before this point, which matters for the 23-digit value that
    // std::stoll could not hold.
    const std::int64_t expected = std::stoll(c.value);
    std::int64_t stored = 0;
    if (c.width == 2) {
      std::int16_t field = 0;
      std::memcpy(&field, reinterpret_cast<const BYTE*>(read.get()) + c.offset, 2);
      // HorizontalShift is signed, while ScaleX, Copy and PaperList are read as unsigned, so 65535
      // compares as 65535 and not as -1.
      stored = c.element == u"HorizontalShift" ? field : static_cast<std::uint16_t>(field);
    } else {
      std::int32_t field = 0;
      std::memcpy(&field, reinterpret_cast<const BYTE*>(read.get()) + c.offset, 4);
      stored = field;
    }
    EXPECT_EQ(stored, expected);
  }
}

// The older layouts, written by the fixture script with Python's struct.
class LegacyProfileFileTest : public ProfileFileTest {
 protected:
  // The base SetUp runs first so root() and the settings exist; the script then receives the root
  // and the model, and a nonzero exit stops the test through ASSERT_EQ.
  void SetUp() override {
    ProfileFileTest::SetUp();
    const std::string command = std::string("/usr/bin/python3 '") + LEGACY_PROFILES_SCRIPT + "' '" +
                                root().string() + "' " + std::to_string(kPrinterModel);
    ASSERT_EQ(std::system(command.c_str()), 0) << command;
  }
  // Reads a file the script wrote directly under root().
  std::vector<BYTE> Fixture(const std::string& name) const { return HostBytes(root() / name); }
};

// Both files must give what ConvertLegacyProfile yields for the record at kFixtureRecordOffset
// over an identical copy of settings_, compared over the whole record. The stamp starts as stamp_,
// so the default checks prove the import replaced it.
TEST_F(LegacyProfileFileTest, Dp16RecordIsConvertedOverTheSettings) {
  for (const std::string name : {"dp16_valid.cnf", "dp16_long_record.cnf"}) {
    const std::vector<BYTE> file = Fixture(name);
    auto expected = std::make_unique<DriverDevMode>(*settings_);
    ConvertLegacyProfile(file.data() + kFixtureRecordOffset, expected.get(), description_.get());
    auto read = std::make_unique<DriverDevMode>(*settings_);
    StampSettings readStamp = stamp_;
    const ProfileImportResult result = Import(file, *read, readStamp);
    ASSERT_EQ(result.outcome, ProfileImportOutcome::Imported) << name;
    EXPECT_EQ(std::memcmp(read.get(), expected.get(), sizeof *read), 0) << name;
    EXPECT_EQ(read->dmPublic.dmCopies, 4);
    EXPECT_EQ(read->ToInbox, 1);
    // No printer: the stamp defaults of a printer without a description.
    EXPECT_EQ(readStamp.StFontDef, 14);
    EXPECT_EQ(std::u16string(readStamp.StText), u"");
  }
}

// The expected record is the file's bytes from 108 up to 952, that is 844 bytes, copied into a
// zeroed buffer of kLegacyRecordSize bytes; the import must match converting that padded record.
TEST_F(LegacyProfileFileTest, OldestRecordIsConvertedWithItsMissingBytesZero) {
  const std::vector<BYTE> file = Fixture("oldest_valid.cnf");
  std::vector<BYTE> record(kLegacyRecordSize, 0);
  std::copy(file.begin() + 108, file.begin() + 952, record.begin());
  auto expected = std::make_unique<DriverDevMode>(*settings_);
  ConvertLegacyProfile(record.data(), expected.get(), description_.get());
  auto read = std::make_unique<DriverDevMode>(*settings_);
  StampSettings readStamp{};
  ASSERT_EQ(Import(file, *read, readStamp).outcome, ProfileImportOutcome::Imported);
  EXPECT_EQ(std::memcmp(read.get(), expected.get(), sizeof *read), 0);
  EXPECT_EQ(read->dmPublic.dmCopies, 4);
}

// dp16_older_model imports into settings holding model 4 but is refused for model 5, so the model
// check depends on the StrVerM the target already holds. Files without a record are ignored with
// error 0, and counts, offsets or sizes that point past the end are invalid.
TEST_F(LegacyProfileFileTest, OlderFilesAreCheckedBeforeAnythingIsRead) {
  struct Case {
    std::string file;
    std::int32_t settingsModel;
    ProfileImportOutcome outcome;
    std::int32_t error;
  };
  const Case cases[] = {
      {"dp16_older_model.cnf", 4, ProfileImportOutcome::Imported, 0},
      {"dp16_older_model.cnf", kPrinterModel, ProfileImportOutcome::Refused, kProfileModelError},
      {"dp16_other_model.cnf", kPrinterModel, ProfileImportOutcome::Refused, kProfileModelError},
      {"dp16_no_record.cnf", kPrinterModel, ProfileImportOutcome::Ignored, 0},
      {"dp16_empty_directory.cnf", kPrinterModel, ProfileImportOutcome::Ignored, 0},
      {"dp16_count_past_end.cnf", kPrinterModel, ProfileImportOutcome::Refused, kProfileInvalidError},
      {"dp16_offset_past_end.cnf", kPrinterModel, ProfileImportOutcome::Refused, kProfileInvalidError},
      {"dp16_size_past_end.cnf", kPrinterModel, ProfileImportOutcome::Refused, kProfileInvalidError},
      {"dp16_short_record.cnf", kPrinterModel, ProfileImportOutcome::Refused, kProfileInvalidError},
      {"oldest_short.cnf", kPrinterModel, ProfileImportOutcome::Refused, kProfileInvalidError},
      {"oldest_new_layout.cnf", kPrinterModel, ProfileImportOutcome::Refused, kProfileInvalidError},
      {"oldest_other_model.cnf", kPrinterModel, ProfileImportOutcome::Refused, kProfileInvalidError},
  };
  for (const Case& c : cases) {
    // The file alone, in a buffer of its own size, so that a read past its end shows up.
    const std::vector<BYTE> file = Fixture(c.file);
    // StrVerM is set after the 0x77 fill and the copy in before is taken after that, so the later
    // comparison covers the model too.
    auto read = FilledSettings(0x77);
    read->StrVerM = c.settingsModel;
    auto before = std::make_unique<DriverDevMode>(*read);
    StampSettings readStamp{};
    const ProfileImportResult result = Import(file, *read, readStamp);
    EXPECT_EQ(result.outcome, c.outcome) << c.file;
    EXPECT_EQ(result.errorCode, c.error) << c.file;
    // For Refused and Ignored alike, the record must equal its state before the import.
    if (c.outcome != ProfileImportOutcome::Imported)
      EXPECT_EQ(std::memcmp(read.get(), before.get(), sizeof *read), 0) << c.file;
  }
}

}  // namespace
