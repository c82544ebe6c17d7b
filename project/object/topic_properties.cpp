// The per-topic properties file (".BRO"): the project's INI of properties
// attached to single topics and of a few project-wide lists.
#include <vector>

#include "project/object/vr_project.h"
#include "services/files/file_routines.h"
#include "services/files/paths.h"

namespace {

// Writes through the INI without saving after each value; the file is written
// once when the holder goes, when automatic saving was on or when asked.
class TBatchWrite {
 public:
  // Remembers the INI's AutoSave setting and switches it off, so every write made while the holder
  // lives stays in memory until a single UpdateFile.
  TBatchWrite(TIniFile32& ini, bool alwaysSave) : ini_(ini), autoSave_(ini.AutoSave), alwaysSave_(alwaysSave) {
    ini_.AutoSave = false;
  }
  // AutoSave is put back first; with alwaysSave false the file is written only if AutoSave was on
  // before, so a caller that had it off keeps its writes unsaved.
  ~TBatchWrite() {
    ini_.AutoSave = autoSave_;
    if (autoSave_ || alwaysSave_) {
      try {
        ini_.UpdateFile();
      } catch (const std::exception&) {
        // A destructor raises nothing: callers that must know call Save first.
      }
    }
  }
  // Writes now, and reports a failure.
  void Save() {
    // Errors from UpdateFile reach the caller here; the destructor then writes once more under the
    // same condition.
    if (autoSave_ || alwaysSave_) ini_.UpdateFile();
  }

 private:
  TIniFile32& ini_;
  bool autoSave_;
  bool alwaysSave_;
};

// Reads every key of the section, then each key's value in the order ReadSection gives the keys;
// an absent section yields an empty vector.
std::vector<std::string> SectionValues(TIniFile32& ini, const std::string& section) {
  TStringList keys;
  ini.ReadSection(section, keys);
  std::vector<std::string> values;
  for (int i = 0; i < keys.Count(); ++i) values.push_back(ini.ReadString(section, keys[i], ""));
  return values;
}

// The test is case-insensitive, so "Intro" and "INTRO" count as the same entry.
bool Holds(const std::vector<std::string>& values, const std::string& text) {
  for (const std::string& v : values)
    if (AnsiSameText(v, text)) return true;
  return false;
}

bool IsWebLink(const std::string& link) { return StartsText("url:", link); }

}  // namespace

TIniFile32* TkaskVrProject::GetTopicPropertiesIni() {
  // An INI whose file name is empty or starts with '.' has no project folder in its name; it is
  // dropped and reopened beside the current ProjectFile.
  if (TopicProperties && (TopicProperties->FileName.empty() || TopicProperties->FileName[0] == '.')) TopicProperties.reset();
  if (!TopicProperties) TopicProperties = std::make_unique<TIniFile32>(ChangeFileExt(ProjectFile, ".BRO"));
  return TopicProperties.get();
}

void TkaskVrProject::FlushTopicPropertiesIni() {
  TIniFile32* ini = GetTopicPropertiesIni();
  // Reload rereads the file just written, so the in-memory INI matches the disk.
  ini->UpdateFile();
  ini->Reload();
}

int TkaskVrProject::GetTopicMapId(const std::string& title) {
  const int id = GetTopicPropertiesIni()->ReadInteger("MAPID", title, -1);
  // A missing key reads as -1; values at or below zero are shifted up by one, so -1 gives 0, 0
  // gives 1, and 5 stays 5.
  return id <= 0 ? id + 1 : id;
}

// ==================================================================== associated objects

void TkaskVrProject::AddAssociatedObjects(const TStringList* names) {
  if (names == nullptr) return;
  TIniFile32& ini = *GetTopicPropertiesIni();
  const std::string section = "ObjetsAssocies." + GetProjectName();
  std::vector<std::string> values = SectionValues(ini, section);
  for (int i = 0; i < names->Count(); ++i)
    if (!Holds(values, (*names)[i])) values.push_back((*names)[i]);
  // Without alwaysSave the file is written only when AutoSave was on; the section is erased and
  // renumbered o0, o1, ... so keys stay dense.
  TBatchWrite batch(ini, false);
  ini.EraseSection(section);
  for (std::size_t i = 0; i < values.size(); ++i) ini.WriteString(section, "o" + IntToStr(static_cast<long long>(i)), values[i]);
  batch.Save();
}

void TkaskVrProject::GetAssociatedObjects(TStringList* list) {
  if (list == nullptr) return;
  list->Clear();
  for (const std::string& v : SectionValues(*GetTopicPropertiesIni(), "ObjetsAssocies." + GetProjectName())) list->Add(v);
}

// ==================================================================== see-also links

bool TkaskVrProject::SeeAlsoSection(const std::string& title, std::string& section) {
  // GetTopicId answers "-1" for a title the store does not hold, and such a topic has no see-also
  // section.
  const std::string id = GetTopicId(title);
  if (id == "-1") return false;
  section = "voiraussi." + id;
  return true;
}

std::vector<std::string> TkaskVrProject::SeeAlsoValues(const std::string& section) {
  return SectionValues(*GetTopicPropertiesIni(), section);
}

