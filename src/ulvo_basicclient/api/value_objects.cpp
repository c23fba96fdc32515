/*
 * Implements the feeder, media, media type, media size, roll size and finisher value objects over
 * shared record copies. A FieldReader template maps each getter to one record field through a
 * pointer to member. Text fields go through DeliverText, while numbers and flags are cast to the
 * caller's type. The feeder's media objects hold aliasing pointers into one FeederCopy, so every
 * object made from a feeder keeps the whole copy alive after the feeder is released. Each object
 * deletes itself on Release, and the copy goes with its last holder.
 */
#include "value_objects.h"

#include <new>

#include "text_forms.h"

namespace ulvo::api {

// Copies the feeder record and, when present, the records it points to; an absent one stays
// default-constructed. The copies' next links are cut, and the feeder is pointed at this struct's
// own members, so the copy reaches nothing in the source list. Because of this self-reference the
// struct cannot be copied.
FeederCopy::FeederCopy(const FeederInfo& source) : feeder(source) {
  if (source.media_type) media_type = *source.media_type;
  if (source.media_size) media_size = *source.media_size;
  media_type.next = nullptr;
  media_size.next = nullptr;
  feeder.media_type = &media_type;
  feeder.media_size = &media_size;
  feeder.next = nullptr;
}

namespace {

// The value classes measure a receiving string by its capacity, the finisher by its current
// length. A string with 16 units reserved but size 0 takes a 5-unit text under the first rule and
// is refused under the second.
constexpr LengthRule kValueRule = LengthRule::kCapacity;
constexpr LengthRule kFinisherRule = LengthRule::kLength;

// The text and number getters every value class shares: one record field each.
template <class Record>
class FieldReader {
 public:
  explicit FieldReader(std::shared_ptr<const Record> record) : record_(std::move(record)) {}

 protected:
  template <class Form>
  int Text(const std::string Record::*field, Form& receiving, int* length, LengthRule rule = kValueRule) const {
    return DeliverText((*record_).*field, receiving, length, rule);
  }
  template <class Number, class Field>
  int Value(const Field Record::*field, Number* out) const {
    // A null out pointer is skipped, and the call still answers 0. The cast narrows to the
    // caller's type, as the flag getters do with uint8_t.
    if (out) *out = static_cast<Number>((*record_).*field);
    return 0;
  }

  // This member is protected so that getters with their own logic, such as the feeder type, can
  // read the record directly.
  std::shared_ptr<const Record> record_;
};

// FieldReader is a private base, so its helpers stay out of the interface; each text field has a
// narrow and a wide getter.
class MediaType final : public CMediaType, FieldReader<MediaTypeInfo> {
 public:
  using FieldReader::FieldReader;
  int GetResourceId(std::u16string& t, int* n) override { return Text(&MediaTypeInfo::resource_id, t, n); }
  int GetResourceId(std::string& t, int* n) override { return Text(&MediaTypeInfo::resource_id, t, n); }
  int GetWeight(int* weight) override { return Value(&MediaTypeInfo::weight, weight); }
  int GetMaterial(std::u16string& t, int* n) override { return Text(&MediaTypeInfo::material, t, n); }
  int GetMaterial(std::string& t, int* n) override { return Text(&MediaTypeInfo::material, t, n); }
  int GetThickness(int* thickness) override { return Value(&MediaTypeInfo::thickness, thickness); }
  int GetColor(std::u16string& t, int* n) override { return Text(&MediaTypeInfo::color, t, n); }
  int GetColor(std::string& t, int* n) override { return Text(&MediaTypeInfo::color, t, n); }
  int GetShortDescription(std::u16string& t, int* n) override { return Text(&MediaTypeInfo::short_description, t, n); }
  int GetShortDescription(std::string& t, int* n) override { return Text(&MediaTypeInfo::short_description, t, n); }
  int GetLongDescription(std::u16string& t, int* n) override { return Text(&MediaTypeInfo::long_description, t, n); }
  int GetLongDescription(std::string& t, int* n) override { return Text(&MediaTypeInfo::long_description, t, n); }
  int GetFolderSupport(std::uint8_t* flag) override { return Value(&MediaTypeInfo::folder_support, flag); }
  int GetIrtSupport(std::uint8_t* flag) override { return Value(&MediaTypeInfo::irt_support, flag); }
  // Deletes only this object; the record it read lives on while any list or other value object
  // still shares it.
  void Release() override { delete this; }
};

class MediaSize final : public CMediaSize, FieldReader<MediaSizeInfo> {
 public:
  using FieldReader::FieldReader;
  int GetWidth(int* width) override { return Value(&MediaSizeInfo::width, width); }
  int GetReservedValue1(int* value) override { return Value(&MediaSizeInfo::reserved_value_1, value); }
  int GetReservedValue2(int* value) override { return Value(&MediaSizeInfo::reserved_value_2, value); }
  int GetMediaSeries(std::string& t, int* n) override { return Text(&MediaSizeInfo::media_series, t, n); }
  int GetMediaSeries(std::u16string& t, int* n) override { return Text(&MediaSizeInfo::media_series, t, n); }
  int GetRollSizeId(std::string& t, int* n) override { return Text(&MediaSizeInfo::roll_size_id, t, n); }
  int GetRollSizeId(std::u16string& t, int* n) override { return Text(&MediaSizeInfo::roll_size_id, t, n); }
  void Release() override { delete this; }
};

class Media final : public CMedia {
 public:
  explicit Media(std::shared_ptr<const FeederCopy> copy) : copy_(std::move(copy)) {}
  CMediaSize* GetMediaSize() override {
    // The aliasing constructor shares ownership of the whole FeederCopy while pointing at its
    // media size. The MediaSize therefore keeps the copy alive after this Media is released. A
    // failed allocation answers null.
    return new (std::nothrow) MediaSize(std::shared_ptr<const MediaSizeInfo>(copy_, &copy_->media_size));
  }
  CMediaType* GetMediaType() override {
    // This uses the same aliasing as above, through NewMediaType, which also answers null when
    // memory is short.
    return NewMediaType(std::shared_ptr<const MediaTypeInfo>(copy_, &copy_->media_type));
  }
  void Release() override { delete this; }

