// Races the two ways into the registry store from two threads, round after round:
//   registry_peer_store_race ROUNDS
// Each round takes the store of one machine root, then points the process at a second root (the process
// switches between two roots, so every round opens both stores anew). One thread opens the second root's
// store; the other, inside a write transaction of the first store, asks for the current store and writes
// through it. Both threads must end with the same store and their writes in place. Taking the two locks
// (the store's mutex, a database's lock) in different orders on the two paths can deadlock here, so the
// rounds run in a process of their own that the test can kill.
// Prints what failed to standard error; exit code 0 when every round succeeded, 1 otherwise, 2 on bad
// arguments.

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <latch>
#include <memory>
#include <span>
#include <string>
#include <thread>

#include "base/winerror.h"
#include "registry/registry.h"
#include "registry/store.h"
#include "testing/machine_root_fixture.h"

namespace {

using winplat::registry::Hive;
using winplat::registry::KeyId;
using winplat::registry::Store;

constexpr KeyId kCurrentUser = Store::hive_key(Hive::current_user);

bool failed(int round, const char* what, LONG result) {
  if (result == ERROR_SUCCESS) return false;
  std::fprintf(stderr, "round %d: %s answered %d\n", round, what, static_cast<int>(result));
  return true;
}

// Stores the round's number under the key, creating it when missing.
LONG record(Store& store, const char16_t* path, int round) {
  KeyId key = 0;
  bool created = false;
  const LONG result = store.create_key(kCurrentUser, path, &key, &created);
  if (result != ERROR_SUCCESS) return result;
  const DWORD number = static_cast<DWORD>(round);
  return store.set_value(key, u"Round", REG_DWORD, std::span(reinterpret_cast<const BYTE*>(&number), sizeof number));
}

// ERROR_SUCCESS when the key holds the round's number, ERROR_INVALID_DATA when it holds another.
LONG check_recorded(Store& store, const char16_t* path, int round) {
  KeyId key = 0;
  LONG result = store.open_key(kCurrentUser, path, &key);
  winplat::registry::Value value;
  if (result == ERROR_SUCCESS) result = store.get_value(key, u"Round", &value);
  if (result != ERROR_SUCCESS) return result;
  DWORD number = 0;
  if (value.data.size() == sizeof number) std::memcpy(&number, value.data.data(), sizeof number);
  return value.type == REG_DWORD && number == static_cast<DWORD>(round) ? ERROR_SUCCESS : ERROR_INVALID_DATA;
}

// Called only while no other thread runs: the environment is not safe to change under readers.
void use_root(const winplat::testing::FreshMachineRoot& root) { setenv("WINPLAT_ROOT", root.path().c_str(), 1); }

bool run_round(int round, const winplat::testing::FreshMachineRoot& first_root,
               const winplat::testing::FreshMachineRoot& second_root) {
  use_root(first_root);
  std::shared_ptr<Store> first;
  if (failed(round, "opening the first store", Store::current(&first))) return false;
  use_root(second_root);

  std::latch start(2);
  std::shared_ptr<Store> opened;
  std::shared_ptr<Store> seen_inside;
  LONG opener_result = ERROR_SUCCESS;
  LONG writer_result = ERROR_SUCCESS;
  std::thread opener([&] {
    start.arrive_and_wait();
    opener_result = Store::current(&opened);
    if (opener_result == ERROR_SUCCESS) opener_result = record(*opened, u"Software\\Opener", round);
  });
  std::thread writer([&] {
    start.arrive_and_wait();
    writer_result = first->database().write([&]() -> LONG {
      LONG result = Store::current(&seen_inside);
      if (result == ERROR_SUCCESS) result = record(*seen_inside, u"Software\\Writer", round);
      if (result == ERROR_SUCCESS) result = record(*first, u"Software\\Outer", round);
      return result;
    });
  });
  opener.join();
  writer.join();

  if (failed(round, "the opening thread", opener_result) || failed(round, "the writing thread", writer_result)) {
    return false;
  }
  if (opened != seen_inside) {
    std::fprintf(stderr, "round %d: the two threads got different stores of one machine root\n", round);
    return false;
  }
  return !failed(round, "reading what the opener wrote", check_recorded(*opened, u"Software\\Opener", round)) &&
         !failed(round, "reading what the writer wrote", check_recorded(*opened, u"Software\\Writer", round)) &&
         !failed(round, "reading what the outer transaction wrote", check_recorded(*first, u"Software\\Outer", round));
}

}  // namespace

int main(int argc, char** argv) {
  if (argc != 2) return 2;
  const int rounds = std::atoi(argv[1]);
  if (rounds <= 0) return 2;
  const winplat::testing::FreshMachineRoot first_root;
  const winplat::testing::FreshMachineRoot second_root;
  for (int round = 0; round < rounds; ++round) {
    if (!run_round(round, first_root, second_root)) return 1;
  }
  return 0;
}
