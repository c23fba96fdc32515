// Ticket lines: a key, a blank and a value in its form, with one continuation for long lines, because the
// controller reads lines of limited length.

#include <new>

#include "ticket/ticket_texts.h"

namespace {

// Lines from this length on get their continuation once continuation is asked for.
constexpr std::size_t kLongestUncutLine = 203;
constexpr std::size_t kContinuationAfter = 201;

std::u16string_view ContinuationMarker(TicketValueForm form) {
  return form == TicketValueForm::Quoted ? std::u16string_view(u"\"\n+ \"") : std::u16string_view(u"\n+ ");
}

bool AsksForContinuation(std::u16string_view key, std::u16string_view value, TicketValueForm form) {
  return form != TicketValueForm::Raw && 2 * (key.size() + 2) + 2 * (value.size() + 6) > 245;
}

char16_t* StoreLine(char16_t** slot, const std::u16string& line) {
  auto* stored = new (std::nothrow) char16_t[line.size() + 1];
  if (stored) {
    line.copy(stored, line.size());
    stored[line.size()] = u'\0';
  }
  *slot = stored;
  return stored;
}

char16_t* AddLine(char16_t** slot, std::u16string_view key, std::u16string_view value, TicketValueForm form,
                  bool may_continue) {
  try {
    std::u16string line(key);
    if (value.empty()) {
      line += u'\n';
    } else {
      BuildTicketLine(line, value, form, may_continue && AsksForContinuation(key, value, form));
    }
    return StoreLine(slot, line);
  } catch (const std::bad_alloc&) {
    *slot = nullptr;
    return nullptr;
  }
}

}  // namespace

void BuildTicketLine(std::u16string& line, std::u16string_view value, TicketValueForm form, bool continued) {
  line += u' ';
  switch (form) {
    case TicketValueForm::Quoted:
      line += u'"';
      line += value;
      line += u"\"\n";
      break;
    case TicketValueForm::Raw:
      line += value;
      break;
    case TicketValueForm::Plain:
      line += value;
      line += u'\n';
      break;
  }
  if (continued && line.size() > kLongestUncutLine) {
    line.insert(WholeEscapeBoundary(line, kContinuationAfter), ContinuationMarker(form));
  }
}

char16_t* AddTicketLine(char16_t** slot, std::u16string_view key, std::u16string_view value,
                        TicketValueForm form) {
  return AddLine(slot, key, value, form, true);
}

char16_t* AddTicketLineUnsplit(char16_t** slot, std::u16string_view key, std::u16string_view value,
                               TicketValueForm form) {
  return AddLine(slot, key, value, form, false);
}

void FreeTicketLines(TicketLineList& list) {
  for (char16_t*& line : list.Lines) {
    if (!line) break;
    delete[] line;
    line = nullptr;
  }
}
