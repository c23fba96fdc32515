// Packages made by the builder, read back through the platform's Setup API as the setup reads them: the three
// layouts, the broken variants, stamped versions, and a package made at build time by add_driver_package().

#include <gtest/gtest.h>

#include <fstream>

#include "base/winplat.h"
#include "package_spec.h"
#include "setup/setupapi.h"
#include "stamp_file.h"
#include "testing/machine_root_fixture.h"

namespace fs = std::filesystem;

namespace {

using driver_package::Layout;
using driver_package::PackageSpec;

// An open INF file of a package and the texts the tests read from it.
class Inf {
 public:
  // A failed open leaves INVALID_HANDLE_VALUE, which is_open() tests and the destructor skips;
  // copying is deleted so the handle is closed once.
  explicit Inf(const std::u16string& path) : inf_(SetupOpenInfFileW(path.c_str(), nullptr, INF_STYLE_WIN4, nullptr)) {}
  ~Inf() {
    if (is_open()) SetupCloseInfFile(inf_);
  }
  Inf(const Inf&) = delete;
  Inf& operator=(const Inf&) = delete;
  bool is_open() const { return inf_ != INVALID_HANDLE_VALUE; }

  // The line text of the key's line (empty key: the first line), or "<none>".
  std::string value(const char16_t* section, const char16_t* key) const {
    DWORD size = 0;
    if (!SetupGetLineTextW(nullptr, inf_, section, key, nullptr, 0, &size)) return "<none>";
    std::u16string text(size, u'\0');
    SetupGetLineTextW(nullptr, inf_, section, key, text.data(), size, nullptr);
    text.resize(size - 1);
    return winplat::to_utf8(text);
  }

  // Key and line text of every line of the section.
  std::vector<std::pair<std::string, std::string>> lines(const char16_t* section) const {
    std::vector<std::pair<std::string, std::string>> result;
    INFCONTEXT context{};
    // Field 0 is the line's key; the line text joins the fields with commas and drops the spaces
    // around them, which is why the expected texts below have no spaces after commas.
    if (!SetupFindFirstLineW(inf_, section, nullptr, &context)) return result;
    do {
      char16_t key[300] = {};
      char16_t text[600] = {};
      SetupGetStringFieldW(&context, 0, key, 300, nullptr);
      SetupGetLineTextW(&context, nullptr, nullptr, nullptr, text, 600, nullptr);
      result.emplace_back(winplat::to_utf8(key), winplat::to_utf8(text));
    } while (SetupFindNextLine(&context, &context));
    return result;
  }

