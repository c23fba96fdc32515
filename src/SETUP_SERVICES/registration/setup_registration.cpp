// The setup's registration as an installed program: its copy under the program files, its entry in the
// Windows list of installed programs and its start-menu shortcuts; and their removal.

#include "base/files.h"
#include "registration_places.h"
#include "self_destruct_batch.h"
#include "system/missing_text.h"
#include "system/services_library.h"
#include "system/system_services.h"

std::u16string CSystemServices::CopySetupToProgramFiles(const std::u16string& setupCopyFolder) {
  const auto program = RunningProgramPath();
  const std::size_t slash = program ? program->rfind(u'\\') : std::u16string::npos;
  const std::u16string programFolder = slash == std::u16string::npos ? std::u16string() : program->substr(0, slash);
  const std::u16string programFile = slash == std::u16string::npos ? std::u16string() : program->substr(slash + 1);
  const std::u16string copiedProgram = setupCopyFolder + u"\\" + programFile;
  if (!EnsureFolder(FolderOf(setupCopyFolder)) || !EnsureFolder(setupCopyFolder)) {
    lastError_ = kSystemNoRights;
    return copiedProgram;
  }
  const auto libraryFolder = ServicesLibraryFolder();
  // A setup that runs from its copy already has nothing to copy (a file copied onto itself would be lost).
  if (programFile.empty() || !libraryFolder || SamePath(*libraryFolder, setupCopyFolder) ||
      !CopyFolder(libraryFolder->c_str(), setupCopyFolder.c_str())) {
    return copiedProgram;
  }
  CopyFileW((programFolder + u"\\fyk\\FYK_Doc\\FYK.pdf").c_str(), (setupCopyFolder + u"\\FYK.pdf").c_str(), FALSE);
  if (!SamePath(programFolder, *libraryFolder)) CopyFileW(program->c_str(), copiedProgram.c_str(), FALSE);
  return copiedProgram;
}

bool CSystemServices::RegisterSetup(const WCHAR* productKey, const WCHAR* uninstallArguments,
                                    const WCHAR* shortcutName, const WCHAR* productName, const WCHAR* infPath) {
  lastError_ = kSystemNoError;
  if (IsMissing(productKey) || IsMissing(uninstallArguments) || IsMissing(shortcutName) || IsMissing(productName) ||
      IsMissing(infPath)) {
    lastError_ = kSystemMissingArgument;
    return false;
  }
  const auto setupCopyFolder = SetupCopyFolder(productKey);
  if (!setupCopyFolder) {
    lastError_ = kSystemNoRights;
    return false;
  }
  SystemParameters parameters;
  ReadSystemParameters(parameters);
  const std::u16string uninstallKey = UninstallRoot(parameters.architecture) + u"\\" + productKey;
  RemoveOldSetup(uninstallKey, productKey, productName);

  const std::u16string program = CopySetupToProgramFiles(*setupCopyFolder);
  const std::u16string quotedProgram = u"\"" + program + u"\"";
  const bool entryWritten = WriteUninstallEntry(uninstallKey, quotedProgram + uninstallArguments, productName, infPath);
  const bool shortcutMade =
      SUCCEEDED(CreateProgramShortcut(productName, shortcutName, quotedProgram, uninstallArguments));
  // The manual is there only when the distribution held one: a shortcut to nothing would be no help.
  const std::u16string manual = FolderOf(program) + u"\\FYK.pdf";
  if (GetFileAttributesW(manual.c_str()) != INVALID_FILE_ATTRIBUTES) {
    CreateProgramShortcut(productName, u"user manual.pdf", manual, nullptr);
  }
  return entryWritten && shortcutMade;
}

bool CSystemServices::UnregisterSetup(const WCHAR* productKey, const WCHAR* productName) {
  lastError_ = kSystemNoError;
  if (IsMissing(productKey) || IsMissing(productName)) {
    lastError_ = kSystemMissingArgument;
    return false;
  }
  DeleteUninstallEntry(productKey);
  RemoveProgramShortcuts(productName);

  const auto program = RunningProgramPath();
  if (!program || program->find(u'\\') == std::u16string::npos) return false;
  const auto setupCopyFolder = SetupCopyFolder(productKey);
  if (!setupCopyFolder) return false;
  // The batch removes the running program's whole folder: it is written only for a removal that runs from
  // the setup copy. A removal started anywhere else deletes the copy itself, as nothing in it runs.
  if (SamePath(FolderOf(*program), *setupCopyFolder)) {
    StartSelfDestructBatch(*program);
    return true;
  }
  const DWORD attributes = GetFileAttributesW(setupCopyFolder->c_str());
  return attributes == INVALID_FILE_ATTRIBUTES || DeleteFolder(setupCopyFolder->c_str());
}
