// Any bytes as a project's properties file (".BRO") holding the topics'
// footnotes ("notesbas.<record>", and "notesbas-<language>.<record>" for a
// second language), the first byte choosing the language: reading each
// topic's footnotes, following a ":<record>@<id>" reference to another
// topic's footnote, numbering them, and writing them into a WinHelp topic's
// footnotes and Word's index entries never crash, hang or read out of bounds.
#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "fuzz/fuzz_scratch.h"
#include "publish/pages/rtf_footnotes.h"
#include "services/files/file_routines.h"
#include "services/ini/ini_file.h"
#include "services/toolbox/toolbox_project.h"
#include "services/toolbox/topic_data.h"

namespace {
// Topics t0 to t3 at records 0 to 3, the properties file read from the input.
class TFootnoteProject : public TToolboxProject {
 public:
  std::unique_ptr<TIniFile32> file;
  std::string language;
  TIniFile32* TopicProperties() override { return file.get(); }
  int TopicRecord(const std::string& title) override {
    return title.size() == 2 && title[0] == 't' && title[1] >= '0' && title[1] <= '3' ? title[1] - '0' : -1;
  }
  std::string SecondLanguageCode() override { return language; }
};
}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  if (size == 0) return 0;
  static const std::string path = FuzzScratchFolder("footnotes") + "Projet.BRO";
  WriteFileAtomic(path, std::string_view(reinterpret_cast<const char*>(data) + 1, size - 1));
  TFootnoteProject project;
  project.language = (data[0] & 1) != 0 ? "EN" : "";
  try {
    project.file = std::make_unique<TIniFile32>(path);
  } catch (const std::exception&) {
    return 0;
  }
  SetToolboxProject(&project);
  for (const char* title : {"t0", "t1", "t2", "t3", "autre"}) {
    ReadTopicFootnotes(title);
    std::vector<std::string> keywords;
    for (int i = 0; i < FootnoteIds().Count() && i < 32; ++i) {
      FootnoteNumber(FootnoteIds()[i]);
      keywords.push_back(FootnoteTexts()[i]);
    }
    TWinHelpTopicHead head;
    head.Context = title;
    head.Title = FootnoteTexts().Count() > 0 ? FootnoteTexts()[0] : std::string(title);
    head.Name = title;
    head.Keywords = keywords;
    std::vector<std::string> list, anchored;
    WinHelpFootnotes(head, list, anchored);
    WordIndexEntries(keywords);
  }
  SetToolboxProject(nullptr);
  return 0;
}
