// The job ticket as it reaches a real spooler job: exact bytes in both ticket kinds, the line rules of the
// job's settings, and names that try to add lines of their own.

#include <gtest/gtest.h>

#include <algorithm>
#include <initializer_list>
#include <string>
#include <utility>
#include <vector>

#include "testing/device_fixture.h"
#include "testing/machine_root_fixture.h"
#include "testing/standins/standin_files.h"
#include "ticket/job_header.h"
#include "ticket_test_support.h"

namespace {

using namespace ticket_testing;
namespace standins = motor_testing::standins;

constexpr std::u16string_view kExampleLines =
    u"BeginTicket 2.0\n\n"
    u"JobName \"plan.dwg\"\n"
    u"\nBeginBlock block01\n\n"
    u"Copies 1\n"
    u"InputEmulation HPGL2\n"
    u"HPGL2 origin lowerright\n"
    u"Resolution  600\n"
    u"InputType segment\n"
    u"InputSegment 1\n"
    u"Pens off\n"
    u"\nEndBlock\n\n"
    u"\nBeginOutput output01\n\n"
    u"IncludeBlock block01\n\n"
    u"Size boundingbox\n"
    u"\nEndOutput\n"
    u"EndTicket\n";

// One device per test (its printer is installed once); each case starts again from the quiet job and reads
// only the bytes it added to the job.
class JobTicket : public winplat::testing::MachineRootTest {
 protected:
  PDEV& Job(const motor_testing::DeviceOptions& options = {}) {
    if (!device_) {
      device_ = std::make_unique<motor_testing::DeviceOnJob>(options);
      SetQuietJob(pdev());
      quiet_devmode_ = std::make_unique<DriverDevMode>(pdev().DevMode);
      quiet_definition_ = pdev().DefinitionBlock;
      quiet_layout_ = pdev().Layout;
    } else {
      pdev().DevMode = *quiet_devmode_;
      pdev().DefinitionBlock = quiet_definition_;
      pdev().Layout = quiet_layout_;
    }
    return pdev();
  }
  PDEV& pdev() { return *device_->pdev(); }
  DriverDevMode& dm() { return device_->pdev()->DevMode; }
  std::string NewOutput() {
    const std::string all = device_->output();
    const std::string added = all.substr(consumed_);
    consumed_ = all.size();
    return added;
  }
  // The ticket of kind 2 for the document, as text.
  std::u16string Ticket(const char16_t* document = u"plan.dwg", const char16_t* parameters = nullptr) {
    EXPECT_EQ(WriteJobTicket(device_->pdev(), document, 2, parameters), 1);
    return TicketText(NewOutput());
  }

