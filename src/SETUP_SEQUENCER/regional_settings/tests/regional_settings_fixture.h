#pragma once
// The regional settings dialog's tests: a machine with a printer of the real driver, installed from a package
// of the real driver's files through the setup services as an installation does it; the dialog shown under
// the modal driver; and the printer's settings read back from the spooler as the driver stores them.

#include <gtest/gtest.h>

#include <array>
#include <cstdint>
#include <cstring>
#include <functional>
#include <string>
#include <vector>

#include "base/modules.h"
#include "base/winplat.h"
#include "records/driver_record.h"
#include "records/package.h"
#include "records/printer_record.h"
#include "records/record_binding.h"
#include "regional_settings/regional_settings_dialog.h"
#include "regional_settings/regional_settings_ids.h"
#include "settings/driver_devmode.h"
#include "spooler/winspool.h"
#include "testing/setup_machine.h"
#include "testing/window_placement.h"
#include "ui/modal_driver.h"
#include "ui/recording_dc.h"

namespace regional_test {

using winplat::ui::DialogSession;

inline constexpr char16_t kPrinter[] = u"Studio Plotter";
inline constexpr char kRealPackage[] = "real_multi";
inline constexpr char16_t kLibrary[] = u"Jivfykmui.dll";

inline std::string Utf8(std::u16string_view text) { return winplat::to_utf8(text); }

// The settings the driver keeps for a printer, as the spooler hands them out.
struct StoredSettings {
  std::int32_t globalUnitsMM = -1;  // 1 millimetres, 0 inches
  std::int32_t globalLanguage = -1;
  std::array<std::int32_t, 6> globalFamilies{};  // ISO A, ISO B, ANSI, Architectural, JIS, Japan
  std::array<std::int32_t, 6> userFamilies{};    // of the DEVMODE the user's jobs start from
  std::uint32_t languageBit = 0;  // printer data "Language": bit, metric flag
  std::int32_t languageMetric = -1;
  std::array<std::int32_t, 6> filter{};  // printer data "Filter", in the families' order
  bool operator==(const StoredSettings&) const = default;
};

inline std::array<std::int32_t, 6> Families(const DriverDevMode& devMode) {
  return {devMode.IsoA, devMode.IsoB, devMode.Ansi, devMode.Archi, devMode.Jis, devMode.Japan};
}

inline std::vector<BYTE> PrinterInfo(HANDLE printer, DWORD level) {
  DWORD needed = 0;
  GetPrinterW(printer, level, nullptr, 0, &needed);
  std::vector<BYTE> buffer(needed);
  if (needed == 0 || !GetPrinterW(printer, level, buffer.data(), needed, &needed)) return {};
  return buffer;
}

inline std::vector<BYTE> PrinterData(HANDLE printer, std::u16string value) {
  std::vector<BYTE> data(256);
  DWORD type = 0;
  DWORD needed = 0;
  if (GetPrinterDataW(printer, value.data(), &type, data.data(), static_cast<DWORD>(data.size()), &needed) !=
      ERROR_SUCCESS) {
    return {};
  }
  data.resize(needed);
  return data;
}

inline StoredSettings ReadStoredSettings(const std::u16string& printerName) {
  StoredSettings stored;
  std::u16string name = printerName;
  HANDLE printer = nullptr;
  EXPECT_TRUE(OpenPrinterW(name.data(), &printer, nullptr));
  if (printer == nullptr) return stored;
  const std::vector<BYTE> global = PrinterInfo(printer, 8);
  // Level 2 answers the user's own DEVMODE, or the printer's when the user keeps none.
  const std::vector<BYTE> user = PrinterInfo(printer, 2);
  if (!global.empty()) {
    const auto* devMode = reinterpret_cast<const DriverDevMode*>(
        reinterpret_cast<const PRINTER_INFO_8W*>(global.data())->pDevMode);
    stored.globalUnitsMM = devMode->UnitsMM;
    stored.globalLanguage = devMode->LanguageIndex;
    stored.globalFamilies = Families(*devMode);
  }
  if (!user.empty()) {
    const auto* info = reinterpret_cast<const PRINTER_INFO_2W*>(user.data());
    if (info->pDevMode != nullptr) stored.userFamilies = Families(*reinterpret_cast<const DriverDevMode*>(info->pDevMode));
  }
  const std::vector<BYTE> language = PrinterData(printer, u"Language");
  if (language.size() >= 8) {
    std::memcpy(&stored.languageBit, language.data(), 4);
    std::memcpy(&stored.languageMetric, language.data() + 4, 4);
  }
  const std::vector<BYTE> filter = PrinterData(printer, u"Filter");
  if (filter.size() == 28) {
    // "Filter": the older general ISO flag, ANSI, JIS, Architectural, Japan, ISO A, ISO B.
    std::int32_t values[7];
    std::memcpy(values, filter.data(), sizeof values);
    stored.filter = {values[5], values[6], values[1], values[3], values[2], values[4]};
  }
  ClosePrinter(printer);
  return stored;
}

class RegionalSettingsTest : public velnor_test::SetupMachineTest {
 protected:
  void SetUp() override {
    driver().reset();
    winplat::ui::clear_drawn_calls();
    translator_.SelectLanguage(4, GetModuleHandleW(nullptr));
  }
  void TearDown() override {
    for (const std::string& error : driver().errors()) ADD_FAILURE() << error;
    EXPECT_EQ(driver().scripts_left(), 0u) << "scripts queued but never used";
    driver().reset();
    ClearRecordBindings();
  }
  static winplat::ui::ModalDriver& driver() { return winplat::ui::ModalDriver::instance(); }

