/*
 * Adapts the open project to the publish driver's TPublishProject interface. Every method goes
 * through Open(), which yields the project only when one exists and its project file path is set;
 * otherwise each method returns an empty string, 0, false, -1, the text it was given or the base
 * class's answer. Reading a topic's text (TopicText, GeneratedTopicText) makes that topic the
 * project's current one through MakeCurrent, and TopicText keeps the topic's entry macros for
 * TopicMacros. BeginPublication saves the editor's current topic and index and EndPublication puts
 * them back, so a run must be bracketed by that pair. Settings, keywords, style sheets, glossary
 * and CHM values come from the project's INI files and its settings store.
 */
#include "publish/engine/vr_publish_project.h"

#include <set>

#include "project/containers/kask_storage.h"
#include "project/containers/keyword_store.h"
#include "project/store/end_of_body.h"
#include "services/publication_state/publish_state.h"
#include "services/toolbox/object_properties.h"
#include "project/object/compile_log.h"
#include "project/object/project_publication.h"
#include "project/object/vr_project.h"
#include "project/store/dyna_topic.h"
#include "project/store/link_list.h"
#include "project/store/outline.h"
#include "project/store/picture_list.h"
#include "project/store/project_file.h"
#include "platform/vcl/sysutils.h"
#include "project/store/topic_store.h"
#include "publish/engine/field_context.h"
#include "publish/engine/publication_root.h"
#include "services/files/paths.h"
#include "services/ini/ini_file.h"
#include "services/projects/project_routines.h"
#include "services/projects/topic_inclusion.h"
#include "services/toolbox/colour_routines.h"
#include "services/toolbox/page_names.h"
#include "topic/markup/image_topic.h"
#include "topic/markup/topic_context.h"

namespace {
// A project object whose file path is empty counts as not open. Each method calls this again, so a
// project opened or closed between two calls is seen by the next one.
TkaskVrProject* Open() { return VrProject() && !VrProject()->ProjectFile.empty() ? VrProject() : nullptr; }
}  // namespace

bool TVrPublishProject::IsOpen() const { return Open() != nullptr; }
std::string TVrPublishProject::ProjectFile() const { return Open() ? Open()->ProjectFile : std::string(); }
std::string TVrPublishProject::ProjectName() const { return Open() ? Open()->GetProjectName() : std::string(); }
std::string TVrPublishProject::PublicationName() const { return Open() ? Open()->GetPublicationName() : std::string(); }
std::string TVrPublishProject::CurrentLanguage() const { return Open() ? Open()->GetCurrentLanguage() : std::string(); }
std::string TVrPublishProject::ProfileName() const { return Open() ? Open()->ActiveProfile : std::string(); }

// The publication root is used whenever it is set; only an empty root falls back to the project
// folder.
std::string TVrPublishProject::OutputRoot() const {
  const std::string root = PublicationRoot();
  if (!root.empty()) return root;
  return Open() ? Open()->ProjectFolder : std::string();
}

int TVrPublishProject::OutlineCount() const { return Open() ? Open()->GetPublishedTopicCount() : 0; }
std::string TVrPublishProject::OutlineTitle(int index) const {
  return Open() ? Open()->GetPublishedTopicTitle(index) : std::string();
}
// Outline line i holds topic number i - 1.
std::string TVrPublishProject::TopicPage(int index) const {
  // Only the file name of the page path is kept, without its folder.
  return ExtractFileName(GetTopicHtmlFileNameByIndex(index - 1));
}
bool TVrPublishProject::IsPublished(int index) const {
  return Open() && Open()->IsTopicPublished(OutlineTitle(index));
}
int TVrPublishProject::ContextNumber(const std::string& title) { return Open() ? Open()->GetTopicMapId(title) : 0; }
int TVrPublishProject::TopicStyle(int index) const { return Open() ? GetTopicStyle(OutlineTitle(index)) : 0; }

// The settings store is read without being changed, while the main window
// may hold it open.
std::string TVrPublishProject::SettingsStreamText(const std::string& stream) const {
  if (!Open()) return {};
  // The store sits beside the project file and has the same base name with the extension ".rvr".
  const std::string store = ChangeFileExt(Open()->ProjectFile, ".rvr");
  if (!FileExists(store)) return {};
  try {
    TkaskStorage storage;
    storage.OpenFile(store);
    // A missing store, a store that does not open, or an exception while reading all give an empty
    // string, so an absent stream cannot be told from an empty one.
    return storage.IsOpen() ? storage.ReadText(stream) : std::string();
  } catch (const std::exception&) {
    return {};
  }
}

