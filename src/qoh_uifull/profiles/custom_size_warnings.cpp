/*
 * Implements the custom size warnings declared in the header. CCustomSizeExists shows two sizes
 * side by side and records the user's Yes or No in m_replace. The three list dialogs share
 * CCustomSizeImportWarning. Its OnInitDialog first has the subclass translate the fixed texts,
 * then adds one line per import entry of the subclass's status. All texts, the unit and the
 * language come from the context given by SetContext, which has to be called before DoModal.
 */
#include "profiles/custom_size_warnings.h"

#include "entry/measure_texts.h"
#include "entry/printer_helpers.h"
#include "profiles/custom_size_warnings_ids.h"
#include "sheet/dialog_texts.h"
#include "translated_format.h"

namespace {

// Resource text ids read through SheetText in the job's language.
constexpr UINT kSameNameText = 6456;
constexpr UINT kReplaceText = 6457;
constexpr UINT kWithThisText = 6458;
constexpr UINT kSharedListText = 3327;
constexpr UINT kLocalListText = 3328;
constexpr UINT kNotAddedText = 6454;
constexpr UINT kOutOfRangeText = 6455;
constexpr UINT kAlreadyExistText = 6460;
constexpr UINT kStandardSizesText = 6459;
constexpr UINT kLocalListFullText = 6461;
// A fixed number filled into the local-list-full message; it is not computed from any list.
constexpr char16_t kLocalListCapacity[] = u"100";

// Whole millimetres of a size in tenths.
int WholeMillimetres(std::int32_t tenths) { return tenths / 10; }

}  // namespace

// Yes and No end the dialog through OnYes and OnNo, which set m_replace before closing.
BEGIN_MESSAGE_MAP(CCustomSizeExists, CDialog)
  ON_BN_CLICKED(IDYES, &CCustomSizeExists::OnYes)
  ON_BN_CLICKED(IDNO, &CCustomSizeExists::OnNo)
END_MESSAGE_MAP()

CCustomSizeExists::CCustomSizeExists(std::int32_t sharedList, const CustomSizeEntry& existing,
                                     const CustomSizeEntry& replacement, CWnd* parent)
    : CDialog(IDD_CUSTOM_SIZE_EXISTS, parent), m_existing(existing), m_new(replacement), m_sharedList(sharedList) {}

// The unit is read once, here. m_context is dereferenced later by OnInitDialog and DimensionsText,
// so this call has to come before DoModal.
void CCustomSizeExists::SetContext(PropertySheetContext* context) {
  m_context = context;
  m_metric = context->devMode->UnitsMM;
}

BOOL CCustomSizeExists::OnInitDialog() {
  CDialog::OnInitDialog();
  PropertySheetContext& context = *m_context;
  const DriverDevMode& settings = *context.devMode;
  SetDlgItemText(IDC_CUSTOM_EXISTS_SAME_NAME, SheetText(context, settings, kSameNameText));
  SetDlgItemText(IDC_CUSTOM_EXISTS_REPLACE, SheetText(context, settings, kReplaceText));
  SetDlgItemText(IDC_CUSTOM_EXISTS_WITH, SheetText(context, settings, kWithThisText));

  // The list's name with one blank after it; the local list's names its user.
  CString listText = SheetText(context, settings, m_sharedList == 1 ? kSharedListText : kLocalListText);
  // The blank separates the list's name from the user name that FormatTranslatedText fills in.
  listText += u" ";
  CString user;
  // The user's name is passed as the only argument to FormatTranslatedText, for the list text to
  // use where it asks for one.
  GetEndUserNameText(context.printer, user);
  SetDlgItemText(IDC_CUSTOM_EXISTS_LIST, CString(FormatTranslatedText(listText.str(), {user.str()})));

  SetDlgItemText(IDC_CUSTOM_EXISTS_OLD_NAME, CString(m_existing.name));
  SetDlgItemText(IDC_CUSTOM_EXISTS_OLD_SIZE, DimensionsText(m_existing));
  SetDlgItemText(IDC_CUSTOM_EXISTS_NEW_NAME, CString(m_new.name));
  SetDlgItemText(IDC_CUSTOM_EXISTS_NEW_SIZE, DimensionsText(m_new));
  return TRUE;
}

CString CCustomSizeExists::DimensionsText(const CustomSizeEntry& size) {
  CString text;
  if (m_metric) {
    // Tenths are cut to whole millimetres, not rounded: a width of 2105 shows as 210.
    text.Format(u"(%dx%d) mm", WholeMillimetres(size.width), WholeMillimetres(size.length));
    return text;
  }
  const int language = m_context->devMode->LanguageIndex;
  CString width;
  CString length;
  FormatDecimalValue(width, size.widthInch, language, CString(), 1, 0);
  FormatDecimalValue(length, size.lengthInch, language, CString(), 1, 0);
  return u"(" + width + u"x" + length + u") inch";
}