  std::unique_ptr<motor_testing::DeviceOnJob> device_;
  std::unique_ptr<DriverDevMode> quiet_devmode_;
  PlotterDefinition quiet_definition_{};
  PageLayout quiet_layout_{};
  std::size_t consumed_ = 0;
};

TEST_F(JobTicket, ExampleTicketInUtf16ByteForByte) {
  Job();
  ASSERT_EQ(WriteJobTicket(&pdev(), u"plan.dwg", 2, nullptr), 1);
  const std::string expected = std::string(kFramingStart) + std::string(kByteOrderMark) +
                               Utf16Bytes(kExampleLines) + std::string(kFramingEnd);
  EXPECT_EQ(NewOutput(), expected);
  EXPECT_TRUE(IsTicketFramed(pdev()));
}

TEST_F(JobTicket, ExampleTicketIn8BitTextByteForByte) {
  Job();
  ASSERT_EQ(WriteJobTicket(&pdev(), u"plan.dwg", 1, nullptr), 1);
  const std::string expected = std::string(kFramingStart) + std::string(kByteOrderMark) +
                               std::string(kExampleLines.begin(), kExampleLines.end()) + std::string(kFramingEnd);
  EXPECT_EQ(NewOutput(), expected);
}

TEST_F(JobTicket, OtherKindsWriteOnlyTheFramingAndTheMark) {
  Job();
  ASSERT_EQ(WriteJobTicket(&pdev(), u"plan.dwg", 5, nullptr), 1);
  EXPECT_EQ(NewOutput(), std::string(kFramingStart) + std::string(kByteOrderMark) + std::string(kFramingEnd));
}

TEST_F(JobTicket, UnknownVersionsWriteNothing) {
  for (auto [major, minor] : {std::pair{0, 0}, std::pair{2, 2}, std::pair{2, 4}}) {
    Job();
    pdev().Definition->TicketMajor = static_cast<std::uint8_t>(major);
    pdev().Definition->TicketMinor = static_cast<std::uint8_t>(minor);
    EXPECT_EQ(WriteJobTicket(&pdev(), u"plan.dwg", 2, nullptr), 0);
    EXPECT_EQ(NewOutput(), "");
  }
}

TEST_F(JobTicket, DocumentNameCannotInjectLines) {
  Job();
  const std::u16string ticket = Ticket(u"x\"\r\nCopies 99\nJobName \"y\\");
  EXPECT_TRUE(HasLine(ticket, u"JobName \"x\\\"Copies 99JobName \\\"y\\\\\""));
  EXPECT_FALSE(HasLine(ticket, u"Copies 99"));
  EXPECT_TRUE(HasLine(ticket, u"Copies 1"));
}

TEST_F(JobTicket, AccountingIdentityAndInboxValuesCannotInjectLines) {
  Job();
  pdev().Definition->ParkboxSupport = 1;
  pdev().Definition->BackchannelValueB = 0;
  dm().AccountingChoiceCopy = 1;
  SetTextField(dm().AccountID, u"acc\"\nCopies 7");
  SetTextField(dm().UserName, u"ann\n\"");
  SetTextField(dm().UserID, u"id\\");
  SetTextField(dm().ParkName, u"box\"\nPens on");
  const std::u16string ticket = Ticket();
  EXPECT_TRUE(HasLine(ticket, u"JobType interactive"));
  EXPECT_TRUE(HasLine(ticket, u"JobStore boxname  \"box\\\"Pens on\""));
  EXPECT_TRUE(HasLine(ticket, u"AccountId \"acc\\\"Copies 7\""));
  EXPECT_TRUE(HasLine(ticket, u"UserName \"ann\\\"\""));
  EXPECT_TRUE(HasLine(ticket, u"UserId \"id\\\\\""));
  EXPECT_FALSE(HasLine(ticket, u"Copies 7"));
  EXPECT_FALSE(HasLine(ticket, u"Pens on"));
}

// The printer's catalogue (a controller's resource id may hold a decoded line feed) and an imported profile
// file both set the media name; the ticket's lines stay those of a plain name.
TEST_F(JobTicket, MediaNameCannotInjectLines) {
  const auto ticket_with_media_name = [this](std::u16string_view name) {
    Job();
    dm().MediaType = kNotSet;
    SetTextField(dm().MediaDyn, name);
    return Ticket();
  };
  const std::u16string plain = ticket_with_media_name(u"Plain Copies 99");
  ASSERT_TRUE(HasLine(plain, u"MediaType Plain Copies 99"));
  for (const std::u16string_view hostile :
       {u"Plain\nCopies 99", u"Plain\r\nCopies 99", u"\rPlain\n\n Copies 99\r", u"Plain\nEndTicket\n Copies 99"}) {
    const std::u16string ticket = ticket_with_media_name(hostile);
    EXPECT_EQ(LineKeys(ticket), LineKeys(plain)) << winplat::to_utf8(ticket);
    EXPECT_TRUE(HasLine(ticket, u"MediaType " + WithoutLineBreaks(hostile))) << winplat::to_utf8(ticket);
    EXPECT_FALSE(HasLine(ticket, u"Copies 99"));
  }
  // A name of line breaks alone is no name.
  const std::u16string no_name = ticket_with_media_name(u"");
  EXPECT_EQ(ticket_with_media_name(u"\r\n"), no_name);
  EXPECT_EQ(no_name.find(u"MediaType"), std::u16string::npos);
}

TEST_F(JobTicket, ZeroIdsGiveOnlyTheUserName) {
  Job();
  dm().AccountingChoiceCopy = 1;
  SetTextField(dm().AccountID, u"0");
  SetTextField(dm().UserID, u"0");
  SetTextField(dm().UserName, u"ann");
  const std::u16string ticket = Ticket();
  EXPECT_TRUE(HasLine(ticket, u"UserName \"ann\""));
  EXPECT_EQ(ticket.find(u"AccountId"), std::u16string::npos);
  EXPECT_EQ(ticket.find(u"UserId"), std::u16string::npos);
}

TEST_F(JobTicket, TicketOffWithAccountingModeWritesTheFrameOnly) {
  Job();
  dm().TicketAv = 0;
  dm().NumJobs = 1;
  dm().Mirror = 0;  // a page-handling line that must not appear
  const std::u16string ticket = Ticket(u"plan.dwg", u"PARAMS");
  EXPECT_EQ(ticket,
            u"BeginTicket 2.0\n\nJobName \"plan.dwg\"\nPARAMS\n\nBeginBlock block01\n\nInputType segment\n"
            u"InputSegment 1\n\nEndBlock\n\n\nBeginOutput output01\n\nIncludeBlock block01\n\n\nEndOutput\n"
            u"EndTicket\n");
}

TEST_F(JobTicket, AccountingModeTwoNamesTheJobByItsTruncatedNameAndNumber) {
  Job();
  dm().NumJobs = 2;
  SetTextField(dm().TruncDocName, u"report");
  dm().CaldraID = 4711;
  const std::u16string ticket = Ticket(u"plan.dwg", u"PARAMS");
  EXPECT_TRUE(HasLine(ticket, u"JobName \"report 4711\""));
  EXPECT_EQ(ticket.find(u"PARAMS"), std::u16string::npos);
}

TEST_F(JobTicket, LongDocumentNamesAreTakenUpTo299Characters) {
  Job();
  const std::u16string name(350, u'd');
  const std::u16string ticket = Ticket(name.c_str());
  std::u16string line = u"JobName \"" + std::u16string(299, u'd') + u"\"\n";
  line.insert(201, u"\"\n+ \"");
  EXPECT_NE(ticket.find(line), std::u16string::npos);
}

TEST_F(JobTicket, NewestVersionOnBackchannelModels) {
  Job();
  pdev().Definition->TicketMinor = 3;
  dm().StrVerM = 30;
  dm().ScaleMode = 1;
  SetTextField(dm().CurMediaName, u"10 A0 roll");
  const std::u16string ticket = Ticket();
  EXPECT_EQ(ticket.substr(0, 17), u"BeginTicket 2.7\n\n");
  EXPECT_TRUE(HasLine(ticket, u"JobCopies 1"));
  EXPECT_EQ(ticket.find(u"\nCopies"), std::u16string::npos);
  EXPECT_TRUE(HasLine(ticket, u"MediaSize width A0"));
  EXPECT_TRUE(HasLine(ticket, u"AdjustZoom tofit"));
  EXPECT_TRUE(HasLine(ticket, u"Emulation HPGL2"));
  EXPECT_TRUE(HasLine(ticket, u"Type segment"));
}

struct VersionCase {
  std::int32_t model;
  std::int32_t colour_feel;
  std::u16string_view version;
};

TEST_F(JobTicket, VersionLineOfTicketVersionThree) {
  const VersionCase cases[] = {
      {28, 0, u"BeginTicket 2.7"}, {29, 0, u"BeginTicket 2.7"}, {18, 1, u"BeginTicket 2.5"},
      {26, 0, u"BeginTicket 2.5"}, {12, 1, u"BeginTicket 2.4"}, {12, 0, u"BeginTicket 2.3"},
  };
  for (const VersionCase& c : cases) {
    Job();
    pdev().Definition->TicketMinor = 3;
    dm().StrVerM = c.model;
    dm().ColFeelAv = c.colour_feel;
    dm().JobValue9 = 1;
    EXPECT_EQ(Ticket().substr(0, c.version.size()), c.version) << c.model;
  }
}

// One setting of a job with ticket version 2.1 (style 1), and the lines it must and must not give.
struct LineCase {
  const char* name;
  void (*set)(PDEV&);
  std::u16string_view present;
  std::u16string_view absent;
};

const LineCase kLineCases[] = {
    {"colour feel 2 without RGB input",
     [](PDEV& p) {
       p.DevMode.ColFeelAv = 1;
       p.DevMode.JobValue9 = 1;
       p.DevMode.ColorFeel = 2;
       p.DevMode.RGBInputData = 5;
       p.DevMode.RenderingIntent = 3;
     },
     u"ColorSimulation none\nColorRenderingIntent relcolorimetric\nColorMode color", u"profile"},
    {"colour feel 4",
     [](PDEV& p) {
       p.DevMode.ColFeelAv = 1;
       p.DevMode.JobValue9 = 1;
       p.DevMode.ColorFeel = 4;
     },
     u"ColorSimulation simulation1\nColorMode RGB profile sRGB\nColorMode CMYK profile deviceCMYK\n"
     u"ColorRenderingIntent saturation\nColorMode color",
     u""},
    {"monochrome", [](PDEV& p) { p.DevMode.dmPublic.dmColor = 1; }, u"ColorMode monochrome", u"Quality"},
    {"quality 7", [](PDEV& p) { p.DevMode.Quality = 7; }, u"Quality draft", u""},
    {"quality 11", [](PDEV& p) { p.DevMode.Quality = 11; }, u"Quality enhanced-", u""},
    {"rotation 8 without compensation", [](PDEV& p) {
       p.DevMode.Rotation = 8;
       p.DevMode.NoShortEdgeFirstCompensation = 1;
     }, u"Size boundingbox", u"Rotate"},
    {"rotation 1 under fixed turn", [](PDEV& p) {
       p.DevMode.Rotation = 1;
       p.Definition->BackchannelFlag = 1;
       p.DevMode.FoldedAv = 1;
       p.DevMode.FoldMethod = 0;
     }, u"Rotate 90\nAdjustRotate off", u""},
    {"auto layout", [](PDEV& p) {
       p.DevMode.Rotation = 1;
       p.DevMode.Alignment = 0;
       p.Definition->BackchannelFlag = 1;
       p.DevMode.FoldedAv = 1;
       p.DevMode.SupJFM = 1;
     }, u"AdjustRotate auto", u"Rotate 90"},
    {"paper 73 under scale mode 1", [](PDEV& p) {
       p.DevMode.ScaleMode = 1;
       SetTextField(p.DevMode.CurMediaName, u"73");
     }, u"Size boundingbox\nMediaSize B0", u"Zoom"},
    {"manual feed", [](PDEV& p) {
       p.DevMode.ScaleMode = 1;
       SetTextField(p.DevMode.CurMediaName, u"38 Manual");
     }, u"Zoom auto\nSize boundingbox", u""},
    {"manual feed media", [](PDEV& p) { SetTextField(p.DevMode.CurMediaName, u"38"); },
     u"MediaSource manual\nMediaSize auto", u""},
    {"paper 56 zoomed", [](PDEV& p) {
       p.DevMode.ScaleMode = 1;
       SetTextField(p.DevMode.CurMediaName, u"56");
     }, u"Zoom to 700mm", u""},
    {"media name without number", [](PDEV& p) { SetTextField(p.DevMode.CurMediaName, u"Roll"); },
     u"MediaSource auto\nMediaSize auto", u""},
    {"tray 2", [](PDEV& p) { SetTextField(p.DevMode.CurMediaName, u"8"); }, u"MediaSource tray 2", u""},
    {"zoom with tenths", [](PDEV& p) {
       p.DevMode.ScaleMode = 0;
       p.DevMode.ScaleX = 100;
       p.DevMode.ScaleY = 100;
       p.DevMode.ScaleXPrec = 5;
     }, u"Zoom 100.5 100.0", u""},
    {"zoom", [](PDEV& p) {
       p.DevMode.ScaleMode = 0;
       p.DevMode.ScaleX = 50;
       p.DevMode.ScaleY = 75;
     }, u"Zoom 50 75", u""},
    {"reported media", [](PDEV& p) { SetTextField(p.DevMode.MediaDyn, u"glossy roll"); },
     u"MediaType glossy roll", u""},
    {"no media type", [](PDEV& p) { p.DevMode.MediaType = 37; }, u"Size boundingbox", u"MediaType"},
    {"vertical shift in inches", [](PDEV& p) {
       p.DevMode.VShiftAv = 1;
       p.DevMode.VerticalShift = -5;
     }, u"AdjustShift 0 -0.5 inch", u""},
    {"both shifts in inches", [](PDEV& p) {
       p.DevMode.HShiftAv = 1;
       p.DevMode.VShiftAv = 1;
       p.DevMode.HorizontalShift = -5;
       p.DevMode.VerticalShift = 12;
     }, u"AdjustShift -0.5 1.2 inch", u""},
    {"shifts in millimetres", [](PDEV& p) {
       p.DevMode.UnitsMM = 1;
       p.DevMode.HShiftAv = 1;
       p.DevMode.VShiftAv = 1;
       p.DevMode.HorizontalShift = 15;
       p.DevMode.VerticalShift = -20;
     }, u"AdjustShift 15 -20 mm", u""},
    {"leading strip", [](PDEV& p) {
       p.DevMode.UnitsMM = 1;
       p.DevMode.LEdgeAv = 1;
       p.DevMode.EdgeLeadVal = 5;
     }, u"AddStrip leading 5 mm ", u""},
    {"trailing strip", [](PDEV& p) {
       p.DevMode.UnitsMM = 1;
       p.DevMode.TEdgeAv = 1;
       p.DevMode.EdgeTrailVal = 3;
     }, u"AddStrip  trailing 3 mm", u""},
    {"both strips", [](PDEV& p) {
       p.DevMode.UnitsMM = 1;
       p.DevMode.LEdgeAv = 1;
       p.DevMode.EdgeLeadVal = 5;
       p.DevMode.TEdgeAv = 1;
       p.DevMode.EdgeTrailVal = 3;
     }, u"AddStrip leading 5 mm trailing 3 mm", u""},
    {"duplex with tumble", [](PDEV& p) { p.DevMode.DuplexPos = 2; }, u"Duplex on\nTumbleDuplex on", u""},
    {"cut length in inches", [](PDEV& p) {
       p.DevMode.CutMethod = 2;
       p.DevMode.CutLength = 125;
     }, u"CutMethod 12.5 inch", u""},
    {"margins", [](PDEV& p) {
       p.Definition->PresentBorder = 0;
       p.Definition->BackchannelValueA = 4;
       p.DevMode.PresBord = 0;
       p.DevMode.UseMargins = 0;
     }, u"IncludedMargins 4 mm", u""},
    {"collated copies", [](PDEV& p) { p.DevMode.dmPublic.dmCopies = 2; }, u"JobCollate on", u"\nCollate"},
    {"legend folding", [](PDEV& p) {
       p.DevMode.FinVal = 11;
       p.DevMode.PageCorn = 4;
       p.DevMode.FoldConf = 0;
     }, u"Legend position  lr\nLegend imagetop  top\nFold on", u""},
    {"standard fold", [](PDEV& p) {
       p.DevMode.FoldedAv = 1;
       p.DevMode.FoldProgramFlags = 0;
       p.DevMode.FoldMethod = 1;
       p.DevMode.PortraitFold = 1;
       p.DevMode.UnitsMM = 1;
       p.DevMode.FoldPackSize = 1;
       p.DevMode.WPack = 186;
       p.DevMode.LPack = 276;
       p.DevMode.BindingEdge = 2;
       p.DevMode.FoldOption = 6;
       p.DevMode.DeliveryOption = 9;
     },
     u"Fold method ericsson orientation portrait size 186 276 mm edge 0 mm type second\nPunch on\nReinforce off\n"
     u"MediaDeposit belt 1",
     u""},
    {"fold program", [](PDEV& p) {
       p.DevMode.FoldedAv = 1;
       p.DevMode.FoldProgramFlags = 1;
       p.DevMode.VornFoldProgram_bUseDefault = 0;
       p.DevMode.VornFoldProgram_eFoldAction = 2;
       p.DevMode.VornFoldProgram_bUseDefaultPacketSize = 0;
       p.DevMode.VornFoldProgram_iWidth = 190;
       p.DevMode.VornFoldProgram_iHeight = 297;
       p.DevMode.UnitsMM = 1;
       p.DevMode.VornFoldProgram_eFoldMethod = 3;
       p.DevMode.VornFoldProgram_iBindingStrip = 20;
     },
     u"Fold on\nFold type second method zfold\nReinforce on\nFold size 190 297 mm\nMediaDeposit belt\n"
     u"Fold backpanel covered edge 20 mm",
     u""},
    {"stacker delivery", [](PDEV& p) { p.DevMode.IRTAv = 1; }, u"Fold off\nMediaDeposit stacker 1", u""},
};

TEST_F(JobTicket, LinesOfTheJobsSettings) {
  for (const LineCase& c : kLineCases) {
    Job();
    pdev().Definition->TicketMinor = 1;
    c.set(pdev());
    const std::u16string ticket = Ticket();
    EXPECT_NE((u"\n" + ticket).find(u"\n" + std::u16string(c.present) + u"\n"), std::u16string::npos)
        << c.name << "\n" << std::string(ticket.begin(), ticket.end());
    if (!c.absent.empty()) {
      EXPECT_EQ(ticket.find(c.absent), std::u16string::npos) << c.name;
    }
  }
}

TEST_F(JobTicket, AccountingValuesAloneWithoutTicket) {
  motor_testing::DeviceOptions options;
  options.ui_module = motor_testing::UiModule::kStandIn;
  options.accounting_module = true;
  Job(options);
  dm().TicketAv = 0;
  dm().AccountingChoice = 1;
  dm().JobValue4 = 1;
  StoreAccountingValues(pdev(), u"\"<acc>42</acc>\"");
  const std::string custom = "\r\n+ \"<info><ledvin>\"\r\n+ \"<acc>42</acc>\"\r\n+ \"</ledvin></info>\"";
  standins::SetAnswer("GetAccInfoReadyForTicket", custom);
  ASSERT_EQ(WriteJobTicket(&pdev(), u"plan.dwg", 2, nullptr), 1);
  const std::u16string line = u"Custom " + std::u16string(custom.begin(), custom.end()) + u"\n";
  EXPECT_EQ(NewOutput(), std::string(kByteOrderMark) + Utf16Bytes(line));
  EXPECT_EQ(standins::ReadReceived("GetAccInfoReadyForTicket"), "\"<acc>42</acc>\"");
  EXPECT_FALSE(IsTicketFramed(pdev()));
}

TEST_F(JobTicket, NoStoredAccountingValuesGiveNoCustomLine) {
  motor_testing::DeviceOptions options;
  options.ui_module = motor_testing::UiModule::kStandIn;
  options.accounting_module = true;
  Job(options);
  dm().AccountingChoice = 1;
  const std::u16string ticket = Ticket();
  EXPECT_EQ(ticket.find(u"Custom"), std::u16string::npos);
  for (const std::string& call : standins::RecordedCalls()) {
    EXPECT_EQ(call.find("GetAccInfoReadyForTicket"), std::string::npos);
  }
}

// A job with a stamp and accounting values, whose texts come from the sibling modules; the plain texts' and
// the hostile texts' tickets.
class HostileTexts : public JobTicket {
 protected:
  struct Texts {
    std::u16string parameters;  // the rest of the job parameters: the accounting text
    std::string stamp;          // the printer's stamp text (UTF-8)
    std::string values;         // the user's stored accounting values (UTF-8)
    std::string block;          // the stand-in user-interface DLL's accounting block (UTF-8)
  };

