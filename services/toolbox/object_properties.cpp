#include "services/toolbox/object_properties.h"

#include <algorithm>

#include "services/ini/ini_file.h"
#include "services/publication_state/compile_variables.h"
#include "services/text/string_routines.h"
#include "services/toolbox/value_cache.h"

namespace {

const char* const kDefaultsSection = "objets.";

// The section of a title: the defaults for an empty title, the topic's own
// section for a title the store holds; false for any other title.
bool SectionOf(const std::string& title, std::string& section) {
  if (title.empty()) {
    section = kDefaultsSection;
    return true;
  }
  const int record = ObjectPropertyLinks().TopicRecord(title);
  if (record < 0) return false;
  section = kDefaultsSection + IntToStr(record);
  return true;
}

// Writes one property into its section without saving; false when refused.
bool PutProperty(TIniFile32& ini, const std::string& title, const std::string& name, const std::string& value) {
  std::string section;
  if (!SectionOf(title, section)) return false;
  if (value.empty()) {
    ini.DeleteKey(section, name);  // saves by itself when the key existed
  } else {
    const bool autoSave = ini.AutoSave;
    ini.AutoSave = false;
    ini.WriteString(section, name, EncodePropertyValue(value));
    ini.AutoSave = autoSave;
  }
  if (TValueCache* cache = ObjectPropertyLinks().Cache()) cache->SetValue(title + "." + name, value.empty() ? kNilProperty : value);
  return true;
}

TObjectPropertyLinks*& InstalledLinks() {
  static TObjectPropertyLinks* links = nullptr;
  return links;
}

}  // namespace

TObjectPropertyLinks& ObjectPropertyLinks() {
  static TObjectPropertyLinks fallback;
  TObjectPropertyLinks* links = InstalledLinks();
  return links != nullptr ? *links : fallback;
}

void SetObjectPropertyLinks(TObjectPropertyLinks* links) { InstalledLinks() = links; }

std::string EncodePropertyValue(const std::string& text) {
  // A lone CR or LF would end the value's line in the file, and what follows
  // it would be read as another key or section: every line break is stored as
  // the code of CR LF. A NUL would end the file's whole text when it is read
  // again, and every section after the value's would be lost: it is left out.
  std::string kept = text;
  kept.erase(std::remove(kept.begin(), kept.end(), '\0'), kept.end());
  return ReplaceAll(ReplaceAll(AdjustLineBreaks(kept), "\r\n", "%13%10"), "=", "%$%");
}

std::string DecodePropertyValue(const std::string& text) { return ReplaceAll(ReplaceAll(text, "%$%", "="), "%13%10", "\r\n"); }

std::string ReadObjectProperty(const std::string& title, const std::string& name) {
  TObjectPropertyLinks& links = ObjectPropertyLinks();
  TValueCache* cache = links.Cache();
  const std::string cacheName = title + "." + name;
  if (cache != nullptr) {
    std::string cached;
    if (cache->Find(cacheName, cached)) return cached == kNilProperty ? std::string() : cached;
  }

  std::string value;
  bool known = true;
  if (TIniFile32* ini = links.PropertiesFile()) {
    if (title.empty()) {
      value = ini->ReadString(kDefaultsSection, name, "");
    } else {
      const std::string def = ReplaceAll(ini->ReadString(kDefaultsSection, name, ""), "%$%", "=");
      std::string section;
      known = SectionOf(title, section);
      value = known ? ini->ReadString(section, name, def) : def;
    }
    value = DecodePropertyValue(value);
  }
  if (value.empty()) value = CompileVariables().GetValue(name);
  // A title the store does not know may name a topic made later: its answer
  // is not kept.
  if (cache != nullptr && known) cache->SetValue(cacheName, value.empty() ? kNilProperty : value);
  return value;
}

void WriteObjectProperty(const std::string& title, const std::string& name, const std::string& value) {
  if (name.empty()) return;
  TIniFile32* ini = ObjectPropertyLinks().PropertiesFile();
  if (ini == nullptr) return;
  if (PutProperty(*ini, title, name, value) && !value.empty()) ini->UpdateFile();
}

void WriteObjectPropertyForTopics(const TStringList* titles, const std::string& name, const std::string& value) {
  if (titles == nullptr || name.empty()) return;
  TIniFile32* ini = ObjectPropertyLinks().PropertiesFile();
  if (ini == nullptr) return;
  bool written = false;
  for (int i = 0; i < titles->Count(); ++i) written = PutProperty(*ini, (*titles)[i], name, value) || written;
  if (written && !value.empty()) ini->UpdateFile();
}

int ReadObjectProperties(const std::string& title, TStringList* list) {
  if (list == nullptr) return 0;
  TIniFile32* ini = ObjectPropertyLinks().PropertiesFile();
  std::string section;
  if (ini == nullptr || !SectionOf(title, section)) return 0;
  TStringList keys;
  ini->ReadSection(section, keys);
  for (int i = 0; i < keys.Count(); ++i) list->Add(keys[i] + "=" + ini->ReadString(section, keys[i], ""));
  return keys.Count();
}

void RefreshObjectPropertyFile() { ObjectPropertyLinks().PropertiesFile(); }
