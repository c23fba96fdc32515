#pragma once
// How a request asks its definition a question: a parser of its own over a copy of the text, with the
// request's printer and language, loaded, asked and released.

#include "download/send_http_request.h"
#include "parser/xml_parser.h"

// `ask` (int(CXMLParser&)) answers; a text that does not load answers `notLoaded`. A failed load is reported
// as the parser reports it unless `reportLoadErrors` is 0.
template <class Ask>
int AskDefinition(const CSendHTTPRequest& request, int notLoaded, Ask&& ask, int reportLoadErrors = 1) {
  CXMLParser parser(request.definitionText);
  parser.printer = request.printer;
  parser.language = request.language;
  parser.reportLoadErrors = reportLoadErrors;
  if (!parser.InitParser()) return notLoaded;
  const int answer = ask(parser);
  parser.ReleaseParser();
  return answer;
}
