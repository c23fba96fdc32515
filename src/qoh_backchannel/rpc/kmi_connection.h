#pragma once
// What both components' RPC backchannels share: one pipe per connection attempt, opened, closed and
// interrupted by the same steps, and the rule of the data questions.

#include <atomic>
#include <memory>
#include <string>

#include "rpc/kmi_path_rules.h"
#include "rpc/kmi_pipe.h"

class KmiConnection {
 public:
  // `host` may carry "%" and the IPv6 zone; `libraryPath` is the RPC client library's full path.
  KmiConnection(const std::u16string& host, const std::u16string& libraryPath, const KmiPathRules& rules);
  ~KmiConnection();
  KmiConnection(const KmiConnection&) = delete;
  KmiConnection& operator=(const KmiConnection&) = delete;

  // Opens the pipe; a printer type the rules refuse gives 2, else the detected type and the pipe's status.
  int Open(int* detectedType);
  int Close();
  int Interrupt();

  // The rule of the data questions: 6 without a pipe, 7 once interrupted; the conversion runs only after a
  // successful acquisition; the answer is the pipe's status.
  template <class Acquire, class Convert>
  int Ask(Acquire acquire, Convert convert) {
    if (!pipe_) return StatusFailure;
    if (interrupted_) return StatusTimeout;
    if (acquire(*pipe_)) convert(*pipe_);
    return pipe_->Status();
  }
  // Whether the controller offers accounting: connected and not closed, the setting on and a controller
  // version of at least 8.6.1.0.
  bool AccountingTest() const;

  bool HasPipe() const { return pipe_ != nullptr; }
  bool Interrupted() const { return interrupted_ != 0; }
  bool Connected() const { return connected_ != 0; }
  int Status() const { return pipe_ ? pipe_->Status() : StatusFailure; }

 private:
  const KmiPathRules& rules_;
  std::unique_ptr<CKmiPipe> pipe_;
  std::atomic<int> attemptStarted_{0};
  std::atomic<int> attemptFinished_{0};
  std::atomic<int> connected_{0};
  int closed_ = 0;
  std::atomic<int> interrupted_{0};
  std::u16string controllerVersion_;
};
