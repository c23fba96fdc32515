#pragma once
// Texts of the clear-text metafile header of older models: its application-data records and their values.

#include <cstdint>
#include <string>
#include <string_view>

// A value taken from outside made safe for a record: a double quote is doubled, as quoted strings of the
// clear-text encoding require, and ";", ",", "=" and line breaks become blanks, so that a value can neither
// add a key nor end its record.
std::string RcfValueText(std::string_view raw);
// A length by the header's unit rule: millimetres as they are, or tenths of an inch as "12.5" and "12".
std::string RcfLengthText(std::int32_t value, bool metric);
// A scale in percent as a factor with three significant digits, a whole factor keeping its point ("1.").
std::string RcfScaleText(std::uint32_t percent);
// "APPLDATA", the three-digit record number and the key and value pairs between double quotes.
std::string RcfRecord(int number, std::string_view pairs);