 private:
  HINF inf_;
};

class PackageTest : public winplat::testing::MachineRootTest {
 protected:
  PackageSpec spec(Layout layout) {
    PackageSpec spec;
    spec.layout = layout;
    spec.models = {"Jiv TW 2100", "Jiv CW 3600"};
    spec.deliverables = winplat::testing::output_dir();
    spec.definition = root() / "colour_model.def";
    std::ofstream(spec.definition) << "definition";
    spec.inf_template = TEMPLATE_FILE;
    spec.output = root() / "c" / "pkg";
    spec.stand_ins = true;
    return spec;
  }
  std::u16string inf_path() const { return u"C:\\pkg\\oemsetup.inf"; }
  fs::path package_file(const std::string& relative) const { return root() / "c" / "pkg" / relative; }
};

// One layout with what its INF must hold; models_sections and driver_folders are per architecture,
// in x86-then-amd64 order.
struct LayoutCase {
  const char* name;
  Layout layout;
  std::vector<std::pair<std::string, std::string>> catalogs;  // [Version] key and file
  const char* manufacturer;
  std::vector<const char16_t*> models_sections;
  std::vector<std::string> driver_folders;  // per architecture, "" for the package's own
};

class PackageLayoutTest : public PackageTest, public ::testing::WithParamInterface<LayoutCase> {};

TEST_P(PackageLayoutTest, TheSetupReadsWhatTheLayoutPromises) {
  const LayoutCase& c = GetParam();
  driver_package::write_package(spec(c.layout));
  const Inf inf(inf_path());
  ASSERT_TRUE(inf.is_open()) << std::hex << GetLastError();
  EXPECT_EQ(inf.value(u"VERSION", u"CLASS"), "Printer");
  EXPECT_EQ(inf.value(u"VERSION", u"PROVIDER"), "Jiv");
  // The date is PackageSpec's default and the version is the built jivfykid.dll's product version,
  // because spec.version is empty.
  EXPECT_EQ(inf.value(u"VERSION", u"DRIVERVER"), "01/15/2026,5.2.0.17");
  // Comes from MANUFACTURER_DECORATIONS: ", NTx86" only for the x86 layout, ", NTamd64" for the
  // x64 and the multi layout.
  EXPECT_EQ(inf.value(u"MANUFACTURER", u""), c.manufacturer);
  EXPECT_EQ(inf.value(u"OEM URLS", u""), "http://jiv.invalid/support");
  for (const auto& [key, file] : c.catalogs) {
    EXPECT_EQ(inf.value(u"VERSION", winplat::from_utf8(key).c_str()), file);
    EXPECT_TRUE(fs::exists(package_file(file))) << file;
  }
  // Index 0 is x86 and 1 is amd64.
  const char16_t* disk_sections[] = {u"SOURCEDISKSNAMES.x86", u"SOURCEDISKSNAMES.amd64"};
  const char16_t* file_sections[] = {u"SOURCEDISKSFILES.x86", u"SOURCEDISKSFILES.amd64"};
  for (std::size_t i = 0; i < c.models_sections.size(); ++i) {
    const auto models = inf.lines(c.models_sections[i]);
    ASSERT_EQ(models.size(), 2u);
    EXPECT_EQ(models[0], (std::pair<std::string, std::string>{
                             "Jiv TW 2100", "JIVFYK,USBPRINT\\JivTW2100,LPTENUM\\JivTW2100,JivTW2100"}));
    // An x64 package has one models section but its disks are the amd64 ones, so the index moves
    // to 1; x86 and multi use i as is.
    const std::size_t platform = c.layout == Layout::x64 ? 1 : i;
    const std::string folder = c.driver_folders[i];
    const auto disks = inf.lines(disk_sections[platform]);
    ASSERT_EQ(disks.size(), 2u);
    // Disk 1 carries the fyk family's description, which the spec defaults to; for a
    // single-platform layout the folder is empty.
    EXPECT_EQ(disks[0].second, "Jiv FYK_ driver files,,," + folder);
    const std::string languages = folder.empty() ? "lang" : folder + "\\lang";
    EXPECT_EQ(disks[1].second, "Jiv driver languages,,," + languages);
    // Every file the install section copies is listed on its disk and lies where the disk says.
    const std::string driver_dir = folder.empty() ? "" : folder + "/";
    for (const char* name : {"jivfyk.dll", "jivfykpui.dll", "jivfykid.dll", "colour_model.def", "jivfyk.chm"}) {
      // A source line "name = 1,,size" reads back as "1,,size", so the first three characters
      // check the disk number without the size.
      EXPECT_EQ(inf.value(file_sections[platform], winplat::from_utf8(name).c_str()).substr(0, 3), "1,,") << name;
      EXPECT_TRUE(fs::exists(package_file(driver_dir + name))) << driver_dir << name;
    }
    EXPECT_EQ(inf.value(file_sections[platform], u"jivfyklen.dll").substr(0, 3), "2,,");
    EXPECT_TRUE(fs::exists(package_file(driver_dir + "lang/jivfyklen.dll")));
  }
  // The help file is not in a file section, so the install section copies it as a single "@" item.
  EXPECT_EQ(inf.value(u"JIVFYK", u"COPYFILES"), "JIVFYK_DRIVER,JIVFYK_LANGUAGES,@jivfyk.chm");
  EXPECT_EQ(inf.value(u"JIVFYK", u"DRIVERFILE"), "jivfyk.dll");
  EXPECT_EQ(inf.value(u"JIVFYK", u"CONFIGFILE"), "jivfykpui.dll");
  EXPECT_EQ(inf.value(u"JIVFYK", u"DATAFILE"), "colour_model.def");
  EXPECT_EQ(inf.value(u"JIVFYK", u"HELPFILE"), "jivfyk.chm");
  EXPECT_EQ(inf.value(u"JIVFYK_LANGUAGES", u""), "jivfyklen.dll");
}

// Each case's name becomes its test's suffix.
INSTANTIATE_TEST_SUITE_P(
    Layouts, PackageLayoutTest,
    ::testing::Values(LayoutCase{"x86", Layout::x86, {{"CATALOGFILE", "jivfyk.cat"}}, "Jiv,NTx86", {u"Jiv.NTx86"}, {""}},
                      LayoutCase{"x64", Layout::x64, {{"CATALOGFILE", "jivfyk.cat"}}, "Jiv,NTamd64", {u"Jiv.NTamd64"},
                                 {""}},
                      LayoutCase{"multi",
                                 Layout::multi,
                                 {{"CATALOGFILE.NTx86", "jivfyk86.cat"}, {"CATALOGFILE.NTamd64", "jivfyk64.cat"}},
                                 "Jiv,NTamd64",
                                 {u"Jiv", u"Jiv.NTamd64"},
                                 {"x86", "amd64"}}),
    [](const ::testing::TestParamInfo<LayoutCase>& info) { return std::string(info.param.name); });

// Every fault at once on a multi package. jivfykxml.dll is copied but has no source-disks line.
// jivfykcom.dll is listed, with size 0 since it is absent, but lies in neither folder. A
// driver_ver value replaces the whole DriverVer, so date and version do not appear.
TEST_F(PackageTest, MakesTheBrokenVariants) {
  PackageSpec broken = spec(Layout::multi);
  broken.inf_class = "Net";
  broken.provider = false;
  broken.amd64_catalog = false;
  broken.oem_urls = false;
  broken.lptenum_ids = false;
  broken.unlisted_files = {"jivfykxml.dll"};
  broken.missing_files = {"jivfykcom.dll"};
  broken.family = driver_package::Family::postscript;
  broken.driver_ver = "06/21/2012";
  driver_package::write_package(broken);
  const Inf inf(inf_path());
  ASSERT_TRUE(inf.is_open());
  EXPECT_EQ(inf.value(u"Version", u"Class"), "Net");
  // With provider off the template line is empty, so the key is absent.
  EXPECT_EQ(inf.value(u"Version", u"Provider"), "<none>");
  EXPECT_EQ(inf.value(u"Version", u"CatalogFile.NTx86"), "jivfyk86.cat");
  EXPECT_EQ(inf.value(u"Version", u"CatalogFile.NTamd64"), "<none>");
  EXPECT_EQ(inf.value(u"Version", u"DriverVer"), "06/21/2012");
  EXPECT_EQ(inf.value(u"OEM URLS", u""), "<none>");
  // Without LPTENUM ids only the USB and plain ids remain.
  EXPECT_EQ(inf.value(u"Jiv.NTamd64", u"Jiv TW 2100"), "JIVFYK,USBPRINT\\JivTW2100,JivTW2100");
  // 27 is the length of "Jiv PostScript Driver files", the postscript family's description.
  EXPECT_EQ(inf.value(u"SourceDisksNames.x86", u"1").substr(0, 27), "Jiv PostScript Driver files");
  EXPECT_EQ(inf.value(u"SourceDisksFiles.amd64", u"jivfykxml.dll"), "<none>");
  EXPECT_TRUE(fs::exists(package_file("amd64/jivfykxml.dll")));
  EXPECT_NE(inf.value(u"SourceDisksFiles.amd64", u"jivfykcom.dll"), "<none>");
  EXPECT_FALSE(fs::exists(package_file("amd64/jivfykcom.dll")));
  EXPECT_FALSE(fs::exists(package_file("x86/jivfykcom.dll")));
}

// The install section then names only DataSection, and the four main-file lines move to
// JIVFYK_DATA.
TEST_F(PackageTest, TheMainFilesCanLieInADataSection) {
  PackageSpec with_data = spec(Layout::x64);
  with_data.data_section = true;
  driver_package::write_package(with_data);
  const Inf inf(inf_path());
  EXPECT_EQ(inf.value(u"JIVFYK", u"DRIVERFILE"), "<none>");
  EXPECT_EQ(inf.value(u"JIVFYK", u"DATASECTION"), "JIVFYK_DATA");
  EXPECT_EQ(inf.value(u"JIVFYK_DATA", u"DRIVERFILE"), "jivfyk.dll");
  EXPECT_EQ(inf.value(u"JIVFYK_DATA", u"HELPFILE"), "jivfyk.chm");
}

// The stamp goes onto each platform's copy of jivfykid.dll, so the build's own file keeps
// 5.2.0.17.
TEST_F(PackageTest, AVersionIsStampedIntoThePackagesProductInformationOnly) {
  PackageSpec newer = spec(Layout::multi);
  newer.version = "5.2.1.8";
  driver_package::write_package(newer);
  const Inf inf(inf_path());
  EXPECT_EQ(inf.value(u"Version", u"DriverVer"), "01/15/2026,5.2.1.8");
  for (const char* folder : {"x86", "amd64"}) {
    EXPECT_EQ(version_stamp::product_version(package_file(std::string(folder) + "/jivfykid.dll")), "5.2.1.8");
  }
  EXPECT_EQ(version_stamp::product_version(winplat::testing::output_dir() / "jivfykid.dll"), "5.2.0.17");
}

TEST_F(PackageTest, RefusesAPackageWithoutModelsOrDeliverables) {
  PackageSpec no_models = spec(Layout::x64);
  no_models.models.clear();
  EXPECT_THROW(driver_package::write_package(no_models), std::runtime_error);
  PackageSpec real_files = spec(Layout::x64);
  real_files.stand_ins = false;
  real_files.deliverables = root() / "empty";
  fs::create_directories(real_files.deliverables);
  EXPECT_THROW(driver_package::write_package(real_files), std::runtime_error);
}

// The package add_driver_package() made while this program was built.
TEST_F(PackageTest, TheBuildMadeAPackageThroughTheCMakeFunction) {
  // BUILT_PACKAGE is a host path; the Setup API needs its Windows form. The expected Manufacturer
  // line and jivfykid.dll at the package root show a single-platform x86 package, stamped
  // 5.2.0.18.
  const std::u16string path = winplat::to_windows_path(fs::path(BUILT_PACKAGE) / "oemsetup.inf");
  const Inf inf(path);
  ASSERT_TRUE(inf.is_open()) << std::hex << GetLastError();
  EXPECT_EQ(inf.value(u"Version", u"DriverVer"), "01/15/2026,5.2.0.18");
  EXPECT_EQ(inf.value(u"Manufacturer", u""), "Jiv,NTx86");
  EXPECT_EQ(inf.value(u"Jiv.NTx86", u"Jiv TW 2100"), "JIVFYK,USBPRINT\\JivTW2100,LPTENUM\\JivTW2100,JivTW2100");
  EXPECT_EQ(version_stamp::product_version(fs::path(BUILT_PACKAGE) / "jivfykid.dll"), "5.2.0.18");
}

}  // namespace