std::string TVrPublishProject::ProjectFileOf(const std::string& name) const { return GetProjectFilePath(name); }

std::string TVrPublishProject::StartPageOf(const std::string& name) const {
  TkaskVrProject* p = Open();
  // The key "Page acceuil" is read in the section named by `name`; with no INI or no key the page
  // is "index".
  return p && p->AppIni ? p->AppIni->ReadString(name, "Page acceuil", "index") : std::string("index");
}

TLog* TVrPublishProject::Log() { return Open() ? Open()->Log.get() : nullptr; }
int TVrPublishProject::EditorTopicIndex() const { return Open() ? GetCurrentTopicIndex() : -1; }
std::string TVrPublishProject::EditorTopicTitle() const { return Open() ? Open()->CurrentTopic : std::string(); }
void TVrPublishProject::ClearGeneratedTopics() { DynaTopics().Clear(); }
void TVrPublishProject::AddImageName(const std::string& name) { ::AddImageName(name); }

void TVrPublishProject::BeginPublication() {
  TkaskVrProject* p = Open();
  if (!p) return;
  editorTopic_ = p->CurrentTopic;
  editorIndex_ = p->CurrentIndex;
  // Marks that there is an editor position to restore; EndPublication restores it once and clears
  // the mark.
  editorSaved_ = true;
  p->BeginPublication();
  // What the run writes to the keyword file is kept in memory: a save per
  // write would rewrite the whole file each time. The run's copy is dropped
  // at its end.
  if (TIniFile32* keywords = p->GetKeywordIni()) keywords->AutoSave = false;
}

// The store's current topic goes back to the editor's, so that a save
// writes the editor's text to its own record; the editor's index follows the
// outline's selection.
void TVrPublishProject::EndPublication(int editorTopicIndex) {
  TkaskVrProject* p = Open();
  if (!p) return;
  p->EndPublication();
  CurrentTopicPosition = 0;
  // Without a preceding BeginPublication, or on a second call, the current topic and index are
  // left as they are.
  if (editorSaved_) {
    p->CurrentTopic = editorTopic_;
    p->CurrentIndex = editorIndex_;
    editorSaved_ = false;
  }
  // The store moves to the given topic only when the index is valid and differs from the one
  // already current.
  if (editorTopicIndex >= 0 && editorTopicIndex != GetCurrentTopicIndex()) GotoTopicIndex(editorTopicIndex);
  // A positive outline selection overrides the index just restored.
  if (const int selected = p->Tree().SelectedItem(); selected > 0) p->CurrentIndex = selected;
}

// The topic becomes the current one, as the page writers expect of a topic
// in work; its text carries the end-of-body mark for the web page frame.
std::string TVrPublishProject::TopicText(int index) {
  if (!Open()) return {};
  // The outline title is mapped to its store record; a negative record means the topic has none,
  // and the text is empty.
  const int record = GetTopicRecord(OutlineTitle(index));
  if (record < 0) return {};
  const bool saved = EndOfBodyMarking;
  // The end-of-body flag is set for this load only, on when the HTML output is on, then restored
  // so later loads see their old setting.
  EndOfBodyMarking = PublishState().OutputHtml;
  const bool loaded = LoadTopicByIndex(record);
  EndOfBodyMarking = saved;
  if (!loaded) return {};
  // The topic becomes current only after a successful load; a failed load leaves the current topic
  // as it was.
  MakeCurrent(OutlineTitle(index));
  TTopicProperties props;
  GetCurrentTopicProperties(props);
  // Overwritten on every successful call, so TopicMacros answers for the topic read last, whatever
  // title it is asked about.
  macros_ = props.EntryMacros;
  return CurrentText();
}

void TVrPublishProject::MakeCurrent(const std::string& title) {
  TkaskVrProject* p = Open();
  if (!p) return;
  // A generated topic has no line: it is known by its name alone.
  p->CurrentTopic = title;
  // The outline line is looked up by text, and the position in the topic is reset to its start.
  p->CurrentIndex = p->Tree().GetTextItem(title);
  CurrentTopicPosition = 0;
}

std::string TVrPublishProject::TopicProperty(const std::string& title, const std::string& key) const {
  return Open() ? ReadObjectProperty(title, key) : std::string();
}

