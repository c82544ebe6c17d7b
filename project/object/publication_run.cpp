// Publication runs of the project object: preparing and ending a run, the
// test whether a topic belongs to the output, the topic filters, and the
// dates, versions and names that pages carry.
#include <malloc.h>

#include <array>
#include <unordered_map>
#include <unordered_set>

#include "platform/vcl/sysutils.h"
#include "project/containers/keyword_store.h"
#include "project/object/project_window.h"
#include "project/object/project_publication.h"
#include "project/object/vr_project.h"
#include "project/store/outline.h"
#include "project/store/store_view.h"
#include "project/store/topic_store.h"
#include "services/files/file_routines.h"
#include "services/files/paths.h"
#include "services/messages/message_table.h"
#include "services/projects/topic_inclusion.h"
#include "services/text/string_routines.h"
#include "services/toolbox/dates.h"
#include "services/toolbox/object_properties.h"
#include "topic/markup/image_topic.h"

namespace {
// Separates the caption from the last run's duration; EndPublication cuts the caption at this mark
// before appending, so each run replaces the duration instead of adding another.
constexpr const char* kRunCaptionMark = " :: Publication > ";

// One output kind with the name GetOutputKindName reports and the tag looked for in a topic's
// "_NOCOMP_" exclusion text.
struct TKindInfo {
  TOutputKind kind;
  const char* name;
  const char* tag;
};
constexpr std::array<TKindInfo, 7> kKinds{{{TOutputKind::WebHelp, "WEBHELP", "_WEBHELP_"},
                                           {TOutputKind::Pdf, "PDF", "_PDF_"},
                                           {TOutputKind::HtmlHelp, "CHM (HTMLHELP)", "_HTMLHELP_"},
                                           {TOutputKind::Html, "HTML", "_HTML_"},
                                           {TOutputKind::Rtf, "RTF", "_RTF_"},
                                           {TOutputKind::WinHelp, "HLP", "_HLP_"},
                                           {TOutputKind::Text, "TXT", "_TXT_"}}};

// Linear search of the table for the current output kind; null when the kind has no entry, and
// then exclusions are not applied and the kind name is empty.
const TKindInfo* CurrentKind() {
  const TOutputKind kind = ProjectPublication().OutputKind();
  for (const TKindInfo& info : kKinds)
    if (info.kind == kind) return &info;
  return nullptr;
}

// Today is the date of the text or later; true when the text is not a date.
bool DateReached(const std::string& date, bool& readable) {
  TDateTime value = 0;
  // Only the first ten characters are parsed, so a date followed by a time still reads; empty or
  // unparsable text is unreadable and so counts as reached.
  readable = !date.empty() && TryReadDateOnly(date.substr(0, 10), value);
  // Compares whole days: both values are cut to their integer part, so the time of day never
  // matters.
  return !readable || static_cast<long long>(Date()) >= static_cast<long long>(value);
}

std::string Decoded(std::string text) {
  // Undoes the stored escapes: each "%$%" becomes "=" and each "%13%10" becomes CR LF; each search
  // resumes at the position just replaced.
  for (std::size_t at = text.find("%$%"); at != std::string::npos; at = text.find("%$%", at)) text.replace(at, 3, "=");
  for (std::size_t at = text.find("%13%10"); at != std::string::npos; at = text.find("%13%10", at))
    text.replace(at, 6, "\r\n");
  return text;
}

// The items of a filter expression: name=value pairs; other items count by position.
TStringList FilterItems(const std::string& expression) {
  TStringList items;
  std::size_t start = 0;
  int position = 0;
  // The "<=" lets an empty item after a trailing comma through; an empty expression still yields
  // one item, "1=".
  while (start <= expression.size()) {
    const std::size_t comma = expression.find(',', start);
    const std::string item = expression.substr(start, comma == std::string::npos ? std::string::npos : comma - start);
    ++position;
    if (item.find('=') != std::string::npos) items.Add(item);
    else items.Add(IntToStr(position) + "=" + item);
    if (comma == std::string::npos) break;
    start = comma + 1;
  }
  return items;
}

// A text as the list compares it: folded unless the list is case-sensitive.
std::string ListKey(const TStringList& list, std::string_view text) {
  // Matches the list's own comparison, so hash lookups agree with what IndexOf or Values would
  // find.
  return list.CaseSensitive() ? std::string(text) : AnsiUpperCase(text);
}

// The title-to-name list read once into a hash table, so that a filter over
// the whole outline finds each topic's name in constant time; the first line
// of a name wins, as Values finds it.
class TTopicNames {
 public:
  explicit TTopicNames(const TStringList& map) : map_(map) {
    for (int i = 0; i < map.Count(); ++i) {
      const std::string& line = map[i];
      const std::size_t eq = line.find('=');
      // Lines without "=" are skipped; emplace keeps the first entry for a repeated title and
      // ignores later ones.
      if (eq != std::string::npos) names_.emplace(ListKey(map, std::string_view(line).substr(0, eq)), line.substr(eq + 1));
    }
  }
  std::string Of(const std::string& title) const {
    auto found = names_.find(ListKey(map_, title));
    // A title with no entry, or an entry with an empty name, stands for itself.
    return found == names_.end() || found->second.empty() ? title : found->second;
  }

