// The two-letter language codes and the setup help: its file beside the program (or in its "setup" folder)
// and the topic of each wizard page.
#include <array>
#include <string>

#include "base/files.h"
#include "base/modules.h"
#include "kit/program_folder.h"
#include "translator/translator.h"
#include "ui/htmlhelp.h"

namespace {

// By language index 1 to 20; both Chinese languages share one help file.
constexpr std::array<const char16_t*, 20> kLanguageCodes = {u"CZ", u"DA", u"DE", u"EN", u"ES", u"FR", u"FI",
                                                            u"HU", u"IT", u"JA", u"KO", u"NL", u"NO", u"PL",
                                                            u"PT", u"RU", u"SV", u"US", u"ZT", u"ZT"};

// By page id 0 to 22.
constexpr std::array<int, 23> kPageTopics = {105346, 105347, 105376, 105376, 105376, 106014, 106014, 105348,
                                             105363, 105370, 105370, 105374, 105374, 105375, 105373, 105370,
                                             106025, 106026, 106028, 105994, 106014, 106029, 106029};

constexpr char16_t kSetupFolder[] = u"setup";
constexpr char16_t kHelpFilePrefix[] = u"jiv_drv_setup_";
constexpr char16_t kHelpFileTopicPrefix[] = u".chm::/jiv_drv_setup-M";
// The topics open in the help window type "second".
constexpr char16_t kTopicSuffix[] = u".htm>second";

// The help control's wide entry, loaded on first use and kept: a help window may outlive its caller.
HTMLHELPW_PROC HelpEntry() {
  static const HTMLHELPW_PROC entry = [] {
    const HMODULE control = LoadLibraryW(u"hhctrl.ocx");
    return control ? reinterpret_cast<HTMLHELPW_PROC>(GetProcAddress(
                         control, reinterpret_cast<LPCSTR>(static_cast<ULONG_PTR>(HHCTRL_ORDINAL_HTMLHELPW))))
                   : nullptr;
  }();
  return entry;
}

}  // namespace

const char16_t* GetLanguageCode(int languageIndex) {
  if (languageIndex < 1 || languageIndex > static_cast<int>(kLanguageCodes.size())) return u"US";
  return kLanguageCodes[static_cast<std::size_t>(languageIndex - 1)];
}

void CTranslator::BuildHelpPath(int languageIndex) {
  languageIndex_ = languageIndex;
  std::u16string base = ProgramFolder();
  if (!base.empty() && GetFileAttributesW((base + kSetupFolder).c_str()) != INVALID_FILE_ATTRIBUTES) {
    base += kSetupFolder;
    base += u'\\';
  }
  base += kHelpFilePrefix;
  base += GetLanguageCode(languageIndex);
  base += kHelpFileTopicPrefix;
  helpBase_ = std::move(base);
}

void CTranslator::ShowPageHelp(int pageId, HWND owner) const {
  if (pageId < 0 || pageId >= static_cast<int>(kPageTopics.size())) return;
  const HTMLHELPW_PROC entry = HelpEntry();
  if (entry == nullptr) return;
  const std::string number = std::to_string(kPageTopics[static_cast<std::size_t>(pageId)]);
  const std::u16string topic = helpBase_ + std::u16string(number.begin(), number.end()) + kTopicSuffix;
  entry(owner, topic.c_str(), HH_DISPLAY_TOPIC, 0);
}