  // Installs the package of the real driver, the x64 driver of the model and a printer on it, through the
  // setup services as an installation does; answers the folder of the package's x86 driver files.
  std::u16string InstallRealPrinter(std::int32_t modelId = velnor_test::kCw3600) {
    ISetupServices* services = LoadServices();
    EXPECT_NE(services, nullptr);
    for (RecordBinding* binding : {&CPackage::Binding(), &CDriverRecord::Binding(), &CPrinterRecord::Binding()}) {
      *binding = {services, LoggerBinding()};
    }
    const std::u16string inf = PackageInf(kRealPackage);
    CPackage package(inf);
    EXPECT_TRUE(package.AcquirePackageInformation());
    EXPECT_TRUE(package.InstallPackage());
    // A package of both architectures keeps a model list per architecture.
    CModelList* models = package.m_pModelListx64.get();
    if (models == nullptr) {
      ADD_FAILURE() << "no x64 models in the package";
      return u"";
    }
    CDriverRecord driverRecord;
    driverRecord.m_eArchitecture = CDriverRecord::kx64;
    driverRecord.m_pModel = models->FindIf(
        [&](const CModel& model) { return model.GetModelId() == modelId; });
    EXPECT_NE(driverRecord.m_pModel, nullptr);
    EXPECT_EQ(driverRecord.InstallDriver(package, 0), 1);
    CPrinterRecord printer;
    printer.m_strPrinterName = kPrinter;
    printer.m_strDriverName = driverRecord.m_pModel != nullptr ? driverRecord.m_pModel->GetName() : u"";
    printer.m_strPortName = u"FILE:";
    printer.m_nLanguage = 4;
    EXPECT_TRUE(printer.InstallPrinter());
    return inf.substr(0, inf.rfind(u'\\')) + u"\\x86";
  }

  // Shows the dialog; `act` reads and ends it.
  void Show(CRegionalSettingsDialog& dialog, const std::function<void(DialogSession&)>& act) {
    driver().expect_dialog({.template_id = IDD_REGIONAL_SETTINGS}, [&](DialogSession& session) { act(session); });
    dialog.DoModal();
  }
  void Show(std::u16string_view folder, std::u16string_view library, std::u16string_view host, std::int32_t model,
            bool showFamilies, const std::function<void(DialogSession&)>& act) {
    CRegionalSettingsDialog dialog(nullptr, translator_, kPrinter, folder, library, host, model, showFamilies);
    Show(dialog, act);
  }

  CTranslator translator_;
};

inline int ClientHeight(HWND window) {
  RECT client{};
  GetClientRect(window, &client);
  return client.bottom;
}

// The position of a name in the language list.
inline int ListPosition(DialogSession& session, std::u16string name) {
  return static_cast<int>(SendMessageW(session.item(IDC_REGIONAL_LANGUAGES), CB_FINDSTRINGEXACT,
                                       static_cast<WPARAM>(-1), reinterpret_cast<LPARAM>(name.c_str())));
}

inline std::u16string SelectedLanguage(DialogSession& session) {
  const HWND list = session.item(IDC_REGIONAL_LANGUAGES);
  const LRESULT selection = SendMessageW(list, CB_GETCURSEL, 0, 0);
  if (selection < 0) return u"(none)";
  WCHAR text[64] = {};
  SendMessageW(list, CB_GETLBTEXT, static_cast<WPARAM>(selection), reinterpret_cast<LPARAM>(text));
  return text;
}

}  // namespace regional_test