 private:
  // Held by reference: the list must outlive this object.
  const TStringList& map_;
  std::unordered_map<std::string, std::string> names_;
};

// Adds titles to a list once each, with the list's own comparison, without a
// scan of the list per title.
class TAddOnce {
 public:
  explicit TAddOnce(TStringList* list) : list_(list) {
    // Seeded with the entries already present, so a title the list holds is never added again.
    for (int i = 0; i < list->Count(); ++i) seen_.insert(ListKey(*list, (*list)[i]));
  }
  void Add(const std::string& title) {
    // The insert succeeds only for an unseen key, and only then is the title appended.
    if (seen_.insert(ListKey(*list_, title)).second) list_->Add(title);
  }

 private:
  TStringList* list_;
  std::unordered_set<std::string> seen_;
};
}  // namespace

// ================================================================ runs

void TkaskVrProject::SetRunFilter(const std::string& name) {
  // Takes effect only when no run mode is set and the name is neither empty nor the empty-list
  // mark; mode 3 tells BeginPublication to evaluate this filter.
  if (!name.empty() && name != MsgEmptyMark() && RunMode == 0) {
    RunFilterName = name;
    RunMode = 3;
  }
}

void TkaskVrProject::BeginPublication() {
  TProjectWindow& window = ProjectWindow();
  window.SetRunBusy(true);
  // From here on a failure must give back what the run took away: editing,
  // the idle work and the automatic saving of the properties file.
  struct TRunGuard {
    TkaskVrProject* project;
    bool armed = true;
    // Runs on any early exit, including an exception, unless disarmed at the end: the properties
    // run copy is ended, editing and idle work come back and the window leaves its busy state.
    ~TRunGuard() {
      if (!armed) return;
      project->EndPropertiesRunCopy();
      project->EditorAllowed = true;
      ProjectWindow().SetIdleWork(true);
      ProjectWindow().SetRunBusy(false);
    }
  } guard{this};

  SaveCurrentTopic();
  KeywordIni.reset();
  Chapters->Clear();
  ProjectPublication().ClearPublishedTopicCache();

  // Editing stays off for the whole run; EndPublication or the guard turns it back on.
  EditorAllowed = false;
  RunStart = GetTickCount();
  window.SetIdleWork(false);
  ClearProjectCaches();
  window.BlankPreview();
  LoadImageKeywords();

  RunSelection->Clear();
  GlossaryLinked = false;
  // Mode 1 publishes the modified topics, mode 3 the named filter's selection; any other mode
  // leaves the selection empty, which IsTopicPublished treats as no restriction.
  if (RunMode == 1) {
    RunSelection->Assign(*ModifiedTopics);
  } else if (RunMode == 3) {
    std::string expression = GetCompileFilter(RunFilterName);
    // Stored filters use ":" between name and value; they become "name=value" items here, as in
    // ListFilterTopics.
    for (char& c : expression)
      if (c == ':') c = '=';
    // The rejected titles of a run are not needed and are dropped with this list.
    TFastStringList rejected;
    EvaluateTopicFilter(expression, RunSelection.get(), &rejected);
  }

  RefreshObjectPropertyFile();
  // The property file is refreshed first so the run copy starts from its current content.
  BeginPropertiesRunCopy();

  ScreenStyleSheets->Clear();
  PrintStyleSheets->Clear();
  if (TIniFile32* cfg = ProjectCfgIni()) {
    TStringList sheets;
    cfg->ReadSectionValues("CSS", sheets);
    for (int i = 0; i < sheets.Count(); ++i) {
      const std::string path = sheets.ValueFromIndex(i);
      if (path.empty()) continue;
      const std::string file = ExtractFileName(path);
      // Each value is a style-sheet path; only its file name is kept, and its media comes from
      // "CSS.media" keyed by that file name, defaulting to "screen". "all" and "screen" go to the
      // screen list, "print" to the print list; any other media is left out.
      const std::string media = cfg->ReadString("CSS.media", file, "screen");
      if (SameText(media, "all") || SameText(media, "screen")) ScreenStyleSheets->Add(file);
      else if (SameText(media, "print")) PrintStyleSheets->Add(file);
    }
  }
  ProjectPublication().SetConditionalStyleLists(*CssConditionalComments, *CssConditionalInclusion);
  LoadProjectStylesheets();

  RunTitles->Clear();
  TextStack().Clear();
  // Without a project setting, the home page is named "index".
  HomePageName = AppIni->ReadString(GetProjectName(), "Page acceuil", "index");

  RunTopics->clear();
  TOutline& tree = Tree();
  TOutline& records = Records();
  for (int i = 0; i < tree.ItemCount(); ++i) {
    const TOutlineNode* line = tree.Items(i + 1);
    // The record outline runs in parallel with the tree: line i of one gives the record number for
    // line i of the other, and -1 when the record outline is shorter.
    const int number = i < records.ItemCount() ? StrToInt(Trim(records.Items(i + 1)->Text())) : -1;
    RunTopics->push_back({line->Text(), line->Level(), number});
    RunTitles->Add(line->Text());
  }

  RunPreparedTick = GetTickCount();
  Log->SetViewerVisible(DebugMode);
  if (DebugMode) {
    Log->Clear();
    Log->OutputKind = GetOutputKindName();
    Log->StartLog(ProjectFile);
  }
  // Disarmed only after every step succeeded, so a completed preparation keeps the run's state.
  guard.armed = false;
}

