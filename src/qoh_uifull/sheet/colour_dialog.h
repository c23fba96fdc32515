#pragma once
// CColourDialog: the colour adjustment of a job printed in colour: brightness, contrast, saturation and the
// red, green and blue gammas, each on a slider beside a preview. While the job prints grey the colour
// sliders stay disabled.

#include "sheet/preview_adjust_dialog.h"

class CColourDialog : public CPreviewAdjustDialog {
 public:
  explicit CColourDialog(CWnd* parent);
};
