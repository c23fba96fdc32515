/*
 * Implements all nine receiver interfaces in one object, so a single instance can be handed to any
 * query, and turns each callback into one text line in calls. The four Add methods flatten every
 * field of their record into a line and return the new number of lines. The setters go through
 * record and return 0. Media type lines come from one helper, so a feeder line embeds exactly the
 * text a separate media type call would produce. Nothing here clears calls, so successive queries
 * on one instance append to the same list.
 */
#pragma once
// Receivers that write down every call the client makes on them, one line per call, so that a test compares
// what arrived, and in which order, with one list.

#include <string>
#include <vector>

#include "web_service_client.h"

namespace ulvo::client::testing {

class RecordingReceivers final : public IFeederList,
                                 public IMediaTypeList,
                                 public IRollSizeList,
                                 public IFinisherList,
                                 public IPrinterInformation,
                                 public IPrinterStatuses,
                                 public IQueueStatuses,
                                 public IFinisherStatuses,
                                 public IInk {
 public:
  // Holds one line per callback in arrival order; tests compare the whole vector, so both the
  // order and the exact text of each line matter.
  std::vector<std::string> calls;

  int Add(const FeederInfo* f) override {
    // Dereferences media_type and media_size without checks, so every FeederInfo the client passes
    // must carry both.
    calls.push_back("feeder " + std::to_string(f->feeder_index) + " id=" + f->media_id + " short=" +
                    f->media_short_description + " long=" + f->media_long_description + " type=" + f->feeder_type +
                    " state=" + f->feeder_state + " level=" + std::to_string(f->media_level) +
                    " reserved=" + std::to_string(f->reserved_value_1) + "," + std::to_string(f->reserved_value_2) +
                    " | " + media_type_line(*f->media_type) + " | size width=" + std::to_string(f->media_size->width) +
                    " series=" + f->media_size->media_series + " roll=" + f->media_size->roll_size_id);
    // Returns the count after the push, which is the 1-based position of this line: the third
    // recorded call returns 3.
    return static_cast<int>(calls.size());
  }
  int Add(const MediaTypeInfo* t) override {
    calls.push_back(media_type_line(*t));
    return static_cast<int>(calls.size());
  }
  int Add(const RollSizeInfo* r) override {
    calls.push_back("roll size " + r->resource_id + " short=" + r->short_description + " long=" + r->long_description +
                    " width=" + std::to_string(r->roll_width) + " series=" + r->media_series +
                    " portrait=" + r->portrait_sheet_size_id + " landscape=" + r->landscape_sheet_size_id);
    return static_cast<int>(calls.size());
  }
  int Add(const FinisherInfo* f) override {
    calls.push_back("finisher " + f->resource_id + " short=" + f->short_description + " long=" + f->long_description +
                    " type=" + f->type + " model=" + f->model + " flags=" + std::to_string(f->fold_program) +
                    std::to_string(f->cross_fold) + std::to_string(f->reinforcement_strip) +
                    std::to_string(f->fold_package_width) + std::to_string(f->fold_package_height));
    return static_cast<int>(calls.size());
  }
  int SetPrinterModel(const std::string& model) override { return record("model " + model); }
  int SetControllerVersion(const std::string& version) override { return record("firmware " + version); }
  // One state and reason recorder serves the printer, queue and finisher statuses alike.
  int SetState(const std::string& state) override { return record("state " + state); }
  int AddReason(const std::string& reason) override { return record("reason " + reason); }
  int SetLevel(const std::string& ink_id, int* level) override {
    // A null level is written as "null" rather than dereferenced; ink "K" with level 40 gives "ink
    // K=40".
    return record("ink " + ink_id + "=" + (level ? std::to_string(*level) : "null"));
  }

 private:
  // Every setter returns 0 through this helper, unlike the Add methods, which return the line
  // count.
  int record(std::string call) {
    calls.push_back(std::move(call));
    return 0;
  }
  // Shared by the media type Add and the feeder line, so both describe a media type the same way.
  static std::string media_type_line(const MediaTypeInfo& t) {
    return "media type " + t.resource_id + " weight=" + std::to_string(t.weight) + " material=" + t.material +
           " thickness=" + std::to_string(t.thickness) + " color=" + t.color + " short=" + t.short_description +
           " long=" + t.long_description + " folder=" + std::to_string(t.folder_support) +
           " irt=" + std::to_string(t.irt_support);
  }
};

}  // namespace ulvo::client::testing