void TkaskVrProject::EndPublication() {
  TProjectWindow& window = ProjectWindow();
  window.SetRunBusy(false);
  KeywordIni.reset();
  // RunStart changes from the start tick to the elapsed milliseconds, which the caption shows
  // below.
  RunStart = GetTickCount() - RunStart;
  if (DebugMode) Log->FinishLog();

  EndPropertiesRunCopy();
  if (EditTopic) EditTopic->Reset();
  RunTopics->clear();

  if (!ProjectFolder.empty()) {
    // The run's temporary pictures.
    auto keep = [](const std::string& path) {
      const std::string name = LowerCase(ExtractFileName(path));
      // Files whose name starts with "zoom" are kept unless their path holds a "/pdf/" folder;
      // every other listed picture is deleted.
      return name.rfind("zoom", 0) == 0 && LowerCase(path).find("/pdf/") == std::string::npos;
    };
    TStringList files;
    // Only PDF and RTF runs list temporary pictures; other kinds delete nothing here.
    if (ProjectPublication().OutputKind() == TOutputKind::Pdf)
      ListAllFilesMask(ProjectFolder + "IMAGES.VRN/", "pdf-css-*.bmp", files);
    else if (ProjectPublication().OutputKind() == TOutputKind::Rtf)
      ListAllFilesMask(ProjectFolder + "rtf/", "*.bmp", files);
    for (int i = 0; i < files.Count(); ++i)
      if (!keep(files[i])) DeleteFile(files[i]);
    // A hack for an old browser that the style sheets no longer need.
    const std::string hack = "/* Hides from IE-mac \\*/\r\n/* End hide from IE-mac */";
    for (const TSearchRec& entry : FindEntries(ProjectFolder + "html/", "*.css")) {
      const std::string css = ProjectFolder + "html/" + entry.Name;
      std::string text = ReadTextFile(css);
      bool changed = false;
      // Every copy of the block is removed, and a sheet is written back only when something was
      // removed.
      for (std::size_t at = text.find(hack); at != std::string::npos; at = text.find(hack, at)) {
        text.erase(at, hack.size());
        changed = true;
      }
      if (changed) SaveTextFile(css, text);
    }
  }

  // Back to no run mode, so SetRunFilter can set up the next filtered run.
  RunMode = 0;
  TrimWorkingSet();
  window.SetIdleWork(true);
  FullRun = true;
  EditorAllowed = true;
  if (InclusionCache) InclusionCache->Clear();
  if (PropertyCache) PropertyCache->Clear();
  window.RefreshCaption();
  if (!PushingToEditor) {
    std::string caption = window.Caption();
    const std::size_t mark = caption.find(kRunCaptionMark);
    if (mark != std::string::npos) caption.resize(mark);
    // For example "Guide :: Publication > old" is cut back to "Guide" and gets the mark with the
    // new duration.
    window.SetCaption(caption + kRunCaptionMark + FormatDurationMs(static_cast<long long>(RunStart)));
  }
}