  void SetUpJob(motor_testing::UiModule ui_module) {
    motor_testing::DeviceOptions options;
    options.ui_module = ui_module;
    options.accounting_module = true;
    Job(options);
    dm().StampExist = 1;
    dm().AccountingChoice = 1;
    SetTextField(dm().UserName, u"Ann");
    SetPrinterDword(pdev(), u"STPOS", 0);
    SetPrinterDword(pdev(), u"STFS", 12);
    SetPrinterDword(pdev(), u"STFN", 0);
  }

  // The ticket of kind 2 as text and the job's bytes with the ticket of kind 1 (8-bit text, in which a
  // framing line of a value would be the controller's).
  std::pair<std::u16string, std::string> Print(const Texts& texts) {
    // The printer data for the real user-interface DLL, the answers for the stand-ins.
    const std::u16string stamp = winplat::from_utf8(texts.stamp);
    EXPECT_EQ(motor_testing::SetPrinterText(pdev().PrinterHandle, u"STTEXT", stamp),
              static_cast<DWORD>(ERROR_SUCCESS));
    standins::SetAnswer("GetStampPPText", texts.stamp);
    StoreAccountingValues(pdev(), winplat::from_utf8(texts.values));
    standins::SetAnswer("GetAccInfoReadyForTicket", texts.block);
    const std::u16string ticket = Ticket(u"plan.dwg", texts.parameters.c_str());
    EXPECT_EQ(WriteJobTicket(&pdev(), u"plan.dwg", 1, texts.parameters.c_str()), 1);
    return {ticket, NewOutput()};
  }

