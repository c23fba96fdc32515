// What the setup program learns while it starts: the stored package paths of a removal, the package's version
// and folder, the user, and the language of the session.
#include "base/sysinfo.h"
#include "command_line.h"
#include "products.h"
#include "setup_app.h"
#include "setup_languages.h"

namespace {

// This is the architecture value that selects the x64 INF. Every other value selects the x86 INF,
// including 0, which is kept when the system parameters cannot be read.
constexpr std::int32_t kArchitectureX64 = 2;

// A text object's text, released with it.
std::u16string TakeText(IString* text) {
  // A null object gives an empty string. Otherwise the text is copied into the result before
  // Release, so nothing read from the object is used after it is released.
  if (!text) return {};
  const WCHAR* value = text->GetText();
  std::u16string result = value ? value : u"";
  text->Release();
  return result;
}

// A multi-platform package's INF lies in the setup folder itself; a single-platform one in a folder of its own
// below it. Without the backslash needed the whole INF path stands.
std::u16string SetupFolderOf(const std::u16string& x86Inf, bool multiPlatform) {
  // Example: for "C:\Setup\x86\oemsetup.inf", a multi-platform package gives "C:\Setup\x86", and a
  // single-platform one searches again before the last backslash and gives "C:\Setup".
  std::size_t cut = x86Inf.rfind(u'\\');
  if (!multiPlatform && cut != std::u16string::npos) {
    // A path whose only backslash is its first character has no earlier backslash to search for,
    // so the whole path is kept.
    cut = cut == 0 ? std::u16string::npos : x86Inf.rfind(u'\\', cut - 1);
  }
  return cut == std::u16string::npos ? x86Inf : x86Inf.substr(0, cut);
}

}  // namespace

void CSetupApp::ReadStoredPackagePaths() {
  ISystemServices* system = SystemServices();
  IString* x86 = nullptr;
  IString* x64 = nullptr;
  // When the stored paths cannot be read, the command line's paths stay. On success both are
  // replaced, and a null text becomes an empty path.
  if (!system || !system->GetPackagePaths(GetProductGuid(m_nProduct), &x86, &x64)) return;
  m_strX86PackageInf = TakeText(x86);
  m_strX64PackageInf = TakeText(x64);
}

void CSetupApp::ReadPackageInformation() {
  std::int32_t architecture = 0;
  // These failures are only logged; architecture then stays 0 and the x86 INF is read.
  if (ISystemServices* system = SystemServices(); !system) {
    Log(u"Fail to access SetupServices::CSystemServices", kLineAdvanced);
  } else if (ISystemInfo* info = system->GetSystemParameters(); !info) {
    Log(u"ISystemServices::GetSystemParameters() Failed with error:" + DecimalText(system->GetLastError()) + u" ",
        kLineAdvanced);
  } else {
    architecture = info->GetArchitecture();
    info->Release();
  }

  // m_pServices is set here, because StartUp reaches this only after LoadServices succeeded.
  IPackageServices* packages = m_pServices->GetIPackageServices();
  if (!packages) {
    Log(u"Fail to access SetupServices::CPackageServices", kLineAdvanced);
    return;
  }
  const std::u16string& inf = architecture == kArchitectureX64 ? m_strX64PackageInf : m_strX86PackageInf;
  IPackage* package = packages->ExtractPackageInformation(inf.c_str());
  if (!package) {
    Log(u"IPackageServices::ExtractPackageInformation() Failed with error:" + DecimalText(packages->GetLastError()) +
            u" ",
        kLineAdvanced);
    return;
  }
  // Example: product 2 with version "1.2" gives "Jiv PS3 1.2". Product 3 also gets "FYK", and an
  // unknown product gets "Jiv " followed by just the space and the version.
  m_strProductText = u"Jiv ";
  if (m_nProduct == 1 || m_nProduct == 3) m_strProductText += u"FYK";
  if (m_nProduct == 2) m_strProductText += u"PS3";
  m_strProductText += u' ';
  if (const WCHAR* version = package->GetDriverVersionText()) m_strProductText += version;

  // The setup folder always comes from the x86 INF, whichever INF was read above.
  m_strSetupFolder = SetupFolderOf(m_strX86PackageInf, package->IsMultiPlatform() != 0);
  package->Release();
}