void TkaskVrProject::TrimWorkingSet() {
  // With NoFreeMemory set, neither the tick is noted nor memory returned.
  if (NoFreeMemory) return;
  LastTrimTick = GetTickCount();
  // Asks the allocator to give unused heap memory back to the system.
  malloc_trim(0);
}

std::string TkaskVrProject::GetOutputKindName() {
  const TKindInfo* kind = CurrentKind();
  return kind != nullptr ? kind->name : std::string();
}

// ================================================================ inclusion

bool TkaskVrProject::IsTopicPublished(const std::string& title) {
  const std::string id = GetTopicId(title);
  // Through the cache's sorted index: a scan of the list per topic would make
  // a pass over the outline quadratic.
  const std::string cached = InclusionCache->GetValue(id);
  // The cache holds "1" or "0" per topic id; any other value means not yet decided.
  if (cached == "1") return true;
  if (cached == "0") return false;
  // Without a project file or properties, every topic is published; this answer is not cached.
  if (ProjectFile.empty() || GetTopicPropertiesIni() == nullptr) return true;
  // A version exclusion returns before the cache is written, so it is tested again on each call.
  if (!IsTopicVersionIncluded(title)) return false;
  // The exclusion text lists output tags; one holding "_PDF_" keeps the topic out of PDF runs
  // only.
  const std::string excluded = Decoded(GetTopicPropertiesIni()->ReadString("objets." + id, "_NOCOMP_", ""));
  const TKindInfo* kind = CurrentKind();
  bool answer = excluded.empty() || kind == nullptr || excluded.find(kind->tag) == std::string::npos;
  // While a filter is being evaluated the selection is ignored; otherwise filling the selection
  // would reject every title not yet added to it.
  if (answer && RunSelection->Count() > 0 && !InFilterEvaluation) answer = RunSelection->IndexOf(title) >= 0;
  int style = 0, compile = 0;
  // A zero compile flag excludes the topic; when the flag cannot be read the answer stands.
  if (answer && GetTopicStyleAndCompile(title, style, compile)) answer = compile != 0;
  if (answer && FullRun) {
    bool readable = false;
    // In full runs a topic whose creation date lies in the future is held back; an unreadable date
    // does not hold it back.
    answer = DateReached(GetTopicDate(title, true), readable);
  }
  InclusionCache->SetValue(id, answer ? "1" : "0");
  return answer;
}

bool TkaskVrProject::IsTopicDateReached(const std::string& title) {
  // A nested call made while a check is under way returns true without reading the date.
  if (DateGuard) return true;
  DateGuard = true;
  bool readable = false;
  const bool reached = DateReached(GetTopicDate(title, true), readable);
  DateGuard = false;
  return reached;
}

// ================================================================ the run's outline

