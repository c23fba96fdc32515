// The developer's wizard walks, page request by page request, as the steps would make them.

#include "test_entries/wizard_scenarios.h"

#include <iterator>

#include "base/sync.h"
#include "wizard/wizard_link.h"

namespace {

constexpr std::int32_t kInstallMode = 1;
constexpr std::int32_t kUninstallMode = 2;

// State codes the walks react to.
constexpr std::int32_t kCancel = 1;
constexpr std::int32_t kNext = 2;
constexpr std::int32_t kBack = 4;
constexpr std::int32_t kStop = 5;
constexpr std::int32_t kModeAgain = 7;
constexpr std::int32_t kAddressAgain = 8;
constexpr std::int32_t kDiscoveryAgain = 9;
constexpr std::int32_t kModelListAgain = 11;
constexpr std::int32_t kTypedAddressMode = 12;
constexpr std::int32_t kPortAgain = 13;
constexpr std::int32_t kSharingAgain = 19;
constexpr std::int32_t kFinishAgain = 20;
constexpr std::int32_t kFinishAgainToo = 22;
constexpr std::int32_t kInstallAnother = 25;
constexpr std::int32_t kEndOfWalk = 34;

// Step outcomes the finish page shows.
constexpr std::int32_t kCompleted = 0;
constexpr std::int32_t kFailed = 1;
constexpr std::int32_t kCancelled = 2;

constexpr std::int32_t kTypedAddress = 2;

// One second on the named waitable timer of the test entries, so that a developer sees each progress state.
class PauseTimer {
 public:
  PauseTimer() : timer_(CreateWaitableTimerW(nullptr, FALSE, u"Local\\PauseTimer")) {}
  ~PauseTimer() {
    if (timer_) CloseHandle(timer_);
  }
  PauseTimer(const PauseTimer&) = delete;
  PauseTimer& operator=(const PauseTimer&) = delete;

  void Pause() const {
    if (!timer_) return;
    LARGE_INTEGER due{};
    due.QuadPart = -10'000'000;  // one second from now, in 100 ns
    // The timer signals after one second; the bound only keeps a broken timer from holding the walk.
    if (SetWaitableTimer(timer_, &due, 0, nullptr, nullptr, FALSE)) WaitForSingleObject(timer_, kPauseBoundMs);
  }

 private:
  static constexpr DWORD kPauseBoundMs = 5000;
  HANDLE timer_;
};

// The walk's side of the wizard protocol: the link, the last answer, and the end of the wizard.
class Walk {
 public:
  explicit Walk(CSetupContext& context) : context_(context) { link_.m_pContext = &context; }
  ~Walk() {
    StopWizardThread(link_);
    CloseWizardHandles(link_);
  }
  Walk(const Walk&) = delete;
  Walk& operator=(const Walk&) = delete;

  std::int32_t Show(std::int32_t stepKind, bool noWait = false) {
    last_ = ShowWizardPage(link_, stepKind, noWait);
    return last_;
  }
  // Shows the page of `stepKind` again as long as it answers `again`.
  std::int32_t ShowWhile(std::int32_t stepKind, std::int32_t again) {
    while (Show(stepKind) == again) {
    }
    return last_;
  }
  void Refresh() { last_ = RefreshWizardPage(link_); }
  // The finish page of `outcome` (with `errorCode` when it failed).
  std::int32_t Finish(std::int32_t outcome, std::int32_t errorCode = 0) {
    context_.m_eStepOutcome = outcome;
    context_.m_nErrorCode = errorCode;
    return Show(kStepFinish);
  }
  const WizardAnswers& Answers() const { return link_.m_answers; }
  std::int32_t Last() const { return last_; }

