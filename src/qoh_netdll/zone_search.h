#pragma once
// The interfaces a link-local host may be reached by: the IPv6 interfaces that are up, in index order.

#include <string>
#include <vector>

// Their indexes as decimal texts of at most three digits (larger indexes do not fit a zone and are left
// out); empty when the adapter list cannot be had.
std::vector<std::string> CandidateZones();
