// The older job header: its records on a real job, and values that try to add keys or records.

#include <gtest/gtest.h>

#include <string>

#include "testing/device_fixture.h"
#include "testing/machine_root_fixture.h"
#include "ticket/job_header.h"
#include "ticket/rcf_text.h"
#include "ticket_test_support.h"

namespace {

constexpr std::string_view kFixedEnd = "APPLDATA 051 \"OR=1, SP=1, PP=0\";\nAPPLDATA 059 \"LG=2\";\nENDMF;\n";

TEST(RcfText, ValuesCannotAddKeysOrEndRecords) {
  EXPECT_EQ(RcfValueText("4711"), "4711");
  EXPECT_EQ(RcfValueText("a\"b"), "a\"\"b");
  EXPECT_EQ(RcfValueText("x, CO=99\";\r\nAPPLDATA"), "x  CO 99\"\"   APPLDATA");
}

TEST(RcfText, LengthsByTheUnitRule) {
  EXPECT_EQ(RcfLengthText(125, false), "12.5");
  EXPECT_EQ(RcfLengthText(120, false), "12");
  EXPECT_EQ(RcfLengthText(5, false), "0.5");
  EXPECT_EQ(RcfLengthText(25, true), "25");
  EXPECT_EQ(RcfLengthText(-125, false), "-12.5");
}

TEST(RcfText, ScalesWithThreeSignificantDigits) {
  EXPECT_EQ(RcfScaleText(100), "1.");
  EXPECT_EQ(RcfScaleText(150), "1.5");
  EXPECT_EQ(RcfScaleText(7), "0.07");
  EXPECT_EQ(RcfScaleText(12345), "123.");
  EXPECT_EQ(RcfScaleText(9996), "100.");
  EXPECT_EQ(RcfScaleText(0), "0.");
}

TEST(RcfText, RecordForm) { EXPECT_EQ(RcfRecord(2, "CO=1"), "APPLDATA 002 \"CO=1\";\n"); }

// One device per test (its printer is installed once); each case starts again from a job whose settings give
// no optional record, and reads only the bytes it added to the job.
class RcfHeader : public winplat::testing::MachineRootTest {
 protected:
  void SetUp() override {
    device_ = std::make_unique<motor_testing::DeviceOnJob>();
    DriverDevMode& dm = device_->pdev()->DevMode;
    device_->pdev()->Definition->StampInHeader = 0;
    dm.StrVerM = 12;
    dm.NumJobs = 0;
    dm.AccountingChoice = 0;
    dm.dmPublic.dmCopies = 0;
    dm.Color = 2;
    dm.UnitsMM = 0;
    for (std::int32_t* value : {&dm.LEdgeAv, &dm.TEdgeAv, &dm.HShiftAv, &dm.VShiftAv, &dm.FoldedAv, &dm.LOTAv,
                                &dm.CDTAv}) {
      *value = 0;
    }
    for (std::int32_t* value : {&dm.Alignment, &dm.Mirror, &dm.Rotation, &dm.ScaleMode, &dm.CutMethod}) {
      *value = kNotSet;
    }
    SetTextField(dm.CurMediaName, u"5");
    quiet_devmode_ = std::make_unique<DriverDevMode>(dm);
  }
  void Restart() {
    device_->pdev()->DevMode = *quiet_devmode_;
    device_->pdev()->Definition->StampInHeader = 0;
  }
  DriverDevMode& dm() { return device_->pdev()->DevMode; }
  std::string Header() {
    EXPECT_EQ(WriteRcfHeader(device_->pdev()), 1);
    const std::string all = device_->output();
    const std::string added = all.substr(consumed_);
    consumed_ = all.size();
    return added;
  }
  std::unique_ptr<motor_testing::DeviceOnJob> device_;
  std::unique_ptr<DriverDevMode> quiet_devmode_;
  std::size_t consumed_ = 0;
};

TEST_F(RcfHeader, UnknownModelGetsOnlyTheRecordsAndTheEnd) { EXPECT_EQ(Header(), kFixedEnd); }

TEST_F(RcfHeader, FullHeaderByteForByte) {
  dm().StrVerM = 19;
  dm().NumJobs = 0;
  dm().AccountingChoice = 1;
  SetTextField(dm().AccountID, u"4711");
  SetTextField(dm().UserID, u"ann");
  dm().dmPublic.dmCopies = 2;
  dm().LEdgeAv = 1;
  dm().EdgeLeadVal = 125;
  dm().TEdgeAv = 1;
  dm().EdgeTrailVal = 120;
  dm().Alignment = 4;
  dm().Color = 0;
  dm().PosterMode = 0;
  dm().Mirror = 1;
  dm().Rotation = 1;
  dm().HShiftAv = 1;
  dm().HorizontalShift = -25;
  dm().VShiftAv = 1;
  dm().VerticalShift = 30;
  dm().ScaleMode = 0;
  dm().ScaleX = 100;
  dm().ScaleY = 150;
  dm().FoldedAv = 1;
  dm().FoldMethod = 1;
  dm().PortraitFold = 1;
  dm().FoldPackSize = 1;
  dm().WPack = 1900;
  dm().LPack = 2975;
  dm().BindingEdge = 1;
  dm().BindingEdgeValue = 200;
  dm().FoldOption = 6;
  dm().DeliveryOption = 9;
  dm().CutMethod = 0;
  device_->pdev()->Definition->StampInHeader = 1;
  dm().Stamping = 1;
  dm().StampNum = 7;
  dm().StampPos = 0;
  dm().StampFont = 1;
  dm().StampGrey = 3;
  SetTextField(dm().CurMediaName, u"2 Roll 2");
  EXPECT_EQ(Header(),
            "BEGMF \"Jiv Quillon, Fyk\";\n"
            "MFVERSION 1;\n"
            "MFDESC \"Jiv RCF, Version=2.5, Type=Header, Unit=Metric\";\n"
            "APPLDATA 002 \"AI=4711, UI=ann\";\n"
            "APPLDATA 002 \"CO=2\";\n"
            "APPLDATA 024 \"LA=12.5, TA=12\";\n"
            "APPLDATA 029 \"LR=2, TB=2\";\n"
            "APPLDATA 014 \"PM=1\";\n"
            "APPLDATA 003 \"MR=1\";\n"
            "APPLDATA 003 \"RO=90\";\n"
            "APPLDATA 003 \"SL=2.5\";\n"
            "APPLDATA 003 \"SD=3\";\n"
            "APPLDATA 003 \"XS=1., YS=1.5\";\n"
            "APPLDATA 022 \"ME=1\";\n"
            "APPLDATA 022 \"FR=1\";\n"
            "APPLDATA 022 \"WI=190, LE=297.5\";\n"
            "APPLDATA 022 \"BE=20\";\n"
            "APPLDATA 022 \"FO=2\";\n"
            "APPLDATA 023 \"DE=1\";\n"
            "APPLDATA 023 \"CI=1\";\n"
            "APPLDATA 020 \"SS=1\";\n"
            "APPLDATA 020 \"SN=7\";\n"
            "APPLDATA 020 \"PO=2\";\n"
            "APPLDATA 020 \"FS=1\";\n"
            "APPLDATA 020 \"GS=3\";\n"
            "APPLDATA 021 \"RS=0, BY=0, RN=2\";\n" +
                std::string(kFixedEnd));
}

TEST_F(RcfHeader, AccountingIdentity) {
  struct Case {
    std::u16string_view account, user;
    std::string_view record;
  };
  const Case cases[] = {
      {u"0", u"0", "APPLDATA 002 \"\";\n"},
      {u"4711", u"", "APPLDATA 002 \"AI=4711, UI=\";\n"},
      {u"0", u"ann", "APPLDATA 002 \"UI=ann\";\n"},
      {u"a\";\nAPPLDATA 002 \"CO=99", u"b=1, X=\"2\"",
       "APPLDATA 002 \"AI=a\"\"  APPLDATA 002 \"\"CO 99, UI=b 1  X \"\"2\"\"\";\n"},
  };
  for (const Case& c : cases) {
    Restart();
    dm().AccountingChoice = 1;
    SetTextField(dm().AccountID, c.account);
    SetTextField(dm().UserID, c.user);
    EXPECT_EQ(Header(), std::string(c.record) + std::string(kFixedEnd));
  }
}

TEST_F(RcfHeader, ShiftsInInches) {
  struct Case {
    std::int16_t shift;
    std::string_view record;
  };
  for (const Case& c : {Case{-25, "SL=2.5"}, Case{-5, "SL=0.5"}, Case{30, "SR=3"}}) {
    Restart();
    dm().HShiftAv = 1;
    dm().HorizontalShift = c.shift;
    EXPECT_EQ(Header(), "APPLDATA 003 \"" + std::string(c.record) + "\";\n" + std::string(kFixedEnd));
  }
}

TEST_F(RcfHeader, ManualFeedOnModelTenNamesTheMediaAndCutsNothing) {
  dm().StrVerM = 10;
  dm().MediaType = 39;
  dm().CutMethod = 0;
  SetTextField(dm().CurMediaName, u"38 Manual");
  const std::string header = Header();
  EXPECT_NE(header.find("APPLDATA 021 \"BY=1, ME=1\";\n"), std::string::npos);
  EXPECT_EQ(header.find("CI="), std::string::npos);
}

TEST_F(RcfHeader, MediaWithoutNumberCountsAsZero) {
  dm().StrVerM = 11;
  dm().MediaType = 37;
  SetTextField(dm().CurMediaName, u"Roll");
  EXPECT_NE(Header().find("APPLDATA 021 \"AF=1, BY=0, ME=0\";\n"), std::string::npos);
}

TEST_F(RcfHeader, StampNumberOutOfRange) {
  device_->pdev()->Definition->StampInHeader = 1;
  dm().Stamping = 1;
  dm().StampNum = 51;
  dm().StampPos = 2;
  dm().StampFont = 0;
  dm().StampGrey = 0;
  EXPECT_EQ(Header(),
            "APPLDATA 020 \"SS=1\";\nAPPLDATA 020 \"PO=0\";\nAPPLDATA 020 \"FS=0\";\nAPPLDATA 020 \"GS=0\";\n" +
                std::string(kFixedEnd));
}

TEST_F(RcfHeader, UnknownFoldMethodWritesNoFolding) {
  dm().FoldedAv = 1;
  dm().FoldMethod = 3;
  dm().FoldOption = 4;
  dm().DeliveryOption = 8;
  EXPECT_EQ(Header(), kFixedEnd);
}

TEST_F(RcfHeader, UnfoldedOutputOfModelEleven) {
  dm().StrVerM = 11;
  dm().LOTAv = 1;
  const std::string header = Header();
  EXPECT_NE(header.find("MFDESC \"Jiv RCF, Version=2.6, Type=Header, Unit=Metric\";\n"
                        "APPLDATA 022 \"FO=0\";\nAPPLDATA 023 \"OU=1\";\n"),
            std::string::npos);
}

}  // namespace