 private:
  CSetupContext& context_;
  CWizardLink link_;
  std::int32_t last_ = 0;
};

std::int32_t LicenceOnly(Walk& walk) { return walk.Show(kStepLicence); }

std::int32_t FinishOnly(Walk& walk, std::int32_t outcomeSelector) {
  if (outcomeSelector == -1) return walk.Finish(kCompleted);
  if (outcomeSelector == -2) return walk.Finish(kFailed, 11);
  return walk.Finish(kCancelled);
}

// The licence and the mode pages: Back on the mode page shows the licence again. False when the licence was
// declined (the cancelled finish page is shown then) or the walk is over.
bool LicenceAndMode(Walk& walk) {
  for (;;) {
    const std::int32_t licence = walk.Show(kStepLicence);
    if (licence == kCancel) {
      walk.Finish(kCancelled);
      return false;
    }
    if (licence == kStop || licence == kEndOfWalk) return false;
    if (walk.ShowWhile(kStepInstallationMode, kModeAgain) != kBack) return true;
  }
}

std::int32_t ProgressWalk(CSetupContext& context, Walk& walk) {
  if (!LicenceAndMode(walk) || walk.Last() == kStop) return walk.Last();
  if (walk.Last() == kCancel) {
    context.m_eStepOutcome = kCancelled;
    return walk.Show(kStepFinish);
  }
  const PauseTimer timer;
  walk.Show(kStepInstallation, true);
  timer.Pause();
  struct Progress {
    std::int32_t percent;
    std::int32_t action;
  };
  for (const Progress& progress : {Progress{10, 1}, Progress{40, 3}, Progress{80, 2}, Progress{100, 12}}) {
    if (walk.Last() == kStop) return walk.Last();
    context.m_nProgress = progress.percent;
    context.m_nCurrentAction = progress.action;
    walk.Refresh();
    timer.Pause();
  }
  context.m_nErrorCode = 4;
  return walk.Show(kStepFinish);
}

std::int32_t ExpressWalk(CSetupContext& context, Walk& walk) {
  context.m_eInstallationType = 1;
  for (;;) {
    if (!LicenceAndMode(walk) || walk.Last() == kStop) return walk.Last();
    if (walk.Last() == kCancel) {
      context.m_eStepOutcome = kCancelled;
    } else if (walk.Answers().m_eInstallationType == 1) {
      walk.Show(kStepPrinterAddress);
      while (walk.Last() == kDiscoveryAgain || walk.Last() == kModelListAgain) walk.Show(kStepPrinterAddress);
      if (walk.Last() == kTypedAddressMode) {
        context.m_eAddressSource = kTypedAddress;
        struct Repeated {
          std::int32_t stepKind;
          std::int32_t again;
        };
        for (const Repeated& page : {Repeated{kStepPrinterAddress, kAddressAgain},
                                     Repeated{kStepPortRecommendation, kPortAgain},
                                     Repeated{kStepSharing, kSharingAgain}}) {
          if (walk.ShowWhile(page.stepKind, page.again) == kStop) return walk.Last();
        }
      }
    }
    walk.Show(kStepFinish);
    while (walk.Last() == kFinishAgain || walk.Last() == kFinishAgainToo) walk.Show(kStepFinish);
    if (walk.Last() != kInstallAnother) return walk.Last();
  }
}

std::int32_t CustomWalk(CSetupContext& context, Walk& walk) {
  context.m_eInstallationType = 2;
  walk.Show(kStepLicence);
  walk.Show(kStepInstallationMode);
  if (walk.Show(kStepPortRecommendation) == kPortAgain) {
    // Until the page moves on; a wizard that went answers 5 to every request.
    while (walk.Show(kStepPortRecommendation) != kNext && walk.Last() != kStop) {
    }
    walk.Show(kStepPortRecommendation);
  }
  walk.Show(kStepSharing);
  walk.Show(kStepPortRecommendation);
  walk.Show(kStepPortRecommendation);
  return walk.Show(kStepFinish);
}

std::int32_t RemovalWalk(CSetupContext& context, Walk& walk) {
  context.m_eSetupMode = kUninstallMode;
  walk.Show(kStepPrinterList);
  walk.Show(kStepDriverList);
  walk.Show(kStepConfirmation);
  walk.Show(kStepUninstallation, true);
  struct Removal {
    std::int32_t outcome;
    std::int32_t errorCode;
  };
  constexpr Removal kRemovals[] = {{kFailed, 13}, {kCompleted, 0}, {kFailed, 23}, {kFailed, 27}, {kFailed, 13}};
  constexpr int kRefreshes = 10;
  for (int refresh = 0; refresh < kRefreshes; ++refresh) {
    const Removal& removal = kRemovals[refresh * std::size(kRemovals) / kRefreshes];
    context.m_eStepOutcome = removal.outcome;
    context.m_nErrorCode = removal.errorCode;
    context.m_nProgress = (refresh + 1) * 100 / kRefreshes;
    walk.Refresh();
  }
  walk.Show(kStepUninstallation);
  walk.Finish(kCompleted);
  walk.Finish(kCancelled);
  return walk.Finish(kFailed, 15);
}

}  // namespace

std::int32_t RunWizardScenario(CSetupContext& context, std::int32_t scenario, std::int32_t language) {
  switch (scenario) {
    case 0:
    case 6:
    case 1000:
    case 2000:
    case 3000:
    case 4000:
      break;
    default:
      return 1;
  }
  context.m_nLanguage = language;
  context.m_eSetupMode = kInstallMode;
  // The walk ends the wizard before the context goes.
  Walk walk(context);
  switch (scenario) {
    case 0:
      return LicenceOnly(walk);
    case 6:
      return FinishOnly(walk, language);
    case 1000:
      return ProgressWalk(context, walk);
    case 2000:
      return ExpressWalk(context, walk);
    case 3000:
      return CustomWalk(context, walk);
    default:
      return RemovalWalk(context, walk);
  }
}
