#include "registry/read_scope.h"

#include "base/winerror.h"
#include "registry/store.h"

namespace winplat::registry {

ReadScope::ReadScope() {
  std::shared_ptr<Store> store;
  if (Store::current(&store) == ERROR_SUCCESS && store->database().enter_read_scope()) store_ = std::move(store);
}

ReadScope::~ReadScope() {
  if (store_) store_->database().leave_read_scope();
}

}  // namespace winplat::registry
