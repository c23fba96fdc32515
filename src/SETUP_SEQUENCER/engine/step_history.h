#pragma once
// The names of the steps a session passed, most recent on top, so that Back can return to them.

#include <string>
#include <vector>

class CStepHistory {
 public:
  // An empty name is never recorded.
  void Push(const std::u16string& name);
  // Drops the top name; the next one becomes the top (empty when none is left).
  void Pop();
  void Clear();

  const std::u16string& Top() const { return m_strTop; }
  // Oldest first.
  const std::vector<std::u16string>& Names() const { return m_names; }

 private:
  std::vector<std::u16string> m_names;
  std::u16string m_strTop;
};
