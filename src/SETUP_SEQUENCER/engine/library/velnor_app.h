#pragma once
// The sequencer library's application object: the framework's defaults, in the library's own module state.
// It keeps nothing of the sequencer.

#include "ui/afxwin.h"

class CVelnorApp final : public CWinApp {
 public:
  CVelnorApp();
  BOOL InitInstance() override;
};
