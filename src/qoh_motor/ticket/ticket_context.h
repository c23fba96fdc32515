#pragma once
// The job ticket while it is assembled: the job's values that decide its lines, and the line list it fills.
// All lines are held until the whole ticket is built, so that a ticket that fails writes nothing.

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string_view>

#include "ticket/ticket_texts.h"

struct TicketContext {
  explicit TicketContext(const PDEV& pdev);

  const PDEV& pdev;
  const DriverDevMode& dm;
  const PlotterDefinition& definition;
  bool ticket_on;    // TicketAv
  bool framed;       // ticket on, or an accounting mode: the job is framed for the controller
  int style = 0;     // 0 for ticket version 2.0 (and unframed jobs), 1 for later versions
  std::int32_t model;
  bool metric;       // lengths in whole millimetres, else in tenths of an inch
  std::uint32_t paper;  // number at the start of the media name; negative numbers count as huge
  bool auto_layout;  // the printer lays out folded output itself
  bool fixed_turn;   // folded output with a fixed turn

  bool IsModel(std::int32_t a, std::int32_t b) const { return model == a || model == b; }
};

class TicketBuilder {
 public:
  TicketBuilder() = default;
  ~TicketBuilder() { FreeTicketLines(list_); }
  TicketBuilder(const TicketBuilder&) = delete;
  TicketBuilder& operator=(const TicketBuilder&) = delete;

  // A key-only line when the value is empty.
  void Add(std::u16string_view key, std::u16string_view value = {},
           TicketValueForm form = TicketValueForm::Plain);
  // A raw value (document, user, account or inbox name) between double quotes, escaped once.
  void AddQuoted(std::u16string_view key, std::u16string_view raw_value);
  void AddUnsplit(std::u16string_view key, std::u16string_view value, TicketValueForm form);

  bool failed() const { return failed_; }
  const TicketLineList& lines() const { return list_; }

 private:
  char16_t** NextSlot();

  TicketLineList list_;
  std::size_t count_ = 0;
  bool failed_ = false;
};

// Sections of the ticket in their order. The heading answers false when the ticket version is unknown.
bool AddTicketHeading(TicketBuilder& ticket, TicketContext& context, const char16_t* document_name,
                      const char16_t* parameter_text);
void AddJobTypeAndInbox(TicketBuilder& ticket, const TicketContext& context);
void AddAccountingLines(TicketBuilder& ticket, const TicketContext& context);
void AddBlock(TicketBuilder& ticket, const TicketContext& context);
void AddColourAndQuality(TicketBuilder& ticket, const TicketContext& context);
void AddPageHandling(TicketBuilder& ticket, const TicketContext& context);
void AddFinishing(TicketBuilder& ticket, const TicketContext& context);

// Tables.
// The size word of a paper number (the "auto" of 0 to 9 and 38 included); none above 74.
std::optional<std::u16string_view> PaperSizeWord(std::uint32_t paper);
std::optional<std::u16string_view> MediaTypeText(std::int32_t media_type, int style);
std::optional<std::u16string_view> QualityWord(std::int32_t quality);
