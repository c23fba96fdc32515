// CDeviceSettings through ModifyFinishers, driven through the kit on the real registry: its opening state
// from the stored configuration and query results, the lock rules, the finisher rules and icons, and what OK
// and Cancel write.

#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "entry/tests/entry_test_support.h"
#include "error_dialog/error_definitions.h"
#include "finishing/configuration_dialogs.h"
#include "finishing/device_combo.h"
#include "finishing/finisher_fields.h"
#include "finishing/printer_configuration_ids.h"
#include "finishing/tests/configuration_test_support.h"
#include "registry/user_rights.h"

namespace {

using configuration_test::kHelpFile;
using configuration_test::ModelDefinition;
using configuration_test::QueryResults;
using winplat::ui::DialogSession;

// LoadIconW gives back the same handle for the same module and resource on repeated loads. That
// lets the tests compare the handle a picture shows with a fresh load.
HICON Icon(UINT id) { return LoadIconW(GetModuleHandleW(nullptr), MAKEINTRESOURCEW(id)); }

// The icon a picture control shows, or null while it is hidden.
HICON ShownIcon(const DialogSession& dialog, int id) {
  // A hidden picture counts as null whatever icon it still holds, so the cases can expect nullptr
  // for hidden units.
  if (!dialog.visible(id)) return nullptr;
  return reinterpret_cast<HICON>(SendMessageW(dialog.item(id), STM_GETICON, 0, 0));
}

struct ListItem {
  std::u16string text;
  std::uint32_t value;
};

// Reads a dialog combo through its window messages: each entry's text and item data in list order,
// with the mark bit left in the data.
std::vector<ListItem> ItemsOf(const DialogSession& dialog, int id) {
  std::vector<ListItem> items;
  const HWND list = dialog.item(id);
  const int count = static_cast<int>(SendMessageW(list, CB_GETCOUNT, 0, 0));
  for (int i = 0; i < count; ++i) {
    WCHAR text[256] = {};
    SendMessageW(list, CB_GETLBTEXT, static_cast<WPARAM>(i), reinterpret_cast<LPARAM>(text));
    items.push_back({text, static_cast<std::uint32_t>(SendMessageW(list, CB_GETITEMDATA, static_cast<WPARAM>(i), 0))});
  }
  return items;
}

using DeviceSettingsTest = configuration_test::ConfiguredPrinterTest;

// SelectConfigurationDialog maps finisherAv, colAv, jobInfoInDevMode and the model code to a
// dialog kind and a template id. At model 28, job information in the DEVMODE gives DeviceSettings
// without colour and Marune with colour, while jobInfoInDevMode 2 falls to WithoutFinishers 3364.
TEST(ConfigurationDialogChoiceTest, TheModelChoosesClassAndTemplate) {
  struct Case {
    int finisherAv, colAv, jobInfoInDevMode, modelCode;
    ConfigurationDialogChoice expected;
  };
  using Kind = ConfigurationDialogKind;
  const Case cases[] = {
      {1, 0, 0, 14, {Kind::DeviceSettings, 3342}},   {1, 0, 1, 28, {Kind::DeviceSettings, 3342}},
      {1, 0, 0, 22, {Kind::WithoutFinishers, 3364}}, {1, 0, 0, 27, {Kind::WithoutFinishers, 3364}},
      {1, 1, 1, 28, {Kind::Marune, 3415}},           {0, 0, 1, 30, {Kind::Marune, 3415}},
      {1, 1, 1, 18, {Kind::Dravo, 3408}},            {0, 0, 1, 23, {Kind::Dravo, 3408}},
      {1, 1, 0, 23, {Kind::WithoutFinishers, 3413}}, {0, 0, 0, 23, {Kind::WithoutFinishers, 3413}},
      {1, 1, 0, 14, {Kind::WithoutFinishers, 3364}}, {0, 0, 2, 28, {Kind::WithoutFinishers, 3364}},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(SelectConfigurationDialog(c.finisherAv, c.colAv, c.jobInfoInDevMode, c.modelCode), c.expected)
        << c.finisherAv << " " << c.colAv << " " << c.jobInfoInDevMode << " " << c.modelCode;
  }
}

TEST_F(DeviceSettingsTest, ANullPrinterOrBufferOpensNothing) {
  HANDLE printer = AddModelPrinter(ModelDefinition{}.Text());
  std::vector<WCHAR> description(kDescriptionChars, u'#');
  ModifyFinishers(nullptr, 1, 0, 3, description.data(), kHelpFile, 0, nullptr);
  ModifyFinishers(printer, 1, 0, 3, nullptr, kHelpFile, 0, nullptr);
  // The '#' fill shows any write, so an unchanged first character means neither call wrote a
  // description.
  EXPECT_EQ(description[0], u'#');
}

TEST_F(DeviceSettingsTest, OpensWithTheStoredStateAndOkWritesEveryValue) {
  ModelDefinition model;
  PrinterConfiguration configuration = Locked();
  configuration.advancedAccountingAvailable = 1;
  configuration.advancedAccountingEnabled = 1;
  // rolls 2 and trays 1 match the feed 0x20001 that the query also reports, so that entry is both
  // selected and marked.
  configuration.feedConfig = {2, 1, 0, 0};
  configuration.finisherOptions.F[kCopyDeliveryTray] = 1;
  configuration.finisherOptions.F[kNumberOfBelts] = 2;
  QueryResults query;
  query.rolls = 2;
  query.trays = 1;
  query.copyDeliveryTray = 1;
  query.folder = 1;
  query.belts = 2;
  HANDLE printer = Prepare(model, configuration, query);
  ASSERT_NE(printer, nullptr);
  const std::u16string description = Modify(printer, model.Values(), [&](DialogSession& dialog) {
    EXPECT_EQ(utf8(dialog.caption()), "Modify the printer configuration");
    EXPECT_TRUE(dialog.checked(IDC_AUTO_UPDATE));
    EXPECT_TRUE(dialog.checked(IDC_LOCK_OPTIONS));
    EXPECT_EQ(ShownIcon(dialog, IDC_LOCK_ICON), Icon(IDI_OPTIONS_LOCKED));
    EXPECT_TRUE(dialog.checked(IDC_ADVANCED_ACCOUNTING));
    EXPECT_TRUE(dialog.enabled(IDC_ADVANCED_ACCOUNTING));
    // The query's advancedAccounting defaults to 1, so the accounting icon shows the reported
    // picture.
    EXPECT_EQ(ShownIcon(dialog, IDC_ACCOUNTING_ICON), Icon(IDI_PRINTER_REPORTED));
    // The feed list in reverse order of the definition, the configured entry selected, the reported one marked.
    const std::vector<ListItem> feeds = ItemsOf(dialog, IDC_FEED_LIST);
    ASSERT_EQ(feeds.size(), 3u);
    EXPECT_EQ(utf8(feeds[0].text), "2 roll(s)");
    EXPECT_EQ(utf8(feeds[1].text), "2 roll(s) - 1 tray(s)");
    EXPECT_EQ(utf8(feeds[2].text), "1 roll(s)");
    EXPECT_EQ(feeds[0].value, 0x20000u);
    EXPECT_EQ(feeds[1].value, 0x20001u | kReportedEntryBit);
    EXPECT_EQ(feeds[2].value, 0x10000u);
    EXPECT_EQ(dialog.current(IDC_FEED_LIST), 1);
    // Belts 0 to BeltNum, the configured count selected, the reported one marked.
    const std::vector<ListItem> belts = ItemsOf(dialog, IDC_BELT_LIST);
    ASSERT_EQ(belts.size(), 4u);
    for (std::uint32_t i = 0; i < 4; ++i) {
      EXPECT_EQ(utf8(belts[i].text), std::to_string(i));
      EXPECT_EQ(belts[i].value, i == 2 ? (2u | kReportedEntryBit) : i);
    }
    EXPECT_EQ(dialog.current(IDC_BELT_LIST), 2);
    EXPECT_TRUE(dialog.checked(IDC_COPY_DELIVERY_TRAY));
    // The query reports a folder and its icon shows reported, but the box follows the stored
    // configuration and stays unchecked.
    EXPECT_FALSE(dialog.checked(IDC_FOLDER));
    // The units: the receiving tray whatever was reported, the reported copy delivery tray and folder.
    EXPECT_EQ(ShownIcon(dialog, IDC_RECEIVING_TRAY_ICON), Icon(IDI_PRINTER_REPORTED));
    EXPECT_EQ(ShownIcon(dialog, IDC_COPY_DELIVERY_TRAY_ICON), Icon(IDI_PRINTER_REPORTED));
    EXPECT_EQ(ShownIcon(dialog, IDC_FOLDER_ICON), Icon(IDI_PRINTER_REPORTED));
    // stacker is 0 in the query, so its picture is hidden.
    EXPECT_EQ(ShownIcon(dialog, IDC_STACKER_ICON), nullptr);
    // Without a folder the folder's units are not editable.
    EXPECT_FALSE(dialog.enabled(IDC_REINFORCEMENT_UNIT));
    EXPECT_FALSE(dialog.enabled(IDC_BELT_LIST));
    EXPECT_FALSE(dialog.enabled(IDC_PUNCHING_UNIT));
    // Checking the folder enables the reinforcement and punching units, which stayed disabled
    // while the box was clear.
    dialog.click(IDC_FOLDER);
    EXPECT_TRUE(dialog.enabled(IDC_REINFORCEMENT_UNIT));
    EXPECT_TRUE(dialog.enabled(IDC_PUNCHING_UNIT));
    dialog.click(IDC_PUNCHING_UNIT);
    dialog.click(IDC_TWO_TRAY_STACKER);
    dialog.choose(IDC_FEED_LIST, 0);
    // Entry 0 is "2 roll(s)" and entry 3 is three belts; both show up in the description below.
    dialog.choose(IDC_BELT_LIST, 3);
    dialog.click(IDC_ADVANCED_ACCOUNTING);
    // Once accounting is unchecked, its icon switches from the reported picture to the fixed one.
    EXPECT_EQ(ShownIcon(dialog, IDC_ACCOUNTING_ICON), Icon(IDI_PRINTER_FIXED));
    dialog.ok();
  });
  const auto data = PrinterDataOf(printer);
  // Turns one int32 into its four bytes in host order. The registry values are compared as raw
  // bytes, and words does the same for several values in a row.
  const auto word = [](std::int32_t value) {
    std::vector<BYTE> bytes(4);
    std::memcpy(bytes.data(), &value, 4);
    return bytes;
  };
  const auto words = [](std::initializer_list<std::int32_t> values) {
    std::vector<BYTE> bytes(values.size() * 4);
    std::memcpy(bytes.data(), values.begin(), bytes.size());
    return bytes;
  };
  // The value names are the store's own; each is checked byte for byte after OK.
  EXPECT_EQ(data.at(u"FA12"), word(0));
  EXPECT_EQ(data.at(u"FD15"), word(1));
  EXPECT_EQ(data.at(u"BC7E9"), word(0x10001));
  EXPECT_EQ(data.at(u"A253"), words({2, 0}));
  EXPECT_EQ(data.at(u"B374"), words({0, 0}));
  EXPECT_EQ(data.at(u"BD7D4"), word(0));
  // Words 5 to 19: receiving tray, copy delivery tray, folder, -, reinforcement, punching unit, -, belts, -,
  // stacker, lower output tray, -, folder kind, top delivery tray, capabilities.
  EXPECT_EQ(data.at(u"E813"), words({1, 0, 0, 0, 0, 0, 1, 1, 0, 0, 1, 0, 3, 0, 1, 0, 0, 0, 0, 0}));
  // The description follows the choices made: accounting Off after the click, the chosen "2
  // roll(s)", the checked finishers, and "Number of belts: 3" from entry 3.
  EXPECT_EQ(utf8(description), utf8(u"\n  Advanced Accounting:\n\tOff\n  \n  Feed definition:\n\t2 roll(s)"
                                    u"\n\n  External finishers:\n\tTwo-tray stacker\n\tCopy Delivery Tray\n"
                                    u"\tFolder\n\tNumber of belts: 3\n\tPunching unit\n"));
}

TEST_F(DeviceSettingsTest, LeavingWithoutOkWritesNothingAndTheDescriptionIsComposedAfresh) {
  ModelDefinition model;
  PrinterConfiguration configuration = Locked();
  configuration.finisherOptions.F[kFolder] = 1;
  HANDLE printer = Prepare(model, configuration, QueryResults{});
  ASSERT_NE(printer, nullptr);
  // The snapshot is taken once and compared after each of the three ways out, so none of them may
  // write.
  const auto before = PrinterDataOf(printer);
  enum class Leave { Cancel, Escape, CloseBox };
  for (const Leave leave : {Leave::Cancel, Leave::Escape, Leave::CloseBox}) {
    // The clicks change the folder and receiving tray only inside the dialog. The description
    // returned still lists the stored folder, so it is built from the stored state even when
    // leaving without OK.
    const std::u16string description = Modify(printer, model.Values(), [leave](DialogSession& dialog) {
      dialog.click(IDC_FOLDER);
      dialog.click(IDC_RECEIVING_TRAY);
      if (leave == Leave::Cancel) dialog.cancel();
      if (leave == Leave::Escape) dialog.press_key(VK_ESCAPE);
      if (leave == Leave::CloseBox) SendMessageW(dialog.handle(), WM_CLOSE, 0, 0);
      // The dialog has already ended inside the script, which shows that each of Cancel, Escape
      // and the close box ends it.
      EXPECT_TRUE(dialog.ended());
    });
    EXPECT_EQ(PrinterDataOf(printer), before);
    EXPECT_EQ(utf8(description), utf8(u"\n  Feed definition:\n\t1 roll(s)\n\n  External finishers:\n\tFolder\n"));
  }
}

// The back-channel boxes, the lock icon and the options by the model's printer query, the stored host and the
// two stored flags.
TEST_F(DeviceSettingsTest, LockRules) {
  struct Case {
    int backChannel;
    bool host;
    int autoUpdate;
    int lock;
    bool autoUpdateEnabled;
    bool lockEnabled;
    UINT lockIcon;  // 0 hidden
  };
  // With autoUpdate 0 the lock box is disabled and the icon hidden, whatever the lock flag is.
  // With no host, both boxes are disabled even though BackChAv is 1. With BackChAv 0, both boxes
  // are disabled but the icon still shows the stored lock.
  const Case cases[] = {
      {1, true, 1, 1, true, true, IDI_OPTIONS_LOCKED},   {1, true, 1, 0, true, true, IDI_OPTIONS_UNLOCKED},
      {1, true, 0, 1, true, false, 0},                   {1, true, 0, 0, true, false, 0},
      {1, false, 1, 0, false, false, IDI_OPTIONS_UNLOCKED}, {0, true, 1, 1, false, false, IDI_OPTIONS_LOCKED},
      {0, false, 0, 0, false, false, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << "BackChAv " << c.backChannel << " host " << c.host << " AutoUpdate "
                                    << c.autoUpdate << " LockOptions " << c.lock);
    ModelDefinition model;
    model.backChannel = c.backChannel;
    PrinterConfiguration configuration = Locked();
    configuration.autoUpdateForAllUsers = c.autoUpdate;
    configuration.lockOptions = c.lock;
    QueryResults query;
    // The "host" false cases store the query results with an empty host.
    if (!c.host) query.host.clear();
    HANDLE printer = Prepare(model, configuration, query);
    ASSERT_NE(printer, nullptr);
    Modify(printer, model.Values(), [&](DialogSession& dialog) {
      EXPECT_EQ(dialog.checked(IDC_AUTO_UPDATE), c.autoUpdate != 0);
      EXPECT_EQ(dialog.checked(IDC_LOCK_OPTIONS), c.lock != 0);
      EXPECT_EQ(dialog.enabled(IDC_AUTO_UPDATE), c.autoUpdateEnabled);
      EXPECT_EQ(dialog.enabled(IDC_LOCK_OPTIONS), c.lockEnabled);
      EXPECT_EQ(ShownIcon(dialog, IDC_LOCK_ICON), c.lockIcon ? Icon(c.lockIcon) : nullptr);
      // In every case the options and their labels are enabled exactly when lockOptions is set.
      for (const int option : {IDC_FEED_LIST, IDC_FEEDS_LABEL, IDC_FINISHERS_LABEL, IDC_RECEIVING_TRAY,
                               IDC_TWO_TRAY_STACKER, IDC_LOWER_OUTPUT_TRAY, IDC_FOLDER}) {
        EXPECT_EQ(dialog.enabled(option), c.lock != 0) << option;
      }
      dialog.cancel();
    });
  }
}

TEST_F(DeviceSettingsTest, ClearingTheAutomaticUpdateLocksTheOptions) {
  ModelDefinition model;
  PrinterConfiguration configuration = Locked();
  configuration.lockOptions = 0;
  HANDLE printer = Prepare(model, configuration, QueryResults{});
  ASSERT_NE(printer, nullptr);
  Modify(printer, model.Values(), [](DialogSession& dialog) {
    EXPECT_FALSE(dialog.enabled(IDC_FOLDER));
    // With automatic update on and the lock off, the options start disabled; the lock box toggles
    // them and the lock icon.
    dialog.click(IDC_LOCK_OPTIONS);
    EXPECT_TRUE(dialog.enabled(IDC_FOLDER));
    EXPECT_EQ(ShownIcon(dialog, IDC_LOCK_ICON), Icon(IDI_OPTIONS_LOCKED));
    dialog.click(IDC_LOCK_OPTIONS);
    EXPECT_FALSE(dialog.enabled(IDC_FOLDER));
    // Clearing automatic update checks the lock box and disables it, enables the options and hides
    // the lock icon. OK stores that pair as 0 and 1.
    dialog.click(IDC_AUTO_UPDATE);
    EXPECT_TRUE(dialog.checked(IDC_LOCK_OPTIONS));
    EXPECT_FALSE(dialog.enabled(IDC_LOCK_OPTIONS));
    EXPECT_TRUE(dialog.enabled(IDC_FOLDER));
    EXPECT_FALSE(dialog.visible(IDC_LOCK_ICON));
    dialog.ok();
  });
  const PrinterConfiguration stored = StoredConfiguration(printer);
  EXPECT_EQ(stored.autoUpdateForAllUsers, 0);
  EXPECT_EQ(stored.lockOptions, 1);
}

// Dependencies 6 and exclusivities 2: the copy delivery tray and the folder exclude each other.
TEST_F(DeviceSettingsTest, ExclusivityBothWaysAndAtOpening) {
  ModelDefinition model;
  model.dependencies = 6;
  model.exclusivities = 2;
  PrinterConfiguration configuration = Locked();
  configuration.finisherOptions.F[kCopyDeliveryTray] = 1;
  configuration.finisherOptions.F[kFolder] = 1;
  configuration.finisherOptions.F[kIntegratedReceivingTray] = 1;
  HANDLE printer = Prepare(model, configuration, QueryResults{});
  ASSERT_NE(printer, nullptr);
  Modify(printer, model.Values(), [](DialogSession& dialog) {
    // The stored pair breaks the rule: the folder, visited first, keeps its place.
    EXPECT_TRUE(dialog.checked(IDC_FOLDER));
    EXPECT_FALSE(dialog.checked(IDC_COPY_DELIVERY_TRAY));
    EXPECT_TRUE(dialog.checked(IDC_RECEIVING_TRAY));
    // Checking the copy delivery tray clears the folder, while the receiving tray stays checked.
    dialog.click(IDC_COPY_DELIVERY_TRAY);
    EXPECT_FALSE(dialog.checked(IDC_FOLDER));
    EXPECT_TRUE(dialog.checked(IDC_RECEIVING_TRAY));
    dialog.click(IDC_FOLDER);
    EXPECT_FALSE(dialog.checked(IDC_COPY_DELIVERY_TRAY));
    dialog.ok();
  });
  const PrinterConfiguration stored = StoredConfiguration(printer);
  EXPECT_EQ(stored.finisherOptions.F[kFolder], 1);
  EXPECT_EQ(stored.finisherOptions.F[kCopyDeliveryTray], 0);
  EXPECT_EQ(stored.finisherOptions.F[kIntegratedReceivingTray], 1);
}

// The unit icons by what the printer reported, what the model can carry and what is fixed to it.
TEST_F(DeviceSettingsTest, UnitIcons) {
  // Each case holds the model's availability and alwaysPresent masks, the query, the stored folder
  // and belt count, and the icon expected for each of six units.
  struct Case {
    const char* name;
    int availability, alwaysPresent;
    QueryResults query;
    int folder, belts;
    HICON receiving, copyTray, stacker, folderIcon, reinforcement, punch;
  };
  QueryResults everything;
  everything.stacker = everything.copyDeliveryTray = everything.punch = everything.reinforcement = 1;
  everything.folder = 1;
  const HICON on = Icon(IDI_PRINTER_REPORTED);
  const HICON grey = Icon(IDI_PRINTER_FIXED);
  // alwaysPresent 1 | 4 | 8 | 2 fixes the receiving tray, copy tray, stacker and folder, so their
  // icons turn grey while reinforcement and punch stay reported. Availability 16 hides the first
  // four icons. Without a folder, reinforcement and punch show grey. With belts 0 punch is grey,
  // and with belts -1 it is hidden.
  const Case cases[] = {
      {"all reported", 31, 0, everything, 1, 2, on, on, on, on, on, on},
      {"fixed units grey", 31, 1 | 4 | 8 | 2, everything, 1, 2, grey, grey, grey, grey, on, on},
      {"nothing reported", 31, 0, QueryResults{}, 1, 2, on, nullptr, nullptr, nullptr, nullptr, nullptr},
      {"not carried", 16, 0, everything, 1, 2, nullptr, nullptr, nullptr, nullptr, on, on},
      {"no folder", 31, 0, everything, 0, 2, on, on, on, on, grey, grey},
      {"no belts", 31, 0, everything, 1, 0, on, on, on, on, on, grey},
      {"belts never set", 31, 0, everything, 1, -1, on, on, on, on, on, nullptr},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    ModelDefinition model;
    model.availability = c.availability;
    model.alwaysPresent = c.alwaysPresent;
    PrinterConfiguration configuration = Locked();
    configuration.finisherOptions.F[kFolder] = c.folder;
    configuration.finisherOptions.F[kNumberOfBelts] = c.belts;
    HANDLE printer = Prepare(model, configuration, c.query);
    ASSERT_NE(printer, nullptr);
    Modify(printer, model.Values(), [&](DialogSession& dialog) {
      EXPECT_EQ(ShownIcon(dialog, IDC_RECEIVING_TRAY_ICON), c.receiving);
      EXPECT_EQ(ShownIcon(dialog, IDC_COPY_DELIVERY_TRAY_ICON), c.copyTray);
      EXPECT_EQ(ShownIcon(dialog, IDC_STACKER_ICON), c.stacker);
      EXPECT_EQ(ShownIcon(dialog, IDC_FOLDER_ICON), c.folderIcon);
      EXPECT_EQ(ShownIcon(dialog, IDC_REINFORCEMENT_ICON), c.reinforcement);
      EXPECT_EQ(ShownIcon(dialog, IDC_PUNCHING_ICON), c.punch);
      for (const int box : {IDC_RECEIVING_TRAY, IDC_COPY_DELIVERY_TRAY, IDC_TWO_TRAY_STACKER, IDC_FOLDER}) {
        // The bit for each box within alwaysPresent: receiving tray 1, copy delivery tray 4,
        // stacker 8, folder 2. A fixed unit's box is disabled.
        const bool fixed = (c.alwaysPresent & (box == IDC_RECEIVING_TRAY       ? 1
                                               : box == IDC_COPY_DELIVERY_TRAY ? 4
                                               : box == IDC_TWO_TRAY_STACKER   ? 8
                                                                               : 2)) != 0;
        EXPECT_EQ(dialog.enabled(box), !fixed) << box;
      }
      dialog.cancel();
    });
  }
}

TEST_F(DeviceSettingsTest, WithoutFeedsThePictureStandsInAndTheStoredFeedsStay) {
  ModelDefinition model;
  model.feeds.clear();
  PrinterConfiguration configuration = Locked();
  // With no feeds in the model, the list and its label are hidden in favour of the printer
  // picture. OK leaves the stored three rolls and two trays as they were.
  configuration.feedConfig = {3, 2, 0, 0};
  HANDLE printer = Prepare(model, configuration, QueryResults{});
  ASSERT_NE(printer, nullptr);
  Modify(printer, model.Values(), [](DialogSession& dialog) {
    EXPECT_FALSE(dialog.visible(IDC_FEED_LIST));
    EXPECT_FALSE(dialog.visible(IDC_FEEDS_LABEL));
    EXPECT_TRUE(dialog.visible(IDC_PRINTER_PICTURE));
    dialog.ok();
  });
  const PrinterConfiguration stored = StoredConfiguration(printer);
  EXPECT_EQ(stored.feedConfig.rolls, 3);
  EXPECT_EQ(stored.feedConfig.trays, 2);
}

// A standard user may not write the printer's data: OK shows why and the dialog stays open.
TEST_F(DeviceSettingsTest, AFailedWriteIsShownAndTheDialogStaysOpen) {
  ModelDefinition model;
  HANDLE printer = Prepare(model, Locked(), QueryResults{});
  ASSERT_NE(printer, nullptr);
  entry_test::RecordingDialogs dialogs;
  // Set after Prepare so the test's own setup writes still succeed; only OK's write is refused.
  winplat::set_user_is_administrator(false);
  const auto before = PrinterDataOf(printer);
  Modify(printer, model.Values(), [&](DialogSession& dialog) {
    dialog.click(IDC_FOLDER);
    dialog.ok();
    // After the failed write the dialog stays open and exactly one error is shown, parented to the
    // dialog.
    EXPECT_FALSE(dialog.ended());
    ASSERT_EQ(dialogs.errors.size(), 1u);
    const ErrorDialogRequest& request = dialogs.errors[0];
    // The Win32 error sits in the upper 16 bits of the error code, and the table resolves that
    // code to row 1018.
    EXPECT_EQ(request.errorCode, ERROR_ACCESS_DENIED << 16);
    ErrorDefinition row;
    ASSERT_EQ(FindErrorDefinition(request.errorCode, &row, 0), 1);
    EXPECT_EQ(row.code, 1018);
    EXPECT_EQ(request.parent, dialog.handle());
    // The insert is the printer name AddModelPrinter builds: driver name "Config Plotter 1" plus "
    // 1".
    EXPECT_EQ(utf8(request.firstInsert), "Config Plotter 1 1");
    dialog.cancel();
  });
  // After the refused write and Cancel, the printer's data is byte for byte as before.
  EXPECT_EQ(PrinterDataOf(printer), before);
}

}  // namespace
