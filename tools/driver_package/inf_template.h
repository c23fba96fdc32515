#pragma once
// Expands the package's INF template: "{{NAME}}" becomes the value of NAME, and the lines between
// "{{#each-architecture}}" and "{{/each-architecture}}" are written once per architecture with that
// architecture's values before the common ones.

#include <map>
#include <stdexcept>
#include <string>
#include <vector>

namespace driver_package {

using TemplateValues = std::map<std::string, std::string>;

struct TemplateError : std::runtime_error {
  using std::runtime_error::runtime_error;
};

// Throws TemplateError for a name without value or an unclosed block.
std::string expand_template(const std::string& text, const TemplateValues& values,
                            const std::vector<TemplateValues>& architectures);

}  // namespace driver_package
