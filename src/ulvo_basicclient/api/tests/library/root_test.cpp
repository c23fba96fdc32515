// The root: which web-service client library Initialize takes, and Destroy in every state.

#include <string>
#include <vector>

#include "api_library_fixture.h"
#include "controller_peer.h"

namespace ulvo::api::testing {
namespace {

class Root : public ApiLibraryTest {};

const std::u16string k1v6 = std::u16string(kClientPrefix) + u"1v6.dll";
const std::u16string k1v4 = std::u16string(kClientPrefix) + u"1v4.dll";

TEST_F(Root, InitializeTakesTheFirstLibraryThatGivesAClient) {
  struct Case {
    const char* name;
    const char* first;   // what lies at the 1v6 name ("" nothing)
    const char* second;  // what lies at the 1v4 name
    int result;
    bool firstHeld;
    bool secondHeld;
  };
  // jivfyknet.dll stands for a library without GetClass.
  const Case cases[] = {
      {"the current client", "jivfykux1v6.dll", "jivfykux1v6.dll", 0, true, false},
      {"only the predecessor", "", "jivfykux1v6.dll", 0, false, true},
      {"a first choice without GetClass", "jivfyknet.dll", "jivfykux1v6.dll", 0, false, true},
      {"neither", "", "", -1, false, false},
      {"no library gives a client", "jivfyknet.dll", "jivfyknet.dll", -1, false, false},
  };
  for (const Case& row : cases) {
    SCOPED_TRACE(row.name);
    for (const auto& [file, path] : {std::pair{row.first, k1v6}, std::pair{row.second, k1v4}}) {
      const auto host = winplat::map_path(path);
      std::filesystem::remove(*host);
      if (*file) PlaceDeliverable(file, path);
    }
    CUlvoClient& root = NewRoot();
    EXPECT_EQ(root.Initialize(kClientPrefix, u".DLL", client::testing::provide_test_keys), row.result);
    EXPECT_EQ(IsLoaded(k1v6), row.firstHeld);
    EXPECT_EQ(IsLoaded(k1v4), row.secondHeld);
    Destroy(root);
    EXPECT_FALSE(IsLoaded(k1v6));
    EXPECT_FALSE(IsLoaded(k1v4));
  }
}

// Library names go to the loader wide: a folder named with a character above 255 is the folder used.
TEST_F(Root, APrefixBeyondLatin1LoadsTheLibraryNamed) {
  const std::u16string folder = u"C:\\ulvo\\Ānode\\";
  PlaceDeliverable("jivfykux1v6.dll", folder + u"jivfykux1v6.DLL");
  CUlvoClient& root = NewRoot();
  EXPECT_EQ(root.Initialize(folder + u"jivfykux", u".DLL", client::testing::provide_test_keys), 0);
  EXPECT_TRUE(IsLoaded(folder + u"jivfykux1v6.DLL"));
}

TEST_F(Root, ManagersAreMadeOnceAndHandBackTheSameObject) {
  CUlvoClient& root = InitializedRoot();
  EXPECT_EQ(root.GetSessionManager(), root.GetSessionManager());
  EXPECT_EQ(root.GetMediaManager(), root.GetMediaManager());
  EXPECT_EQ(root.GetPrinterInformationManager(), root.GetPrinterInformationManager());
  EXPECT_EQ(root.GetFinisherManager(), root.GetFinisherManager());
  root.SetModule(reinterpret_cast<HMODULE>(0x1234));
  EXPECT_EQ(root.GetModule(), reinterpret_cast<HMODULE>(0x1234));
}

TEST_F(Root, DestroyWorksInEveryState) {
  // Right after GetClass, after a failed Initialize, and with the managers of an initialised root.
  Destroy(NewRoot());
  CUlvoClient& failed = NewRoot();
  EXPECT_EQ(failed.Initialize(u"C:\\nowhere\\jivfykux", u".DLL", client::testing::provide_test_keys), -1);
  Destroy(failed);
  CUlvoClient& used = InitializedRoot();
  used.GetSessionManager();
  used.GetMediaManager();
  used.GetPrinterInformationManager();
  used.GetFinisherManager();
  EXPECT_TRUE(IsLoaded(k1v6));
  Destroy(used);
  EXPECT_FALSE(IsLoaded(k1v6));
}

// Destroy releases the web-service client, which ends the session still open.
TEST_F(Root, DestroyEndsAnOpenSession) {
  const client::testing::ControllerPeer peer(client::testing::ControllerScenario{});
  ASSERT_EQ(peer.failure(), "");
  CUlvoClient& root = InitializedRoot();
  ASSERT_EQ(root.GetSessionManager()->Login(u"JivFyk", u"127.0.0.1", 80, 0, 0), 0);
  Destroy(root);
  EXPECT_EQ(peer.operations(), (std::vector<std::string>{"login", "logout"}));
}

// Managers of a root without a client ask nothing: a failed login, empty objects, nothing stored.
TEST_F(Root, ManagersBeforeInitializeAnswerAsWithoutASession) {
  CUlvoClient& root = NewRoot();
  EXPECT_EQ(root.GetSessionManager()->Login(u"JivFyk", u"127.0.0.1", 80, 0, 0), 1);
  EXPECT_EQ(root.GetSessionManager()->Logout(), 0);
  CFeederList* feeders = root.GetMediaManager()->GetFeederList();
  ASSERT_NE(feeders, nullptr);
  EXPECT_EQ(feeders->GetCount(), 0);
  feeders->Release();
  CInk* ink = root.GetPrinterInformationManager()->GetInk();
  EXPECT_EQ(ink->GetBlack(), -1);
  ink->Release();
  int destination = 5;
  EXPECT_EQ(root.GetPrinterInformationManager()->GetJobDestination(&destination), 1);
  EXPECT_EQ(destination, 5);
  // A later Initialize does not reach the managers made before it; they stay without a client.
  PlaceDeliverable("jivfykux1v6.dll", k1v6);
  EXPECT_EQ(root.Initialize(kClientPrefix, u".DLL", client::testing::provide_test_keys), 0);
  EXPECT_EQ(root.Initialize(kClientPrefix, u".DLL", client::testing::provide_test_keys), -1);
}

}  // namespace
}  // namespace ulvo::api::testing
