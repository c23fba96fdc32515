#pragma once
// The pop-up that describes a printer found on the network: model, host name and address, with a picture of
// the model. A click on it tells the wizard window that owns the list (command 103).

#include <array>
#include <cstdint>
#include <string>

#include "kit/bitmap_ex.h"
#include "kit/static_controls.h"
#include "ui/afxwin.h"

class CListCtrlEx;

class CPrinterDescription : public CDialog {
 public:
  // The three lines of the pop-up, top to bottom.
  enum Line { kModelLine, kHostLine, kAddressLine, kLineCount };

  explicit CPrinterDescription(CListCtrlEx* list);
  ~CPrinterDescription();

  void SetLabel(Line line, std::u16string text) { m_labels[line] = std::move(text); }
  void SetValue(Line line, std::u16string text) { m_values[line] = std::move(text); }
  // What an empty value reads.
  void SetMissingText(std::u16string text) { m_strMissing = std::move(text); }
  void SetPosition(POINT screen);
  void SetModelId(std::int32_t modelId) { m_nModelId = modelId; }

  // Makes the pop-up from template 257 and shows it.
  BOOL CreatePopup();

  std::int32_t GetModelId() const { return m_nModelId; }
  bool HasPicture() const { return m_hPicture != nullptr; }
  bool IsValueMissing(Line line) const { return m_missing[line]; }

 protected:
  BOOL OnInitDialog();
  afx_msg HBRUSH OnCtlColor(CDC* dc, CWnd* window, UINT controlType);
  afx_msg void OnPaint();
  afx_msg void OnLButtonDown(UINT flags, CPoint point);
  DECLARE_MESSAGE_MAP()

 private:
  void NarrowToValues();
  void PrepareFrame();

  std::array<std::u16string, kLineCount> m_labels;
  std::array<std::u16string, kLineCount> m_values;
  std::u16string m_strMissing;
  std::array<CStatCtrlColor, kLineCount> m_valueFields;
  std::array<bool, kLineCount> m_missing{};
  bool m_bPositioned = false;
  POINT m_position{};
  std::int32_t m_nModelId = 0;
  HBITMAP m_hPicture = nullptr;
  CBrush m_background;
  // The frame: one strip for the top and bottom edges, one for the sides.
  CBitmapEx m_horizontalEdge;
  CBitmapEx m_verticalEdge;
  CListCtrlEx* m_pList;
};
