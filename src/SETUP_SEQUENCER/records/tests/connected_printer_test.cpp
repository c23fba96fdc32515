// The backchannel query of a connected-printer record through the real backchannel services and the stand-in
// component beside them: the values copied on an answer, and each failure's setup error code.

#include <gtest/gtest.h>

#include <string>

#include "base/winplat.h"
#include "records/service_access.h"
#include "records_test_support.h"

namespace velnor_test {
namespace {

// Binds the real services to the record classes before each test and stops the test when binding
// yields no root.
class ConnectedPrinterTest : public RecordsTest {
 protected:
  void SetUp() override {
    RecordsTest::SetUp();
    ASSERT_NE(BindServices(), nullptr);
  }
  // Builds the record as a user would type it. The tests check that the typed address and
  // description survive every query unchanged.
  static CConnectedPrinter Typed(const std::u16string& address) {
    CConnectedPrinter printer;
    printer.m_strAddress = address;
    printer.m_strDescription = u"typed";
    return printer;
  }
};

// Each case scripts the component's answer, adding status 8, which the tests treat as the
// answering state. The record must clear its preset error code 28, take the model id, release, IP
// flag and kind, and keep the typed fields.
TEST_F(ConnectedPrinterTest, AnAnsweringControllerFillsTheRecord) {
  struct Case {
    const char* name;
    std::map<std::string, std::string> answer;
    std::int32_t modelId;
    std::u16string ipAddress;
    std::int32_t ipV4;
    std::int32_t kind;
  };
  // Type 23 yields model 25 and kind 2; type 1 with an rpc entry yields model 1 and kind 1. With
  // no ipv4 entry, the IP address preset to "kept" stays and m_bIpV4 is 0.
  const Case cases[] = {
      {"web service", {{"type", "23"}, {"release", "9.0.1.2"}, {"ipv4", "127.0.0.9"}}, 25, u"127.0.0.9", 1, 2},
      {"RPC", {{"type", "1"}, {"release", "9.0.1.2"}, {"ipv4", "127.0.0.9"}, {"rpc", "1"}}, 1, u"127.0.0.9", 1, 1},
      {"no address text", {{"type", "16"}, {"release", "9.0.1.2"}, {"zone", "7"}}, 3, u"kept", 0, 2},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    std::map<std::string, std::string> answer = c.answer;
    answer["status"] = "8";
    AnswerBackchannel(answer);
    CConnectedPrinter printer = Typed(u"plotter.test");
    // Preset so the test can tell an answer that carries an address, which overwrites it, from one
    // that carries none.
    printer.m_strIpAddress = u"kept";
    printer.m_nErrorCode = 28;
    // An empty INF path does not tie the answer to any package's models. The last test contrasts
    // this with a package path.
    ASSERT_TRUE(printer.BackchannelConnection(u""));
    EXPECT_EQ(printer.m_nErrorCode, 0);
    EXPECT_EQ(printer.m_nModelId, c.modelId);
    EXPECT_EQ(VersionText(printer.m_Release), u"9.0.1.2");
    EXPECT_EQ(printer.m_strAddress, u"plotter.test");
    EXPECT_EQ(printer.m_strIpAddress, c.ipAddress);
    EXPECT_EQ(printer.m_bIpV4, c.ipV4);
    EXPECT_EQ(printer.m_eBackchannelKind, c.kind);
    EXPECT_EQ(printer.m_strDescription, u"typed");
  }
  // Successful queries write no log line.
  EXPECT_EQ(TakeLog(), Lines{});
}

// Each component status maps to a services error number, which appears in the single log line, and
// to the setup error code left in the record. Statuses 3, 6, 9 and 13 all fall to the general 35.
TEST_F(ConnectedPrinterTest, EachFailureHasItsErrorCode) {
  struct Case {
    const char* status;  // the stand-in component's status
    std::int32_t serviceError;
    std::int32_t errorCode;
  };
  const Case cases[] = {
      {"11", 2, 26},  {"1", 6, 28},   {"0", 5, 24}, {"2", 7, 29},  {"7", 12, 31}, {"10", 15, 30},
      {"12", 16, 25}, {"14", 17, 27}, {"3", 8, 35}, {"6", 11, 35}, {"9", 14, 35}, {"13", 0, 35},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.status);
    // Without status 8 the query fails; the model id must stay 0 and nothing from the answer is
    // copied.
    AnswerBackchannel({{"status", c.status}, {"type", "23"}});
    CConnectedPrinter printer = Typed(u"plotter.test");
    EXPECT_FALSE(printer.BackchannelConnection(u""));
    EXPECT_EQ(printer.m_nErrorCode, c.errorCode);
    EXPECT_EQ(printer.m_nModelId, 0);
    const std::string line =
        "ADV-CBackchannelServices::BackchannelConnection FAILED with error:" + std::to_string(c.serviceError);
    EXPECT_EQ(TakeLog(), Lines{winplat::from_utf8(line)});
  }
}

// With the x64 package's INF, only its models are accepted. Type 1 (kTw2100) succeeds. Type 23 is
// not among its models, so it fails with services error 4, which the record reports as 28.
TEST_F(ConnectedPrinterTest, WithAPackageOnlyItsModelsAnswer) {
  const std::u16string inf = PackageInf(kPackagex64);
  AnswerBackchannel({{"status", "8"}, {"type", "1"}});
  CConnectedPrinter model1 = Typed(u"plotter.test");
  EXPECT_TRUE(model1.BackchannelConnection(inf));
  EXPECT_EQ(model1.m_nModelId, kTw2100);

  AnswerBackchannel({{"status", "8"}, {"type", "23"}});
  CConnectedPrinter model25 = Typed(u"plotter.test");
  EXPECT_FALSE(model25.BackchannelConnection(inf));
  EXPECT_EQ(model25.m_nErrorCode, 28);
  EXPECT_EQ(TakeLog(), Lines{u"ADV-CBackchannelServices::BackchannelConnection FAILED with error:4"});
}

}  // namespace
}  // namespace velnor_test
