/*
 * Implements the status holders and the ink holder. Each object is made empty by its factory,
 * filled through its receiver side by the web-service client, then read through its caller side
 * and ended with Release. Statuses keeps one state text and the reasons in the order they were
 * added; each reason read is handed out as a new Reason that holds its own copy of the text. Ink
 * keeps four colour levels, set by matching colour words in an ink id.
 */
#include "statuses.h"

#include <new>
#include <string>
#include <vector>

#include "text_forms.h"

namespace ulvo::api {
namespace {

// Every state and reason text here is handed over under this one length rule.
constexpr LengthRule kStateRule = LengthRule::kLengthPlusZero;

// A reason keeps its own copy of the text, so it outlives the statuses it came from.
class Reason final : public CReason {
 public:
  explicit Reason(std::string text) : text_(std::move(text)) {}
  int GetText(std::string& text, int* length) override { return DeliverText(text_, text, length, kStateRule); }
  int GetText(std::u16string& text, int* length) override { return DeliverText(text_, text, length, kStateRule); }
  void Release() override { delete this; }

 private:
  std::string text_;
};

template <class CallerSide, class ReceiverSide>
class Statuses final : public CallerSide, public ReceiverSide {
 public:
  int SetState(const std::string& state) override {
    try {
      state_ = state;
    } catch (const std::bad_alloc&) {
      state_.clear();
    }
    return 0;
  }
  // A reason that cannot be stored is dropped, and the count returned then shows it was not added.
  int AddReason(const std::string& reason) override {
    try {
      reasons_.push_back(reason);
    } catch (const std::bad_alloc&) {
    }
    return ReasonCount();
  }

  int GetState(std::string& text, int* length) override { return DeliverText(state_, text, length, kStateRule); }
  int GetState(std::u16string& text, int* length) override { return DeliverText(state_, text, length, kStateRule); }
  int GetReasonCount() override { return ReasonCount(); }
  CReason* GetFirstReason() override {
    cursor_ = 1;
    return GetReason(1);
  }
  CReason* GetNextReason() override {
    ++cursor_;
    return GetReason(cursor_);
  }
  // Moves the cursor to the last position through GetReason, so a GetNextReason after it gives
  // null; with no reasons the cursor stays where it was.
  CReason* GetLastReason() override { return GetReason(ReasonCount()); }
  // Each call makes a new Reason with its own copy of the text, so the caller must Release every
  // one. Positions run from 1 to the count, and only a valid position moves the cursor. With 3
  // reasons, after GetFirstReason, GetReason(5) gives null and GetNextReason still gives reason 2.
  CReason* GetReason(int position) override {
    if (position < 1 || position > ReasonCount()) return nullptr;
    cursor_ = position;
    try {
      return new Reason(reasons_[static_cast<std::size_t>(position) - 1]);
    } catch (const std::bad_alloc&) {
      return nullptr;
    }
  }
  void Release() override { delete this; }

 private:
  int ReasonCount() const { return static_cast<int>(reasons_.size()); }

  std::vector<std::string> reasons_;
  std::string state_;
  int cursor_ = 0;
};

using PrinterStatuses = Statuses<CPrinterStatuses, IPrinterStatuses>;
using QueueStatuses = Statuses<CQueueStatuses, IQueueStatuses>;
using FinisherStatuses = Statuses<CFinisherStatuses, IFinisherStatuses>;

class Ink final : public CInk, public IInk {
 public:
  // Example: "cyan_light" sets only cyan, and an id with no colour word answers -1 and sets
  // nothing. A null level still counts the id as named, so the call answers 0 without setting any
  // level.
  int SetLevel(const std::string& ink_id, int* level) override {
    // The colour words, searched as exact substrings; an id naming several colours sets each of them.
    const struct {
      const char* word;
      int* level;
    } colours[] = {{"cyan", &cyan_}, {"magenta", &magenta_}, {"yellow", &yellow_}, {"black", &black_}};
    bool named = false;
    for (const auto& colour : colours) {
      if (ink_id.find(colour.word) == std::string::npos) continue;
      named = true;
      if (level) *colour.level = *level;
    }
    return named ? 0 : -1;
  }

  int GetBlack() override { return black_; }
  int GetCyan() override { return cyan_; }
  int GetMagenta() override { return magenta_; }
  int GetYellow() override { return yellow_; }
  void Release() override { delete this; }

 private:
  // A getter answers -1 for a colour that no SetLevel call named.
  int black_ = -1;
  int cyan_ = -1;
  int magenta_ = -1;
  int yellow_ = -1;
};

}  // namespace

CPrinterStatuses* NewPrinterStatuses() { return new (std::nothrow) PrinterStatuses; }
CQueueStatuses* NewQueueStatuses() { return new (std::nothrow) QueueStatuses; }
CFinisherStatuses* NewFinisherStatuses() { return new (std::nothrow) FinisherStatuses; }
CInk* NewInk() { return new (std::nothrow) Ink; }

IPrinterStatuses& ReceiverOf(CPrinterStatuses& statuses) { return static_cast<PrinterStatuses&>(statuses); }
IQueueStatuses& ReceiverOf(CQueueStatuses& statuses) { return static_cast<QueueStatuses&>(statuses); }
IFinisherStatuses& ReceiverOf(CFinisherStatuses& statuses) { return static_cast<FinisherStatuses&>(statuses); }
IInk& ReceiverOf(CInk& ink) { return static_cast<Ink&>(ink); }

}  // namespace ulvo::api
