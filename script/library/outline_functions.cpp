// Built-ins over the project's outline and the properties of its topics:
// titles and numbers, the shape of the outline, topic flags, dates, versions,
// identifiers, and the page names and addresses of topics.
#include "script/library/outline_functions.h"

#include <QCryptographicHash>
#include <QByteArray>

#include <algorithm>
#include <cstdio>
#include <optional>
#include <utility>
#include <vector>

#include "platform/vcl/sysutils.h"
#include "project/object/project_publication.h"
#include "project/object/vr_project.h"
#include "project/store/dyna_topic.h"
#include "project/store/project_file.h"
#include "project/store/store_view.h"
#include "project/store/topic_store.h"
#include "publish/engine/script_pool.h"
#include "publish/engine/script_side_effects.h"
#include "script/library/library_functions.h"
#include "script/library/native_helpers.h"
#include "services/ini/app_ini.h"
#include "services/ini/ini_file.h"
#include "services/ini/string_lists.h"
#include "services/projects/topic_inclusion.h"
#include "services/publication_state/compile_variables.h"
#include "services/publication_state/publish_state.h"
#include "services/text/encoding.h"
#include "services/text/text_conversions.h"
#include "services/toolbox/page_names.h"
#include "services/toolbox/winhelp_macros.h"

using namespace scriptlib;

