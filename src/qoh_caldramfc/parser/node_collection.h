#pragma once
// A node list the parser puts together itself (entries gathered from several fields), answering as the
// document's own lists do.

#include <vector>

#include "xml/msxml2.h"

// A new list holding references to the nodes (the caller's reference).
IXMLDOMNodeListPtr MakeNodeList(std::vector<IXMLDOMNodePtr> nodes);
