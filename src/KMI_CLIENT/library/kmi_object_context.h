#pragma once
// The object API's own state: its hold on the library (taken by the first connection start, given back when
// no start is under way and no connection is open), the keep-alive of its connections, served by a timer
// worker that lives from the first object-API call until the library is unloaded, and its enumerations.

#include <cstdint>
#include <mutex>

#include "kmi_object_enumerations.h"
#include "kmi_timer_worker.h"

namespace kmi {

class ObjectContext : public KmiTimerOwner {
 public:
  ObjectContext();
  // Stops the worker before the context goes, so that no expiry reaches a context half destroyed.
  ~ObjectContext() override;

  // One hold per connection start under way and per open connection; the first starts the library, the
  // last ends it, so that concurrent starts and ends never end it under each other.
  void Hold();
  void Release();

  // Calls the keep-alive procedure on the connection every `seconds` from now, at a fixed rate, until
  // withdrawn. The worker's deadlines are the keep-alive list.
  void ArmKeepAlive(std::uint32_t connection, std::int32_t seconds);
  void WithdrawKeepAlive(std::uint32_t connection);

  void Expired(std::int32_t id) override;

  ObjectEnumerations enumerations;

 private:
  std::mutex lock_;
  int holds_ = 0;
  KmiTimerWorker keep_alive_worker_;
};

// Created by the first object-API call; destroyed (its worker stopped) when the library is
// unloaded or the process ends.
ObjectContext& object_context();

}  // namespace kmi