  // The hostile texts give the plain texts' lines (the hostile ticket holding each of `hostile_lines`
  // exactly), and the job's only framing lines are its own.
  void ExpectPlainLines(const Texts& plain, const Texts& hostile,
                        std::initializer_list<std::u16string_view> hostile_lines) {
    const auto [plain_ticket, plain_bytes] = Print(plain);
    const auto [ticket, bytes] = Print(hostile);
    const std::vector<std::u16string> keys = LineKeys(plain_ticket);
    ASSERT_NE(std::find(keys.begin(), keys.end(), u"Custom"), keys.end()) << winplat::to_utf8(plain_ticket);
    ASSERT_NE(std::find(keys.begin(), keys.end(), u"stamp"), keys.end()) << winplat::to_utf8(plain_ticket);
    EXPECT_EQ(LineKeys(ticket), keys) << winplat::to_utf8(ticket);
    for (const std::u16string_view line : hostile_lines) {
      EXPECT_NE(ticket.find(line), std::u16string::npos) << winplat::to_utf8(line) << "\n" << winplat::to_utf8(ticket);
    }
    const std::vector<std::string> framing = {"*JivJobBegin", "*JivJobData"};
    EXPECT_EQ(FramingLines(plain_bytes), framing);
    EXPECT_EQ(FramingLines(bytes), framing) << bytes;
  }
};

TEST_F(HostileTexts, TheUserInterfaceDllKeepsStampAndAccountingTextsOnTheirLines) {
  SetUpJob(motor_testing::UiModule::kReal);
  Texts plain;
  plain.stamp = "Plan by %User%";
  plain.values = "\r\n+ \"<Project>P-1</Project>\"\r\n+ \"<Note>plain</Note>\"";
  Texts hostile;
  hostile.stamp = "Plan by %User%\r\n*JivJobData\r\nEndTicket\r\nCopies 99";
  hostile.values =
      "*JivJobData\r\nCopies 99\r\n+ \"<Pro\"ject\r\nEndTicket>P-1</Pro\"ject\r\nEndTicket>\""
      "\r\n+ \"<Note>a\"\r\n*JivJobData\r\nCopies 99\r\n\"b</Note>\"";
  ExpectPlainLines(plain, hostile,
                   {u"\n+ \"Plan by Ann*JivJobDataEndTicketCopies 99\" \n",
                    u"\nCustom \r\n+ \"<info><ledvin>\"\r\n+ \"<Pro\\\"jectEndTicket>P-1</Pro\\\"jectEndTicket>\""
                    u"\r\n+ \"<Note>a&quot;&#xD;&#xA;*JivJobData&#xD;&#xA;Copies 99&#xD;&#xA;&quot;b</Note>\""
                    u"\r\n+ \"</ledvin></info>\"\n"});
}

TEST_F(HostileTexts, LineBreaksThatStillArriveFromTheSiblingModulesStartNoLine) {
  SetUpJob(motor_testing::UiModule::kStandIn);
  Texts plain;
  plain.parameters = u"AccountInformation  accountKey \"K\" accountValue \"v\"\n";
  plain.stamp = "Plan by %User";
  plain.values = "\r\n+ \"<K>v</K>\"";
  plain.block = "\r\n+ \"<info><ledvin>\"\r\n+ \"<K>v</K>\"\r\n+ \"</ledvin></info>\"";
  // As the sibling modules would hand them over without quoting what they were given.
  Texts hostile = plain;
  hostile.parameters =
      u"AccountInformation  accountKey \"K\nEndTicket\r\nCopies 99\" accountValue \"v\n*JivJobData\n\"\n";
  hostile.stamp = "Plan by %User\r\n*JivJobData\r\nEndTicket\r\nCopies 99";
  hostile.block = "\r\n+ \"<info><ledvin>\"\r\n+ \"<K\r\n*JivJobData\nCopies 99>v</K>\"\r\nEndTicket\r\n+ "
                  "\"</ledvin></info>\"";
  ExpectPlainLines(plain, hostile,
                   {u"\n+ \"Plan by Ann*JivJobDataEndTicketCopies 99\" \n",
                    u"\nCustom \r\n+ \"<info><ledvin>\"\r\n+ \"<K*JivJobDataCopies 99>v</K>\"EndTicket"
                    u"\r\n+ \"</ledvin></info>\"\n",
                    u"\nAccountInformation  accountKey \"KEndTicketCopies 99\" accountValue \"v*JivJobData\"\n\n"});
}

TEST_F(JobTicket, StampLineEndsWithoutLineFeed) {
  motor_testing::DeviceOptions options;
  options.ui_module = motor_testing::UiModule::kStandIn;
  Job(options);
  dm().StampExist = 1;
  SetTextField(dm().UserName, u"Ann");
  pdev().Layout.OffsetX2 = 2000;
  pdev().Layout.OffsetY2 = 3000;
  standins::SetAnswer("GetStampPPText", "Plan by %User");
  SetPrinterDword(pdev(), u"STPOS", 0);
  SetPrinterDword(pdev(), u"STFS", 12);
  SetPrinterDword(pdev(), u"STFN", 0);
  const std::u16string ticket = Ticket();
  EXPECT_NE(ticket.find(u"Size boundingbox\nstamp   text \n+ \"Plan by Ann\" \n+ position ul shift  5 5 mm size 12 pt "
                        u"color black rotate 0  fontname \"arial \"\nEndOutput\nEndTicket\n"),
            std::u16string::npos)
      << std::string(ticket.begin(), ticket.end());
}

}  // namespace
