// Any bytes as a project's per-topic properties file (".BRO"): reading every
// property of every topic, decoding the stored values and writing properties
// back never crash or hang; a property written is read back as it was given
// (the file is read again from the disk), and writing it changes no other
// topic's properties.
#include <unistd.h>

#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>

#include "services/files/file_routines.h"
#include "services/files/paths.h"
#include "fuzz/fuzz_scratch.h"
#include "services/ini/ini_file.h"
#include "services/toolbox/object_properties.h"

namespace {
// Topics "t0" to "t9" at records 0 to 9; the properties file as the project
// object holds it.
class TFuzzLinks : public TObjectPropertyLinks {
 public:
  std::unique_ptr<TIniFile32> file;
  TIniFile32* PropertiesFile() override { return file.get(); }
  int TopicRecord(const std::string& title) override {
    return title.size() == 2 && title[0] == 't' && title[1] >= '0' && title[1] <= '9' ? title[1] - '0' : -1;
  }
};

std::string AllOf(const std::string& title) {
  TStringList list;
  ReadObjectProperties(title, &list);
  return list.Text();
}
}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  static const std::string path = [] {
    const std::string f = FuzzScratchFolder("bro");
    return f + "Projet.BRO";
  }();
  static TFuzzLinks links;
  SetObjectPropertyLinks(&links);
  const std::string text(reinterpret_cast<const char*>(data), size);
  WriteFileAtomic(path, text);
  links.file = std::make_unique<TIniFile32>(path);

  TStringList sections, keys;
  links.file->ReadSections(sections);
  for (int s = 0; s < sections.Count() && s < 12; ++s) {
    links.file->ReadSection(sections[s], keys);
    for (int k = 0; k < keys.Count() && k < 8; ++k) {
      DecodePropertyValue(links.file->ReadString(sections[s], keys[k], ""));
      for (const char* title : {"", "t1", "absent"}) ReadObjectProperty(title, keys[k]);
    }
  }

  // A value from the input written for one topic: read back as given once
  // the file is read again, and the other topics unchanged. The file keeps a
  // value on one line, without its outer blanks.
  const std::string value = text.substr(0, 64);
  const std::string other = AllOf("t2");
  WriteObjectProperty("t1", "_PROP_", value);
  links.file = std::make_unique<TIniFile32>(path);
  // (A NUL ends a line of the file as it ends a text line.)
  const bool storable = value.find_first_of(std::string("\r\n%\0", 4)) == std::string::npos && value == Trim(value);
  if (storable && !value.empty() && ReadObjectProperty("t1", "_PROP_") != value) __builtin_trap();
  if (AllOf("t2") != other) __builtin_trap();
  EncodePropertyValue(text);
  SetObjectPropertyLinks(nullptr);
  return 0;
}