 private:
  std::shared_ptr<const FeederCopy> copy_;
};

class Feeder final : public CFeeder, FieldReader<FeederInfo> {
 public:
  // The base is initialised before the member. So copy is still valid when the aliasing pointer to
  // its feeder record is built, and only then is it moved into copy_; both point into the same
  // FeederCopy.
  explicit Feeder(std::shared_ptr<const FeederCopy> copy)
      : FieldReader(std::shared_ptr<const FeederInfo>(copy, &copy->feeder)), copy_(std::move(copy)) {}
  int GetMediaId(std::u16string& t, int* n) override { return Text(&FeederInfo::media_id, t, n); }
  int GetMediaId(std::string& t, int* n) override { return Text(&FeederInfo::media_id, t, n); }
  int GetMediaShortDescription(std::u16string& t, int* n) override {
    return Text(&FeederInfo::media_short_description, t, n);
  }
  int GetMediaShortDescription(std::string& t, int* n) override {
    return Text(&FeederInfo::media_short_description, t, n);
  }
  int GetMediaLongDescription(std::u16string& t, int* n) override {
    return Text(&FeederInfo::media_long_description, t, n);
  }
  int GetMediaLongDescription(std::string& t, int* n) override {
    return Text(&FeederInfo::media_long_description, t, n);
  }
  // Only the exact text "RollFeeder" gives 0; any other type, including an empty one, gives 1.
  // This getter answers the type itself rather than a result code.
  int GetFeederType() override { return record_->feeder_type == "RollFeeder" ? 0 : 1; }
  int GetFeederState(std::u16string& t, int* n) override { return Text(&FeederInfo::feeder_state, t, n); }
  int GetFeederState(std::string& t, int* n) override { return Text(&FeederInfo::feeder_state, t, n); }
  int GetMediaLevel(int* level) override { return Value(&FeederInfo::media_level, level); }
  int GetReservedValue1(int* value) override { return Value(&FeederInfo::reserved_value_1, value); }
  int GetReservedValue2(int* value) override { return Value(&FeederInfo::reserved_value_2, value); }
  int GetFeederIndex(int* index) override { return Value(&FeederInfo::feeder_index, index); }
  // The Media shares the feeder's copy, so it stays readable after this feeder is released; it is
  // null when allocation fails.
  CMedia* GetMedia() override { return new (std::nothrow) Media(copy_); }
  void Release() override { delete this; }

