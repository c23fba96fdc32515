// The printer-information manager: model, controller version, printer and queue statuses, job destination,
// margin, ink and custom-stamp availability, each asked anew. It is also the receiver of the model and
// firmware queries.

#include <cstring>
#include <new>
#include <string>

#include "filled_objects.h"
#include "managers.h"
#include "text_forms.h"

namespace ulvo::api {
namespace {

// GetJobDestination's answer when the controller lacks the capability.
constexpr int kDestinationNotSupported = 7;
constexpr int kDestinationFailed = 1;
// The text buffers the destination and stamp queries write into.
constexpr std::size_t kAnswerTextSize = 260;

// The destinations by the controller's word.
struct DestinationWord {
  const char* word;
  int destination;
};
constexpr DestinationWord kDestinations[] = {{"ToPrinter", 0}, {"ToInbox", 1}, {"AsInTicket", 2}};

// The text the web-service client wrote into a zero-filled buffer: up to its first zero.
std::string WrittenText(const std::string& buffer) { return buffer.substr(0, std::strlen(buffer.c_str())); }

class PrinterInformationManager final : public CPrinterInformationManager, public IPrinterInformation {
 public:
  explicit PrinterInformationManager(UX* client) : client_(client) {}

  int SetPrinterModel(const std::string& model) override { return Store(model_, model); }
  int SetControllerVersion(const std::string& version) override { return Store(controller_version_, version); }

  int GetPrinterModel(std::string& text, int* length) override { return Ask(&UX::GetPrinterModels, model_, text, length); }
  int GetPrinterModel(std::u16string& text, int* length) override {
    return Ask(&UX::GetPrinterModels, model_, text, length);
  }
  CPrinterStatuses* GetPrinterStatuses() override {
    return Filled(NewPrinterStatuses(), client_, &UX::GetPrinterState);
  }
  CQueueStatuses* GetQueueStatuses() override { return Filled(NewQueueStatuses(), client_, &UX::GetQueueState); }
  int GetJobDestination(int* destination) override {
    std::string answer(kAnswerTextSize, '\0');
    const int result = client_ ? client_->GetJobDestination(answer) : UX_NOT_LOGGED_IN;
    if (result == UX_NOT_SUPPORTED) return kDestinationNotSupported;
    if (result != UX_OK) return kDestinationFailed;
    const std::string word = WrittenText(answer);
    for (const DestinationWord& known : kDestinations) {
      if (word == known.word && destination) *destination = known.destination;
    }
    return 0;
  }
  int GetControllerVersion(std::string& text, int* length) override {
    return Ask(&UX::GetPrinterFirmware, controller_version_, text, length);
  }
  int GetControllerVersion(std::u16string& text, int* length) override {
    return Ask(&UX::GetPrinterFirmware, controller_version_, text, length);
  }
  int Reserved8() override { return 0; }
  int Reserved9() override { return 0; }
  int GetPrinterMargin(int* margin) override {
    return client_ ? client_->GetHardwareMargins(margin) : UX_NOT_LOGGED_IN;
  }
  CInk* GetInk() override { return Filled(NewInk(), client_, &UX::GetInkLevels); }
  int IsCustomStampAvailable(int* available) override {
    if (available) *available = 0;
    if (!client_) return 0;
    std::string answer(kAnswerTextSize, '\0');
    if (client_->GetStampSupport(answer) == UX_OK && WrittenText(answer) == "CustomStamp" && available) *available = 1;
    return 0;
  }

 private:
  static int Store(std::string& member, const std::string& text) {
    try {
      member = text;
    } catch (const std::bad_alloc&) {
      member.clear();
    }
    return 0;
  }

  // Runs the query that stores the text through this receiver; a failed query's result is the answer and
  // leaves the caller's string and length alone.
  template <class Text>
  int Ask(int (UX::*query)(IPrinterInformation&), const std::string& stored, Text& text, int* length) {
    if (!client_) return UX_NOT_LOGGED_IN;
    const int result = (client_->*query)(*this);
    if (result != UX_OK) return result;
    return DeliverText(stored, text, length, LengthRule::kLongerPlusZero);
  }

  UX* client_;
  std::string model_;
  std::string controller_version_;
};

}  // namespace

CPrinterInformationManager* NewPrinterInformationManager(UX* client) {
  return new (std::nothrow) PrinterInformationManager(client);
}
void DeleteManager(CPrinterInformationManager* manager) { delete static_cast<PrinterInformationManager*>(manager); }

}  // namespace ulvo::api