std::string TkaskVrProject::GetPublishedTopicTitle(int n) {
  // Indexes the outline snapshot taken in BeginPublication, counting from 1; out of range gives an
  // empty title here, -1 for number and level.
  return n >= 1 && n <= GetPublishedTopicCount() ? (*RunTopics)[static_cast<std::size_t>(n - 1)].Title : std::string();
}
int TkaskVrProject::GetPublishedTopicNumber(int n) {
  return n >= 1 && n <= GetPublishedTopicCount() ? (*RunTopics)[static_cast<std::size_t>(n - 1)].RecordNumber : -1;
}
int TkaskVrProject::GetPublishedTopicLevel(int n) {
  return n >= 1 && n <= GetPublishedTopicCount() ? (*RunTopics)[static_cast<std::size_t>(n - 1)].Level : -1;
}
int TkaskVrProject::GetPublishedTopicCount() { return static_cast<int>(RunTopics->size()); }

// ================================================================ filters

bool TkaskVrProject::EvaluateTopicFilter(const std::string& expression, TStringList* selected, TStringList* rejected) {
  if (selected == nullptr || rejected == nullptr) return false;
  const TStringList items = FilterItems(expression);
  auto value = [&items](const char* key) { return items.Values(key); };
  auto has = [&items](const char* key) { return items.IndexOfName(key) >= 0; };
  TOutline& tree = Tree();
  const int count = tree.ItemCount();

  int from = 2, to = count;
  if (has("from")) from = StrToIntDef(value("from"), 2);
  else if (has("fromname") && tree.GetTextItem(value("fromname")) > 0) from = tree.GetTextItem(value("fromname"));
  if (has("to")) to = StrToIntDef(value("to"), count);
  else if (has("toname") && tree.GetTextItem(value("toname")) > 0) to = tree.GetTextItem(value("toname"));
  if (from < 2) from = 2;
  if (to > count) to = count;

  // -1 leaves a level side unbounded.
  const int minLevel = has("minlevel") ? StrToIntDef(value("minlevel"), -1) : -1;
  const int maxLevel = has("maxlevel") ? StrToIntDef(value("maxlevel"), -1) : -1;
  const bool byParent = has("parent");
  const std::string parent = value("parent");
  std::array<int, 3> minVersion{StrToIntDef(value("minMaj"), 0), StrToIntDef(value("minMin"), 0),
                                StrToIntDef(value("minBuild"), 0)};
  std::array<int, 3> maxVersion{StrToIntDef(value("maxMaj"), 0), StrToIntDef(value("maxMin"), 0),
                                StrToIntDef(value("maxBuild"), 0)};
  // Version tests apply when any part is non-zero, and each bound only when its own triple is
  // non-zero: "minMaj=2" alone keeps versions from "2.0.0" up.
  const bool byVersion = minVersion[0] + minVersion[1] + minVersion[2] + maxVersion[0] + maxVersion[1] + maxVersion[2] > 0;
  const bool minSet = minVersion != std::array<int, 3>{0, 0, 0};
  const bool maxSet = maxVersion != std::array<int, 3>{0, 0, 0};
  auto versionText = [](const std::array<int, 3>& v) {
    return IntToStr(v[0]) + "." + IntToStr(v[1]) + "." + IntToStr(v[2]);
  };

  // The keyword items: the ".key" file read once for the whole evaluation.
  const bool byKeyword = has("key");
  std::vector<std::pair<std::string, std::string>> keyItems;  // keyword, group
  std::unique_ptr<TkaskVrKeyWord> keywords;
  std::unique_ptr<TTopicNames> names;
  if (byKeyword) {
    names = std::make_unique<TTopicNames>(TopicStore().TitleMap);
    // Items are upper-cased and split on ";"; "WORD@GROUP" needs that keyword in that group, "K"
    // counts as no group, and "@MENU" needs any keyword of group MENU.
    for (const std::string& raw : SplitText(AnsiUpperCase(value("key")), ';')) {
      const std::size_t at = raw.find('@');
      std::string group = at == std::string::npos ? std::string() : raw.substr(at + 1);
      if (group == "K") group.clear();
      keyItems.emplace_back(raw.substr(0, at), group);
    }
    keywords = std::make_unique<TkaskVrKeyWord>();
    keywords->Language = TopicKeywords ? TopicKeywords->Language : std::string();
    // The keyword file is the project file with the ".key" extension, loaded once for the whole
    // evaluation.
    keywords->LoadFromFile(ChangeFileExt(ProjectFile, ".key"));
  }

  const bool byFromDate = has("fromdate"), byToDate = has("todate");
  const std::string fromKey = DateTextToKey(value("fromdate"));
  const std::string toKey = DateTextToKey(value("todate"));
  // Dates compare as keys, on creation dates when "date=creation" and on modification dates
  // otherwise.
  const bool byCreation = value("date") == "creation";
  std::vector<std::string> conditions;
  if (has("condition"))
    for (std::string c : SplitText(value("condition"), ';')) {
      for (char& ch : c)
        if (ch == '.') ch = '=';
      if (!c.empty()) conditions.push_back(c);
    }
  // "compile=false" inverts the last test: topics that pass every test but are not published are
  // selected.
  const bool leftOut = value("compile") == "false";

  TAddOnce toSelected(selected), ownRejected(rejected);
  // When both lists are one list, one de-duplicating adder serves both, so each title lands in it
  // once.
  TAddOnce& toRejected = rejected == selected ? toSelected : ownRejected;
  auto passes = [&](const TOutlineNode* node) {
    const std::string& title = node->Text();
    const int level = node->Level();
    if (minLevel >= 0 && level < minLevel) return false;
    if (maxLevel >= 0 && level > maxLevel) return false;
    if (byParent) {
      bool found = false;
      for (const TOutlineNode* n = node; n != nullptr && !found; n = n->Parent()) found = n->Text() == parent;
      if (!found) return false;
    }
    if (byVersion) {
      const std::string version = GetTopicVersion(title);
      if (minSet && CompareVersions(version, versionText(minVersion)) < 0) return false;
      if (maxSet && CompareVersions(version, versionText(maxVersion)) > 0) return false;
    }
    if (byKeyword) {
      TkaskTopicKeyWord* entry = keywords->FindTopic(names->Of(title));
      if (entry == nullptr) return false;
      for (const auto& [keyword, group] : keyItems) {
        bool held = false;
        for (int k = 0; k < entry->Count() && !held; ++k) {
          std::string g = AnsiUpperCase(entry->GetGroup(k));
          if (g == "K") g.clear();
          if (keyword.empty()) held = !group.empty() && g == group;
          else held = AnsiUpperCase(entry->GetKeyWord(k)) == keyword && g == group;
        }
        if (!held) return false;
      }
    }
    if (byFromDate || byToDate) {
      std::string created, modified;
      GetTopicDates(title, created, modified);
      const std::string key = DateTextToKey(byCreation ? created : modified);
      if (byFromDate && key < fromKey) return false;
      if (byToDate && key > toKey) return false;
    }
    for (const std::string& c : conditions)
      if (!ProjectPublication().EvalTopicCondition(c, title)) return false;
    return true;
  };

  InFilterEvaluation = true;
  for (int i = from; i <= to; ++i) {
    const TOutlineNode* node = tree.Items(i);
    // Lines above level 2 belong to neither list.
    if (node->Level() < 2) continue;
    const std::string& title = node->Text();
    // A failed test always rejects, whatever "compile" says.
    if (!passes(node)) {
      toRejected.Add(title);
      continue;
    }
    const bool published = IsTopicPublished(title);
    (published != leftOut ? toSelected : toRejected).Add(title);
  }
  InFilterEvaluation = false;
  return true;
}