void TkaskVrProject::WriteSeeAlsoSection(const std::string& section, const std::vector<std::string>& values) {
  TIniFile32& ini = *GetTopicPropertiesIni();
  ini.EraseSection(section);
  // Erasing first and numbering v0 to v(n-1) keeps the keys dense, which AddReciprocalLink relies
  // on when it appends under v<count>.
  for (std::size_t i = 0; i < values.size(); ++i) ini.WriteString(section, "v" + IntToStr(static_cast<long long>(i)), values[i]);
}

// The linked topic lists `title` among its own links too; a topic the store
// does not hold gets nothing.
void TkaskVrProject::AddReciprocalLink(const std::string& title, const std::string& link) {
  if (IsWebLink(link)) return;
  std::string section;
  if (!SeeAlsoSection(link, section)) return;
  std::vector<std::string> values = SeeAlsoValues(section);
  if (Holds(values, title)) return;
  // Appends under the next free key: with v0 and v1 present, the title goes in as v2.
  GetTopicPropertiesIni()->WriteString(section, "v" + IntToStr(static_cast<long long>(values.size())), title);
}

std::string TkaskVrProject::GetSeeAlsoLinks() {
  std::string section;
  if (!SeeAlsoSection(CurrentTopic, section)) return std::string();
  TStringList lines;
  for (const std::string& v : SeeAlsoValues(section)) lines.Add(v);
  return lines.Text();
}

void TkaskVrProject::SetSeeAlsoLinks(const std::string& text) {
  std::string section;
  if (!SeeAlsoSection(CurrentTopic, section)) return;
  TIniFile32& ini = *GetTopicPropertiesIni();
  // alwaysSave makes one file write cover the topic's own list and every reciprocal entry.
  TBatchWrite batch(ini, true);
  TStringList lines;
  lines.SetText(text);
  std::vector<std::string> links;
  for (int i = 0; i < lines.Count(); ++i)
    if (!Trim(lines[i]).empty()) links.push_back(lines[i]);
  WriteSeeAlsoSection(section, links);
  for (const std::string& link : links) AddReciprocalLink(CurrentTopic, link);
  batch.Save();
}

void TkaskVrProject::AddSeeAlsoLink(const std::string& title, const std::string& link) {
  const std::string owner = title.empty() ? CurrentTopic : title;
  std::string section;
  if (!SeeAlsoSection(owner, section)) return;
  TIniFile32& ini = *GetTopicPropertiesIni();
  {
    TBatchWrite batch(ini, true);
    std::vector<std::string> values = SeeAlsoValues(section);
    // A link already listed leaves early without UpdateTopicButtons; the batch's destructor still
    // writes the file.
    if (Holds(values, link)) return;
    values.push_back(link);
    WriteSeeAlsoSection(section, values);
    // Every listed link is offered a reciprocal entry, not only the new one; AddReciprocalLink
    // skips those already present.
    for (const std::string& v : values) AddReciprocalLink(owner, v);
    batch.Save();
  }
  UpdateTopicButtons();
}

void TkaskVrProject::RemoveSeeAlsoLink(const std::string& title, const std::string& link) {
  std::string section;
  if (!SeeAlsoSection(title.empty() ? CurrentTopic : title, section)) return;
  TIniFile32& ini = *GetTopicPropertiesIni();
  TBatchWrite batch(ini, true);
  std::vector<std::string> values = SeeAlsoValues(section);
  for (std::size_t i = 0; i < values.size(); ++i) {
    // Only the first case-insensitive match is removed, and the section is rewritten only when a
    // match was found.
    if (AnsiSameText(values[i], link)) {
      values.erase(values.begin() + static_cast<std::ptrdiff_t>(i));
      WriteSeeAlsoSection(section, values);
      break;
    }
  }
  batch.Save();
}

bool TkaskVrProject::GetFootnoteSection(const std::string& title, std::string& section) {
  const std::string id = GetTopicId(title);
  if (id == "-1") return false;
  // Footnotes are kept per language: the suffix sits between "notesbas" and the topic id.
  section = "notesbas" + GetLanguageSuffix() + "." + id;
  return true;
}

// ==================================================================== the run copy

void TkaskVrProject::BeginPropertiesRunCopy() {
  if (ProjectFile.empty()) return;
  const std::string file = ChangeFileExt(ProjectFile, ".BRO");
  // Pending values are saved before the ".br_" copy is taken, then the INI is reopened with
  // AutoSave off so the run's writes do not reach the disk by themselves.
  GetTopicPropertiesIni()->UpdateFile();
  CopyFileForced(file, ChangeFileExt(ProjectFile, ".br_"));
  TopicProperties.reset();
  GetTopicPropertiesIni()->AutoSave = false;
  inPropertiesRun_ = true;
}

void TkaskVrProject::EndPropertiesRunCopy() {
  if (!inPropertiesRun_) return;
  inPropertiesRun_ = false;
  TopicProperties.reset();
  const std::string copy = ChangeFileExt(ProjectFile, ".br_");
  if (FileExists(copy)) {
    try {
      // The saved copy replaces the properties file, and the copy is deleted only when that
      // replacement succeeded.
      if (CopyFileForced(copy, ChangeFileExt(ProjectFile, ".BRO"))) DeleteFile(copy);
    } catch (const std::exception&) {
      // The properties file keeps what the run left in it.
    }
  }
  GetTopicPropertiesIni();
  // Values read or written during the run are those the run dropped.
  if (PropertyCache) PropertyCache->Clear();
  if (InclusionCache) InclusionCache->Clear();
}
