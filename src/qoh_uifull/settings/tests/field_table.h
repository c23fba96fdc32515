#pragma once
// Tables of expected record fields: each row names a field, its expected value and how to read it, so a
// failure says which field is wrong.

#include <gtest/gtest.h>

#include <functional>
#include <initializer_list>
#include <vector>

namespace field_table {

template <class Record, class Value>
struct FieldCase {
  const char* field;
  Value expected;
  std::function<Value(const Record&)> read;
};

template <class Record, class Value>
void ExpectFields(const Record& record, const std::vector<FieldCase<Record, Value>>& cases) {
  for (const auto& c : cases) EXPECT_EQ(c.read(record), c.expected) << c.field;
}

template <class Record, class Value>
void ExpectFields(const Record& record, std::initializer_list<FieldCase<Record, Value>> cases) {
  ExpectFields(record, std::vector<FieldCase<Record, Value>>(cases));
}

}  // namespace field_table

// A row for field `name` of `Record`, compared as `Value`.
#define FIELD_ROW(Record, Value, name, value) \
  field_table::FieldCase<Record, Value> { #name, value, [](const Record& r) -> Value { return r.name; } }
