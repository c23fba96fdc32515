#pragma once
// The folder of the running program, where the setup's own files lie beside it.

#include <string>

// The program's folder with its closing backslash; empty when the program's path cannot be read.
std::u16string ProgramFolder();
