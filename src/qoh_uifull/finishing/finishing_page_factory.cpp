/*
 * Chooses the page class by the request's kind and gives it the whole request; any kind outside
 * the switch yields null.
 */
#include "finishing/finishing_page_factory.h"

#include "finishing/fin_orvik_page.h"
#include "finishing/finishing_marune_page.h"
#include "finishing/finishing_page.h"

std::unique_ptr<CPropertyPage> CreateFinishingPageFor(const FinishingPageRequest& request) {
  switch (request.kind) {
    case FinishingPageKind::SecondFolderFamily:
      return std::make_unique<CFinOrvikPropPage>(request);
    case FinishingPageKind::General:
      return std::make_unique<CFinishingPropertyPage>(request);
    case FinishingPageKind::IntegratedFolder:
      return std::make_unique<CFinishingMarunePropertyPage>(request);
  }
  // Reached only for a kind no case names; the caller must check for null.
  return nullptr;
}
