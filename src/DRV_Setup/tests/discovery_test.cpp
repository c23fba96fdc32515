// The search through the loaded library against the responder peer: the query each family sends, one and
// several controllers with their senders' names and addresses, datagrams at and beyond 1024 bytes, a quiet
// network and one that never stops answering.

#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <filesystem>
#include <set>
#include <string>
#include <vector>

#include "base/modules.h"
#include "base/winplat.h"
#include "controller_list.h"
#include "discovery_responder.h"
#include "net/winsock2.h"
#include "testing/loaded_export.h"
#include "testing/machine_root_fixture.h"
#include "tervo.h"

namespace tervo_test {
namespace {

constexpr char16_t kLibrary[] = u"C:\\setup\\Tervo.dll";
// The query as hex, 12 bytes: "JIVPRINTER", a line feed and a NUL.
constexpr char kQueryHex[] = "4a49565052494e5445520a00";

// One controller as read through its accessor.
struct Found {
  std::u16string address, host, manufacturer, model, release, backchannel;
  bool operator==(const Found&) const = default;
};

std::ostream& operator<<(std::ostream& out, const Found& f) {
  for (const std::u16string* text : {&f.address, &f.host, &f.manufacturer, &f.model, &f.release, &f.backchannel}) {
    out << winplat::to_utf8(*text) << "|";
  }
  return out;
}

class Discovery : public winplat::testing::MachineRootTest {
 protected:
  void SetUp() override {
    const auto target = winplat::map_path(kLibrary);
    ASSERT_TRUE(target);
    std::filesystem::create_directories(target->parent_path());
    std::filesystem::copy_file(winplat::testing::output_dir() / "Tervo.dll", *target);
    ASSERT_NO_FATAL_FAILURE(winplat::testing::load_export(kLibrary, "GetClass", module_, getClass_));
    discovery_ = getClass_();
    ASSERT_NE(discovery_, nullptr);
  }
  void TearDown() override {
    if (discovery_) discovery_->Release();
    if (module_) FreeLibrary(module_);
  }

  std::vector<Found> Discover(int timeoutMs) {
    const auto start = std::chrono::steady_clock::now();
    CControllerList* list = discovery_->Discover(timeoutMs);
    lastSearch_ = std::chrono::steady_clock::now() - start;
    std::vector<Found> found;
    if (!list) return found;
    for (int n = 1; n <= list->GetCount(); ++n) {
      CController* controller = list->GetAt(n);
      if (!controller) continue;
      Found f;
      WCHAR buffer[260];
      using Getter = int (CController::*)(WCHAR*);
      const std::pair<Getter, std::u16string*> texts[] = {
          {&CController::GetAddress, &f.address},   {&CController::GetHostName, &f.host},
          {&CController::GetManufacturer, &f.manufacturer}, {&CController::GetModel, &f.model},
          {&CController::GetRelease, &f.release},   {&CController::GetBackchannel, &f.backchannel}};
      for (const auto& [getter, text] : texts) {
        *text = (controller->*getter)(buffer) == 0 ? std::u16string(buffer) : u"(missing)";
      }
      controller->Release();
      found.push_back(f);
    }
    return found;
  }

  std::filesystem::path Peer() const { return root() / "responder"; }