std::vector<std::string> TVrPublishProject::TopicKeywords(const std::string& title) const {
  std::vector<std::string> out;
  TkaskVrProject* p = Open();
  if (!p || !p->TopicKeywords) return out;
  TkaskTopicKeyWord* topic = p->TopicKeywords->FindTopic(title);
  if (!topic) return out;
  for (int i = 0; i < topic->Count(); ++i) {
    std::string entry = topic->GetKeyWord(i);
    const std::string group = topic->GetGroup(i);
    // A group counts only when it is a single character. For example keyword "Print", group "A",
    // subkeyword "Preview" gives "A%Print>Preview"; with group "AB" and no subkeyword it gives
    // "Print".
    if (group.size() == 1) entry = group + "%" + entry;
    const std::string sub = topic->GetSubKeyWord(i);
    if (!sub.empty()) entry += ">" + sub;
    out.push_back(entry);
  }
  return out;
}

int TVrPublishProject::PageDocType() const {
  TkaskVrProject* p = Open();
  if (!p || !p->AppIni) return 0;
  const int type = p->AppIni->ReadInteger(p->GetProjectName(), "doctype", 0);
  // Any value outside 0 to 3, such as 5 or -1, is read as 0.
  return type < 0 || type > 3 ? 0 : type;
}

std::string TVrPublishProject::TopicMacros(const std::string& title) const {
  (void)title;
  return macros_;
}

std::vector<TProjectStyleSheet> TVrPublishProject::StyleSheets() const {
  std::vector<TProjectStyleSheet> sheets;
  TkaskVrProject* project = Open();
  if (project == nullptr) return sheets;
  TStringList paths;
  project->GetProjectSheetPaths(paths);
  TIniFile32* ini = ProjectCfgIni();
  for (int i = 0; i < paths.Count(); ++i) {
    TProjectStyleSheet sheet;
    sheet.Path = paths[i];
    // A path whose file name is empty after separator normalisation, such as one ending in a
    // separator, gives no sheet.
    const std::string name = ExtractFileName(NormalizeSeparators(paths[i]));
    if (name.empty()) continue;
    // The medium is looked up by file name in the "CSS.media" section and is "screen" when there
    // is no configuration file or no entry.
    sheet.Medium = ini != nullptr ? ini->ReadString("CSS.media", name, "screen") : std::string("screen");
    if (project->CssConditionalComments) sheet.BrowserCondition = project->CssConditionalComments->Values(name);
    if (project->CssConditionalInclusion) sheet.Inclusion = project->CssConditionalInclusion->Values(name);
    sheets.push_back(std::move(sheet));
  }
  return sheets;
}

std::string TVrPublishProject::PicturePath(const std::string& name) const {
  // An empty name is not resolved and gives an empty path.
  return Open() != nullptr && !name.empty() ? ResolveImagePath(name) : std::string();
}

std::string TVrPublishProject::TopicStyleText(const std::string& title, const std::string& medium) const {
  return Open() != nullptr ? Open()->GetTopicCss(title, medium) : std::string();
}

int TVrPublishProject::OutlineLevel(int index) const {
  return Open() ? Open()->GetPublishedTopicLevel(index) : TPublishProject::OutlineLevel(index);
}

std::vector<std::string> TVrPublishProject::GeneratedTopics() const {
  std::vector<std::string> names;
  // Read from the generated-topic list in its stored order, whether or not a project is open.
  for (int i = 0; i < DynaTopics().Count(); ++i) names.push_back(DynaTopics().GetNameAt(i));
  return names;
}

std::string TVrPublishProject::GeneratedTopicText(const std::string& name) {
  // A name not in the generated-topic list gives empty text; a known one is made current before
  // its text is returned.
  if (!Open() || DynaTopics().IndexOf(name) < 0) return {};
  MakeCurrent(name);
  // The text is prefixed with what GetNoSourcePrefix gives for the name.
  return GetNoSourcePrefix(name) + DynaTopics().GetText(name);
}

TTopicPageFeatures TVrPublishProject::TopicPageFeatures(const std::string& title) {
  TTopicPageFeatures f;
  TkaskVrProject* p = Open();
  // The topic is loaded into the project's image topic; with none, or if the load fails, the
  // default features are returned.
  if (!p || !p->EditTopic || !p->EditTopic->LoadTopic(title)) return f;
  const TImageTopic& topic = *p->EditTopic;
  f.FixedZone = topic.HasFixedZone;
  f.Animations = topic.HasAnimation;
  f.Rollovers = topic.HasMultiStateButton;
  f.Expand = topic.HasExtraLinkPart;
  for (int i = 0; i < topic.HeadLines.Count(); ++i) f.HeadLines.push_back(topic.HeadLines[i]);
  for (int i = 0; i < topic.TargetsFound.Count(); ++i) {
    int style = 0;
    bool listed = false;
    // A target is a popup target only when its compile information is found (non-zero return) and
    // its style is 2.
    if (GetTopicCompileInfo(topic.TargetsFound[i], style, listed) != 0 && style == 2)
      f.PopupTargets.push_back(topic.TargetsFound[i]);
  }
  f.OnLoad = topic.LoadScript;
  f.BodyAttributes = topic.BodyAttributes;
  // Colours are resolved to RGB before being written as HTML hex.
  f.FixedZoneColour = ColorToHtmlHex(ColorToRGB(topic.FixedZoneColor));
  f.MainBodyColour = ColorToHtmlHex(ColorToRGB(topic.ScrollZoneColor));
  return f;
}

