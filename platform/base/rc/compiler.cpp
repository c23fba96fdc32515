#include "compiler.h"

#include <type_traits>

#include "writers.h"

namespace rc {

std::vector<std::uint8_t> compile(const Script& script, SourceFiles& files) {
  std::vector<CompiledResource> compiled = write_string_tables(script.strings);
  std::uint16_t next_icon_id = 1;
  for (const Resource& resource : script.resources) {
    std::visit(
        [&](const auto& content) {
          using Content = std::decay_t<decltype(content)>;
          CompiledResource out{resource.type, resource.name, resource.language, {}, resource.where};
          if constexpr (std::is_same_v<Content, IconFile>) {
            for (CompiledResource& part : write_icon(resource, files.read_bytes(content.file, resource.where), next_icon_id)) {
              compiled.push_back(std::move(part));
            }
            return;
          } else if constexpr (std::is_same_v<Content, FileContent>) {
            out.data = files.read_bytes(content.file, resource.where);
            if (resource.type == ResourceId::number(kBitmapType)) out.data = write_bitmap(out.data, resource.where);
          } else if constexpr (std::is_same_v<Content, std::vector<DataItem>>) {
            out.data = write_data(content, resource.where);
          } else if constexpr (std::is_same_v<Content, Dialog>) {
            out.data = write_dialog(content);
          } else {
            out.data = write_version_info(content, resource.where);
          }
          compiled.push_back(std::move(out));
        },
        resource.content);
  }
  return write_blob(std::move(compiled));
}

}  // namespace rc
