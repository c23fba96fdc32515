#pragma once
// The web-service client's fake controller playing a printer that gives these answers.

#include "controller_peer.h"
#include "web_service/controller_answers.h"

namespace x86_test {

inline ulvo::client::testing::ControllerScenario ScenarioOf(const backchannel_test::ControllerAnswers& answers) {
  ulvo::client::testing::ControllerScenario scenario;
  scenario.status = answers.Status();
  scenario.configuration = answers.Configuration();
  return scenario;
}

}  // namespace x86_test
