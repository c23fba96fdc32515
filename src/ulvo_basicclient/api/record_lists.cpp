/*
 * Implements the four record lists with one template, RecordList, whose parameters choose the
 * caller and receiver interfaces, the record copied, the stored form, the value object handed out,
 * the navigation rule and the maker of a value from a stored entry. Add stores a shared copy of
 * each record, and GetFirst, GetNext, GetLast and GetItem turn an entry into a new value object
 * through kMakeValue. The factories make each list with non-throwing new, and ReceiverOf casts the
 * caller side back to the concrete list, so it holds only for lists those factories made.
 */
#include "record_lists.h"

#include <memory>
#include <new>
#include <vector>

#include "value_objects.h"

namespace ulvo::api {
namespace {

// How a list's positions and cursor behave.
enum class Navigation {
  kBelowTwoIsFirst,  // every position below 2 gives the first entry
  kStrict,           // positions below 1 give nothing
  kStrictFixedCursor,  // as strict, and only GetFirst, GetNext and GetLast move the cursor
};

// A list's own copy of a plain record, out of any chain.
template <class Record>
struct RecordCopy {
  // Clearing next keeps the copy from pointing at records outside it.
  explicit RecordCopy(const Record& source) : record(source) { record.next = nullptr; }
  Record record;
};

// The record inside a copy, sharing the copy's life.
template <class Record>
std::shared_ptr<const Record> SharedRecord(const std::shared_ptr<const RecordCopy<Record>>& copy) {
  // Aliasing shared pointer: it points at the record but shares ownership of the whole copy, so
  // anyone holding it keeps the copy alive after the list is released.
  return std::shared_ptr<const Record>(copy, &copy->record);
}

template <class CallerSide, class ReceiverSide, class Record, class Stored, class Value, Navigation kNavigation,
          Value* (*kMakeValue)(const std::shared_ptr<const Stored>&)>
class RecordList final : public CallerSide, public ReceiverSide {
 public:
  int Add(const Record* record) override {
    // A null record adds nothing. Add always answers the count after the call, so a copy dropped
    // for lack of memory shows as an unchanged count.
    if (!record) return Count();
    // The caller is the web-service client: a copy that cannot be had is left out rather than thrown at it.
    try {
      entries_.push_back(std::make_shared<const Stored>(*record));
    } catch (const std::bad_alloc&) {
    }
    return Count();
  }

  int GetCount() override { return Count(); }
  Value* GetFirst() override {
    // In the fixed-cursor list GetFirst and GetLast set the cursor themselves, because GetItem
    // leaves it alone there.
    if (kNavigation == Navigation::kStrictFixedCursor) cursor_ = 1;
    return GetItem(1);
  }
  Value* GetNext() override {
    ++cursor_;
    return GetItem(cursor_);
  }
  Value* GetLast() override {
    if (kNavigation == Navigation::kStrictFixedCursor) cursor_ = Count();
    return GetItem(Count());
  }
  Value* GetItem(int position) override {
    if (entries_.empty() || position > Count()) return nullptr;
    // Example for a list of 3: GetItem(0) gives nothing in the strict lists, but gives entry 1 in
    // the below-two lists and sets the cursor to 0, so a following GetNext gives entry 1 again.
    // GetItem(4) gives nothing in every list, and a failed position never moves the cursor.
    if (position < 1 && kNavigation != Navigation::kBelowTwoIsFirst) return nullptr;
    if (kNavigation != Navigation::kStrictFixedCursor) cursor_ = position;
    return kMakeValue(entries_[static_cast<std::size_t>(position < 1 ? 1 : position) - 1]);
  }
  void Release() override { delete this; }

 private:
  int Count() const { return static_cast<int>(entries_.size()); }

  std::vector<std::shared_ptr<const Stored>> entries_;
  int cursor_ = 0;
};

// Feeders hand the stored copy itself to their value object; the other three lists hand out only
// the record inside the copy.
CFeeder* FeederOf(const std::shared_ptr<const FeederCopy>& copy) { return NewFeeder(copy); }
CMediaType* MediaTypeOf(const std::shared_ptr<const RecordCopy<MediaTypeInfo>>& copy) {
  return NewMediaType(SharedRecord(copy));
}
CRollSize* RollSizeOf(const std::shared_ptr<const RecordCopy<RollSizeInfo>>& copy) {
  return NewRollSize(SharedRecord(copy));
}
CFinisher* FinisherOf(const std::shared_ptr<const RecordCopy<FinisherInfo>>& copy) {
  return NewFinisher(SharedRecord(copy));
}

using FeederList = RecordList<CFeederList, IFeederList, FeederInfo, FeederCopy, CFeeder, Navigation::kStrict, FeederOf>;
using MediaTypeList = RecordList<CMediaTypeList, IMediaTypeList, MediaTypeInfo, RecordCopy<MediaTypeInfo>, CMediaType,
                                 Navigation::kBelowTwoIsFirst, MediaTypeOf>;
using RollSizeList = RecordList<CRollSizeList, IRollSizeList, RollSizeInfo, RecordCopy<RollSizeInfo>, CRollSize,
                                Navigation::kBelowTwoIsFirst, RollSizeOf>;
using FinisherList = RecordList<CFinisherList, IFinisherList, FinisherInfo, RecordCopy<FinisherInfo>, CFinisher,
                                Navigation::kStrictFixedCursor, FinisherOf>;

}  // namespace

CFeederList* NewFeederList() { return new (std::nothrow) FeederList; }
CMediaTypeList* NewMediaTypeList() { return new (std::nothrow) MediaTypeList; }
CRollSizeList* NewRollSizeList() { return new (std::nothrow) RollSizeList; }
CFinisherList* NewFinisherList() { return new (std::nothrow) FinisherList; }

IFeederList& ReceiverOf(CFeederList& list) { return static_cast<FeederList&>(list); }
IMediaTypeList& ReceiverOf(CMediaTypeList& list) { return static_cast<MediaTypeList&>(list); }
IRollSizeList& ReceiverOf(CRollSizeList& list) { return static_cast<RollSizeList&>(list); }
IFinisherList& ReceiverOf(CFinisherList& list) { return static_cast<FinisherList&>(list); }

}  // namespace ulvo::api
