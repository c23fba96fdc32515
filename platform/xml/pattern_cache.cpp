// Compiled patterns, shared by every document and thread. A program queries with a bounded set of its own
// patterns, so the cache rarely fills; when it does, it starts afresh rather than track use.

#include <mutex>
#include <unordered_map>

#include "base/winplat.h"
#include "xml/xsl_pattern.h"

namespace winplat::xml {
namespace {

constexpr std::size_t kCapacity = 4096;

struct Cache {
  std::mutex mutex;
  std::unordered_map<std::u16string, std::shared_ptr<const CompiledPattern>> patterns;
};

Cache& cache() {
  static Cache instance;
  return instance;
}

std::shared_ptr<const CompiledPattern> compile(std::u16string_view pattern) {
  auto compiled = std::make_shared<CompiledPattern>();
  PatternTranslation translation = translate_pattern(pattern);
  if (translation.xpath.empty()) {
    compiled->error = std::move(translation.error);
    return compiled;
  }
  try {
    compiled->query = std::make_unique<pugi::xpath_query>(translation.xpath.c_str());
  } catch (const pugi::xpath_exception& refused) {
    compiled->error = u"The pattern \"" + std::u16string(pattern) + u"\" cannot be evaluated: " +
                      from_utf8(refused.what()) + u".";
  }
  return compiled;
}

}  // namespace

std::shared_ptr<const CompiledPattern> compiled_pattern(std::u16string_view pattern) {
  Cache& patterns = cache();
  const std::u16string key(pattern);
  {
    std::lock_guard lock(patterns.mutex);
    if (const auto found = patterns.patterns.find(key); found != patterns.patterns.end()) return found->second;
  }
  auto compiled = compile(pattern);
  std::lock_guard lock(patterns.mutex);
  if (patterns.patterns.size() >= kCapacity) patterns.patterns.clear();
  patterns.patterns.emplace(key, compiled);
  return compiled;
}

}  // namespace winplat::xml
