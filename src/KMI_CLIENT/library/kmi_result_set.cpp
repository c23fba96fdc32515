#include "kmi_result_set.h"

#include <algorithm>
#include <memory>
#include <new>

#include "kmi_calls.h"

namespace kmi {

std::size_t text_capacity(std::int32_t id) { return id >= 30000 ? 1024 : 128; }

struct ResultSet::Fetched {
  // Never empty, so that an array of no elements still has an address to name.
  explicit Fetched(std::size_t integers, std::size_t texts, std::size_t characters)
      : lengths(std::max<std::size_t>(texts, 1)),
        integer_statuses(std::max<std::size_t>(integers, 1)),
        text_statuses(std::max<std::size_t>(texts, 1)),
        integer_values(std::max<std::size_t>(integers, 1)),
        pool(std::max<std::size_t>(characters, 1)) {}
  std::vector<LONG> lengths, integer_statuses, text_statuses, integer_values;
  std::vector<char16_t> pool;
};

ResultSet::ResultSet(std::vector<std::int32_t> ids, LONG instances)
    : ids_(std::move(ids)), instances_(instances), values_(ids_.size() * static_cast<std::size_t>(instances)) {}

std::vector<LONG> ResultSet::integer_ids() const {
  std::vector<LONG> integers;
  for (const std::int32_t id : ids_)
    if (!is_text_id(id)) integers.push_back(id);
  return integers;
}

std::vector<LONG> ResultSet::text_ids() const {
  std::vector<LONG> texts;
  for (const std::int32_t id : ids_)
    if (is_text_id(id)) texts.push_back(id);
  return texts;
}

LONG ResultSet::Fetch(const ConnectionRecord& connection, LONG session, const FetchRequest& request) {
  if (request.total_characters < 0 || request.total_characters > kMaxFetchCharacters) return kFailure;
  const auto integers = static_cast<LONG>(integer_ids().size()), texts = static_cast<LONG>(text_ids().size());
  const LONG integer_values = integers * instances_, text_values = texts * instances_;
  std::unique_ptr<Fetched> fetched;
  try {
    fetched = std::make_unique<Fetched>(integer_values, text_values, request.total_characters);
  } catch (const std::bad_alloc&) {
    return kNoMemory;
  }
  const auto& n = request.passed_on;
  const CallOutcome outcome =
      connection.uses_older_transfers()
          ? invoke(Procedure::FetchOlderForm, connection.binding, session, n[0], n[1], n[2], n[3], n[4], instances_,
                   integers, texts, request.total_characters, fetched->lengths.data(),
                   fetched->integer_statuses.data(), fetched->text_statuses.data(), fetched->integer_values.data(),
                   fetched->pool.data())
          : invoke(Procedure::Fetch, connection.binding, session, n[0], n[1], n[2], n[3], n[4], instances_, integers,
                   texts, request.total_characters, integer_values, text_values, fetched->lengths.data(),
                   fetched->integer_statuses.data(), fetched->text_statuses.data(), fetched->integer_values.data(),
                   fetched->pool.data());
  const LONG result = result_of(outcome);
  if (result != kSuccess) return result;
  fetched->pool.resize(request.total_characters);
  pool_ = std::move(fetched->pool);
  if (!Unpack(*fetched)) {
    values_.assign(values_.size(), Value{});
    return kFailure;
  }
  return kSuccess;
}

bool ResultSet::Unpack(const Fetched& fetched) {
  std::size_t integer = 0, text = 0, offset = 0;
  for (LONG instance = 0; instance < instances_; ++instance) {
    for (std::size_t index = 0; index < ids_.size(); ++index) {
      Value& value = values_[instance * ids_.size() + index];
      if (!is_text_id(ids_[index])) {
        value.status = fetched.integer_statuses[integer];
        if (value.status == kSuccess) value.integer = fetched.integer_values[integer];
        ++integer;
        continue;
      }
      value.status = fetched.text_statuses[text];
      if (value.status == kSuccess) {
        const LONG length = fetched.lengths[text];
        if (length < 1 || static_cast<std::size_t>(length) > pool_.size() - offset) return false;
        const std::u16string_view characters(pool_.data() + offset, static_cast<std::size_t>(length));
        const std::size_t end = characters.find(u'\0');
        if (end == std::u16string_view::npos) return false;
        value.text = characters.substr(0, end);
        offset += static_cast<std::size_t>(length);
      }
      ++text;
    }
  }
  return true;
}

}  // namespace kmi
