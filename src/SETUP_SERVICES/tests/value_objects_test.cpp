// The value objects: their text convention, model equality, the package's catalog files, the controller's
// release record and the catalogue look-ups the services use.

#include <gtest/gtest.h>

#include <string>
#include <string_view>

#include "catalogue_lookup.h"
#include "connected_printer.h"
#include "driver.h"
#include "model.h"
#include "package.h"
#include "setup_string.h"

namespace {

// Turns a null text into the marker "<null>", so an expectation on an absent text compares and
// prints a readable value instead of a null pointer.
std::u16string TextOf(const WCHAR* text) { return text ? std::u16string(text) : u"<null>"; }

// Walks one driver through the text rule. An unset name and an empty set both read back as null.
// Once a name is held, null and empty setters leave it in place, and only a non-empty text
// replaces it.
TEST(ValueObjectsTest, TextsAreAbsentWhenEmptyAndSettersIgnoreNullOrEmpty) {
  CDriver driver;
  EXPECT_EQ(driver.GetName(), nullptr);
  driver.SetName(u"");
  EXPECT_EQ(driver.GetName(), nullptr);
  driver.SetName(u"Jiv CW 3600");
  // Neither of these two calls may clear the name set just above; the expectation after them fails
  // if either does.
  driver.SetName(nullptr);
  driver.SetName(u"");
  EXPECT_EQ(TextOf(driver.GetName()), u"Jiv CW 3600");
  driver.SetName(u"Jiv MF 7200");
  EXPECT_EQ(TextOf(driver.GetName()), u"Jiv MF 7200");
}

// The copy must own its own text storage. The name pointers differ, and renaming the original
// afterwards leaves the copy's name as it was.
TEST(ValueObjectsTest, ACopyOwnsItsTexts) {
  CModel model;
  model.SetModelId(3);
  model.SetName(u"Jiv CW 3600");
  model.SetHardwareId(u"LPTENUM\\JivCW3600");
  CModel* copy = CModel::CopyOf(model);
  ASSERT_NE(copy, nullptr);
  EXPECT_NE(copy->GetName(), model.GetName());
  model.SetName(u"changed");
  EXPECT_EQ(TextOf(copy->GetName()), u"Jiv CW 3600");
  EXPECT_EQ(TextOf(copy->GetHardwareId()), u"LPTENUM\\JivCW3600");
  EXPECT_EQ(copy->GetModelId(), 3);
  // The copy from CopyOf is ended with Release, as every CopyOf result in these tests is.
  copy->Release();
}

TEST(ValueObjectsTest, ModelEqualityComparesIdAndThreeTextsIgnoringCase) {
  struct Fields {
    std::int32_t id;
    const char16_t* name;
    const char16_t* section;
    const char16_t* hardwareId;
  };
  // Builds a fresh model from one row and passes each of the row's texts to its setter, so a null
  // or empty row text goes through the same setter rule as a field that was never set.
  const auto make = [](const Fields& f) {
    CModel model;
    model.SetModelId(f.id);
    model.SetName(f.name);
    model.SetInstallSection(f.section);
    model.SetHardwareId(f.hardwareId);
    return model;
  };
  const Fields base{3, u"Jiv CW 3600", u"CW3600.Install", u"LPTENUM\\JivCW3600"};
  const struct {
    const char* what;
    Fields other;
    bool same;
  } cases[] = {
      {"identical", base, true},
      {"letter case", {3, u"JIV CW 3600", u"cw3600.install", u"lptenum\\jivcw3600"}, true},
      {"another id", {4, u"Jiv CW 3600", u"CW3600.Install", u"LPTENUM\\JivCW3600"}, false},
      {"another name", {3, u"Jiv CW 3601", u"CW3600.Install", u"LPTENUM\\JivCW3600"}, false},
      {"another install section", {3, u"Jiv CW 3600", u"CW3600.Other", u"LPTENUM\\JivCW3600"}, false},
      {"another hardware id", {3, u"Jiv CW 3600", u"CW3600.Install", u"LPTENUM\\JivCW3601"}, false},
      {"install section absent on one side", {3, u"Jiv CW 3600", nullptr, u"LPTENUM\\JivCW3600"}, false},
      {"hardware id empty on one side", {3, u"Jiv CW 3600", u"CW3600.Install", u""}, false},
  };
  const CModel a = make(base);
  for (const auto& c : cases) {
    const CModel b = make(c.other);
    // Each row is compared with the model built from base, and the row's label names the failing
    // case.
    EXPECT_EQ(IdentityOf(a) == IdentityOf(b), c.same) << c.what;
  }
  // Null and empty texts give equal identities here, since an empty set keeps nothing. The
  // "hardware id empty on one side" row is unequal only because base holds a non-empty id.
  EXPECT_TRUE(IdentityOf(make({0, nullptr, nullptr, nullptr})) == IdentityOf(make({0, u"", nullptr, u""})));
}

// Per the table, a single-platform package answers its one file for any architecture value. A
// multi-platform one answers its first file for 1 and its second for 2, and null for any other
// value or a missing second file. An empty file name gives no file.
TEST(ValueObjectsTest, CatalogFileByArchitecture) {
  const struct {
    const char* what;
    bool multiPlatform;
    std::initializer_list<const char16_t*> files;
    std::int32_t architecture;
    const char16_t* expected;
  } cases[] = {
      {"no catalog file", false, {}, 1, nullptr},
      {"no catalog file, multi-platform", true, {}, 1, nullptr},
      {"single-platform, x86 asked", false, {u"jiv64.cat"}, 1, u"jiv64.cat"},
      {"single-platform, x64 asked", false, {u"jiv64.cat"}, 2, u"jiv64.cat"},
      {"single-platform, any value", false, {u"jiv64.cat"}, 0, u"jiv64.cat"},
      {"multi-platform x86", true, {u"jiv86.cat", u"jiv64.cat"}, 1, u"jiv86.cat"},
      {"multi-platform x64", true, {u"jiv86.cat", u"jiv64.cat"}, 2, u"jiv64.cat"},
      {"multi-platform 0", true, {u"jiv86.cat", u"jiv64.cat"}, 0, nullptr},
      {"multi-platform 3", true, {u"jiv86.cat", u"jiv64.cat"}, 3, nullptr},
      {"multi-platform x64 with one file", true, {u"jiv86.cat"}, 2, nullptr},
      {"a file without text", false, {u""}, 1, nullptr},
  };
  for (const auto& c : cases) {
    CPackage package;
    package.SetMultiPlatform(c.multiPlatform);
    // Files are added in list order, which decides which file is first and which second for the
    // multi-platform rows.
    for (const char16_t* file : c.files) package.AddCatalogFile(file);
    EXPECT_EQ(TextOf(package.GetCatalogFile(c.architecture)), TextOf(c.expected)) << c.what;
  }
}

TEST(ValueObjectsTest, APackageCopyCarriesItsOwnCatalogFiles) {
  CPackage package;
  package.SetMultiPlatform(true);
  package.AddCatalogFile(u"jiv86.cat");
  package.AddCatalogFile(u"jiv64.cat");
  package.SetDriverVersion({5, 40, 12, 3});
  CPackage* copy = CPackage::CopyOf(package);
  ASSERT_NE(copy, nullptr);
  // Different pointers for the same architecture show that the copy's file list holds its own
  // texts; the version record is checked by value.
  EXPECT_NE(copy->GetCatalogFile(2), package.GetCatalogFile(2));
  EXPECT_EQ(TextOf(copy->GetCatalogFile(2)), u"jiv64.cat");
  EXPECT_EQ(copy->GetDriverVersion().minor, 40);
  copy->Release();
}

TEST(ValueObjectsTest, TheReleaseRecordIsTheObjectsOwn) {
  // CopyOf of a temporary printer yields an object that outlives the temporary; Release ends it
  // below.
  CConnectedPrinter* printer = CConnectedPrinter::CopyOf(CConnectedPrinter());
  ASSERT_NE(printer, nullptr);
  printer->SetRelease({7, 1, 0, 0});
  const VersionRecord* release = printer->GetRelease();
  // GetRelease answers the address of the object's own record, so two calls give one pointer, and
  // the values read are those last set.
  EXPECT_EQ(printer->GetRelease(), release);
  EXPECT_EQ(release->major, 7);
  EXPECT_EQ(release->minor, 1);
  printer->Release();
}

TEST(ValueObjectsTest, AStringWithoutTextAnswersNull) {
  GString text;
  EXPECT_EQ(text.GetText(), nullptr);
  text.SetText(u"");
  EXPECT_EQ(text.GetText(), nullptr);
  text.SetText(u"JIVPLOT_Q");
  EXPECT_EQ(TextOf(text.GetText()), u"JIVPLOT_Q");
}

// Both lookups share one table. A driver name matches in any letter case, so the lower-case and
// suffixed names also give 25. A short id must match exactly, so "mf7200" gives 0. Unknown, empty
// and null inputs give 0 in both.
TEST(CatalogueLookupTest, DriverNamesIgnoreCaseAndShortIdsAreExact) {
  const struct {
    const char16_t* name;
    std::int32_t byName;
    std::int32_t byShortId;
  } cases[] = {
      {u"Jiv MF 7200", 25, 0},       {u"jiv mf 7200 - vanta", 25, 0}, {u"MF7200", 0, 25}, {u"mf7200", 0, 0},
      {u"Lorvik LX 940", 18, 0},     {u"Unknown Plotter", 0, 0},      {u"", 0, 0},        {nullptr, 0, 0},
  };
  for (const auto& c : cases) {
    // The message narrows each UTF-16 unit to a char, which is enough for the ASCII names in the
    // table; a null name prints "null".
    EXPECT_EQ(ModelIdOfDriverName(c.name), c.byName) << (c.name ? std::string(c.name, c.name + std::u16string_view(c.name).size()) : "null");
    EXPECT_EQ(ModelIdOfShortId(c.name), c.byShortId);
  }
}

}  // namespace
