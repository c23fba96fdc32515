#pragma once
// The controller model's members (the impacket peer of the client library's tests) for the RPC path's tests of
// both backchannel components.

#include <map>
#include <sstream>
#include <string>
#include <vector>

namespace backchannel_test {

// A device of the controller model: its index words and attributes (JSON members without braces).
struct ModelDevice {
  int type;
  std::string attributes;
};

// The controller model's members for a controller of these devices (indexed in this order, each listed under
// its type), with more objects and more lists (JSON members) appended.
inline std::string ControllerMembers(const std::vector<ModelDevice>& devices, const std::string& moreObjects = {},
                                     const std::string& moreLists = {}) {
  std::ostringstream objects, lists;
  std::map<int, std::vector<std::size_t>> byType;
  for (std::size_t i = 0; i < devices.size(); ++i) {
    objects << (i ? ", " : "") << "\"" << i << "\": {" << devices[i].attributes << "}";
    byType[devices[i].type].push_back(i);
  }
  bool first = true;
  for (const auto& [type, indices] : byType) {
    lists << (first ? "" : ", ") << "\"8:" << type << "\": [[";
    for (std::size_t i = 0; i < indices.size(); ++i) lists << (i ? ", " : "") << indices[i];
    lists << "]]";
    first = false;
  }
  return "\"objects\": {\"2\": {" + objects.str() + "}" + (moreObjects.empty() ? "" : ", " + moreObjects) +
         "}, \"lists\": {" + lists.str() + (moreLists.empty() ? "" : ", " + moreLists) + "}";
}

// The controller device with its identity, states and counts.
inline ModelDevice ControllerDevice(const std::string& model, const std::string& version,
                                    const std::string& states = "\"10827\": 0, \"10828\": 0, \"829\": 0, \"830\": 0, "
                                                                "\"831\": 0") {
  return {800, "\"20821\": \"" + model + "\", \"20822\": \"" + version + "\", " + states};
}

}  // namespace backchannel_test
