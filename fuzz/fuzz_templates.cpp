// Any bytes as a topic template file, and as the template library's
// registry ("MODELES.VRN/modeles.ini"), the first byte choosing which: the
// topic-properties block and the values are read without crashing, hanging
// or reading out of bounds; a block that reads, built again from what it
// said, reads back; the registry's sections, captions
// and the chooser's lines are read whatever the file holds.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>

#include "fuzz/fuzz_scratch.h"
#include "services/files/file_routines.h"
#include "services/files/paths.h"
#include "styles/templates/engine/topic_templates.h"

namespace {
void ReadTemplateText(const std::string& text) {
  const std::vector<std::string> lines = SplitTemplateLines(text);
  RemoveTopicBlock(lines);
  TTopicBlock block;
  if (!ReadTopicBlock(lines, block)) return;
  for (const auto& [name, value] : block.objects) DecodeTemplateValue(EncodeTemplateValue(value));
  // The block the topic properties dialog would save from what it read.
  TTopicBlockSource source;
  for (auto it = block.objects.rbegin(); it != block.objects.rend(); ++it) source.objects.push_back(*it);
  source.style = block.style.value_or(1);
  source.window = block.window.value_or("");
  source.screen = block.screen.value_or("");
  source.macro = block.macro.value_or("");
  TTopicBlock again;
  if (!ReadTopicBlock(BuildTopicBlock(source), again)) std::abort();
}

void ReadRegistry(const std::string& bytes) {
  static const std::string work = FuzzScratchFolder("templates");
  static const std::string project = work + "projet/";
  static const bool made = [] {
    ForceFolder(work + "MODELES.VRN/");
    ForceFolder(project + "SCRIPT/");
    return true;
  }();
  (void)made;
  WriteFileAtomic(TemplateRegistryPath(work), bytes);
  for (const char* section : {"Standard", "Popup", "Objet"}) {
    const auto keys = ReadTemplateRegistrySection(work, section);
    for (std::size_t i = 0; i < keys.size() && i < 16; ++i) {
      GetTemplateCaption(work, keys[i].first, section, "Projet");
      ResolveObjectTemplatePath(keys[i].first, project, work);
    }
    for (const TTemplateChoice& choice : ListTemplateChoices(section, project, work, "Projet")) ChosenTemplateName(choice.key);
  }
}
}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  if (size == 0) return 0;
  const std::string bytes(reinterpret_cast<const char*>(data) + 1, size - 1);
  if ((data[0] & 1) == 0) ReadTemplateText(bytes);
  else ReadRegistry(bytes);
  return 0;
}
