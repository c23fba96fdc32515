#pragma once
// The one place that prepares a gSOAP context for a call to the controller: the namespace table, texts as
// UTF-8 both ways, never strict reading, and bounds that keep a broken or hostile controller from exhausting
// memory or hanging a printer query. A caller may tighten the bounds afterwards.

#include <stdsoap2.h>

#include <cstddef>
#include <string_view>

namespace ulvo::messages {

// The build's service namespace base, the start of every own namespace name of the schema.
inline constexpr std::string_view kServiceNamespaceBase = ULVO_SERVICE_NAMESPACE_BASE;

inline constexpr std::size_t kMaxAnswerBytes = 16 * 1024 * 1024;  // one whole answer as received
inline constexpr long kMaxTextBytes = 1024 * 1024;                // one text of an answer
inline constexpr unsigned kMaxNesting = 64;                       // element depth, envelope included
inline constexpr std::size_t kMaxListEntries = SOAP_MAXOCCURS;    // entries of one list
// Distinct attribute names of one answer: the runtime looks each attribute up among all names it has seen,
// which costs the square of their number.
inline constexpr std::size_t kMaxAttributeNames = 1024;
// Ids of one answer: the runtime walks every id it keeps whenever a list grows.
inline constexpr std::size_t kMaxIds = 1024;
inline constexpr int kConnectTimeoutSeconds = 10;
inline constexpr int kSendTimeoutSeconds = 30;
inline constexpr int kReceiveTimeoutSeconds = 30;
inline constexpr int kTransferTimeoutSeconds = 60;  // one whole send or receive

// Sets `context` up for one call: the namespace table, SOAP_C_UTFSTRING, strict mode off, and the bounds above.
// The attribute names and the ids are counted whenever another few kilobytes have come in, so an answer beyond
// either bound ends with SOAP_SYNTAX_ERROR before they cost much.
void prepare_call_context(soap& context);

// A new context prepared as above, or null when none can be had. Free it with soap_free after
// soap_destroy and soap_end.
soap* new_call_context();

}  // namespace ulvo::messages
