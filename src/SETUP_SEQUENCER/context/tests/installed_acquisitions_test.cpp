// What of the package the machine holds: published packages, drivers of both architectures (orphans not in
// use) and printers, local ones and Point-and-Print connections.

#include "base/strings.h"
#include "context_test_support.h"
#include "records/driver_record.h"
#include "records/model.h"
#include "records/package.h"
#include "records/printer_record.h"
#include "registry/registry.h"

namespace context_test {
namespace {

using velnor_test::kCw3600;
using velnor_test::kCw3600Name;
using velnor_test::kTw2100;
using velnor_test::kTw2100Name;

// A context of the single-platform pair, analysed on x64.
class InstalledTest : public ContextTest {
 protected:
  // Each test gets a fresh context built from the x86 and x64 INFs of the pair, so every test
  // starts with empty installed lists.
  void SetUp() override {
    context_ = MakeAnalysedContext(PackageInf(velnor_test::kPackagex86), PackageInf(velnor_test::kPackagex64));
  }

  std::unique_ptr<CSetupContext> context_;
};

// With nothing published, the acquisition still succeeds, leaves an empty list and logs that no
// package is installed.
TEST_F(InstalledTest, PublishedPackagesOfTheFamilyAreListed) {
  EXPECT_TRUE(context_->AcquireInstalledPackages());
  EXPECT_EQ(context_->m_pInstalledPackages->GetCount(), 0);
  EXPECT_TRUE(Logged(u"AcquireInstalledPackages::No package installed!"));

  // Publishing the x64 package is what makes the next acquisitions find exactly one package.
  ASSERT_TRUE(context_->m_pCurrentPackagex64->InstallPackage());
  // Two passes over the same machine: a count of 1 on the second pass shows the list is cleared
  // before it is filled, not appended to.
  for (int acquisition = 0; acquisition < 2; ++acquisition) {
    // The log is cleared so the checks below only see lines written by this pass.
    ClearLog();
    ASSERT_TRUE(context_->AcquireInstalledPackages());
    ASSERT_EQ(context_->m_pInstalledPackages->GetCount(), 1) << "emptied before it is filled again";
    const CPackage* listed = context_->m_pInstalledPackages->MoveFirst();
    // The services name the published INF as the spooler lists it; Windows paths ignore case.
    EXPECT_EQ(
        lstrcmpiW(listed->m_strPublishedInfPath.c_str(), context_->m_pCurrentPackagex64->m_strPublishedInfPath.c_str()),
        0);
    EXPECT_EQ(listed->m_bPublished, 1);
    EXPECT_EQ(listed->m_bListed, 1);
    // The listed package takes the family of the local reference package.
    EXPECT_EQ(listed->m_nFamily, context_->m_pLocalPackage->m_nFamily);
    EXPECT_TRUE(Logged(u"AcquireInstalledPackages::Found 1 package(s) installed:"));
    // Each found package gets its own log line: a tab, a space and an asterisk, then the published
    // INF path.
    EXPECT_TRUE(Logged(u"\t *" + listed->m_strPublishedInfPath));
  }
}

TEST_F(InstalledTest, DriversOfBothArchitecturesWithOrphansNotInUse) {
  // Both models are installed from each architecture's source INF, giving four drivers, two per
  // list.
  const std::u16string x64Inf = context_->m_pCurrentPackagex64->m_strSourceInfPath;
  const std::u16string x86Inf = context_->m_pCurrentPackagex86->m_strSourceInfPath;
  InstallDriver(x64Inf, kTw2100, kx64);
  InstallDriver(x64Inf, kCw3600, kx64);
  InstallDriver(x86Inf, kTw2100, kx86);
  InstallDriver(x86Inf, kCw3600, kx86);
  AddPrinter(u"Plotter", kTw2100Name);  // the CW 3600 driver is an orphan

  // Each list: model name and in-use flag.
  using Drivers = std::vector<std::pair<std::u16string, int>>;
  // Checks that every record is marked installed and listed, then reduces it to a model-name and
  // in-use pair; sorting makes the comparison independent of the order the spooler enumerates
  // drivers in.
  const auto described = [](CDriverRecordList* list) {
    Drivers drivers;
    for (const CDriverRecord& driver : *list) {
      EXPECT_EQ(driver.m_bInstalled, 1);
      EXPECT_EQ(driver.m_bListed, 1);
      // A driver whose model is in neither model list has no model and shows as "(none)".
      drivers.emplace_back(driver.m_pModel ? driver.m_pModel->m_strName : u"(none)", driver.m_bInUse);
    }
    std::sort(drivers.begin(), drivers.end());
    return drivers;
  };
  // The package's own model lists, or lists holding the CW 3600 only (the TW 2100 drivers fall outside them).
  CModelList cw3600Only;
  // With only the CW 3600 in both lists, the TW 2100 drivers of both architectures match no model.
  cw3600Only.Append(CModel(kCw3600Name, kCw3600));
  // The context's own lists are kept so the last case can put them back.
  CModelList* const packageLists[] = {context_->m_pLocalModelList, context_->m_pAdditionalModelList};
  struct Case {
    const char* what;
    bool packageLists;
    Drivers x64;
    Drivers x86;
  };
  // In the first case the x64 TW 2100 driver is still in use through its printer, while its x86
  // twin stays unused because no model links the two; in the second case both TW 2100 drivers are
  // in use.
  const Case cases[] = {
      // An unknown model matches none: the x86 driver outside its list does not take the local one's use.
      {"drivers outside the model lists", false, {{u"(none)", 1}, {kCw3600Name, 0}},
       {{u"(none)", 0}, {kCw3600Name, 0}}},
      // Last, so that no record is left pointing into the test's own list.
      {"the package's model lists", true, {{kCw3600Name, 0}, {kTw2100Name, 1}}, {{kCw3600Name, 0}, {kTw2100Name, 1}}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    ClearLog();
    // Both list pointers are reassigned before each acquisition, because drivers are matched
    // against whatever lists the context points to at that moment.
    context_->m_pLocalModelList = c.packageLists ? packageLists[0] : &cw3600Only;
    context_->m_pAdditionalModelList = c.packageLists ? packageLists[1] : &cw3600Only;
    ASSERT_TRUE(context_->AcquireInstalledDrivers());
    EXPECT_EQ(described(context_->m_pDriversx64), c.x64);
    EXPECT_EQ(described(context_->m_pDriversx86), c.x86) << "an x86 driver is in use when the x64 driver of its model is";
    // Two x64 drivers on every pass, even though the acquisition runs twice over the same four
    // drivers.
    EXPECT_EQ(context_->m_pDriversx64->GetCount(), 2) << "emptied before it is filled again";
    for (const CDriverRecord& driver : *context_->m_pDriversx64) EXPECT_EQ(driver.m_eArchitecture, kx64);
    for (const CDriverRecord& driver : *context_->m_pDriversx86) EXPECT_EQ(driver.m_eArchitecture, kx86);
    // Two drivers in the x64 list, one orphan (the CW 3600 has no printer), and two x86 drivers
    // logged as the additional ones on this x64 context.
    EXPECT_TRUE(Logged(u"GetInstalledDrivers[LOCAL]::Retrieved 2 printer driver(s) installed:"));
    EXPECT_TRUE(Logged(u"GetOrphanDrivers::Retrieved 1 orphan printer driver(s) installed:"));
    EXPECT_TRUE(Logged(u"GetInstalledDrivers[ADDITIONAL]::Retrieved 2 additional printer driver(s) installed:"));
  }
}

// With no drivers at all, the acquisition still succeeds; each of the three steps logs its own
// "none retrieved" line.
TEST_F(InstalledTest, NoDriversInstalled) {
  ASSERT_TRUE(context_->AcquireInstalledDrivers());
  EXPECT_TRUE(context_->m_pDriversx64->IsEmpty());
  EXPECT_TRUE(context_->m_pDriversx86->IsEmpty());
  EXPECT_TRUE(Logged(u"GetInstalledDrivers[LOCAL]::No printer driver retrieved!"));
  EXPECT_TRUE(Logged(u"GetOrphanDrivers::No Orphan printer driver retrieved!"));
  EXPECT_TRUE(Logged(u"GetInstalledDrivers[ADDITIONAL]::No additional printer driver retrieved!"));
}

// Each case removes exactly one of the four references, expects the acquisition to fail with that
// reference's message, then restores it so the next case tests only its own missing piece.
TEST_F(InstalledTest, AcquiringDriversNeedsTheReferencePackagesAndModelLists) {
  struct Case {
    // Pointers to members let one loop null either a package or a model list; the other member
    // pointer of the case is null.
    CPackage* CSetupContext::*package;
    CModelList* CSetupContext::*models;
    const char16_t* line;
  };
  const Case cases[] = {
      {&CSetupContext::m_pLocalPackage, nullptr,
       u"AcquireInstalledDrivers()::the reference local package is missing!\nExiting"},
      {nullptr, &CSetupContext::m_pLocalModelList,
       u"AcquireInstalledDrivers()::the reference local model list is missing!\nExiting"},
      {&CSetupContext::m_pAdditionalPackage, nullptr,
       u"AcquireInstalledDrivers()::the reference additional package is missing!\nExiting"},
      {nullptr, &CSetupContext::m_pAdditionalModelList,
       u"AcquireInstalledDrivers()::the reference additional model list is missing!\nExiting"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(winplat::to_utf8(c.line));
    CSetupContext& context = *context_;
    // The current value is saved before it is nulled, so it can be restored afterwards.
    CPackage* const package = c.package ? context.*c.package : nullptr;
    CModelList* const models = c.models ? context.*c.models : nullptr;
    if (c.package) context.*c.package = nullptr;
    if (c.models) context.*c.models = nullptr;
    EXPECT_FALSE(context.AcquireInstalledDrivers());
    EXPECT_TRUE(Logged(c.line));
    // Without this restore, later cases would fail on the earlier missing reference and log the
    // wrong line.
    if (c.package) context.*c.package = package;
    if (c.models) context.*c.models = models;
  }
}

// Sets up one x64 TW 2100 driver, one local printer using it, and one Point-and-Print connection
// to the server "plotserver" using the same driver.
TEST_F(InstalledTest, LocalPrintersAndPointAndPrintConnections) {
  InstallDriver(context_->m_pCurrentPackagex64->m_strSourceInfPath, kTw2100, kx64);
  AddPrinter(u"Plotter", kTw2100Name);
  WriteConnection(u"plotserver", u"Hall", kTw2100Name);

  EXPECT_TRUE(context_->AcquireInstalledPrinters());
  std::vector<std::tuple<std::u16string, std::u16string, int>> printers;
  // Every record, whether local or a connection, must be installed, listed and on the TW 2100
  // driver.
  for (const CPrinterRecord& printer : *context_->m_pInstalledPrinters) {
    EXPECT_EQ(printer.m_bInstalled, 1);
    EXPECT_EQ(printer.m_bListed, 1);
    EXPECT_EQ(printer.m_strDriverName, kTw2100Name);
    printers.emplace_back(printer.m_strPrinterName, printer.m_strServerName, printer.m_bConnection);
  }
  // The order is asserted: the local printer comes first, with connection flag 0, then the
  // connection, with its server name and flag 1.
  ASSERT_EQ(printers.size(), 2u);
  EXPECT_EQ(std::get<0>(printers[0]), u"Plotter");
  EXPECT_EQ(std::get<2>(printers[0]), 0);
  EXPECT_EQ(std::get<1>(printers[1]), u"plotserver");
  EXPECT_EQ(std::get<2>(printers[1]), 1);
  // Local printers and connections are counted on separate log lines, one each here.
  EXPECT_TRUE(Logged(u"GetInstalledPrinters::Retrieved 1 printer(s) installed:"));
  EXPECT_TRUE(Logged(u"GetInstalledPrinters::Retrieved 1 pnp printer(s) installed on the workstation:"));

  // A second acquisition still holds 2 printers, so the list is cleared before it is refilled.
  ASSERT_TRUE(context_->AcquireInstalledPrinters());
  EXPECT_EQ(context_->m_pInstalledPrinters->GetCount(), 2) << "emptied before it is filled again";
}

}  // namespace
}  // namespace context_test
