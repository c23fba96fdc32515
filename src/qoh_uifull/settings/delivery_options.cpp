#include "settings/delivery_options.h"

#include <iterator>

namespace {

class OptionList {
 public:
  explicit OptionList(PrinterDescription& description) : d_(description) {}

  // Stops at the list's capacity: later options are not offered.
  void Add(std::int32_t option) {
    if (count_ < static_cast<std::int32_t>(std::size(d_.FinisherVal))) d_.FinisherVal[count_++] = option;
  }
  // A finisher bit counts when it is always present, or when its state word is set and it is available.
  bool Offered(std::int32_t bit, std::int32_t stateWord) const {
    return (d_.FinisherAlwaysPresent & bit) != 0 || (stateWord != 0 && (d_.FinisherAvailabilty & bit) != 0);
  }
  bool AlwaysPresent(std::int32_t bit) const { return (d_.FinisherAlwaysPresent & bit) != 0; }
  std::int32_t Count() const { return count_; }

 private:
  PrinterDescription& d_;
  std::int32_t count_ = 0;
};

// The default finisher by finisher kind; 0 when the kind names none.
std::int32_t DefaultFinisherForKind(std::int32_t kind) {
  switch (kind) {
    case 5:
      return 1;
    case 4:
      return 2;
    case 8:
      return 3;
    case 9:
      return 4;
    case 6:
    case 7:
      return 5;
    default:
      return 0;
  }
}

}  // namespace

void BuildDeliveryOptionList(PrinterDescription& d, BOOL setDefault) {
  if (d.FinAv != 0) d.FinisherAv = 1;
  OptionList list(d);
  if (list.Offered(0x1, d.FinisherAlwaysPresentBit0)) list.Add(1);
  if (list.Offered(0x4, d.FinisherAlwaysPresentBit2)) list.Add(2);
  if (list.Offered(0x8, d.FinisherAlwaysPresentBit3)) list.Add(3);
  if (list.Offered(0x10, d.FinisherAlwaysPresentBit4)) list.Add(4);
  if (list.Offered(0x20, d.FinisherStateD)) list.Add(7);
  if (list.Offered(0x80, d.FinisherAlwaysPresentBit2)) list.Add(9);
  if (list.AlwaysPresent(0x40)) list.Add(8);
  if (list.AlwaysPresent(0x100)) list.Add(12);
  if (d.Model8Flag != 0) list.Add(6);
  if (d.FinisherAlwaysPresentBit1 != 0) {
    if (d.FolderType != 2) {
      list.Add(5);
    } else if (d.AcqExtraState == 2) {
      list.Add(10);
    } else if (d.AcqExtraState == 3) {
      list.Add(11);
    }
  }
  d.FinisherListSize = list.Count();
  d.FinisherValCount = list.Count();
  if (setDefault) {
    if (const std::int32_t finisher = DefaultFinisherForKind(d.FinisherKind); finisher != 0) d.DefFinisher = finisher;
  }
}
