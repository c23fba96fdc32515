#pragma once
// A text handed to the caller on its own (IString), and the item of a text list.

#include "setup_text.h"
#include "setup_value.h"
#include "value_interfaces.h"

class GString final : public SetupValue<IString, GString> {
 public:
  const WCHAR* GetText() override { return text_.Get(); }

  void SetText(const WCHAR* text) { text_.Set(text); }

 private:
  SetupText text_;
};