void TkaskVrProject::EditFilter(const std::string& name) { ProjectWindow().EditFilterDialog(name); }

bool TkaskVrProject::ListFilterTopics(const std::string& name, TStringList* list) {
  if (list == nullptr) return false;
  list->Clear();
  std::string expression = GetCompileFilter(name);
  if (expression.empty()) return false;
  for (char& c : expression)
    if (c == ':') c = '=';
  TStringList rejected;
  EvaluateTopicFilter(expression, list, &rejected);
  // True only when the filter exists and selects at least one topic.
  return list->Count() > 0;
}

int TkaskVrProject::GetTopicChapterNumber(const std::string& title) {
  // Filled on first use with the level-2 topics whose CHAPTER condition is not false;
  // BeginPublication clears it so each run computes it again.
  if (Chapters->Count() == 0) {
    TFastStringList rejected;
    EvaluateTopicFilter("minlevel=2,maxlevel=2,condition=CHAPTER<>false", Chapters.get(), &rejected);
  }
  TOutline& tree = Tree();
  const int line = tree.GetTextItem(GetSourceTopicTitle(title));
  if (line <= 0) return 0;
  const TOutlineNode* node = tree.Items(line);
  while (node != nullptr && node->Level() > 2) node = node->Parent();
  if (node == nullptr || node->Level() != 2) return 0;
  const int at = Chapters->IndexOf(node->Text());
  return at >= 0 ? at + 1 : 0;
}