// m_replace is set before EndDialog, so IsReplaceChosen is correct once DoModal returns.
void CCustomSizeExists::OnYes() {
  m_replace = 1;
  EndDialog(IDOK);
}

void CCustomSizeExists::OnNo() {
  m_replace = 0;
  EndDialog(IDCANCEL);
}

CCustomSizeImportWarning::CCustomSizeImportWarning(UINT templateId, int listId, ImportStatus shown,
                                                   const CustomSizeImportList* import, CWnd* parent)
    : CDialog(templateId, parent), m_listId(listId), m_shown(shown), m_import(import) {}

// As in CCustomSizeExists, this has to precede DoModal, because Text and LineOf depend on the
// context.
void CCustomSizeImportWarning::SetContext(PropertySheetContext* context) {
  m_context = context;
  m_metric = context->devMode->UnitsMM;
}

CString CCustomSizeImportWarning::Text(UINT textId) { return SheetText(*m_context, *m_context->devMode, textId); }

// Each row pairs a control with a text id; the text is fetched in the job's language.
void CCustomSizeImportWarning::SetTexts(std::initializer_list<TextRow> rows) {
  for (const TextRow& row : rows) SetDlgItemText(row.controlId, Text(row.textId));
}

BOOL CCustomSizeImportWarning::OnInitDialog() {
  CDialog::OnInitDialog();
  // The subclass's fixed texts are set before the list is filled.
  TranslateControls();
  const HWND list = GetDlgItem(m_listId)->m_hWnd;
  // Walks the first count entries and keeps only those whose status matches the one this dialog
  // shows; the others belong to the other warning dialogs.
  for (std::int32_t i = 0; i < m_import->count; ++i) {
    const ImportedCustomSize& size = m_import->entries[static_cast<std::size_t>(i)];
    if (size.status != m_shown) continue;
    const CString line = LineOf(size.record);
    ::SendMessageW(list, LB_ADDSTRING, 0, reinterpret_cast<LPARAM>(line.GetString()));
  }
  return TRUE;
}

CString CCustomSizeImportWarning::LineOf(const CustomSizeRecord& record) const {
  CString width;
  CString length;
  CString unit;
  if (m_metric) {
    // Tenths are divided to whole millimetres with truncation, as in CCustomSizeExists.
    width.Format(u"%u", static_cast<std::uint32_t>(record.width) / 10);
    length.Format(u"%u", static_cast<std::uint32_t>(record.length) / 10);
    unit = u"mm";
  } else {
    width = FormatHundredths(static_cast<std::uint32_t>(record.widthInch));
    length = FormatHundredths(static_cast<std::uint32_t>(record.lengthInch));
    unit = u"inch";
  }
  return CString(RecordName(record)) + u" (" + width + u"x" + length + u") " + unit;
}

// Each subclass fixes its template, its list control and the status it lists.
CCustomSizeValidity::CCustomSizeValidity(const CustomSizeImportList* import, CWnd* parent)
    : CCustomSizeImportWarning(IDD_CUSTOM_SIZE_VALIDITY, IDC_CUSTOM_WARNING_LIST, ImportStatus::Rejected, import,
                               parent) {}

void CCustomSizeValidity::TranslateControls() {
  SetTexts({{IDC_CUSTOM_WARNING_NOT_ADDED, kNotAddedText}, {IDC_CUSTOM_WARNING_OUT_OF_RANGE, kOutOfRangeText}});
}

CCustomSizeShStExist::CCustomSizeShStExist(const CustomSizeImportList* import, CWnd* parent)
    : CCustomSizeImportWarning(IDD_CUSTOM_SIZE_SHST_EXIST, IDC_CUSTOM_WARNING_LIST, ImportStatus::NameTaken, import,
                               parent) {}

void CCustomSizeShStExist::TranslateControls() {
  SetTexts({{IDC_CUSTOM_WARNING_NOT_ADDED, kNotAddedText},
            {IDC_CUSTOM_WARNING_ALREADY_EXIST, kAlreadyExistText},
            {IDC_CUSTOM_WARNING_SHARED, kSharedListText},
            {IDC_CUSTOM_WARNING_STANDARD, kStandardSizesText}});
}

// This dialog's list uses its own control id, unlike the other two.
CCustomFullList::CCustomFullList(const CustomSizeImportList* import, CWnd* parent)
    : CCustomSizeImportWarning(IDD_CUSTOM_FULL_LIST, IDC_CUSTOM_WARNING_FULL_LIST, ImportStatus::LocalListFull,
                               import, parent) {}

void CCustomFullList::TranslateControls() {
  SetTexts({{IDC_CUSTOM_WARNING_NOT_ADDED, kNotAddedText}});
  // The capacity text is filled into the translated message.
  SetDlgItemText(IDC_CUSTOM_WARNING_LIST_FULL,
                 CString(FormatTranslatedText(Text(kLocalListFullText).str(), {kLocalListCapacity})));
}
