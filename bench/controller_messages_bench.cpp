// Reading the controller's two large answers from memory, a queue configuration and a queue status, with 100,
// 1,000 and 10,000 resources, through the context the client prepares for a call. Beside each read, the same
// context skips that answer's body with the runtime's own element skipping (envelope and body taken as the read
// takes them, the body's content passed over unparsed): the read's cost over the skip is what the generated
// readers add to scanning the same bytes (type dispatch, objects, texts). Both free what they made in every
// round, as a client does after each call; neither copies the answer per round. A pugixml parse of the same
// bytes is shown for information. Then the teardown alone of a context that read 10,000 resources.

#include <benchmark/benchmark.h>

#include <cstdlib>
#include <string>
#include <string_view>

#include <pugixml.hpp>

#include "soapH.h"
#include "testing/message_fixtures.h"
#include "testing/test_context.h"

namespace {

using ulvo::messages::testing::fixture_text;
using ulvo::messages::testing::TestContext;

std::size_t occurrences(std::string_view text, std::string_view part) {
  std::size_t count = 0;
  for (auto at = text.find(part); at != std::string_view::npos; at = text.find(part, at + part.size())) ++count;
  return count;
}

// The fixture `name` with its resource list (between `open` and `close`) repeated until it holds `resources`
// resources; each resource carries one element ending in `id_end`. The list's kinds keep their mix.
std::string with_resources(std::string_view name, std::string_view open, std::string_view close,
                           std::string_view id_end, std::size_t resources) {
  const std::string text = fixture_text(name);
  const std::size_t begin = text.find(open);
  const std::size_t end = text.find(close, begin);
  if (begin == std::string::npos || end == std::string::npos) std::abort();
  const std::string_view list(text.data() + begin + open.size(), end - begin - open.size());
  const std::size_t per_list = occurrences(list, id_end);
  if (per_list == 0 || resources % per_list != 0) std::abort();
  std::string grown = text.substr(0, begin + open.size());
  for (std::size_t copy = 0; copy < resources / per_list; ++copy) grown += list;
  return grown + text.substr(end);
}

std::string QueueConfiguration(std::size_t resources) {
  return with_resources("queue_configuration.xml", "<apiCap:printResources>", "</apiCap:printResources>",
                        "</datRes:resourceId>", resources);
}

std::string QueueStatus(std::size_t resources) {
  return with_resources("queue_status.xml", "<svc:printResources>", "</svc:printResources>", "</res:resourceId>",
                        resources);
}

void ReportSize(benchmark::State& state, const std::string& answer) {
  state.SetBytesProcessed(static_cast<int64_t>(state.iterations()) * static_cast<int64_t>(answer.size()));
  state.SetComplexityN(state.range(0));
}

template <typename Answer, int (*receive)(soap*, Answer&)>
void ReadAndFree(benchmark::State& state, const std::string& answer) {
  TestContext context;
  context.read_from(answer);
  for (auto _ : state) {
    context.rewind_input();
    Answer read;
    if (receive(context, read) != SOAP_OK) std::abort();
    benchmark::DoNotOptimize(read.printResources);
    soap_destroy(context);
    soap_end(context);
  }
  ReportSize(state, answer);
}

// Receives an answer as a generated receive function does, up to and after the body's content, but passes
// over that content with the runtime's skipping instead of reading it into objects.
int receive_skipping_body(soap* context) {
  if (soap_begin_recv(context) || soap_envelope_begin_in(context) || soap_recv_header(context) ||
      soap_body_begin_in(context))
    return soap_closesock(context);
  while (soap_ignore_element(context) == SOAP_OK) {
  }
  // The skipping stops at the body's end tag; any other stop is a fault of the answer.
  if (context->error == SOAP_NO_TAG && soap_body_end_in(context) == SOAP_OK &&
      soap_envelope_end_in(context) == SOAP_OK)
    soap_end_recv(context);
  return soap_closesock(context);
}

void SkipAndFree(benchmark::State& state, const std::string& answer) {
  TestContext context;
  context.read_from(answer);
  for (auto _ : state) {
    context.rewind_input();
    if (receive_skipping_body(context) != SOAP_OK) std::abort();
    soap_destroy(context);
    soap_end(context);
  }
  ReportSize(state, answer);
}

void ParseAndFree(benchmark::State& state, const std::string& answer) {
  for (auto _ : state) {
    pugi::xml_document document;
    if (!document.load_buffer(answer.data(), answer.size())) std::abort();
    benchmark::DoNotOptimize(document.first_child().internal_object());
  }
  ReportSize(state, answer);
}

void BM_QueueConfigurationRead(benchmark::State& state) {
  ReadAndFree<apiCap__GetQueueConfigurationResponse, soap_recv___apiCap__getQueueConfiguration>(
      state, QueueConfiguration(static_cast<std::size_t>(state.range(0))));
}

void BM_QueueConfigurationSkip(benchmark::State& state) {
  SkipAndFree(state, QueueConfiguration(static_cast<std::size_t>(state.range(0))));
}

void BM_QueueConfigurationPugixml(benchmark::State& state) {
  ParseAndFree(state, QueueConfiguration(static_cast<std::size_t>(state.range(0))));
}

void BM_QueueStatusRead(benchmark::State& state) {
  ReadAndFree<ns2__GetQueueStatusResponse, soap_recv___ns2__getQueueStatus>(
      state, QueueStatus(static_cast<std::size_t>(state.range(0))));
}

void BM_QueueStatusSkip(benchmark::State& state) {
  SkipAndFree(state, QueueStatus(static_cast<std::size_t>(state.range(0))));
}

void BM_QueueStatusPugixml(benchmark::State& state) {
  ParseAndFree(state, QueueStatus(static_cast<std::size_t>(state.range(0))));
}

// 100, 1,000 and 10,000 resources; the fit over them tells whether the time grows linearly.
void ResourceCounts(benchmark::internal::Benchmark* family) {
  family->RangeMultiplier(10)->Range(100, 10000)->Complexity(benchmark::oN);
}
BENCHMARK(BM_QueueConfigurationRead)->Apply(ResourceCounts);
BENCHMARK(BM_QueueConfigurationSkip)->Apply(ResourceCounts);
BENCHMARK(BM_QueueConfigurationPugixml)->Apply(ResourceCounts);
BENCHMARK(BM_QueueStatusRead)->Apply(ResourceCounts);
BENCHMARK(BM_QueueStatusSkip)->Apply(ResourceCounts);
BENCHMARK(BM_QueueStatusPugixml)->Apply(ResourceCounts);

// Deleting the objects of a queue status with 10,000 resources and ending its message, as a client does
// after the call; the read itself is not timed.
void BM_TeardownAfterTenThousandResources(benchmark::State& state) {
  TestContext context;
  context.read_from(QueueStatus(10000));
  std::size_t objects = 0;
  for (auto _ : state) {
    state.PauseTiming();
    context.rewind_input();
    ns2__GetQueueStatusResponse read;
    if (soap_recv___ns2__getQueueStatus(context, read) != SOAP_OK) std::abort();
    objects = 0;
    for (const soap_clist* entry = context->clist; entry; entry = entry->next) ++objects;
    state.ResumeTiming();
    soap_destroy(context);
    soap_end(context);
  }
  state.counters["objects"] = static_cast<double>(objects);
  state.SetItemsProcessed(static_cast<int64_t>(state.iterations()) * static_cast<int64_t>(objects));
}
BENCHMARK(BM_TeardownAfterTenThousandResources)->Unit(benchmark::kMicrosecond);

}  // namespace
