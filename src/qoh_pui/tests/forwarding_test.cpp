// Every export of jivfykpui.dll that hands a call on passes its arguments unchanged to the sibling module
// and hands back that module's answer; a missing export or module gives the export's failure value, and a
// device-settings module that cannot be loaded is reported in a message box.

#include <unistd.h>

#include <cstring>
#include <functional>

#include "pui_test_support.h"

namespace {

using pui_standin::Num;
using pui_standin::Ptr;
using namespace pui_test;

// One call of an export, the line the sibling recorded and the answer.
struct ForwardCase {
  // Label given to SCOPED_TRACE; the three document-event cases share the label
  // "DrvDocumentEvent", so a failure among them is told apart only by the recorded line.
  const char* what;
  std::function<long long()> call;
  // The first line the recording sibling logs; its name can differ from the export's, as for
  // DrvDeviceCapabilities and DrvConvertDevMode below.
  std::string recorded;
  long long answer;
  // Expected answer when the sibling lacks the export or cannot be loaded; every case here expects
  // 0.
  long long failure;
  // Marks cases whose missing module must raise a message box; the missing-modules test counts
  // these to know how many boxes to expect.
  bool to_settings_module;
};

class ForwardingTest : public PuiPrinterTest {
 protected:
  // Each lambda captures this, so the cases read the fixture's buffers at call time and must not
  // outlive the fixture.
  std::vector<ForwardCase> Cases() {
    std::vector<ForwardCase> cases;
    cases.push_back({"DrvSplDeviceCaps",
                     [this] {
                       return Export<PFN_DrvSplDeviceCaps>("DrvSplDeviceCaps")(printer_, device_, 17, output_, 64,
                                                                                 devmode_);
                     },
                     "DrvSplDeviceCaps " + Ptr(printer_) + " " + Ptr(device_) + " 17 " + Ptr(output_) + " 64 " +
                         Ptr(devmode_),
                     pui_standin::kSplCapabilitiesResult, 0, true});
    cases.push_back({"DrvQueryJobAttributes",
                     [this] {
                       return Export<PFN_DrvQueryJobAttributes>("DrvQueryJobAttributes")(printer_, devmode_, 4,
                                                                                           output_);
                     },
                     "DrvQueryJobAttributes " + Ptr(printer_) + " " + Ptr(devmode_) + " 4 " + Ptr(output_),
                     pui_standin::kJobAttributesResult, 0, true});
    cases.push_back({"DrvDriverEvent",
                     [this] { return Export<PFN_DrvDriverEvent>("DrvDriverEvent")(2, 3, output_, 0x5A5A); },
                     "DrvDriverEvent 2 3 " + Ptr(output_) + " " + Num(0x5A5A), pui_standin::kDriverEventResult, 0,
                     true});
    // The device argument is logged as the string it points to, not as its address.
    cases.push_back({"DrvPrinterEvent",
                     [this] { return Export<PFN_DrvPrinterEvent>("DrvPrinterEvent")(device_, 5, 1, 0x77); },
                     "DrvPrinterEvent Plotter by name 5 1 " + Num(0x77), pui_standin::kPrinterEventResult, 0, true});
    cases.push_back({"DrvUpgradePrinter",
                     [this] { return Export<PFN_DrvUpgradePrinter>("DrvUpgradePrinter")(1, output_); },
                     "DrvUpgradePrinter 1 " + Ptr(output_), pui_standin::kUpgradeResult, 0, true});
    // The forwarder for this export reaches a sibling entry named DrvDeviceCapabilitiesEx, outside
    // the device-settings module, so a missing module shows no box.
    cases.push_back({"DrvDeviceCapabilities",
                     [this] {
                       return Export<PFN_DrvDeviceCapabilities>("DrvDeviceCapabilities")(printer_, device_, 33,
                                                                                           output_, devmode_);
                     },
                     "DrvDeviceCapabilitiesEx " + Ptr(printer_) + " " + Ptr(device_) + " 33 " + Ptr(output_) + " " +
                         Ptr(devmode_),
                     pui_standin::kCapabilitiesResult, 0, false});
    // The lambda and the expected line both use this same address, so Ptr(size) matches what the
    // sibling logs.
    LONG* size = &size_;
    cases.push_back({"DrvConvertDevMode",
                     [this, size] {
                       return Export<PFN_DrvConvertDevMode>("DrvConvertDevMode")(device_, devmode_, devmode_out_,
                                                                                   size, CDM_CONVERT);
                     },
                     "QohConvertDevMode " + Ptr(device_) + " " + Ptr(devmode_) + " " + Ptr(devmode_out_) + " " +
                         Ptr(size) + " 1",
                     pui_standin::kConvertResult, 0, false});
    // The logged line starts with "enter" and this process's id, so each document event must reach
    // the sibling inside the test process.
    for (int event : {DOCUMENTEVENT_STARTDOC, DOCUMENTEVENT_ABORTDOC, DOCUMENTEVENT_STARTDOCPOST}) {
      cases.push_back({"DrvDocumentEvent",
                       [this, event] {
                         return Export<PFN_DrvDocumentEvent>("DrvDocumentEvent")(printer_, dc_, event, 12, output_,
                                                                                   34, devmode_);
                       },
                       "DrvDocumentEvent enter " + Num(static_cast<unsigned long long>(getpid())) + " " +
                           Ptr(printer_) + " " + Ptr(dc_) + " " + Num(event) + " 12 " + Ptr(output_) + " 34 " +
                           Ptr(devmode_),
                       pui_standin::kDocumentEventResult, 0, false});
    }
    return cases;
  }

