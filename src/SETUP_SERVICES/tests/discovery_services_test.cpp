// The discovery services through the loaded library, with the discovery library beside it and the responder
// peer in the role of the controllers on the network: catalogue and package filters, the values each
// controller gives, a quiet network and the failures.

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <string>
#include <vector>

#include "copied_package.h"
#include "discovery/discovery_errors.h"
#include "discovery/discovery_services.h"
#include "discovery_responder.h"
#include "loaded_services.h"
#include "package/package_services.h"

namespace pellam_test {
namespace {

namespace fs = std::filesystem;
using tervo_test::ControllerReply;
using tervo_test::DiscoveryResponder;
using tervo_test::ReplyText;

// One listed printer as the list hands it out.
struct Listed {
  std::int32_t modelId;
  std::vector<int> release;
  std::u16string address;
  std::u16string ipAddress;
  int ipV4;
  std::int32_t kind;
  bool operator==(const Listed&) const = default;
  bool operator<(const Listed& other) const { return modelId < other.modelId; }
};

void PrintTo(const Listed& l, std::ostream* out) {
  *out << l.modelId << " " << winplat::to_utf8(l.address) << " " << winplat::to_utf8(l.ipAddress) << " " << l.ipV4
       << " " << l.kind << " " << ::testing::PrintToString(l.release);
}

class DiscoveryServicesTest : public winplat::testing::MachineRootTest {
 protected:
  void SetUp() override {
    fs::copy_file(winplat::testing::output_dir() / "Tervo.dll", *winplat::map_path(kSetupFolder) / "Tervo.dll");
    ASSERT_NE(services_.root(), nullptr);
    service_ = services_.root()->GetIJPrinterDiscoveryServices();
    ASSERT_NE(service_, nullptr);
    winplat::seams::map_host("plotter-a.test", {"127.0.0.2"});
  }

  // The listed printers ordered by model id (the two families answer in either order); nothing on failure.
  std::optional<std::vector<Listed>> Search(const WCHAR* infPath) {
    IConnectedPrinterList* list = service_->GetPhysicalPrintersOnNetwork(infPath);
    if (!list) return std::nullopt;
    std::vector<Listed> listed;
    for (std::int32_t i = 0; i < list->GetCount(); ++i) {
      IConnectedPrinter* p = list->GetAt(i);
      const VersionRecord* r = p->GetRelease();
      listed.push_back({p->GetModelId(), {r->major, r->minor, r->build, r->revision},
                        p->GetAddress() ? p->GetAddress() : u"", p->GetIpAddress() ? p->GetIpAddress() : u"",
                        p->IsIpV4Address(), p->GetBackchannelKind()});
    }
    list->Release();
    std::sort(listed.begin(), listed.end());
    return listed;
  }

  // Controllers of the models 1 (TW2100), 7 (TW4100), 25 (MF7200) and 3 (CW3600 over IPv6), and two that
  // the catalogue does not know.
  std::vector<ControllerReply> Network() const {
    return {{"127.0.0.2", ReplyText("TW4100", "7.1.0.3", "ULVO_BC")},
            {"127.0.0.3", ReplyText("MF7200", "9.0", "KMI")},
            {"127.0.0.4", ReplyText("XX9999")},
            {"127.0.0.5", ReplyText("TW2100", "6.2", "ulvo_bc")},
            {"127.0.0.6", ReplyText("tw4100")},
            {"::1", ReplyText("CW3600", "8.1.2", "ULVO_BC")}};
  }

  LoadedServices services_;
  IJPrinterDiscoveryServices* service_ = nullptr;
};

// What the responder's controllers of catalogue models are listed as.
std::vector<Listed> ControllersOfTheResponder() {
  return {
      {1, {6, 2, 0, 0}, u"127.0.0.5", u"127.0.0.5", 1, 0},
      {3, {8, 1, 2, 0}, u"::1", u"::1", 0, 1},
      {8, {7, 1, 0, 3}, u"plotter-a.test", u"127.0.0.2", 1, 1},
      {25, {9, 0, 0, 0}, u"127.0.0.3", u"127.0.0.3", 1, 0},
  };
}

TEST_F(DiscoveryServicesTest, ControllersOfCatalogueModelsAreListedWithTheirValues) {
  DiscoveryResponder responder(root() / "responder", Network());
  EXPECT_EQ(Search(nullptr), ControllersOfTheResponder());
  EXPECT_EQ(service_->GetLastError(), 0);
  EXPECT_EQ(services_.root()->GetIJPrinterDiscoveryServices(), service_);
}

TEST_F(DiscoveryServicesTest, WithAPackageOnlyItsModelsAreListedAndSevenStillBecomesEight) {
  // The package holds the models 7 and 25.
  const std::u16string inf = CopiedPackageInf("discovery");
  DiscoveryResponder responder(root() / "responder", Network());
  const auto listed = Search(inf.c_str());
  ASSERT_TRUE(listed);
  std::vector<std::int32_t> models;
  for (const Listed& l : *listed) models.push_back(l.modelId);
  EXPECT_EQ(models, (std::vector<std::int32_t>{8, 25}));
}

// Controllers that answer again and again for the whole search are each listed once.
TEST_F(DiscoveryServicesTest, ControllersThatKeepAnsweringAreListedOnce) {
  DiscoveryResponder responder(root() / "responder", Network(), /*forever=*/true);
  EXPECT_EQ(Search(nullptr), ControllersOfTheResponder());
  EXPECT_EQ(service_->GetLastError(), 0);
}

TEST_F(DiscoveryServicesTest, AQuietNetworkGivesAnEmptyList) {
  DiscoveryResponder responder(root() / "responder", {});
  EXPECT_EQ(Search(nullptr), std::vector<Listed>{});
  EXPECT_EQ(service_->GetLastError(), 0);
}

TEST_F(DiscoveryServicesTest, Failures) {
  constexpr char16_t kNoPackage[] = u"C:\\packages\\none\\oemsetup.inf";
  EXPECT_EQ(Search(kNoPackage), std::nullopt);
  EXPECT_EQ(service_->GetLastError(), kDiscoveryNoPackageModels);
  CJPrinterDiscoveryServices inProcess;
  EXPECT_EQ(inProcess.GetPhysicalPrintersOnNetwork(kNoPackage), nullptr);
  CPackageServices packages;
  EXPECT_EQ(packages.GetModelList(kNoPackage, 0), nullptr);
  EXPECT_NE(packages.GetLastError(), 0);
  EXPECT_EQ(inProcess.InnerError(), packages.GetLastError());

  fs::remove(*winplat::map_path(kSetupFolder) / "Tervo.dll");
  EXPECT_EQ(Search(nullptr), std::nullopt);
  EXPECT_EQ(service_->GetLastError(), kDiscoveryNoDiscoveryLibrary);
}

}  // namespace
}  // namespace pellam_test
