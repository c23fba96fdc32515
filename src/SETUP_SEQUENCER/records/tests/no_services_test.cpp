// Every record operation without a services root, and with a root that makes no service: error code 35, a
// failed answer and the operation's own line.

#include <gtest/gtest.h>

#include <functional>

#include "records_test_support.h"

namespace velnor_test {
namespace {

// A root whose services cannot be made.
class RootWithoutServices final : public ISetupServices {
 public:
  // Every getter answers null, so each operation reaches its no-interface path rather than its
  // no-root path.
  IPortServices* GetIPortServices() override { return nullptr; }
  IBackchannelServices* GetIBackchannelServices() override { return nullptr; }
  IJPrinterDiscoveryServices* GetIJPrinterDiscoveryServices() override { return nullptr; }
  ISystemServices* GetISystemServices() override { return nullptr; }
  IPackageServices* GetIPackageServices() override { return nullptr; }
  IDriverServices* GetIDriverServices() override { return nullptr; }
  IPrinterServices* GetIPrinterServices() override { return nullptr; }
  void SetModule(HMODULE) override {}
  HMODULE GetModule() override { return nullptr; }
  // Does nothing, because the test owns this root as a local variable.
  void Release() override {}
};

// Folds an operation's result into one comparable value: its answer, sometimes adjusted to encode
// a side effect, and the error code it left.
struct Outcome {
  int answer;
  std::int32_t errorCode;
  bool operator==(const Outcome&) const = default;
};

// Lets gtest print an Outcome readably when an EXPECT_EQ on it fails.
void PrintTo(const Outcome& o, std::ostream* out) { *out << "answer " << o.answer << " error " << o.errorCode; }

// One operation: how to run it on a fresh record, its expected outcome, and the single log line it
// writes without a root and with a service-less root.
struct Case {
  const char* name;
  std::function<Outcome()> run;
  Outcome outcome;
  const char16_t* noRootLine;
  const char16_t* noServiceLine;
};

// Both INF paths are set so the package operations pass their own argument checks and reach the
// services. The last test covers a package without paths.
CPackage Package() {
  CPackage package(u"C:\\packages\\x64\\oemsetup.inf");
  package.m_strPublishedInfPath = u"C:\\windows\\inf\\oem3.inf";
  return package;
}

// A name and share name are set so the printer operations reach the services.
CPrinterRecord Printer() {
  CPrinterRecord printer;
  printer.m_strPrinterName = u"Hall";
  printer.m_strShareName = u"hall";
  return printer;
}

// A port name and host are set so the port operations reach the services.
CPortRecord Port() {
  CPortRecord port;
  port.m_strPortName = u"PLOTTER_JIVPRINT";
  port.m_strHostAddress = u"plotter";
  return port;
}

// Each run builds a fresh record, so the two runs of one case never see each other's error code or
// flags.
const Case kCases[] = {
    {"InstallPackage",
     [] {
       CPackage p = Package();
       return Outcome{p.InstallPackage(), p.m_nErrorCode};
     },
     {0, 35},
     u"InstallPackage::No services available",
     u"ISetupServices::GetIPackageServices FAILED to be loaded"},
    {"RemovePackage",
     [] {
       CPackage p = Package();
       return Outcome{p.RemovePackage(), p.m_nErrorCode};
     },
     {0, 35},
     u"RemovePackage::No services available",
     u"ISetupServices::GetIPackageServices FAILED to be loaded"},
    {"AcquirePackageInformation",
     [] {
       CPackage p = Package();
       return Outcome{p.AcquirePackageInformation(), p.m_nErrorCode};
     },
     {0, 35},
     u"AcquirePackageInformation::No services available",
     u"ISetupServices::GetIPackageServices FAILED to be loaded"},
    // A package that cannot be checked is not held against it; the error code says why.
    {"CheckPackageIntegrity",
     [] {
       CPackage p = Package();
       return Outcome{p.CheckPackageIntegrity(), p.m_nErrorCode};
     },
     {1, 35},
     u"CheckPackageIntegrity::No services available",
     u"ISetupServices::GetIPackageServices FAILED to be loaded"},
    {"InstallDriver",
     [] {
       CDriverRecord d;
       return Outcome{d.InstallDriver(Package(), 0), d.m_nErrorCode};
     },
     {0, 35},
     u"InstallDriver::No services available",
     u"ISetupServices::GetIDriverServices FAILED to be loaded"},
    {"RemoveDriver",
     [] {
       CDriverRecord d;
       return Outcome{d.RemoveDriver(Package()), d.m_nErrorCode};
     },
     {0, 35},
     u"RemoveDriver::No services available",
     u"ISetupServices::GetIDriverServices FAILED to be loaded"},
    {"ValidatePrinterName",
     [] {
       CPrinterRecord p = Printer();
       std::u16string proposal = u"kept";
       // Adds 10 when the proposal changed. The expected 0 therefore proves both a false return
       // and an untouched proposal.
       return Outcome{p.ValidatePrinterName(proposal) + (proposal == u"kept" ? 0 : 10), p.m_nErrorCode};
     },
     {0, 35},
     u"ValidatePrinterName::No services available",
     u"ISetupServices::GetIPrinterServices FAILED to be loaded"},
    {"ValidateShareName",
     [] {
       CPrinterRecord p = Printer();
       std::u16string proposal = u"kept";
       return Outcome{p.ValidateShareName(proposal) + (proposal == u"kept" ? 0 : 10), p.m_nErrorCode};
     },
     {0, 35},
     u"ValidateShareName::No services available",
     u"ISetupServices::GetIPrinterServices FAILED to be loaded"},
    {"InstallPrinter",
     [] {
       CPrinterRecord p = Printer();
       return Outcome{p.InstallPrinter(), p.m_nErrorCode};
     },
     {0, 35},
     u"InstallPrinter::No services available",
     u"ISetupServices::GetIPrinterServices FAILED to be loaded"},
    {"RemovePrinter",
     [] {
       CPrinterRecord p = Printer();
       return Outcome{p.RemovePrinter(), p.m_nErrorCode};
     },
     {0, 35},
     u"RemovePrinter::No services available",
     u"ISetupServices::GetIPrinterServices FAILED to be loaded"},
    {"SetPrinterAsDefault",
     [] {
       CPrinterRecord p = Printer();
       p.SetPrinterAsDefault();
       return Outcome{0, p.m_nErrorCode};
     },
     {0, 35},
     u"SetPrinterAsDefault::No services available",
     u"ISetupServices::GetIPrinterServices FAILED to be loaded"},
    {"PrintTestPage",
     [] {
       CPrinterRecord p = Printer();
       p.PrintTestPage();
       return Outcome{0, p.m_nErrorCode};
     },
     {0, 35},
     u"PrintTestPage::No services available",
     u"ISetupServices::GetIPrinterServices FAILED to be loaded"},
    {"OpenPrintingDefaults",
     [] {
       CPrinterRecord p = Printer();
       // Its no-interface line names OpenPrintingDefaults instead of the getter, unlike the other
       // printer operations.
       p.OpenPrintingDefaults(nullptr);
       return Outcome{0, p.m_nErrorCode};
     },
     {0, 35},
     u"OpenPrintingDefaults::No services available",
     u"ISetupServices::OpenPrintingDefaults FAILED to be loaded"},
    {"ValidatePortName",
     [] {
       CPortRecord p = Port();
       p.ValidatePortName();
       // Answer 1 means the port name stayed exactly as given.
       return Outcome{p.m_strPortName == u"PLOTTER_JIVPRINT", p.m_nErrorCode};
     },
     {1, 35},
     u"ValidatePortName::No services available",
     u"ISetupServices::GetIPortServices FAILED to be loaded"},
    {"InstallPrintPort",
     [] {
       CPortRecord p = Port();
       // Adds 10 when m_bCreated got set. Answer 0 therefore means a false return and no port
       // marked as created.
       return Outcome{p.InstallPrintPort() + 10 * p.m_bCreated, p.m_nErrorCode};
     },
     {0, 35},
     u"InstallPrintPort::No services available",
     u"ISetupServices::GetIPortServices FAILED to be loaded"},
    {"ValidateServer",
     [] {
       CPortRecord p = Port();
       return Outcome{p.ValidateServer(), p.m_nErrorCode};
     },
     {0, 35},
     u"ValidateServer::No services available",
     u"ISetupServices::GetIPortServices FAILED to be loaded"},
    {"PrefetchPortName",
     [] {
       // The static prefetch calls have no record, so the error code in the outcome is fixed at 0.
       // Answer 0 means an empty name came back. Their lines start with the prefetch's own name,
       // not ISetupServices.
       return Outcome{!CPortRecord::PrefetchPortName(u"plotter", 1, kPortTypeTcpIp).empty(), 0};
     },
     {0, 0},
     u"PrefetchPortName::No services available",
     u"PrefetchPortName::GetIPortServices FAILED to be loaded"},
    {"PrefetchQueueName",
     [] {
       return Outcome{!CPortRecord::PrefetchQueueName(1).empty(), 0};
     },
     {0, 0},
     u"PrefetchQueueName::No services available",
     u"PrefetchQueueName::GetIPortServices FAILED to be loaded"},
    {"PrefetchByteCountEnabled",
     [] {
       // Answer 0: without services, byte counting reads as not enabled.
       return Outcome{CPortRecord::PrefetchByteCountEnabled(1), 0};
     },
     {0, 0},
     u"PrefetchByteCountEnabled::No services available",
     u"PrefetchByteCountEnabled::GetIPortServices FAILED to be loaded"},
    {"BackchannelConnection",
     [] {
       CConnectedPrinter p;
       p.m_strAddress = u"plotter";
       // BackchannelConnection's lines carry an ADV- prefix, and its no-interface line reports a
       // failed creation rather than a failed load.
       return Outcome{p.BackchannelConnection(u""), p.m_nErrorCode};
     },
     {0, 35},
     u"ADV-CConnectedPrinter::No services available",
     u"ADV-ISetupServices::GetIBackchannelServices creation failed: memory allocation failed"},
};

class NoServicesTest : public RecordsTest {};

// Runs each case twice, first with no root and then with the root above. The outcome must match
// both times; only the log line differs.
TEST_F(NoServicesTest, EveryOperationFailsWithItsLine) {
  RootWithoutServices root;
  for (const Case& c : kCases) {
    SCOPED_TRACE(c.name);
    // Sets the root of the record classes to none, then to the service-less root, before the
    // second run.
    BindRecords(nullptr);
    EXPECT_EQ(c.run(), c.outcome);
    EXPECT_EQ(TakeLog(), Lines{c.noRootLine});
    BindRecords(&root);
    EXPECT_EQ(c.run(), c.outcome);
    EXPECT_EQ(TakeLog(), Lines{c.noServiceLine});
  }
}

// Clearing the bindings leaves the logger null too. The outcomes are unchanged, yet no line is
// written.
TEST_F(NoServicesTest, WithoutALoggerNothingIsWrittenAndTheErrorCodeStays) {
  ClearRecordBindings();
  for (const Case& c : kCases) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(c.run(), c.outcome);
  }
  EXPECT_EQ(TakeLog(), Lines{});
}

// A package without paths fails before any service is fetched. Install and remove leave error code
// 0; acquiring information and checking integrity report 13. Neither writes a line, and
// m_nOperation is set either way.
TEST_F(NoServicesTest, ArgumentsMissingFailBeforeTheServicesAreAsked) {
  CPackage noPaths;
  EXPECT_FALSE(noPaths.InstallPackage());
  EXPECT_EQ(noPaths.m_nErrorCode, 0);
  EXPECT_EQ(noPaths.m_nOperation, CPackage::kInstall);
  EXPECT_FALSE(noPaths.RemovePackage());
  EXPECT_EQ(noPaths.m_nErrorCode, 0);
  EXPECT_FALSE(noPaths.AcquirePackageInformation());
  EXPECT_EQ(noPaths.m_nErrorCode, 13);
  EXPECT_FALSE(noPaths.CheckPackageIntegrity());
  EXPECT_EQ(noPaths.m_nErrorCode, 13);
  EXPECT_EQ(noPaths.m_nOperation, CPackage::kCheckIntegrity);
  EXPECT_EQ(TakeLog(), Lines{});
}

}  // namespace
}  // namespace velnor_test