  HMODULE module_ = nullptr;
  TervoGetClassFunction getClass_ = nullptr;
  CJivPrinterDiscovery* discovery_ = nullptr;
  // How long the last Discover call took.
  std::chrono::steady_clock::duration lastSearch_{};
};

TEST_F(Discovery, OneControllerAnswersTheQueryOfEachFamily) {
  winplat::seams::map_host("plotter-a.test", {"127.0.0.2"});
  DiscoveryResponder responder(Peer(), {{"127.0.0.2", ReplyText("TW4100")}});
  EXPECT_EQ(Discover(4000), (std::vector<Found>{{u"127.0.0.2", u"plotter-a.test", u"Jiv", u"TW4100", u"7.1.0.3",
                                                  u"ULVO_BC"}}));
  std::vector<std::string> queries = responder.Queries();
  std::sort(queries.begin(), queries.end());
  EXPECT_EQ(queries, (std::vector<std::string>{std::string("4 ") + kQueryHex, std::string("6 ") + kQueryHex}));
  EXPECT_EQ(discovery_->GetModule(), nullptr);
  discovery_->SetModule(module_);
  EXPECT_EQ(discovery_->GetModule(), module_);
}

TEST_F(Discovery, SeveralControllersOfBothFamiliesInArrivalOrder) {
  winplat::seams::map_host("plotter-a.test", {"127.0.0.2"});
  winplat::seams::map_host("plotter-b.test", {"127.0.0.3"});
  DiscoveryResponder responder(Peer(), {{"127.0.0.2", ReplyText("TW4100")},
                                        {"127.0.0.3", ReplyText("MF7200", "9.0", "KMI")},
                                        {"127.0.0.4", "not a reply"},
                                        {"127.0.0.5", ReplyText("CW3600", "8.0", "ULVO_BC", "Other") + "\n"},
                                        {"::1", ReplyText("MF6200", "9.1")}});
  std::vector<Found> found = Discover(4000);
  // The families answer in either order; within one, replies come in the order they were sent.
  const Found v6{u"::1", u"::1", u"Jiv", u"MF6200", u"9.1", u"ULVO_BC"};
  ASSERT_EQ(found.size(), 4u);
  const auto at = std::find(found.begin(), found.end(), v6);
  ASSERT_NE(at, found.end());
  found.erase(at);
  EXPECT_EQ(found, (std::vector<Found>{{u"127.0.0.2", u"plotter-a.test", u"Jiv", u"TW4100", u"7.1.0.3", u"ULVO_BC"},
                                       {u"127.0.0.3", u"plotter-b.test", u"Jiv", u"MF7200", u"9.0", u"KMI"},
                                       {u"127.0.0.5", u"127.0.0.5", u"Other", u"CW3600", u"8.0", u"ULVO_BC\n"}}));
}

TEST_F(Discovery, ADatagramOfExactly1024BytesLosesItsLastByteAndALongerOneIsDropped) {
  // The backchannel value fills the datagram to its 1024th byte, which becomes the terminator.
  const std::string head = ReplyText("TW4100", "7.1", "");
  const std::string exact = head + std::string(1024 - head.size(), 'B');
  const std::string longer = ReplyText("TW4200", "7.1", std::string(1025, 'C'));
  DiscoveryResponder responder(Peer(),
                               {{"127.0.0.2", exact}, {"127.0.0.3", longer}, {"127.0.0.4", ReplyText("CW3600")}});
  const std::vector<Found> found = Discover(4000);
  ASSERT_EQ(found.size(), 2u);
  EXPECT_EQ(found[0].model, u"TW4100");
  // 1023 bytes are read; the value is cut to the 129 characters its block holds.
  EXPECT_EQ(found[0].backchannel, std::u16string(129, u'B'));
  EXPECT_EQ(found[1].model, u"CW3600");
}

TEST_F(Discovery, ADatagramOf1024BytesIsReadUpTo1023) {
  // A short value placed right before the last byte shows that exactly one byte is lost.
  const std::string head = ReplyText("TW4100", "7.1", "");
  const std::string exact = head + std::string(1024 - head.size() - 3, ' ') + "XYZ";
  DiscoveryResponder responder(Peer(), {{"127.0.0.2", exact}});
  const std::vector<Found> found = Discover(4000);
  ASSERT_EQ(found.size(), 1u);
  EXPECT_EQ(found[0].backchannel, u"XY");
}

TEST_F(Discovery, AQuietNetworkGivesAnEmptyListAndASecondSearchAppends) {
  {
    DiscoveryResponder responder(Peer(), {});
    EXPECT_TRUE(Discover(4000).empty());
    // The quiet window ends the search, well before its time-out.
    EXPECT_LT(lastSearch_, std::chrono::milliseconds(4000));
    EXPECT_EQ(responder.Queries().size(), 2u);
  }
  DiscoveryResponder responder(root() / "second", {{"127.0.0.2", ReplyText("TW4100")}});
  EXPECT_EQ(Discover(4000).size(), 1u);
  EXPECT_EQ(Discover(4000).size(), 2u);
}

TEST_F(Discovery, AResponderThatNeverStopsEndsTheSearchAtItsTimeOutWithOneRecordPerSender) {
  DiscoveryResponder responder(Peer(), {{"127.0.0.2", ReplyText("TW4100")}, {"127.0.0.3", ReplyText("TW4200")}},
                               /*forever=*/true);
  const std::vector<Found> found = Discover(1000);
  // The responder repeats its replies every 20 ms, well inside the quiet window: the time-out ends the search,
  // long before the responder's 60 s are up (the margin allows for a loaded machine).
  EXPECT_LT(lastSearch_, std::chrono::milliseconds(1000 + 5000));
  EXPECT_EQ(found, (std::vector<Found>{{u"127.0.0.2", u"127.0.0.2", u"Jiv", u"TW4100", u"7.1.0.3", u"ULVO_BC"},
                                       {u"127.0.0.3", u"127.0.0.3", u"Jiv", u"TW4200", u"7.1.0.3", u"ULVO_BC"}}));
}

// More senders than a list holds, answering again and again: the list is full, each sender listed once, and
// the search ends as soon as it is full.
TEST_F(Discovery, MoreSendersThanAListHoldsFillItOnce) {
  constexpr int kSenders = kMaxControllers + 40;
  std::vector<ControllerReply> replies;
  for (int i = 0; i < kSenders; ++i) {
    replies.push_back({"127.0." + std::to_string(1 + i / 200) + "." + std::to_string(1 + i % 200),
                       ReplyText("TW" + std::to_string(i))});
  }
  DiscoveryResponder responder(Peer(), replies, /*forever=*/true);
  const std::vector<Found> found = Discover(60000);
  EXPECT_LT(lastSearch_, std::chrono::milliseconds(60000));
  ASSERT_EQ(found.size(), static_cast<std::size_t>(kMaxControllers));
  std::set<std::u16string> addresses;
  for (const Found& f : found) addresses.insert(f.address);
  EXPECT_EQ(addresses.size(), found.size());
}

TEST_F(Discovery, NoSocketLibraryMeansNoQueryAndAnEmptyList) {
  DiscoveryResponder responder(Peer(), {{"127.0.0.2", ReplyText("TW4100")}});
  winplat::seams::fail_winsock_startup(WSASYSNOTREADY);
  EXPECT_TRUE(Discover(4000).empty());
  winplat::seams::fail_winsock_startup(0);
  EXPECT_TRUE(responder.Queries().empty());
}

}  // namespace
}  // namespace tervo_test