namespace {

// Registers the script built-ins that read the project's outline. Topic number n sits on outline
// line n + 2, so -2 is the invisible root, -1 the project line and 0 the first topic. Most
// built-ins turn their argument into an outline text with OutlineLineOfNumber and OutlineTextAt,
// then ask the topic store or project for that topic's title, style, dates or page name. The
// current topic comes from the project's stored index and name through CurrentLine. GetTitre,
// GetTitreReel and GetNum each have two forms, and SetRssMode switches between the ordinary ones
// and those reading publication variables.
TOutline& Outline() { return TopicStore().IndexRubrique; }

// The number of the last topic: one less than the number of topics.
int LastTopicNumber() { return Outline().ItemCount() - 2; }

// Numbers -2 and -1 pass, naming the root and the project line; with 10 outline lines the last
// topic is 8, so 9 fails.
bool NumberInRange(int number) { return number >= -2 && number <= LastTopicNumber(); }

std::string NumberText(TNativeCall& c, int i) { return OutlineTextAt(OutlineLineOfNumber(c.Arg(i).ToInt())); }

// The section of the open project in the application INI.
std::string ProjectSection() {
  const TkaskVrProject* project = VrProject();
  return project != nullptr ? project->GetProjectName() : std::string();
}

// Without an application INI the default is returned; with no project the section name is empty.
std::string AppIniValue(const std::string& key, const std::string& def) {
  TIniFile32* ini = GetAppIni();
  return ini != nullptr ? ini->ReadString(ProjectSection(), key, def) : def;
}

// The line of the current topic in the outline; 0 when it has none.
int CurrentLine() {
  const TkaskVrProject* project = VrProject();
  if (project == nullptr) return 0;
  const TOutline& outline = Outline();
  const int index = project->CurrentIndex;
  // The stored index is trusted only while its line still holds the current topic's name, or no
  // name is set; otherwise the name is looked up in the outline, so an index left pointing at
  // another topic is not used.
  if (index >= 1 && index <= outline.ItemCount() &&
      (project->CurrentTopic.empty() || outline.Items(index)->Text() == project->CurrentTopic))
    return index;
  return project->CurrentTopic.empty() ? 0 : outline.GetTextItem(project->CurrentTopic);
}

// While the generated topics are written the current topic has no line: it
// is known by its name only.
bool GeneratedTopicName(std::string& name) {
  const TkaskVrProject* project = VrProject();
  // A name that has a line is an ordinary topic; only a name missing from the outline and listed
  // among the generated topics counts.
  if (project == nullptr || project->CurrentTopic.empty() || CurrentLine() != 0) return false;
  if (DynaTopics().IndexOf(project->CurrentTopic) < 0) return false;
  name = project->CurrentTopic;
  return true;
}

int ParentLine(int line) {
  if (line < 1 || line > Outline().ItemCount()) return 0;
  return Outline().Items(line)->ParentIndex();
}

int LevelOfLine(int line) { return line >= 1 && line <= Outline().ItemCount() ? Outline().Items(line)->Level() : 0; }

// Position of the last direct child minus the topic's own position.
int ChildCountOfLine(int line) {
  if (line < 1 || line > Outline().ItemCount()) return 0;
  const TOutlineNode* node = Outline().Items(line);
  if (!node->HasItems()) return 0;
  return node->Child(node->ChildCount() - 1)->Index() - line;
}

// "dd/mm/yyyy hh:nn:ss[.zzz]" as a key that sorts in time order; a text
// without a blank gives the key of no date.
std::string DateSortKey(const std::string& text) {
  const std::size_t blank = text.find(' ');
  // Sixteen zeros sort before the key of any later time, so an undated topic counts as oldest.
  if (blank == std::string::npos) return "0000000000000000";
  int day = 0, month = 0, year = 0, hour = 0, minute = 0, second = 0, ms = 0;
  // Fields that sscanf cannot read stay 0, so a partial text still gives a key.
  std::sscanf(text.substr(0, blank).c_str(), "%d/%d/%d", &day, &month, &year);
  std::sscanf(text.substr(blank + 1).c_str(), "%d:%d:%d.%d", &hour, &minute, &second, &ms);
  char key[40];
  // Year, month, day, hour, minute and second are printed in fixed widths, largest unit first, so
  // comparing keys as text compares times; milliseconds above 99 take three digits, the others
  // two.
  std::snprintf(key, sizeof key, ms > 99 ? "%04d%02d%02d%02d%02d%02d%03d" : "%04d%02d%02d%02d%02d%02d%02d", year,
                month, day, hour, minute, second, ms);
  return key;
}

// The same for a date that must be valid: nothing for a bad or empty text.
std::optional<std::string> ValidDateKey(const std::string& text) {
  int day = 0, month = 0, year = 0, hour = 0, minute = 0, second = 0;
  // At least day, month and year must be read; unread time fields keep 0, which the range checks
  // accept.
  const int read = std::sscanf(text.c_str(), "%d/%d/%d %d:%d:%d", &day, &month, &year, &hour, &minute, &second);
  if (read < 3 || day < 1 || day > 31 || month < 1 || month > 12 || year < 1 || hour < 0 || hour > 23 ||
      minute < 0 || minute > 59 || second < 0 || second > 60)
    return std::nullopt;
  // A date alone gets a midnight time added, since DateSortKey gives the no-date key to any text
  // without a blank.
  return DateSortKey(text.find(' ') == std::string::npos ? text + " 00:00:00" : text);
}

std::string TopicDate(const std::string& title, bool creation) {
  std::string created, modified;
  // An unknown topic gives an empty date, which DateSortKey turns into the no-date key.
  if (!GetTopicDates(title, created, modified)) return std::string();
  return creation ? created : modified;
}

// Fills the list with the titles ordered by the chosen date; newest first
// unless `oldestFirst`.
int OrderByDate(TStringList& list, const std::vector<std::string>& titles, bool creation, bool oldestFirst) {
  std::vector<std::pair<std::string, std::string>> keyed;
  keyed.reserve(titles.size());
  for (const std::string& t : titles) keyed.emplace_back(DateSortKey(TopicDate(t, creation)), t);
  // The stable sort keeps topics with equal keys in their given order; the reverse flips that
  // order too, and puts undated topics last when newest first.
  std::stable_sort(keyed.begin(), keyed.end(), [](const auto& a, const auto& b) { return a.first < b.first; });
  if (!oldestFirst) std::reverse(keyed.begin(), keyed.end());
  list.Clear();
  for (const auto& k : keyed) list.Add(k.second);
  return list.Count();
}

std::vector<std::string> AllTopicTitles() {
  std::vector<std::string> titles;
  const TOutline& outline = Outline();
  for (int i = 2; i <= outline.ItemCount(); ++i) titles.push_back(outline.Items(i)->Text());
  return titles;
}

std::string Md5Hex(const std::string& s) {
  const QByteArray digest =
      QCryptographicHash::hash(QByteArray(s.data(), static_cast<qsizetype>(s.size())), QCryptographicHash::Md5);
  // 32 upper-case hex digits.
  return digest.toHex().toUpper().toStdString();
}

// A title as the page-name routines read it: there a ">" starts a bookmark,
// and the outline's stand-in for it keeps a title holding one whole.
std::string WholeTitle(std::string title) {
  // The loop ends because the replacement text holds no ">".
  for (std::size_t p; (p = title.find('>')) != std::string::npos;) title.replace(p, 1, "\xB0^\xB0");
  return title;
}

std::string LanguageFolder() {
  TkaskVrProject* project = VrProject();
  if (project == nullptr) return std::string();
  const std::string current = project->GetCurrentLanguage();
  // The first language is published at the base address; any other goes under a folder named by
  // the first two letters of its name in lower case, as "FR" gives "fr/".
  if (current.empty() || SameText(current, project->GetFirstLanguage())) return std::string();
  return AnsiLowerCase(current.substr(0, 2)) + "/";
}

std::string BaseUrlText() {
  TkaskVrProject* project = VrProject();
  return project != nullptr ? project->GetUrlBase(ProjectSection()) : std::string();
}

// ---- the current topic, plain and in RSS mode

TVariant GetTitre(TNativeCall&) {
  // Cleared because the result depends on which topic is current.
  ScriptOutputCacheable = false;
  std::string name;
  // A generated topic has no outline line, so its name is used directly.
  if (GeneratedTopicName(name)) return TVariant::Str(GetTopicTitle(name));
  return TVariant::Str(GetTopicTitle(OutlineTextAt(CurrentLine())));
}

TVariant GetTitreReel(TNativeCall&) {
  ScriptOutputCacheable = false;
  return TVariant::Str(CurrentTopicTitle());
}

TVariant GetNum(TNativeCall&) {
  ScriptOutputCacheable = false;
  return TVariant::Int(CurrentLine() - 2);
}

TVariant RssGetTitre(TNativeCall&) {
  ScriptOutputCacheable = false;
  return TVariant::Str(GetTopicTitle(CompileVariables().GetValue("_RSS_TITLE")));
}

TVariant RssGetTitreReel(TNativeCall&) {
  ScriptOutputCacheable = false;
  return TVariant::Str(OutlineTextAt(StrToIntDef(CompileVariables().GetValue("_RSS_NUM"), 0)));
}

TVariant RssGetNum(TNativeCall&) {
  ScriptOutputCacheable = false;
  return TVariant::Int(StrToIntDef(CompileVariables().GetValue("_RSS_NUM"), 0) - 2);
}

void Rebind(const char* name, TNativeRoutine routine) { RebindNative(name, std::move(routine)); }

}  // namespace

