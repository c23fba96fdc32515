#pragma once
// What every step kind shares: the step's two log lines and the outcome they go with, the default Report,
// the error dialog in its two forms, the binding of the record classes to the session's services, and the
// wizard page protocol as the interactive steps use it (ask, acknowledge, ask again).

#include <cstdint>
#include <memory>
#include <string_view>

#include "error_dialog/error_table.h"
#include "logging/setup_log.h"
#include "records/record_binding.h"
#include "steps/step.h"

class CErrorMessageDlg;

// A kind's success line (always written) and failure line with the level it is written from.
struct StepLogLines {
  const char16_t* success;
  const char16_t* failure;
  std::int32_t failureLevel = kLogAlways;
};

class CStepBase : public CStep {
 public:
  explicit CStepBase(StepLogLines lines);
  ~CStepBase() override;

  // State code 2: OnSuccess; any other: OnFailure.
  void Report() override;
  // The success line and outcome 0; nothing without a context.
  void OnSuccess() override;
  // Outcome 1 and the failure line; nothing without a context.
  void OnFailure() override;
  // The kept error dialog with the context's error code; nothing without one, a context or a wizard link.
  void ShowError() override;

 protected:
  // A line through the session's log binding, written when the session's level reaches `level`.
  void Log(std::int32_t level, const char16_t* text) const;
  template <typename... Values>
  requires(sizeof...(Values) > 0) void Log(std::int32_t level, const char16_t* format, const Values&... values) const {
    SetupLog(LogBinding(), level, format, values...);
  }
  const CLogBinding* LogBinding() const;

  // The context's step outcome; nothing without a context.
  void SetOutcome(StepOutcome outcome);

  // The error dialog an interactive Run keeps for the step's life: over the wizard window, in the session's
  // language. Silent steps have none.
  void CreateErrorDialog();
  CErrorMessageDlg* ErrorDialog() const { return m_pErrorDialog.get(); }
  // A value of the kept dialog's texts; nothing without the dialog.
  void SetErrorValue(ErrorValue slot, std::u16string_view text);
  // The other form: a dialog made for the moment over the wizard window, in the session's language, with
  // the context's error code; nothing without a context or a wizard link.
  void ShowErrorForTheMoment();

  // Points a record class at the session's services root and log binding before its operations run.
  template <typename Record>
  void BindRecords() const {
    BindRecordClass(Record::Binding());
  }

  // The page protocol. AskPage hands the wizard the context, asks for the page of `stepKind` and stores the
  // answer as the state code (5, stop, without a wizard link).
  std::int32_t AskPage(std::int32_t stepKind);
  // Tells the wizard the answer of the page it showed last was taken (command 102 for that page).
  void AcknowledgePage();

  // What a page answer leads to in an interactive dialogue step.
  enum class PageReaction {
    kCommon,         // Cancel, Next, Back or an unknown answer: the common reaction ends the step
    kShowPageAgain,  // the step took the answer: its page is asked for again and the new answer reported
    kReportAgain,    // the step set the state code itself: report it (acknowledged again)
  };
  // The interactive Report of the dialogue steps: acknowledges each answer, lets OnPageAnswer take those that
  // stay on the page, and ends with the common reaction: 1 outcome 2, 2 OnSuccess, 4 OnBack then outcome 0,
  // anything else OnFailure.
  void ReportPageAnswers(std::int32_t stepKind);
  virtual PageReaction OnPageAnswer() { return PageReaction::kCommon; }
  // The step's own undo of Back, before the outcome becomes 0.
  virtual void OnBack() {}

 private:
  void BindRecordClass(RecordBinding& binding) const;

  StepLogLines m_lines;
  std::unique_ptr<CErrorMessageDlg> m_pErrorDialog;
};