  // device_ points into this string's buffer, so device_name_ must stay declared before device_ to
  // be built first.
  std::u16string device_name_ = u"Plotter by name";
  LPWSTR device_ = device_name_.data();
  BYTE output_[256] = {};
  // Aligned so the reinterpret_cast to PDEVMODEW below gives a usable structure.
  alignas(8) BYTE devmode_in_[4000] = {};
  alignas(8) BYTE devmode_out_buffer_[4000] = {};
  PDEVMODEW devmode_ = reinterpret_cast<PDEVMODEW>(devmode_in_);
  PDEVMODEW devmode_out_ = reinterpret_cast<PDEVMODEW>(devmode_out_buffer_);
  // Matches the 4000-byte output buffer handed to DrvConvertDevMode.
  LONG size_ = 4000;
  // A made-up handle; it is only passed through and compared in the logged line.
  HDC dc_ = reinterpret_cast<HDC>(0x1234);
};

// With the recording siblings, each export's call is logged as one text line, so every case below
// is checked on the sibling's first logged line after the export is called.
TEST_F(ForwardingTest, EveryForwarderPassesItsArgumentsAndHandsBackTheAnswer) {
  InstallPrinter(Siblings::kRecording);
  for (const ForwardCase& c : Cases()) {
    SCOPED_TRACE(c.what);
    // Clears earlier logs so calls.front() belongs to this case alone.
    ForgetCalls();
    EXPECT_EQ(c.call(), c.answer);
    const std::vector<std::string> calls = Calls();
    // ASSERT stops the case before front() is read from an empty list.
    ASSERT_FALSE(calls.empty());
    EXPECT_EQ(calls.front(), c.recorded);
  }
  EXPECT_TRUE(Modal().message_boxes().empty());
}

TEST_F(ForwardingTest, MissingExportsAnswerTheFailureValueSilently) {
  InstallPrinter(Siblings::kWithoutExports);
  for (const ForwardCase& c : Cases()) {
    SCOPED_TRACE(c.what);
    EXPECT_EQ(c.call(), c.failure);
  }
  EXPECT_TRUE(Calls().empty());
  EXPECT_TRUE(Modal().message_boxes().empty());
}

TEST_F(ForwardingTest, MissingModulesAnswerTheFailureValueAndAMissingSettingsModuleIsShown) {
  // Queues OK answers for the boxes expected: five cases go to the settings module, and the
  // remaining answers cover any box shown while installing.
  for (int i = 0; i < 8; ++i) Modal().expect_message_box(IDOK);
  InstallPrinter(Siblings::kNone);
  // Boxes shown during install are counted first, so the loop checks only the boxes the forwarders
  // add.
  const std::size_t boxes_of_install = Modal().message_boxes().size();
  const std::u16string settings_path = DriverFolder() + u"jivfyksui.dll";
  std::size_t settings_calls = 0;
  for (const ForwardCase& c : Cases()) {
    SCOPED_TRACE(c.what);
    EXPECT_EQ(c.call(), c.failure);
    if (c.to_settings_module) ++settings_calls;
    const std::vector<winplat::ui::MessageBoxCall> boxes = Modal().message_boxes();
    // For example, after the first five cases (all settings cases) the count is the baseline plus
    // 5; the next five add none.
    ASSERT_EQ(boxes.size(), boxes_of_install + settings_calls) << "only the device-settings module is reported";
    if (!c.to_settings_module) continue;
    EXPECT_EQ(boxes.back().text, settings_path);
    EXPECT_EQ(boxes.back().caption, u"Driver cannot load one of its dlls.");
    EXPECT_EQ(boxes.back().owner, nullptr);
    // Only the icon bits are compared, so other style flags may vary.
    EXPECT_EQ(boxes.back().type & MB_ICONMASK, static_cast<UINT>(MB_ICONWARNING));
  }
}

TEST_F(ForwardingTest, InstallingThePrinterReachesTheSettingsModuleThroughTheSpooler) {
  InstallPrinter(Siblings::kRecording);
  const std::vector<std::string> calls = Calls();
  const auto has = [&](const std::string& start) {
    for (const std::string& line : calls) {
      // rfind at position 0 is a prefix test.
      if (line.rfind(start, 0) == 0) return true;
    }
    return false;
  };
  EXPECT_TRUE(has("DrvDriverEvent 1 3 ")) << "the driver's initialisation";
  EXPECT_TRUE(has("DrvPrinterEvent Nimbel Front Plotter 1 3 ")) << "the printer's initialisation";
}

TEST_F(ForwardingTest, DevQueryPrintExAllowsEveryJobAndLeavesTheRecordAlone) {
  InstallPrinter(Siblings::kWithoutExports);
  DEVQUERYPRINT_INFO info;
  // A fill pattern makes any byte the export writes show up in the memcmp below.
  std::memset(&info, 0x5C, sizeof info);
  const DEVQUERYPRINT_INFO before = info;
  EXPECT_TRUE(Export<BOOL (*)(PDEVQUERYPRINT_INFO)>("DevQueryPrintEx")(&info));
  EXPECT_EQ(std::memcmp(&info, &before, sizeof info), 0);
}

}  // namespace
