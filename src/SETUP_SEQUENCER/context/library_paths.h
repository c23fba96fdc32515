#pragma once
// Where the session finds its two libraries in the setup's resource folder.

#include <string>

// The folder, a backslash when the folder is not empty, and "Logger.dll" (a folder ending in a backslash
// gives a doubled one, which Windows accepts).
std::u16string SetupLoggerPath(const std::u16string& resourceDirectory);
// The folder, a backslash unless the folder is empty or already ends in one, and "Pellam.DLL".
std::u16string SetupServicesPath(const std::u16string& resourceDirectory);