int OutlineLineOfNumber(int number) { return (NumberInRange(number) ? number : 0) + 2; }

std::string OutlineTextAt(int line) {
  if (line < 1 || line > Outline().ItemCount()) return std::string();
  return Outline().Items(line)->Text();
}

std::string TopicTitleArgument(const TVariant& value) {
  // A string argument is taken as a title even when it holds digits; only other values are read as
  // numbers.
  if (value.IsString()) return value.ToString();
  return OutlineTextAt(OutlineLineOfNumber(value.ToInt()));
}

std::string CurrentTopicTitle() {
  std::string name;
  if (GeneratedTopicName(name)) return name;
  return OutlineTextAt(CurrentLine());
}

void UseRssOutlineFunctions(bool on) {
  // Each rebinding replaces the registration under that name, so scripts get whichever form was
  // bound last.
  Rebind("GetTitre", on ? RssGetTitre : GetTitre);
  Rebind("GetTitreReel", on ? RssGetTitreReel : GetTitreReel);
  Rebind("GetNum", on ? RssGetNum : GetNum);
}

void SetRssMode(bool on) {
  UseRssOutlineFunctions(on);
  // Turning on always writes "true"; turning off writes an empty value only when "_RSS_" holds
  // something.
  if (on || !CompileVariables().GetValue("_RSS_").empty()) CompileVariables().SetValue("_RSS_", on ? "true" : "");
}

