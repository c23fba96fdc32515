// Printer model and firmware, the printer, queue and finisher states with their reasons, and the ink levels.

#include "client_object.h"
#include "queue_answers.h"

namespace ulvo::client {
namespace {

// The status request asks for the printer and finisher parts. The configuration request is still
// sent, although none of these queries reads its answer.
const FilterList kPrinterAndFinisherStatus{"PrinterStatus", "FinisherStatus"};
const FilterList kConstraints{"PrintConstraints"};

// The state goes first, then each note's value as a reason in the answer's order; null notes are
// skipped.
template <typename Receiver>
void report_state(Receiver& receiver, const std::string& state, const std::vector<ns1__StateNote*>& notes) {
  receiver.SetState(state);
  for (const ns1__StateNote* note : notes) {
    if (note) receiver.AddReason(note->value);
  }
}

}  // namespace

// Every state query asks for both answers and reads the status answer only.
int UX1::RequestStateAnswers(QueueAnswers& answers) {
  // Status first, so a failed status request stops before the configuration request. A
  // configuration failure after that still fails the whole query.
  return RequestBoth(answers, RequestOrder::status_first, kPrinterAndFinisherStatus, kConstraints);
}

int UX1::GetPrinterModels(IPrinterInformation& receiver) {
  // Checked before any answers or proxies are built, so nothing is sent when there is no session.
  if (!logged_in_) return UX_NOT_LOGGED_IN;
  QueueAnswers answers;
  if (const int result = RequestStateAnswers(answers); result != UX_OK) return result;
  // Every resource that is a Printer is reported, so two printers give two SetPrinterModel calls;
  // other resources are skipped by the dynamic_cast.
  for (const datRes__Resource* resource : resources_of(answers.status.printResources)) {
    if (const auto* printer = dynamic_cast<const datRes__Printer*>(resource)) receiver.SetPrinterModel(printer->model);
  }
  return UX_OK;
}

int UX1::GetPrinterFirmware(IPrinterInformation& receiver) {
  if (!logged_in_) return UX_NOT_LOGGED_IN;
  QueueAnswers answers;
  if (const int result = RequestStateAnswers(answers); result != UX_OK) return result;
  for (const datRes__Resource* resource : resources_of(answers.status.printResources)) {
    if (const auto* printer = dynamic_cast<const datRes__Printer*>(resource))
      receiver.SetControllerVersion(printer->firmware);
  }
  return UX_OK;
}

int UX1::GetPrinterState(IPrinterStatuses& receiver) {
  if (!logged_in_) return UX_NOT_LOGGED_IN;
  QueueAnswers answers;
  if (const int result = RequestStateAnswers(answers); result != UX_OK) return result;
  // Only the first printer status is read; when there is none, the receiver gets nothing and the
  // result is still UX_OK.
  if (const ns1__PrinterStatus* printer = first_printer_status(answers.status))
    report_state(receiver, printer->printerState, printer->printerStateNote);
  return UX_OK;
}

int UX1::GetQueueState(IQueueStatuses& receiver) {
  if (!logged_in_) return UX_NOT_LOGGED_IN;
  QueueAnswers answers;
  if (const int result = RequestStateAnswers(answers); result != UX_OK) return result;
  // A missing queue status leaves the receiver untouched and still answers UX_OK.
  if (const ns1__QueueStatus* queue = answers.status.queueStatus)
    report_state(receiver, queue->queueState, queue->queueStateNote);
  return UX_OK;
}

int UX1::GetFinisherState(IFinisherStatuses& receiver, const std::string& finisher_id) {
  if (!logged_in_) return UX_NOT_LOGGED_IN;
  QueueAnswers answers;
  if (const int result = RequestStateAnswers(answers); result != UX_OK) return result;
  // Every finisher with a matching id is reported; when none matches, the result is UX_OK with no
  // calls.
  for (const ns1__FinisherStatus* finisher : answers.status.finisherStatus) {
    if (finisher && finisher->finisherId == finisher_id)
      report_state(receiver, finisher->finisherState, finisher->finisherStateNote);
  }
  return UX_OK;
}

int UX1::GetInkLevels(IInk& receiver) {
  if (!logged_in_) return UX_NOT_LOGGED_IN;
  QueueAnswers answers;
  if (const int result = RequestStateAnswers(answers); result != UX_OK) return result;
  if (const ns1__PrinterStatus* printer = first_printer_status(answers.status)) {
    for (ns1__InkStatus* ink : printer->inkStatus) {
      // The level is passed by address into `answers`, which lives only until this method returns.
      if (ink) receiver.SetLevel(ink->inkId, &ink->inkLevel);
    }
  }
  return UX_OK;
}

}  // namespace ulvo::client
