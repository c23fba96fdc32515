/*
 * Turns the client API's codes and objects into backchannel values: status mapping, media entries,
 * feeder states, folder abilities and status texts, all texts read through ReadUlvoText.
 */
#include "web_service/ulvo_reading.h"

#include "driver/query_texts.h"
#include "driver/query_trace.h"
#include "driver/roll_name_table.h"

namespace {

constexpr std::u16string_view kTrace = u" -+-+-+-> CUlvoBackchannel::";

}  // namespace

void TraceUlvo(std::u16string_view text) { TraceStep(kTrace, text); }

int StatusOfClientCode(int code, int onHttpError) {
  // Code 2 gives StatusTimeout, code 4 whatever the caller chose, and 3 or any unlisted code
  // StatusFailure.
  switch (code) {
    case 0: return StatusSuccess;
    case 1: return StatusModelNotSupported;
    case 2: return StatusTimeout;
    case 4: return onHttpError;
    default: return StatusFailure;
  }
}

int FillMediaType(CMediaType& type, MediaEntry& entry) {
  int code = 0;
  std::uint8_t folder = 0;
  std::uint8_t irt = 0;
  type.GetFolderSupport(&folder);
  type.GetIrtSupport(&irt);
  SetFieldText(entry.mediaTypeName, ReadUlvoText([&](std::u16string& t, int* n) { return type.GetResourceId(t, n); }, code));
  SetFieldText(entry.mediaDescription,
               ReadUlvoText([&](std::u16string& t, int* n) { return type.GetShortDescription(t, n); }, code));
  // Only a value of exactly 1 sets a flag: a type with both folder and IRT support gives 0x1001.
  entry.flags = (folder == 1 ? 0x1u : 0u) | (irt == 1 ? 0x1000u : 0u);
  // The code returned is that of the description read, the last getter call.
  return code;
}

bool ReadMedium(CFeeder& feeder, MediaEntry& entry, int& code) {
  CMedia* media = feeder.GetMedia();
  if (!media) return false;
  if (CMediaSize* size = media->GetMediaSize()) {
    const std::u16string rollSize =
        ReadUlvoText([&](std::u16string& t, int* n) { return size->GetRollSizeId(t, n); }, code);
    // An empty roll-size name leaves rollId as it was.
    if (!rollSize.empty()) entry.rollId = RollNameTable::RollIdOfName(rollSize);
    size->Release();
  }
  if (CMediaType* type = media->GetMediaType()) {
    // The media type's code replaces the code of the roll-size read.
    code = FillMediaType(*type, entry);
    type->Release();
  }
  // Each object taken from the client is released once it has been read.
  media->Release();
  return true;
}

std::int32_t FeederState(const std::u16string& state) {
  if (state == u"Loaded") return 1;
  if (state == u"Empty") return 3;
  if (state == u"Opened") return 2;
  return 0;
}

void ReadFolderAbilities(CFinisher& folder, std::int32_t (&words)[12], std::size_t twoWord, int& code) {
  const std::u16string model = ReadUlvoText([&](std::u16string& t, int* n) { return folder.GetModel(t, n); }, code);
  if (model != u"VORN" && model.substr(0, 8) != u"vornfold") {
    // Any other model clears only word 4; the ability words keep what they held.
    words[4] = 0;
    return;
  }
  const auto flag = [&](int (CFinisher::*get)(std::uint8_t*)) {
    std::uint8_t value = 0;
    (folder.*get)(&value);
    // The getter's result is ignored; a value left at 0 counts as unsupported.
    return value == 1 ? 1 : 0;
  };
  words[4] = 1;
  words[twoWord] = 2;
  words[8] = flag(&CFinisher::GetFoldProgramSupport);
  words[9] = flag(&CFinisher::GetCrossFoldSupport);
  words[3] = flag(&CFinisher::GetReinforcementStripSupport);
  words[10] = flag(&CFinisher::GetFoldPackageWidthFlag);
  words[11] = flag(&CFinisher::GetFoldPackageHeightFlag);
}

std::u16string TextOf(CReason& reason) {
  // The client code is discarded here.
  return ReadUlvoText([&](std::u16string& t, int* n) { return reason.GetText(t, n); });
}