void RegisterOutlineFunctions() {
  // Registration starts with the ordinary forms.
  UseRssOutlineFunctions(false);
  Rebind("StartRSS", [](TNativeCall&) {
    SetRssMode(true);
    return Nothing();
  });
  Rebind("StopRSS", [](TNativeCall&) {
    SetRssMode(false);
    return Nothing();
  });

  // ---- the current topic's place, which a script may move for the rest of the run
  Rebind("getRubriqueActive", [](TNativeCall&) {
    ScriptOutputCacheable = false;
    return TVariant::Int(CurrentLine());
  });
  Rebind("setRubriqueActive", [](TNativeCall& c) {
    ScriptOutputCacheable = false;
    TkaskVrProject* project = VrProject();
    const int line = static_cast<int>(c.Arg(0).ToInt());
    // A place outside the outline would leave the current topic nameless.
    if (project != nullptr && line >= 1 && line <= Outline().ItemCount()) {
      // Index and name are set together so that CurrentLine's check of the name against the line
      // holds.
      project->CurrentIndex = line;
      project->CurrentTopic = Outline().Items(line)->Text();
    }
    return Nothing();
  });
  Rebind("GetWinOf", [](TNativeCall& c) {
    // The topic's window slot indexes the project file's window names; a slot outside that list
    // gives an empty name.
    const int slot = GetTopicWindowIndex(NumberText(c, 0));
    const std::vector<std::string> names = ProjectFileAccess().WindowNames();
    return TVariant::Str(slot >= 0 && slot < static_cast<int>(names.size()) ? names[slot] : std::string());
  });
  Rebind("GetTitreFromMacro", [](TNativeCall& c) {
    ScriptOutputCacheable = false;
    return TVariant::Str(ConvertMacroToLink(Text(c, 0), GetTopicTitle(OutlineTextAt(CurrentLine()))));
  });
  // GetNom is bound to the ordinary routine itself, so RSS mode leaves it unchanged.
  Rebind("GetNom", GetTitreReel);
  Rebind("GetParent", [](TNativeCall&) { return TVariant::Str(OutlineTextAt(ParentLine(CurrentLine()))); });
  Rebind("GetChildCount", [](TNativeCall&) { return TVariant::Int(ChildCountOfLine(CurrentLine())); });

  // ---- any topic
  Rebind("GetShortTitre", [](TNativeCall& c) {
    ScriptOutputCacheable = false;
    return TVariant::Str(GetTopicTitle(Text(c, 0)));
  });
  Rebind("GetNumOf", [](TNativeCall& c) {
    ScriptOutputCacheable = false;
    std::string title = Text(c, 0);
    if (TkaskVrProject* project = VrProject()) title = project->GetSourceTopicTitle(title);
    const int line = title.empty() ? 0 : Outline().GetTextItem(title);
    return TVariant::Int(line == 0 ? -2 : line - 2);
  });
  Rebind("GetTitreOf", [](TNativeCall& c) { return TVariant::Str(GetTopicTitle(NumberText(c, 0))); });
  Rebind("GetTitreReelOf", [](TNativeCall& c) { return TVariant::Str(NumberText(c, 0)); });
  Rebind("GetNomOf", [](TNativeCall& c) { return TVariant::Str(NumberText(c, 0)); });
  Rebind("GetTopicCount", [](TNativeCall&) { return TVariant::Int(LastTopicNumber()); });
  Rebind("GetLevelOf", [](TNativeCall& c) {
    const int n = c.Arg(0).ToInt();
    // -1 marks a number out of range.
    return TVariant::Int(NumberInRange(n) ? LevelOfLine(n + 2) : -1);
  });
  Rebind("GetParentOf", [](TNativeCall& c) {
    const int n = c.Arg(0).ToInt();
    return TVariant::Str(NumberInRange(n) ? OutlineTextAt(ParentLine(n + 2)) : std::string());
  });
  Rebind("GetParentLevelOf", [](TNativeCall& c) {
    const int n = c.Arg(0).ToInt();
    const int level = c.Arg(1).ToInt();
    if (!NumberInRange(n)) return TVariant::Str("");
    // Walks from the parent up to the root and returns the nearest ancestor at the asked level;
    // the topic itself is never matched.
    for (int line = ParentLine(n + 2); line > 0; line = ParentLine(line))
      if (LevelOfLine(line) == level) return TVariant::Str(OutlineTextAt(line));
    return TVariant::Str("");
  });
  Rebind("IsChildOf", [](TNativeCall& c) {
    const int n = c.Arg(0).ToInt();
    const int m = c.Arg(1).ToInt();
    if (!NumberInRange(n)) return TVariant::Bool(false);
    // A topic counts as a child of itself; otherwise m must be one of its ancestors, compared as
    // line m + 2.
    if (m == n) return TVariant::Bool(true);
    for (int line = ParentLine(n + 2); line > 0; line = ParentLine(line))
      if (line == m + 2) return TVariant::Bool(true);
    return TVariant::Bool(false);
  });
  Rebind("GetChildCountOf", [](TNativeCall& c) {
    const int n = c.Arg(0).ToInt();
    return TVariant::Int(NumberInRange(n) ? ChildCountOfLine(n + 2) : 0);
  });
  Rebind("GetTopicChapterNumOf", [](TNativeCall& c) {
    TkaskVrProject* project = VrProject();
    return TVariant::Int(project != nullptr ? project->GetTopicChapterNumber(Text(c, 0)) : 0);
  });
  // IsPopup is true for style 2 only; GetStyleOf returns the style as stored.
  Rebind("IsPopup", [](TNativeCall& c) { return TVariant::Bool(GetTopicStyle(NumberText(c, 0)) == 2); });
  Rebind("GetStyleOf", [](TNativeCall& c) { return TVariant::Int(GetTopicStyle(NumberText(c, 0))); });
  Rebind("IsCompil", [](TNativeCall& c) {
    const std::string title = NumberText(c, 0);
    int style = 0, compile = 0;
    if (!GetTopicStyleAndCompile(title, style, compile)) return TVariant::Bool(false);
    bool result = compile != 0;
    // While a publication runs, a topic marked for compilation must also be one the publication
    // publishes.
    if (result && PublicationRunning()) result = ProjectPublication().IsPublishedTopic(title);
    return TVariant::Bool(result);
  });
  Rebind("SetCompil", [](TNativeCall& c) {
    // The topic changes only while script side effects are allowed; otherwise the call does
    // nothing.
    if (ScriptSideEffects) SetTopicCompiled(Text(c, 0), c.Arg(1).ToBool());
    return Nothing();
  });
  Rebind("SetTableMatiere", [](TNativeCall& c) {
    if (ScriptSideEffects) SetTopicInToc(Text(c, 0), c.Arg(1).ToBool());
    return Nothing();
  });
  Rebind("GetTableMatiere", [](TNativeCall& c) {
    const std::string title = Text(c, 0);
    // A topic counts as in the table of contents only when it is also compiled.
    return TVariant::Bool(IsTopicInToc(title) && IsTopicCompiled(title));
  });
  Rebind("GetAccessKey", [](TNativeCall& c) {
    TkaskVrProject* project = VrProject();
    // With no project file no properties INI is opened; access keys are read from its "accesskey"
    // section, keyed by the topic's outline text.
    TIniFile32* ini = project != nullptr && !project->ProjectFile.empty() ? project->GetTopicPropertiesIni()
                                                                                  : nullptr;
    return TVariant::Str(ini != nullptr ? ini->ReadString("accesskey", NumberText(c, 0), "") : std::string());
  });
  Rebind("GetMapId", [](TNativeCall& c) {
    TkaskVrProject* project = VrProject();
    return TVariant::Int(project != nullptr && !project->ProjectFile.empty()
                             ? project->GetTopicMapId(Text(c, 0))
                             : 0);
  });
  Rebind("IDTopic", [](TNativeCall& c) { return TVariant::Str(IntToStr(GetTopicRecord(Text(c, 0)))); });
  Rebind("VersionTopic", [](TNativeCall& c) { return TVariant::Str(GetTopicVersion(Text(c, 0))); });
  Rebind("GetDatesOf", [](TNativeCall& c) {
    std::string created, modified;
    const bool found = GetTopicDates(NumberText(c, 0), created, modified);
    // Arguments 1 and 2 are written only when the topic's dates are found; otherwise they keep
    // what the script passed.
    if (found) {
      c.Arg(1) = TVariant::Str(created);
      c.Arg(2) = TVariant::Str(modified);
    }
    return TVariant::Bool(found);
  });
  Rebind("GUIDTopic", [](TNativeCall& c) {
    const std::string title = Text(c, 0);
    // The project name, the project's creation date from the application INI, the title and the
    // topic's creation date are each hashed, then the 128 hex digits are hashed again, so the same
    // title in the same project keeps its identifier while these stay unchanged.
    return TVariant::Str(Md5Hex(Md5Hex(ProjectSection()) + Md5Hex(AppIniValue("Date de creation", "")) +
                                Md5Hex(title) + Md5Hex(TopicDate(title, true))));
  });

  // ---- project version and dates
  Rebind("VersionOfficielle", [](TNativeCall&) {
    TkaskVrProject* project = VrProject();
    return TVariant::Str(project != nullptr && !project->ProjectFile.empty() ? project->GetVOValue() : std::string());
  });
  Rebind("GetVersion", [](TNativeCall& c) {
    // Missing INI values give version 1.0.0 and an empty publication date.
    c.Arg(0) = TVariant::Int(StrToIntDef(AppIniValue("vMaj", "1"), 1));
    c.Arg(1) = TVariant::Int(StrToIntDef(AppIniValue("vMin", "0"), 0));
    c.Arg(2) = TVariant::Int(StrToIntDef(AppIniValue("vbuild", "0"), 0));
    c.Arg(3) = TVariant::Str(AppIniValue("datepub", ""));
    return Nothing();
  });
  Rebind("GetAllTopicOrderByCreationDate", [](TNativeCall& c) {
    TStringList* list = ScriptStringList(c.Arg(0));
    // Oldest first by creation date; the modification form below is newest first.
    return TVariant::Int(list != nullptr ? OrderByDate(*list, AllTopicTitles(), true, true) : 0);
  });
  Rebind("GetAllTopicOrderByModificationDate", [](TNativeCall& c) {
    TStringList* list = ScriptStringList(c.Arg(0));
    return TVariant::Int(list != nullptr ? OrderByDate(*list, AllTopicTitles(), false, false) : 0);
  });
  Rebind("OrderTopicByDate", [](TNativeCall& c) {
    TStringList* list = ScriptStringList(c.Arg(0));
    if (list == nullptr) return TVariant::Int(0);
    std::vector<std::string> titles;
    for (int i = 0; i < list->Count(); ++i) titles.push_back((*list)[i]);
    // Reorders the list's own titles newest first, by creation date when the second argument is
    // "creation" in any case, else by modification date.
    return TVariant::Int(OrderByDate(*list, titles, SameText(Text(c, 1), "creation"), false));
  });
  Rebind("GetAllTopicModified", [](TNativeCall& c) {
    TStringList* list = ScriptStringList(c.Arg(0));
    if (list == nullptr) return TVariant::Int(0);
    list->Clear();
    // A project never published (no date, or one that cannot be read) has
    // every topic modified since.
    const std::optional<std::string> since = ValidDateKey(Trim(AppIniValue("datepub", "")));
    for (const std::string& title : AllTopicTitles()) {
      const std::optional<std::string> modified = ValidDateKey(TopicDate(title, false));
      // Keys compare as text in time order; once a publication date exists, a topic whose
      // modification date is missing or bad is left out.
      if (!since || (modified && *modified > *since)) list->Add(title);
    }
    return TVariant::Int(list->Count());
  });

  // ---- links, file names and addresses
  Rebind("LinkTo", [](TNativeCall& c) {
    const std::string text = NumberText(c, 0);
    const std::string anchor = Text(c, 1);
    // A title holding a quote, a parenthesis or ">" would end the macro or
    // the element early: the macro then names the topic by its record ("@n"),
    // which the link conversion turns back into the title.
    std::string target = text;
    if (text.find_first_of("'()>") != std::string::npos) {
      const int record = GetTopicRecord(text);
      // A record below 0 keeps the title as the target.
      if (record >= 0) target = "@" + IntToStr(record);
    }
    std::string caption = GetTopicTitle(text);
    // A ">>" in the caption would close the macro early; splitting it keeps the link whole, and
    // the loop ends since "> >" holds no ">>".
    for (std::size_t p; (p = caption.find(">>")) != std::string::npos;) caption.replace(p, 2, "> >");
    std::string link = "<<MCR(JI(qchPath,`" + target + "'):" + caption;
    if (!anchor.empty()) link += "^\xA8" + anchor;
    // For target T and caption C with no anchor the result is <<MCR(JI(qchPath,`T'):C)>>.
    return TVariant::Str(link + ")>>");
  });
  Rebind("TitreToHtmlFile",
         [](TNativeCall& c) { return TVariant::Str(ExtractFileName(GetTopicHtmlFileName(WholeTitle(Text(c, 0))))); });
  Rebind("SignetToHtml", [](TNativeCall& c) { return TVariant::Str("#" + MakeContextId(Text(c, 0))); });
  Rebind("BaseUrl", [](TNativeCall&) { return TVariant::Str(BaseUrlText()); });
  Rebind("UrlTopic", [](TNativeCall& c) {
    // Base address, then the language folder (empty for the first language), then the page's file
    // name.
    return TVariant::Str(BaseUrlText() + LanguageFolder() + ExtractFileName(GetTopicHtmlFileName(WholeTitle(Text(c, 0)))));
  });
  Rebind("UrlTopicLang", [](TNativeCall& c) {
    TkaskVrProject* project = VrProject();
    const std::string language = Text(c, 1);
    std::string url = BaseUrlText();
    // The given language is used as the folder as it stands, not cut or lowered as in UrlTopic; an
    // empty language adds no folder.
    if (!language.empty()) url += language + "/";
    if (project != nullptr) url += project->GetTranslatedPageFileName(Text(c, 0), language);
    return TVariant::Str(url);
  });
}