bool TVrPublishProject::InContents(int index) const {
  if (!Open()) return false;
  const std::string title = OutlineTitle(index);
  int style = 0;
  bool listed = false;
  // All three must hold: compile information found, the listed flag set, and the publication
  // marking the title as published.
  return GetTopicCompileInfo(title, style, listed) != 0 && listed && ProjectPublication().IsPublishedTopic(title);
}

std::string TVrPublishProject::DisplayTitle(const std::string& title) const {
  return Open() ? GetTopicTitle(title) : title;
}

std::string TVrPublishProject::TranslateText(const std::string& text) const {
  return Open() ? Open()->TranslateText(text) : text;
}

std::string TVrPublishProject::ProjectKey(const std::string& key, const std::string& fallback) const {
  TkaskVrProject* p = Open();
  // Read in the section named after the current project, with the caller's fallback when there is
  // no INI or no key.
  return p && p->AppIni ? p->AppIni->ReadString(p->GetProjectName(), key, fallback) : fallback;
}

std::string TVrPublishProject::LinkedProjectKey(const std::string& project, const std::string& key) const {
  TkaskVrProject* p = Open();
  // The section is the one named by `project`; the default is empty.
  return p && p->AppIni ? p->AppIni->ReadString(project, key, "") : std::string();
}

std::string TVrPublishProject::Copyright() const { return DefaultTopicContext().SubstituteFields("[#8]"); }
std::string TVrPublishProject::ChmContentsFontName() const {
  return Open() ? Open()->GetChmTocFontName() : TPublishProject::ChmContentsFontName();
}
std::string TVrPublishProject::ChmContentsFontSize() const {
  return Open() ? Open()->GetChmTocFontSize() : TPublishProject::ChmContentsFontSize();
}

int TVrPublishProject::ChmImageNumber(const std::string& title) const {
  TIniFile32* ini = Open() ? Open()->GetTopicPropertiesIni() : nullptr;
  // -1 when there is no properties INI or the title has no entry in "chm_index".
  return ini ? ini->ReadInteger("chm_index", title, -1) : -1;
}

std::string TVrPublishProject::WebHelpStyles() const {
  TkaskVrProject* p = Open();
  return p && p->Compilation ? p->Compilation->GetWebHelpStyles() : std::string();
}

std::vector<std::pair<std::string, std::string>> TVrPublishProject::GlossaryTerms() const {
  std::vector<std::pair<std::string, std::string>> terms;
  TkaskVrProject* p = Open();
  TIniFile32* ini = p ? p->GetTopicPropertiesIni() : nullptr;
  if (ini == nullptr) return terms;
  // The section name is "DEF" followed by the language suffix, so each language has its own
  // glossary.
  const std::string section = "DEF" + p->GetLanguageSuffix();
  TStringList keys;
  ini->ReadSection(section, keys);
  std::set<std::string> seen;  // a term once, whatever its case
  for (int i = 0; i < keys.Count(); ++i) {
    const std::string term = keys[i];
    // Empty keys are skipped, and the first spelling wins: keys "Menu" then "MENU" give the single
    // term "Menu" with the definition read under "Menu".
    if (!term.empty() && seen.insert(AnsiLowerCase(term)).second)
      terms.emplace_back(term, ini->ReadString(section, term, ""));
  }
  return terms;
}

std::string TVrPublishProject::ProjectStyleName(int index) const {
  // An index outside the project's style names, or a name left empty, falls back to the base
  // class's name.
  if (Open() == nullptr || index < 0 || index >= static_cast<int>(ProjectData().StyleNames.size()))
    return TPublishProject::ProjectStyleName(index);
  const std::string name = ProjectData().StyleNames[static_cast<std::size_t>(index)];
  return name.empty() ? TPublishProject::ProjectStyleName(index) : name;
}