void CSetupApp::LogSessionStart() const {
  const std::u16string launched = m_nSetupMode == kSetupModeInstallation ? u"Installation wizard launched for "
                                                                         : u"Un-installation wizard launched for ";
  Log(launched + m_strProductText);
  if (m_bSilent) Log(u"Silent mode activated");
  if (!m_strCommandText.empty()) Log(u"Input command line is :" + m_strCommandText);
}

void CSetupApp::LogSessionUser() const {
  // The first call, with no buffer, only asks for the size, which counts the terminating null. The
  // name is then cut at its first null.
  DWORD size = 0;
  GetUserNameW(nullptr, &size);
  if (size == 0) return;
  std::u16string name(size, u'\0');
  if (!GetUserNameW(name.data(), &size)) return;
  name.resize(name.find(u'\0') == std::u16string::npos ? name.size() : name.find(u'\0'));
  Log(u"Session started by user: " + name);
}

void CSetupApp::GetAsianFontsAvailability() {
  ISystemServices* system = SystemServices();
  if (!system) {
    Log(u"Failed to retrieve Installed Asian Fonts");
    return;
  }
  // When the fonts are there, the offered list stays whole and nothing is logged.
  if (system->GetAsianFontsAvailability()) return;
  Log(u"Asian languages cannot be proposed. They are not installed in the Regional Settings of Windows");
  if (const std::int32_t error = system->GetLastError(); error != 0) {
    Log(u"GetAsianFontsAvailability() Failed with error:" + DecimalText(error) + u" ", kLineAdvanced);
  }
  // This drops languages 10, 11, 19 and 20 from the offered list, which ChooseLanguage then checks
  // against.
  m_languages.RemoveIf([](std::int32_t index) { return IsAsianSetupLanguage(index); });
}

void CSetupApp::ChooseLanguage() {
  std::int32_t language = 0;
  if (ISystemServices* system = SystemServices()) {
    // 0 means no language is stored under the product's key.
    language = system->GetLanguage(GetProductGuid(m_nProduct));
    if (language != 0) {
      Log(std::u16string(u"Use language of the previous session: ") + SetupLanguageTable::GetLanguageCode(language));
    }
  }
  if (language == 0) {
    language = GetOsLanguage();
    Log(std::u16string(u"No previous language selection stored - defaulting to OS language: ") +
        SetupLanguageTable::GetLanguageCode(language));
  }
  // The chosen index must still be offered. Example: a stored 10 on a machine without Asian fonts
  // was removed from the list, so English (US), 18, is used; a 0 from a failed GetOsLanguage falls
  // back the same way.
  if (m_languages.Contains([language](std::int32_t index) { return index == language; })) {
    m_nLanguage = language;
  } else {
    Log(u"Previous language selection is not supported - defaulting to English (US)", kLineAdvanced);
    m_nLanguage = kLanguageEnglishUs;
  }
}

std::int32_t CSetupApp::GetOsLanguage() const {
  // Each failure returns 0, which ChooseLanguage treats as a language that is not offered.
  ISystemServices* system = SystemServices();
  if (!system) {
    Log(u"Fail to access SetupServices::CSystemServices", kLineAdvanced);
    return 0;
  }
  ISystemInfo* info = system->GetSystemParameters();
  if (!info) {
    Log(u"ISystemServices::GetSystemParameters() Failed with error:" + DecimalText(system->GetLastError()) + u" ",
        kLineAdvanced);
    return 0;
  }
  // The UI language comes back as a setup language index, the same index space as the table's, so
  // its code can be looked up directly.
  const std::int32_t language = info->GetUiLanguageIndex();
  Log(std::u16string(u"OS language is: ") + SetupLanguageTable::GetLanguageCode(language));
  info->Release();
  return language;
}
