#pragma once
// The DLL's own dialogs behind DialogRequests: the error dialog, the printer-name prompt, the plot-driver
// warning, the finishing pages, the custom paper sizes and the templates. The DLL installs them when it starts
// and takes them back when it ends; the other entries keep their stand-in answers.

class DialogRequests;

void InstallProductDialogs();
void RemoveProductDialogs();
// The DLL's dialogs themselves, for a program that links the code and wants them in place of a stand-in.
DialogRequests& ProductDialogRequests();