// ================================================================ dates, versions, names

std::string TkaskVrProject::GetTopicCreationDate(const std::string& title) { return GetTopicDate(title, true); }
std::string TkaskVrProject::GetTopicModifiedDate(const std::string& title) { return GetTopicDate(title, false); }
void TkaskVrProject::SetTopicCreationDate(const std::string& title, const std::string& date) {
  SetTopicDate(title, date, true);
}
void TkaskVrProject::SetTopicModifiedDate(const std::string& title, const std::string& date) {
  SetTopicDate(title, date, false);
}

bool TkaskVrProject::EditTopicDates(const std::string& title) {
  std::array<TDateTime, 2> dates{};
  for (int i = 0; i < 2; ++i) {
    const std::string text = GetTopicDate(title, i == 0);
    // A missing or unreadable date becomes today and is written back before the dialog, so it
    // stays even if the dialog is cancelled.
    if (!TryReadDateOnly(text.substr(0, 10), dates[i])) {
      dates[i] = Date();
      SetTopicDate(title, DateToStr(dates[i]), i == 0);
    }
  }
  if (!ProjectWindow().AskTopicDates(dates[0], dates[1])) return false;
  SetTopicDate(title, DateToStr(dates[0]), true);
  SetTopicDate(title, DateToStr(dates[1]), false);
  return true;
}

bool TkaskVrProject::EditTopicVersion() {
  const std::vector<std::string> parts = SplitText(GetTopicVersion(CurrentTopic), '.');
  std::string major = parts.size() > 0 && !parts[0].empty() ? parts[0] : "1";
  std::string minor = parts.size() > 1 && !parts[1].empty() ? parts[1] : "0";
  std::string build = "0";
  if (parts.size() > 2) {
    const std::string version = GetTopicVersion(CurrentTopic);
    build = version.substr(parts[0].size() + parts[1].size() + 2);
    if (build.empty()) build = "0";
  }
  if (!ProjectWindow().AskVersion(major, minor, build)) return false;
  SetTopicVersion(CurrentTopic, major + "." + minor + "." + build);
  return true;
}

bool TkaskVrProject::EditProjectVersion() {
  const std::string section = GetProjectName();
  // The project's version sits in its application section, defaulting to 1.0.0.
  std::string major = IntToStr(AppIni->ReadInteger(section, "vMaj", 1));
  std::string minor = IntToStr(AppIni->ReadInteger(section, "vMin", 0));
  std::string build = IntToStr(AppIni->ReadInteger(section, "vbuild", 0));
  if (!ProjectWindow().AskVersion(major, minor, build)) return false;
  SetProjectVersion(major + "." + minor + "." + build);
  return true;
}

std::string TkaskVrProject::GetPublicationName() {
  if (PublicationName.empty()) return GetProjectName();
  // Falls back to the project name; with an active language the stored name is translated.
  return ActiveLanguage.empty() ? PublicationName : TranslateText(PublicationName);
}

void TkaskVrProject::SetPublicationName(const std::string& name) { PublicationName = name; }

void TkaskVrProject::StartStopwatch() { StopwatchStart = GetTickCount(); }
// Milliseconds since the last StartStopwatch call.
long long TkaskVrProject::GetStopwatchTime() { return static_cast<long long>(GetTickCount() - StopwatchStart); }

// ================================================================ errors

void TkaskVrProject::GotoFirstError() {
  for (int i = 0; i < Errors->Count(); ++i) {
    const TVrError* error = Errors->Get(i);
    // Only errors of kind 0 are taken; the first one opens the HTML source at its line and column,
    // and without one nothing happens.
    if (error->Kind != 0) continue;
    ProjectWindow().ShowHtmlSourceAt(error->Topic, error->Line, error->Column);
    return;
  }
}
