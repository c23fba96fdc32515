#pragma once
// How both components' web-service backchannels read the client API's objects: client codes as statuses,
// media, feeder states, folders and status texts.

#include <string>
#include <string_view>

#include "backchannel_records.h"
#include "controller_client_api.h"
#include "web_service/ulvo_texts.h"

// A client code of the client API as a backchannel status; `onHttpError` is what an HTTP failure (4) gives.
int StatusOfClientCode(int code, int onHttpError = StatusModelNotSupported);

// A medium's media-type part: names, description and the folder and IRT flags. Returns the client code.
int FillMediaType(CMediaType& type, MediaEntry& entry);

// The medium of one feeder into `entry` (roll id by its roll-size name, and its media type); false when the
// feeder has none.
bool ReadMedium(CFeeder& feeder, MediaEntry& entry, int& code);

// The feeder state text as a state code: 1 loaded, 3 empty, 2 opened, 0 otherwise.
std::int32_t FeederState(const std::u16string& state);

// A folder's abilities into the finisher words: for an integrated folder word 4 is 1, the word `twoWord` 2
// (where it lies differs between the components' layouts) and the five abilities go to words 8, 9, 3, 10 and
// 11; for another folder word 4 is 0.
void ReadFolderAbilities(CFinisher& folder, std::int32_t (&words)[12], std::size_t twoWord, int& code);

// The state text of printer, queue or finisher statuses.
template <class Statuses>
std::u16string StateText(Statuses& statuses, int& code) {
  return ReadUlvoText([&](std::u16string& t, int* n) { return statuses.GetState(t, n); }, code);
}

std::u16string TextOf(CReason& reason);

// One line of the backchannel's trace.
void TraceUlvo(std::u16string_view text);