 private:
  std::shared_ptr<const FeederCopy> copy_;
};

class RollSize final : public CRollSize, FieldReader<RollSizeInfo> {
 public:
  using FieldReader::FieldReader;
  int GetResourceId(std::u16string& t, int* n) override { return Text(&RollSizeInfo::resource_id, t, n); }
  int GetResourceId(std::string& t, int* n) override { return Text(&RollSizeInfo::resource_id, t, n); }
  int GetShortDescription(std::u16string& t, int* n) override { return Text(&RollSizeInfo::short_description, t, n); }
  int GetShortDescription(std::string& t, int* n) override { return Text(&RollSizeInfo::short_description, t, n); }
  int GetLongDescription(std::u16string& t, int* n) override { return Text(&RollSizeInfo::long_description, t, n); }
  int GetLongDescription(std::string& t, int* n) override { return Text(&RollSizeInfo::long_description, t, n); }
  int GetRollWidth(int* width) override { return Value(&RollSizeInfo::roll_width, width); }
  int GetMediaSeries(std::string& t, int* n) override { return Text(&RollSizeInfo::media_series, t, n); }
  int GetMediaSeries(std::u16string& t, int* n) override { return Text(&RollSizeInfo::media_series, t, n); }
  int GetPortraitSheetSizeId(std::string& t, int* n) override {
    return Text(&RollSizeInfo::portrait_sheet_size_id, t, n);
  }
  int GetPortraitSheetSizeId(std::u16string& t, int* n) override {
    return Text(&RollSizeInfo::portrait_sheet_size_id, t, n);
  }
  int GetLandscapeSheetSizeId(std::string& t, int* n) override {
    return Text(&RollSizeInfo::landscape_sheet_size_id, t, n);
  }
  int GetLandscapeSheetSizeId(std::u16string& t, int* n) override {
    return Text(&RollSizeInfo::landscape_sheet_size_id, t, n);
  }
  void Release() override { delete this; }
};

class Finisher final : public CFinisher, FieldReader<FinisherInfo> {
 public:
  using FieldReader::FieldReader;
  // Every finisher text getter passes kFinisherRule in place of the capacity rule the other
  // classes use.
  int GetType(std::string& t, int* n) override { return Text(&FinisherInfo::type, t, n, kFinisherRule); }
  int GetType(std::u16string& t, int* n) override { return Text(&FinisherInfo::type, t, n, kFinisherRule); }
  int GetModel(std::string& t, int* n) override { return Text(&FinisherInfo::model, t, n, kFinisherRule); }
  int GetModel(std::u16string& t, int* n) override { return Text(&FinisherInfo::model, t, n, kFinisherRule); }
  int GetShortDescription(std::u16string& t, int* n) override {
    return Text(&FinisherInfo::short_description, t, n, kFinisherRule);
  }
  int GetShortDescription(std::string& t, int* n) override {
    return Text(&FinisherInfo::short_description, t, n, kFinisherRule);
  }
  int GetLongDescription(std::u16string& t, int* n) override {
    return Text(&FinisherInfo::long_description, t, n, kFinisherRule);
  }
  int GetLongDescription(std::string& t, int* n) override {
    return Text(&FinisherInfo::long_description, t, n, kFinisherRule);
  }
  int GetResourceId(std::u16string& t, int* n) override {
    return Text(&FinisherInfo::resource_id, t, n, kFinisherRule);
  }
  int GetResourceId(std::string& t, int* n) override { return Text(&FinisherInfo::resource_id, t, n, kFinisherRule); }
  // These are the 0 or 1 fold flags that GetFoldCapabilities stores in each finisher record.
  int GetFoldProgramSupport(std::uint8_t* flag) override { return Value(&FinisherInfo::fold_program, flag); }
  int GetCrossFoldSupport(std::uint8_t* flag) override { return Value(&FinisherInfo::cross_fold, flag); }
  int GetReinforcementStripSupport(std::uint8_t* flag) override {
    return Value(&FinisherInfo::reinforcement_strip, flag);
  }
  int GetFoldPackageWidthFlag(std::uint8_t* flag) override { return Value(&FinisherInfo::fold_package_width, flag); }
  int GetFoldPackageHeightFlag(std::uint8_t* flag) override {
    return Value(&FinisherInfo::fold_package_height, flag);
  }
  void Release() override { delete this; }
};

}  // namespace

// Each factory takes shared ownership of its record copy and answers null on allocation failure
// instead of throwing.
CFeeder* NewFeeder(std::shared_ptr<const FeederCopy> copy) { return new (std::nothrow) Feeder(std::move(copy)); }
CMediaType* NewMediaType(std::shared_ptr<const MediaTypeInfo> copy) {
  return new (std::nothrow) MediaType(std::move(copy));
}
CRollSize* NewRollSize(std::shared_ptr<const RollSizeInfo> copy) {
  return new (std::nothrow) RollSize(std::move(copy));
}
CFinisher* NewFinisher(std::shared_ptr<const FinisherInfo> copy) {
  return new (std::nothrow) Finisher(std::move(copy));
}

}  // namespace ulvo::api
