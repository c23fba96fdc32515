#pragma once
// What the outside job hand-off program answered in the job's shared block, as the document events read it.

#include <cstddef>
#include <cstdint>

inline constexpr std::uint32_t kAnswerNone = 0;
inline constexpr std::uint32_t kAnswerUserAccount = 1;
inline constexpr std::uint32_t kAnswerCaldra = 2;

struct JobHandoffAnswer {
  std::uint32_t kind;       // kAnswerNone, kAnswerUserAccount or kAnswerCaldra
  std::uint32_t caldraId;
  char16_t userId[257];
  char16_t accountId[257];
  char16_t userName[257];
  char16_t truncDocName[256];
};
static_assert(offsetof(JobHandoffAnswer, kind) == 0);
static_assert(offsetof(JobHandoffAnswer, caldraId) == 4);
static_assert(offsetof(JobHandoffAnswer, userId) == 8);
static_assert(offsetof(JobHandoffAnswer, accountId) == 522);
static_assert(offsetof(JobHandoffAnswer, userName) == 1036);
static_assert(offsetof(JobHandoffAnswer, truncDocName) == 1550);
static_assert(sizeof(JobHandoffAnswer) == 2064);
