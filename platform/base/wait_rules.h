#pragma once
// What waiting on each kind of kernel object means: when a wait is satisfied, what it takes, and which
// changes happen without anyone signalling (a timer falls due, an owner or a process dies unseen).

#include <sys/types.h>

#include <cstdint>
#include <optional>

#include "base/named_object_region.h"

namespace winplat::kernel {

// A waiter's view of one object: the PulseEvent round it started in.
struct WaitTicket {
  std::uint32_t pulse_serial = 0;
};

// Longest sleep between looks at objects that change unsignalled.
constexpr std::int64_t kPollMs = 50;

// Whether a handle of this kind can be waited on.
bool waitable(Kind kind);
// Brings a slot up to date: a due timer signals, a mutex whose owner died is abandoned, a process or thread
// that died without its reaper is signalled.
void refresh(Lock& lock, std::uint32_t index);
// Whether a wait by the calling thread would be satisfied now.
bool ready(const Slot& slot, const WaitTicket& ticket);
// Takes what a satisfied wait takes (auto reset, mutex ownership, a semaphore count); true when the wait
// took an abandoned mutex.
bool acquire(Lock& lock, std::uint32_t index, const WaitTicket& ticket);
// How long (real milliseconds) a waiter may sleep before the slot can change unsignalled; empty: only a
// signal changes it.
std::optional<std::int64_t> poll_interval(const Slot& slot);

// Signs a waiter in and out of an event's PulseEvent bookkeeping.
void enter_wait(Slot& slot, WaitTicket& ticket);
void leave_wait(Slot& slot);

// Mutex ownership (sync_mutex.cpp).
// Makes the calling thread the owner; its end will abandon the mutex.
void take_mutex(Lock& lock, Slot& slot);
// Leaves a mutex without owner.
void release_mutex(Slot& slot);
// Drops the owner of a mutex whose owner ended; the next wait on it answers WAIT_ABANDONED.
void abandon_mutex(Lock& lock, Slot& slot);
// Abandons the mutexes of `pid` (all its threads, or only `tid`).
void abandon_mutexes(Lock& lock, pid_t pid, std::optional<pid_t> tid);
// Abandons what the calling thread owns, in every table it took a mutex in.
void abandon_own_mutexes();

}  // namespace winplat::kernel
