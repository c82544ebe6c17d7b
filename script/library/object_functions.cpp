// Built-ins over object properties, the glossary, the current topic's
// footnotes, translations and the object library's settings.
#include <string>
#include <vector>

#include "project/object/vr_project.h"
#include "project/store/topic_store.h"
#include "publish/engine/script_side_effects.h"
#include "publish/links/link_targets.h"
#include "publish/pages/def_link.h"
#include "script/library/library_functions.h"
#include "script/library/native_helpers.h"
#include "script/library/outline_functions.h"
#include "services/files/paths.h"
#include "services/ini/app_ini.h"
#include "services/ini/ini_file.h"
#include "services/text/encoding.h"
#include "services/toolbox/object_properties.h"
#include "services/toolbox/topic_data.h"

using namespace scriptlib;

namespace {

// A project counts as open only when it exists and has a project file name. AppIniValue and
// GetBibliObj use VrProject directly instead.
TkaskVrProject* OpenProject() {
  TkaskVrProject* project = VrProject();
  return project != nullptr && !project->ProjectFile.empty() ? project : nullptr;
}

TIniFile32* PropertiesFile() {
  TkaskVrProject* project = OpenProject();
  return project != nullptr ? project->GetTopicPropertiesIni() : nullptr;
}

// Reads the key from the application ini, in the section named after the project. The default is
// returned when either the project or the ini is missing.
std::string AppIniValue(const std::string& key, const std::string& def) {
  TkaskVrProject* project = VrProject();
  TIniFile32* ini = GetAppIni();
  return project != nullptr && ini != nullptr ? ini->ReadString(project->GetProjectName(), key, def) : def;
}

// The glossary entry i: "term=definition", or a term whose definition is the
// text of its definition topic "DEF_" + term.
bool GlossaryEntry(int i, std::string& term, std::string& definition) {
  const TStringList& defs = StoreLists().Definitions;
  // An index out of range gives false, so GetDefTerme and GetDef then return empty text.
  if (i < 0 || i >= defs.Count()) return false;
  const std::string& line = defs[i];
  const std::size_t eq = line.find('=');
  // "API=Interface" gives the term API and the definition Interface. A plain "API" reads the text
  // of the topic DEF_API.
  if (eq != std::string::npos) {
    term = line.substr(0, eq);
    definition = line.substr(eq + 1);
  } else {
    term = line;
    definition = ReadTopicText("DEF_" + term);
  }
  return true;
}

// The project's language code: the first two letters of its setting.
std::string ProjectLanguageCode() {
  TIniFile32* ini = ProjectIni();
  const std::string setting = ini != nullptr ? ini->ReadString("langues", "lang", "FR \"French\"") : "FR \"French\"";
  // A setting shorter than 3 characters gives "fr". The default setting gives "fr" too, from its
  // first two letters lower-cased.
  return setting.size() < 3 ? std::string("fr") : AnsiLowerCase(setting.substr(0, 2));
}

}  // namespace

