#pragma once
// The texts of the setup windows in the language the user chose: a text table read from the program's
// "TRAD" resources, the licence agreement, the two-letter language codes and the help file with the topic of a
// wizard page. Every window owns its own translator.

#include <string>
#include <string_view>

#include "base/winplat.h"
#include "ui/winuser.h"

class CTranslator {
 public:
  CTranslator();
  virtual ~CTranslator();
  CTranslator(const CTranslator&) = default;
  CTranslator& operator=(const CTranslator&) = default;

  // Stores the language index and the module whose resources are read, and loads that language's table; a
  // missing table falls back to the English one, and when that is missing too the previous table stays.
  void SelectLanguage(int languageIndex, HMODULE resourceModule);

  // The text of a key ("" when missing). `found` receives 0 for a missing key, else 1 plus the number of
  // "\n" pairs turned into line feeds (at most 2 are turned).
  std::u16string GetText(std::u16string_view key, int* found = nullptr) const;

  // The licence agreement of the stored language ("" when the program holds none for it).
  std::u16string GetLicenseText() const;

  // Stores the language index and builds the help base: the program's folder (and its "setup" folder when
  // there is one), the help file of the language and the topic prefix.
  void BuildHelpPath(int languageIndex);

  // Opens the help topic of a wizard page (page ids 0 to 22) in the HTML Help viewer; other ids open nothing.
  void ShowPageHelp(int pageId, HWND owner) const;

  // The wide text of a UTF-8 resource: at most `size` bytes, and no further than a NUL byte.
  static std::u16string LoadUtf8Resource(const void* bytes, DWORD size);

  int GetLanguage() const { return languageIndex_; }
  HMODULE GetResourceModule() const { return resourceModule_; }
  const std::u16string& GetHelpBase() const { return helpBase_; }

 private:
  std::u16string table_;
  int languageIndex_ = 4;
  HMODULE resourceModule_ = nullptr;
  std::u16string helpBase_;
};

// The two-letter code of a setup language index ("US" outside 1 to 20).
const char16_t* GetLanguageCode(int languageIndex);
