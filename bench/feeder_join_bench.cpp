// The web-service client's feeder query joins its two answers: every feeder of the status answer with the roll
// it names (status resources), that roll's media type and roll size (configuration resources) and the folder's
// list of media types (a constraint among others). Answers of 100, 1,000 and 10,000 feeders, with as many rolls,
// media types, roll sizes and constraints, are built once in memory; each round joins them into a receiver that
// only counts. Two shapes: every feeder names a roll of its own, and every feeder names one id that all rolls
// carry. The join indexes each answer once, so its work grows in proportion to the answers (the complexity line
// states the fit). Beside it, the same records made by position, without any index: the walk over the answers'
// memory and the copies alone. What the join costs beyond that per feeder grows at 10,000, where its indexes and
// the answers no longer stay in the processor's caches.

#include <benchmark/benchmark.h>

#include <string>

#include "media_join.h"
#include "soapH.h"
#include "testing/test_context.h"

namespace {

using ulvo::messages::testing::TestContext;

enum class RollIds { own, shared };

// Both answers, made in one context that frees them.
struct FeederAnswers {
  TestContext context;
  ns2__GetQueueStatusResponse* status = nullptr;
  apiCap__GetQueueConfigurationResponse* configuration = nullptr;
};

void BuildStatus(FeederAnswers& answers, int entries, RollIds roll_ids) {
  soap* const context = answers.context;
  answers.status = soap_new_ns2__GetQueueStatusResponse(context);
  auto* printer = soap_new_ns1__PrinterStatus(context);
  answers.status->printerStatus.push_back(printer);
  answers.status->printResources = soap_new_datRes__PrintResources(context);
  for (int entry = 0; entry < entries; ++entry) {
    const std::string id = std::to_string(entry);
    const std::string roll_id = roll_ids == RollIds::own ? "R" + id : "R";
    auto* feeder = soap_new_ns1__FeederStatus(context);
    feeder->feederType = "RollFeeder";
    feeder->feederState = "Loaded";
    feeder->mediaId = soap_new_std__string(context);
    *feeder->mediaId = roll_id;
    feeder->mediaLevel = static_cast<int*>(soap_malloc(context, sizeof(int)));
    *feeder->mediaLevel = entry % 100;
    printer->feederStatus.push_back(feeder);
    auto* roll = soap_new_datRes__Roll(context);
    roll->resourceId = roll_id;
    roll->shortDescription = "roll " + id;
    roll->mediaTypeId = "M" + id;
    roll->rollSizeId = "S" + id;
    answers.status->printResources->resource.push_back(roll);
  }
}

void BuildConfiguration(FeederAnswers& answers, int entries) {
  soap* const context = answers.context;
  answers.configuration = soap_new_apiCap__GetQueueConfigurationResponse(context);
  answers.configuration->printResources = soap_new_datRes__PrintResources(context);
  answers.configuration->constraints = soap_new_datCap__QueueConstraints(context);
  auto* queue = soap_new_datCap__PrintSettingConstraints(context);
  answers.configuration->constraints->queue = queue;
  std::string folder_ids;
  for (int entry = 0; entry < entries; ++entry) {
    const std::string id = std::to_string(entry);
    auto* type = soap_new_datRes__MediaType(context);
    type->resourceId = "M" + id;
    type->material = "paper";
    type->weight = 80 + entry % 100;
    answers.configuration->printResources->resource.push_back(type);
    auto* size = soap_new_datRes__RollSize(context);
    size->resourceId = "S" + id;
    size->rollWidth = 914 + entry % 10;
    size->mediaSeries = "ISO";
    answers.configuration->printResources->resource.push_back(size);
    folder_ids += "M" + id + " ";
    // Other constraints before the folder's list, which comes last.
    if (entry + 1 < entries) {
      auto* other = soap_new_datCap__PrintSettingConstraint(context);
      other->constraintName = "Constraint" + id;
      other->constraintValue = "M" + id;
      queue->printConstraint.push_back(other);
    }
  }
  auto* folder_list = soap_new_datCap__PrintSettingConstraint(context);
  folder_list->constraintName = "FolderSupportedMediaTypeList";
  folder_list->constraintValue = folder_ids;
  queue->printConstraint.push_back(folder_list);
}

class CountingFeeders : public IFeederList {
 public:
  int Add(const FeederInfo* feeder) override {
    benchmark::DoNotOptimize(feeder->media_type->folder_support + feeder->media_size->width);
    return ++count;
  }
  int count = 0;
};

void JoinFeeders(benchmark::State& state, RollIds roll_ids) {
  const int entries = static_cast<int>(state.range(0));
  FeederAnswers answers;
  BuildStatus(answers, entries, roll_ids);
  BuildConfiguration(answers, entries);
  for (auto _ : state) {
    CountingFeeders feeders;
    ulvo::client::JoinFeeders(*answers.status, *answers.configuration, feeders);
    if (feeders.count != entries) state.SkipWithError("a feeder was not handed over");
  }
  state.SetItemsProcessed(static_cast<int64_t>(state.iterations()) * entries);
  state.SetComplexityN(entries);
}

void BM_FeedersWithRollsOfTheirOwn(benchmark::State& state) { JoinFeeders(state, RollIds::own); }

// The baseline: the same records made from the same objects, each feeder's roll, media type and roll size taken
// by position instead of by id, so that only the walk over the answers' memory and the copies remain.
void BM_SameRecordsByPosition(benchmark::State& state) {
  const int entries = static_cast<int>(state.range(0));
  FeederAnswers answers;
  BuildStatus(answers, entries, RollIds::own);
  BuildConfiguration(answers, entries);
  const auto& feeders = answers.status->printerStatus.front()->feederStatus;
  const auto& rolls = answers.status->printResources->resource;
  const auto& types_and_sizes = answers.configuration->printResources->resource;
  for (auto _ : state) {
    CountingFeeders receiver;
    for (int entry = 0; entry < entries; ++entry) {
      const ns1__FeederStatus& feeder = *feeders[entry];
      const auto& roll = static_cast<const datRes__Roll&>(*rolls[entry]);
      const auto& type = static_cast<const datRes__MediaType&>(*types_and_sizes[2 * entry]);
      const auto& size = static_cast<const datRes__RollSize&>(*types_and_sizes[2 * entry + 1]);
      FeederInfo info;
      info.media_level = *feeder.mediaLevel;
      info.feeder_state = feeder.feederState;
      info.media_id = *feeder.mediaId;
      info.feeder_index = entry;
      info.feeder_type = feeder.feederType;
      info.media_short_description = roll.shortDescription;
      info.media_long_description = roll.longDescription;
      MediaTypeInfo media_type = ulvo::client::media_type_record(type);
      media_type.folder_support = 1;
      MediaSizeInfo media_size;
      media_size.roll_size_id = roll.rollSizeId;
      media_size.width = size.rollWidth;
      media_size.media_series = size.mediaSeries;
      info.media_type = &media_type;
      info.media_size = &media_size;
      receiver.Add(&info);
    }
  }
  state.SetItemsProcessed(static_cast<int64_t>(state.iterations()) * entries);
  state.SetComplexityN(entries);
}
void BM_FeedersNamingOneIdOfAllRolls(benchmark::State& state) { JoinFeeders(state, RollIds::shared); }

void EntryCounts(benchmark::internal::Benchmark* family) {
  family->RangeMultiplier(10)->Range(100, 10000)->Complexity(benchmark::oN)->Unit(benchmark::kMicrosecond);
}

}  // namespace

BENCHMARK(BM_FeedersWithRollsOfTheirOwn)->Apply(EntryCounts);
BENCHMARK(BM_FeedersNamingOneIdOfAllRolls)->Apply(EntryCounts);
BENCHMARK(BM_SameRecordsByPosition)->Apply(EntryCounts);
