#pragma once
// The accounting DLL's own dialogs behind DialogRequests: the error dialog, with this module's template and
// its texts by number in the printer's language (LoadTextById). The DLL installs them when it attaches and
// takes them back when it detaches; a program that links the code without loading the DLL keeps the stand-in.
// The other entries keep their stand-in answers: the accounting DLL asks for no other dialog.

class DialogRequests;

void InstallCaldraDialogs();
void RemoveCaldraDialogs();
// The module's dialogs themselves, for a program that links the code and wants them in place of a stand-in.
DialogRequests& CaldraDialogRequests();
