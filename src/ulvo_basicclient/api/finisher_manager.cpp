// The finisher manager: the finisher list with the fold capabilities, and the statuses of one finisher.

#include <new>
#include <string>

#include "filled_objects.h"
#include "managers.h"

namespace ulvo::api {
namespace {

class FinisherManager final : public CFinisherManager {
 public:
  explicit FinisherManager(UX* client) : client_(client) {}

  CFinisherList* GetFinisherList() override {
    return Filled(NewFinisherList(), client_, &UX::GetFoldCapabilities);
  }
  int Reserved2() override { return 0; }
  CFinisherStatuses* GetFinisherStatuses(CFinisher* finisher) override {
    CFinisherStatuses* statuses = NewFinisherStatuses();
    if (!statuses || !client_) return statuses;
    std::string id;
    if (finisher) {
      // The finisher's getters want a receiving string as long as the text.
      int length = 0;
      finisher->GetResourceId(id, &length);
      if (length != 0) {
        id.resize(static_cast<std::size_t>(length));
        finisher->GetResourceId(id, &length);
      }
    }
    client_->GetFinisherState(ReceiverOf(*statuses), id);
    return statuses;
  }

 private:
  UX* client_;
};

}  // namespace

CFinisherManager* NewFinisherManager(UX* client) { return new (std::nothrow) FinisherManager(client); }
void DeleteManager(CFinisherManager* manager) { delete static_cast<FinisherManager*>(manager); }

}  // namespace ulvo::api
