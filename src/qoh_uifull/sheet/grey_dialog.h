#pragma once
// CGreyDialog: the colour adjustment of a job printed grey: brightness and contrast on sliders beside a
// grey preview; the gammas of the preview stay neutral.

#include "sheet/preview_adjust_dialog.h"

class CGreyDialog : public CPreviewAdjustDialog {
 public:
  explicit CGreyDialog(CWnd* parent);
};