void RegisterObjectFunctions() {
  // The two lists are refilled side by side, so the value at index i belongs to the key at index
  // i. A line without '=' gives the whole line as key and an empty value. If either list argument
  // is invalid or there is no properties file, both lists are left unchanged and 0 is returned.
  RebindNative("GetObjets", [](TNativeCall& c) {
    TStringList* keys = ScriptStringList(c.Arg(1));
    TStringList* values = ScriptStringList(c.Arg(2));
    if (keys == nullptr || values == nullptr || PropertiesFile() == nullptr) return TVariant::Int(0);
    keys->Clear();
    values->Clear();
    TStringList lines;
    ReadObjectProperties(TopicTitleArgument(c.Arg(0)), &lines);
    for (int i = 0; i < lines.Count(); ++i) {
      const std::string& line = lines[i];
      const std::size_t eq = line.find('=');
      keys->Add(line.substr(0, eq));
      values->Add(eq == std::string::npos ? std::string() : DecodePropertyValue(line.substr(eq + 1)));
    }
    return TVariant::Int(keys->Count());
  });
  RebindNative("GetObjet", [](TNativeCall& c) {
    return TVariant::Str(ReadObjectProperty(TopicTitleArgument(c.Arg(0)), Text(c, 1)));
  });
  RebindNative("SetObjet", [](TNativeCall& c) {
    // Writes only while script side effects are on and a current topic exists. Otherwise the call
    // does nothing and raises no error.
    if (ScriptSideEffects) {
      const std::string title = CurrentTopicTitle();
      if (!title.empty()) WriteObjectProperty(title, Text(c, 0), Text(c, 1));
    }
    return Nothing();
  });
  RebindNative("SetGlobalObjet", [](TNativeCall& c) {
    if (ScriptSideEffects) WriteObjectProperty("", Text(c, 0), Text(c, 1));
    return Nothing();
  });
  RebindNative("SetObjetTopic", [](TNativeCall& c) {
    if (ScriptSideEffects) {
      const std::string title = TopicTitleArgument(c.Arg(0));
      if (!title.empty()) WriteObjectProperty(title, Text(c, 1), Text(c, 2));
    }
    return Nothing();
  });
  RebindNative("GetTopicLang", [](TNativeCall& c) {
    TIniFile32* properties = PropertiesFile();
    if (properties == nullptr || ProjectIni() == nullptr) return TVariant::Str("");
    // The topic's own _LANG_ value in section "objets.<record>" wins. A negative record or a
    // missing value falls back to the project's language code.
    const int record = GetTopicRecord(TopicTitleArgument(c.Arg(0)));
    const std::string section = "objets." + IntToStr(record);
    if (record >= 0 && properties->ValueExists(section, "_LANG_"))
      return TVariant::Str(properties->ReadString(section, "_LANG_", ""));
    return TVariant::Str(ProjectLanguageCode());
  });
  RebindNative("LangToTxt", [](TNativeCall& c) {
    TkaskVrProject* project = OpenProject();
    return TVariant::Str(project != nullptr ? project->TranslateText(Text(c, 0)) : Text(c, 0));
  });

  // ---- the glossary
  RebindNative("GetDefCount", [](TNativeCall&) { return TVariant::Int(StoreLists().Definitions.Count()); });
  RebindNative("GetDefTerme", [](TNativeCall& c) {
    std::string term, definition;
    return TVariant::Str(GlossaryEntry(c.Arg(0).ToInt(), term, definition) ? term : std::string());
  });
  RebindNative("GetDef", [](TNativeCall& c) {
    std::string term, definition;
    if (!GlossaryEntry(c.Arg(0).ToInt(), term, definition)) return TVariant::Str("");
    // A bracketed part in front (a category of the term) is not shown.
    if (definition.starts_with("[")) {
      // "[Tech] a protocol" becomes " a protocol": the space after the bracket stays. A bracket
      // that is never closed is kept as it is.
      const std::size_t close = definition.find(']', 1);
      if (close != std::string::npos) definition.erase(0, close + 1);
    }
    return TVariant::Str(definition);
  });

  // ---- what the publication collected: pages linking each glossary term, external links
  RebindNative("GetDefLinkCount", [](TNativeCall& c) { return TVariant::Int(DefinitionLinks().GetCount(Text(c, 0))); });
  RebindNative("GetDefLink", [](TNativeCall& c) {
    return TVariant::Str(DefinitionLinks().GetPage(Text(c, 0), c.Arg(1).ToInt()));
  });
  RebindNative("GetUrlCount", [](TNativeCall&) {
    return TVariant::Int(static_cast<int>(LinkState().ExternalLinks.size()));
  });
  RebindNative("GetUrl", [](TNativeCall& c) {
    const std::vector<std::string>& links = LinkState().ExternalLinks;
    const int index = c.Arg(0).ToInt();
    if (index < 0 || index >= static_cast<int>(links.size()))
      Fail(c, "indice de liste hors limites (" + IntToStr(index) + ")");
    // "caption=address", split at the first "=": addresses often hold one, captions seldom do.
    const std::string& entry = links[static_cast<std::size_t>(index)];
    const std::size_t equal = entry.find('=');
    // "Site=page?a=b" gives the caption Site and the address page?a=b. An entry without "=" gives
    // the whole entry as caption and an empty address.
    c.Arg(1) = TVariant::Str(entry.substr(0, equal));
    c.Arg(2) = TVariant::Str(equal == std::string::npos ? std::string() : entry.substr(equal + 1));
    return Nothing();
  });

  // ---- footnotes of the current topic
  RebindNative("GetTitreNotes", [](TNativeCall&) { return TVariant::Str(AppIniValue("TitreNote", "")); });
  RebindNative("GetNotes", [](TNativeCall& c) {
    // The start and end markers and the roman flag are written back even when the list arguments
    // are invalid. Roman is true for "1" or any case of "true".
    c.Arg(2) = TVariant::Str(AppIniValue("StartNote", ""));
    c.Arg(3) = TVariant::Str(AppIniValue("EndNote", ""));
    const std::string roman = AppIniValue("romain", "0");
    c.Arg(4) = TVariant::Bool(roman == "1" || SameText(roman, "true"));
    TStringList* ids = ScriptStringList(c.Arg(0));
    TStringList* texts = ScriptStringList(c.Arg(1));
    if (ids == nullptr || texts == nullptr || OpenProject() == nullptr) return TVariant::Int(0);
    // References to another topic's note (":record@id") are resolved in the
    // note sections of the active language.
    ReadTopicFootnotes(CurrentTopicTitle());
    // The footnote ids and texts just read are copied into the script's lists, pair by pair.
    ids->Assign(FootnoteIds());
    texts->Assign(FootnoteTexts());
    return TVariant::Int(ids->Count());
  });

  RebindNative("GetBibliObj", [](TNativeCall& c) {
    TkaskVrProject* project = VrProject();
    if (project == nullptr) return TVariant::Str(Text(c, 2));
    // A missing project or a missing Biblioth.ini gives the third argument. Otherwise the first
    // argument is read as the section and the second as the key, with the third as the default.
    const std::string file = project->WorkFolder() + "SYSTEM.VRN/Biblioth.ini";
    if (!FileExists(file)) return TVariant::Str(Text(c, 2));
    TIniFile32 ini(file);
    return TVariant::Str(ini.ReadString(Text(c, 0), Text(c, 1), Text(c, 2)));
  });
}
