#pragma once
// How the web-service backchannel reads the client API's texts: always in the wide form, by the length
// protocol (length 0, an empty string; when a length came back, a string of that length and a second call),
// up to the first zero character.

#include <string>

// `clientCode` receives the result of the last getter call.
template <class Getter>
std::u16string ReadUlvoText(Getter getter, int& clientCode) {
  std::u16string text;
  int length = 0;
  clientCode = getter(text, &length);
  if (length > 0) {
    text.resize(static_cast<std::size_t>(length));
    clientCode = getter(text, &length);
  }
  return text.substr(0, text.find(u'\0'));
}

template <class Getter>
std::u16string ReadUlvoText(Getter getter) {
  int ignored = 0;
  return ReadUlvoText(getter, ignored);
}
