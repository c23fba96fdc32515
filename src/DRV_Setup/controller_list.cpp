/*
 * Keeps the found controllers in a singly linked list that owns each record's texts. It hands out
 * Controller accessors that read one node by reference, so the list must outlive them.
 */
#include "controller_list.h"

#include <algorithm>
#include <new>

#include "controller_record.h"

namespace {

class Controller final : public CController {
 public:
  explicit Controller(const ControllerNode& node) : node_(node) {}

  int GetAddress(WCHAR* buffer) override { return Copy(kControllerAddress, buffer); }
  int GetHostName(WCHAR* buffer) override { return Copy(kControllerHostName, buffer); }
  int GetManufacturer(WCHAR* buffer) override { return Copy(kControllerManufacturer, buffer); }
  int GetModel(WCHAR* buffer) override { return Copy(kControllerModel, buffer); }
  int GetRelease(WCHAR* buffer) override { return Copy(kControllerRelease, buffer); }
  int GetBackchannel(WCHAR* buffer) override { return Copy(kControllerBackchannel, buffer); }
  void Release() override { delete this; }

 private:
  ~Controller() = default;

  // Returns 1 when the buffer or the text is missing, and 0 after copying the text with its
  // terminator.
  int Copy(ControllerText which, WCHAR* buffer) const {
    const WCHAR* text = node_.record.texts[which];
    if (!buffer || !text) return 1;
    // The texts are cut to fit their blocks when stored, so each holds its terminator.
    int i = 0;
    do {
      buffer[i] = text[i];
    } while (text[i++] != 0);
    return 0;
  }

  const ControllerNode& node_;
};

}  // namespace

ControllerList::~ControllerList() {
  while (head_) {
    ControllerNode* next = head_->next;
    FreeControllerTexts(head_->record);
    delete head_;
    head_ = next;
  }
}

CController* ControllerList::GetAt(int n) {
  // Any n past the count, and any n on an empty list, gives null. An n of 0 or less reads the
  // first node while cursor_ keeps n, so GetNext then asks for n + 1.
  if (count_ == 0 || n > count_) return nullptr;
  cursor_ = n;
  const int index = std::max(n, 1);
  // From the node last answered when it lies on the way, else from the head.
  const ControllerNode* node = head_;
  int at = 1;
  // E.g. GetFirst then GetNext twice walks 0, 1 and 1 steps instead of 0, 1 and 2.
  if (cursorNode_ && cursorNodeIndex_ <= index) {
    node = cursorNode_;
    at = cursorNodeIndex_;
  }
  for (; at < index; ++at) node = node->next;
  cursorNode_ = node;
  cursorNodeIndex_ = index;
  return new (std::nothrow) Controller(*node);
}

void ControllerList::Add(ControllerRecord* record) {
  if (!record) return;
  // From here on the list owns the record's texts: it keeps them in the node or frees them when
  // the list is full or no node can be allocated.
  if (count_ >= kMaxControllers) {
    FreeControllerTexts(*record);
    return;
  }
  auto* node = new (std::nothrow) ControllerNode{*record, nullptr};
  if (!node) {
    FreeControllerTexts(*record);
    return;
  }
  (tail_ ? tail_->next : head_) = node;
  tail_ = node;
  ++count_;
}
