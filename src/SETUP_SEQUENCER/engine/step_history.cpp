/*
 * Push and Pop keep m_strTop equal to the last recorded name, or empty, so Top needs no check.
 */
#include "engine/step_history.h"

void CStepHistory::Push(const std::u16string& name) {
  if (name.empty()) return;
  m_names.push_back(name);
  m_strTop = name;
}

void CStepHistory::Pop() {
  if (!m_names.empty()) m_names.pop_back();
  m_strTop = m_names.empty() ? std::u16string() : m_names.back();
}

void CStepHistory::Clear() {
  m_names.clear();
  m_strTop.clear();
}
