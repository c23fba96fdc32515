#pragma once
// The printer configuration exports: the dialog that fits the model, run over the printer and followed by
// its description, for the device settings page and for the setup.

#include "base/wintypes.h"

// Which configuration dialog a model gets, and on which template.
enum class ConfigurationDialogKind { DeviceSettings, WithoutFinishers, Marune, Dravo };

struct ConfigurationDialogChoice {
  ConfigurationDialogKind kind;
  UINT templateId;
  bool operator==(const ConfigurationDialogChoice&) const = default;
};

ConfigurationDialogChoice SelectConfigurationDialog(int finisherAv, int colAv, int jobInfoInDevMode, int modelCode);

// Runs the chosen dialog modally over the printer (owned by `parent`), then writes the printer's description
// into the 500-character buffer whatever the user ended it with. Nothing for a null printer or buffer.
DLLEXPORT void ModifyFinishers(HANDLE printer, int finisherAv, int colAv, int maxFeeds, WCHAR* description,
                               const WCHAR* helpPath, unsigned languageIndex, HWND parent);

// ModifyFinishers with the printer's help file and definition values; the description is not handed out.
DLLEXPORT void ShowPrinterProperties(HANDLE printer, unsigned languageIndex, HWND parent);
