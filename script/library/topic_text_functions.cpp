// Built-ins over topic texts: texts of this project or of another registered
// project, first lines, markup converted, topic lists, bookmarks, generated
// topics with the site's search data, and shared contents.
#include <map>
#include <string>
#include <unordered_set>
#include <vector>

#include "project/object/vr_project.h"
#include "project/store/dyna_topic.h"
#include "project/store/project_file.h"
#include "project/store/store_view.h"
#include "project/store/topic_store.h"
#include "publish/engine/glossary_links.h"
#include "publish/engine/publication_root.h"
#include "publish/engine/script_side_effects.h"
#include "publish/engine/topic_scanner.h"
#include "script/library/library_functions.h"
#include "script/library/library_state.h"
#include "script/library/native_helpers.h"
#include "script/library/outline_functions.h"
#include "services/files/file_routines.h"
#include "services/files/paths.h"
#include "services/projects/project_routines.h"
#include "services/projects/topic_inclusion.h"
#include "services/publication_state/publish_state.h"
#include "services/text/encoding.h"
#include "services/toolbox/page_names.h"
#include "services/toolbox/text_cache.h"

using namespace scriptlib;

namespace {

// A registered project's name; a name that could designate a file or a
// folder is no project name.
bool IsProjectName(const std::string& name) {
  // A name containing either slash or ".." is refused before it reaches GetProjectFilePath.
  return name.find('/') == std::string::npos && name.find('\\') == std::string::npos &&
         name.find("..") == std::string::npos;
}

// The outline lines of a registered project's file (tabs kept, the project
// line first); false when the name is not a project's or its file cannot be read.
bool OtherProjectLines(const std::string& project, TStringList& lines) {
  if (!IsProjectName(project)) return false;
  const std::string file = GetProjectFilePath(project);
  // An empty path means the name is not a registered project.
  return !file.empty() && ReadProjectTopicList(lines, file);
}

// The outline lines of a project, the open one for an empty name.
bool ProjectLines(const std::string& project, TStringList& lines) {
  if (!project.empty()) return OtherProjectLines(project, lines);
  lines.Clear();
  const TOutline& outline = TopicStore().IndexRubrique;
  if (outline.ItemCount() == 0) return false;
  // Items count from 1, and each line gets one tab per level below the first. So lines[0] is
  // outline item 1, the project line, and lines[i] is item i + 1.
  for (int i = 1; i <= outline.ItemCount(); ++i)
    lines.Add(std::string(static_cast<std::size_t>(outline.Items(i)->Level() - 1), '\t') + outline.Items(i)->Text());
  return true;
}

std::string WithoutTabs(std::string line) {
  std::erase(line, '\t');
  return line;
}

// The place (from 1, the first topic) of the line whose text, trimmed,
// equals the key without regard to case; 0 when none.
int PlaceOfTitle(const TStringList& lines, const std::string& key) {
  // The search starts at 1 to skip the project line; a match on lines[3] gives 3.
  for (int i = 1; i < lines.Count(); ++i)
    if (SameText(Trim(WithoutTabs(lines[i])), key)) return i;
  return 0;
}

std::string TextOf(const std::string& project, const TVariant& key) {
  if (!project.empty() && !IsProjectName(project)) return std::string();
  int place = 0;
  if (key.IsString()) {
    TStringList lines;
    if (!ProjectLines(project, lines)) return std::string();
    place = PlaceOfTitle(lines, key.ToString());
    if (place == 0) return std::string();
  } else {
    // A numeric key counts topics from 0: key 0 gives place 1, the first topic, and a negative key
    // gives an empty text.
    place = key.ToInt() + 1;
    if (place < 1) return std::string();
  }
  if (project.empty()) {
    // Place p is lines[p], which is outline item p + 1; so key 0 reads item 2, the first item
    // after the project line.
    const std::string title = OutlineTextAt(place + 1);
    return title.empty() ? std::string() : ReadTopicText(title);
  }
  const std::string file = GetProjectFilePath(project);
  return file.empty() ? std::string() : ReadProjectTopicText(file, place);
}

std::string FirstLineOf(const std::string& title) {
  // Results are cached per title under "FLT.". An empty first line is stored but reads back as a
  // miss, so it is worked out again on each call.
  const std::string cacheKey = "FLT." + title;
  std::string line = GetCachedText(cacheKey);
  if (!line.empty()) return line;
  std::string text;
  {
    // ScriptSideEffects is off while the text is read, so changes that it guards do nothing during
    // the read; the old value is put back afterwards.
    const bool saved = ScriptSideEffects;
    ScriptSideEffects = false;
    text = TextOf("", TVariant::Str(title));
    ScriptSideEffects = saved;
  }
  if (text.empty()) return std::string();
  const std::size_t zone = text.find("<<FIN ZONE FIXE");
  // Only the text after the ">>" that closes the fixed-zone marker counts; a marker with no
  // closing ">>" leaves nothing.
  if (zone != std::string::npos) {
    const std::size_t close = text.find(">>", zone);
    text = Trim(close == std::string::npos ? std::string() : text.substr(close + 2));
  }
  if (text.starts_with("\r\n")) text = Trim(text.substr(2));
  // The first line is the text up to the first CR LF, trimmed: "Hello\r\nWorld" gives "Hello".
  line = Trim(text.substr(0, text.find("\r\n")));
  PutCachedText(cacheKey, line);
  return line;
}

// Converted markup, trimmed, without a final line break.
std::string Converted(const std::string& html) {
  std::string s = Trim(html);
  if (!s.empty() && s.back() == '\n') s.resize(s.size() >= 2 ? s.size() - 2 : 0);
  return s;
}

bool converting = false;

std::string MarkupAsHtml(const std::string& markup) {
  // A conversion started while another one runs gets an empty text instead of recursing. The flag
  // is cleared on an exception before it is rethrown.
  if (converting) return std::string();
  converting = true;
  std::string html;
  try {
    html = MarkupToHtml(markup);
  } catch (...) {
    converting = false;
    throw;
  }
  converting = false;
  return Converted(html);
}

// ---- bookmarks

bool collecting = false;

int CollectBookmarks(const std::string& title) {
  // The flag stays set while the list fills, so GetSignetCount and GetSignetOf, if called
  // meanwhile, return an empty text rather than clear the list being filled.
  collecting = true;
  TStringList& list = BookmarkList();
  list.Clear();
  try {
    GetTopicBookmarks(title, list);
  } catch (...) {
    collecting = false;
    throw;
  }
  collecting = false;
  return list.Count();
}

// ---- the site's search data: one file per output, held while the run goes
// on and written whole when the run's lists are emptied.

struct TSearchData {
  // The file's lines in order, starting with the array declaration.
  std::vector<std::string> lines;
  // The title^page^ prefixes of the entries, used to skip duplicates.
  std::unordered_set<std::string> keys;
  // Set when a line was added or the file is new; only then is the file rewritten.
  bool changed = false;
};

std::map<std::string, TSearchData>& SearchFiles() {
  // Keyed by path, and emptied by FlushSearchData.
  static std::map<std::string, TSearchData> files;
  return files;
}

// The key part of an entry line ('s[n]="' + title + '^' + page + '^' ...).
std::string KeyOfLine(const std::string& line) {
  const std::size_t open = line.find("=\"");
  if (open == std::string::npos) return std::string();
  const std::size_t first = line.find('^', open + 2);
  if (first == std::string::npos) return std::string();
  const std::size_t second = line.find('^', first + 1);
  // For s[0]="Intro^intro.htm^..." the key is Intro^intro.htm^, including the second '^', as
  // AddSearchEntry builds it. A line missing either '^' gives no key.
  return second == std::string::npos ? std::string() : line.substr(open + 2, second + 1 - (open + 2));
}

TSearchData& SearchDataOf(const std::string& path) {
  // A path's file is read from disk only on its first use in the run; later calls share the same
  // lines and keys.
  auto [it, made] = SearchFiles().try_emplace(path);
  if (made) {
    TSearchData& data = it->second;
    if (FileExists(path)) {
      TStringList lines;
      lines.SetText(ReadFileBytes(path));
      for (int i = 0; i < lines.Count(); ++i) {
        data.lines.push_back(lines[i]);
        const std::string key = KeyOfLine(lines[i]);
        if (!key.empty()) data.keys.insert(key);
      }
    }
    // A missing or empty file starts with the array declaration and is marked changed so that it
    // gets written.
    if (data.lines.empty()) {
      data.lines.push_back("var s = new Array();");
      data.changed = true;
    }
  }
  return it->second;
}

// The text of a JavaScript string between double quotes.
std::string JsEscaped(const std::string& text) {
  std::string out;
  out.reserve(text.size() + 16);
  for (std::size_t i = 0; i < text.size(); ++i) {
    const char ch = text[i];
    switch (ch) {
      case '\\': out += "\\\\"; break;
      // A double quote becomes a single quote rather than an escape.
      case '"': out += '\''; break;
      case '\r': out += "\\r"; break;
      case '\n': out += "\\n"; break;
      case '/':
        // A '/' that follows '<' is written as "\/", so "</div>" cannot close an enclosing script
        // element.
        out += i > 0 && text[i - 1] == '<' ? "\\/" : "/";
        break;
      default: out += ch;
    }
  }
  return out;
}

void AddSearchEntry(const std::string& name, const std::string& content) {
  const TPublishState& state = PublishState();
  // Nothing is recorded outside a publication run or while HTML output is off; HTML Help output
  // goes under "htmlhelp/".
  if (!PublicationRunning() || !state.OutputHtml) return;
  std::string folder = IncludeTrailingPathDelimiter(PublicationRoot());
  if (state.OutputHtmlHelp) folder += "htmlhelp/";
  const std::string path = folder + "html/tip_data.js";
  TSearchData& data = SearchDataOf(path);
  const std::string key = GetTopicTitle(name) + "^" + ExtractFileName(GetTopicHtmlFileName(name)) + "^";
  // A title and page that already have an entry, from the file or from this run, keep their first
  // entry, and the new content is dropped.
  if (!data.keys.insert(key).second) return;
  std::string html = MarkupAsHtml(content);
  // Line breaks become spaces before escaping, so each entry stays on one line.
  for (std::size_t p; (p = html.find("\r\n")) != std::string::npos;) html.replace(p, 2, " ");
  const std::string entry = JsEscaped(key + html + "<div></br></div>^^0");
  // The index is the line count minus the declaration line: the first entry, added when only the
  // declaration exists, is s[0].
  data.lines.push_back("s[" + IntToStr(static_cast<int>(data.lines.size()) - 1) + "]=\"" + entry + "\";");
  data.changed = true;
}

// ---- shared contents

TStringList& SharedContents() { return StoreView().SharedContentList; }

std::string SharedContentText(const std::string& name) {
  TkaskVrProject* project = VrProject();
  if (project == nullptr || project->ProjectFile.empty()) return std::string();
  std::string text = AddDefinitionLinks(project->GetGlobalPageText(name));
  if (name == "GLOBALBASDEPAGE") text = "_END_MAINBODY_" + text;
  return text;
}

}  // namespace

void FlushSearchData() {
  for (auto& [path, data] : SearchFiles()) {
    if (!data.changed) continue;
    std::string text;
    for (const std::string& line : data.lines) text += line + "\r\n";
    try {
      ForceFolder(ExtractFilePath(path));
      WriteFileAtomic(path, text);
    } catch (const std::exception&) {
      // The publication reports files it cannot write; the old file stays.
    }
  }
  // The map is cleared whether or not the writes succeeded, so the next run reads the files again.
  SearchFiles().clear();
}

void RegisterTopicTextFunctions() {
  RebindNative("GetTextOf", [](TNativeCall& c) { return TVariant::Str(TextOf(Text(c, 0), c.Arg(1))); });
  RebindNative("FirstLineTopic", [](TNativeCall& c) { return TVariant::Str(FirstLineOf(Text(c, 0))); });
  RebindNative("VrtoHtml", [](TNativeCall& c) { return TVariant::Str(MarkupAsHtml(Text(c, 0))); });
  RebindNative("VrtoTxt", [](TNativeCall& c) { return TVariant::Str(Converted(MarkupToPlainText(Text(c, 0)))); });
  RebindNative("GetListTopic", [](TNativeCall& c) {
    TStringList* list = ScriptStringList(c.Arg(1));
    TStringList lines;
    // A list not made by a script, or a project whose lines cannot be read, gives 0 and leaves the
    // list as it was.
    if (list == nullptr || !ProjectLines(Text(c, 0), lines)) return TVariant::Int(0);
    list->Clear();
    // The loop starts at 1 to skip the project line. Tabs are removed, so the levels are lost.
    for (int i = 1; i < lines.Count(); ++i) list->Add(WithoutTabs(lines[i]));
    return TVariant::Int(list->Count());
  });
  RebindNative("GetListChildTopic", [](TNativeCall& c) {
    TStringList* list = ScriptStringList(c.Arg(2));
    TStringList lines;
    if (list == nullptr || !ProjectLines(Text(c, 0), lines)) return TVariant::Int(0);
    list->Clear();
    const std::string title = Trim(Text(c, 1));
    if (title.empty()) {
      for (int i = 1; i < lines.Count(); ++i) list->Add(WithoutTabs(lines[i]));
      return TVariant::Int(list->Count());
    }
    // The line whose whole title is the one asked for (a title that only
    // begins another one is not that topic).
    auto depth = [](const std::string& line) { return static_cast<int>(line.find_first_not_of('\t')); };
    for (int i = 1; i < lines.Count(); ++i) {
      const std::string& line = lines[i];
      // The title must match exactly after the tabs, case included, unlike PlaceOfTitle, which
      // trims and ignores case. The first matching line wins.
      if (line.substr(static_cast<std::size_t>(depth(line))) != title) continue;
      list->Add(title);
      // The children are the following lines that are deeper than the match. For A, tab-B,
      // two-tab-C, tab-D, E with title A, the list is A, B, C, D, and it stops at E.
      for (int j = i + 1; j < lines.Count() && depth(lines[j]) > depth(line); ++j) list->Add(WithoutTabs(lines[j]));
      return TVariant::Int(list->Count());
    }
    // A title with no match gives 0, but the list has already been cleared.
    return TVariant::Int(0);
  });
  RebindNative("GetListProjet", [](TNativeCall& c) {
    TStringList* list = ScriptStringList(c.Arg(0));
    TkaskVrProject* project = VrProject();
    if (list == nullptr || project == nullptr) return TVariant::Int(0);
    list->Clear();
    project->ListProjects(list, true, false);
    return TVariant::Int(list->Count());
  });
  RebindNative("FilterTopic", [](TNativeCall& c) {
    TkaskVrProject* project = VrProject();
    TStringList* selected = ScriptStringList(c.Arg(1));
    TStringList* rejected = ScriptStringList(c.Arg(2));
    if (project == nullptr || project->ProjectFile.empty() || selected == nullptr || rejected == nullptr)
      return TVariant::Bool(false);
    return TVariant::Bool(project->EvaluateTopicFilter(Text(c, 0), selected, rejected));
  });
  RebindNative("GetSignetCount", [](TNativeCall& c) {
    // While bookmarks are being collected, the count reads as an empty text, not a number.
    if (collecting) return TVariant::Str("");
    return TVariant::Int(CollectBookmarks(Text(c, 0)));
  });
  RebindNative("GetSignetOf", [](TNativeCall& c) {
    if (collecting) return TVariant::Str("");
    // The title is used only when the list is empty; otherwise the list from the last collection
    // is read, whatever title is passed.
    if (BookmarkList().Count() == 0) CollectBookmarks(Text(c, 0));
    const int i = c.Arg(1).ToInt();
    const TStringList& list = BookmarkList();
    if (i < 0 || i >= list.Count()) return TVariant::Str("");
    std::string name = TrimRight(list[i]);
    // A name that begins with a digit gets a leading underscore: "2intro" becomes "_2intro".
    if (!name.empty() && name[0] >= '0' && name[0] <= '9') name = "_" + name;
    return TVariant::Str(name);
  });

  // ---- generated topics
  RebindNative("GetDynaTopicCount", [](TNativeCall&) { return TVariant::Int(DynaTopics().Count()); });
  // The text, not the name, as scripts have always read it.
  RebindNative("GetDynaTopicName",
               [](TNativeCall& c) { return TVariant::Str(DynaTopics().GetTextAt(c.Arg(0).ToInt())); });
  RebindNative("GetDynaTopic", [](TNativeCall& c) { return TVariant::Str(DynaTopics().GetText(Text(c, 0))); });
  RebindNative("SetDynaTopic", [](TNativeCall& c) {
    // An empty name is ignored, and so is every call while side effects are off.
    if (ScriptSideEffects && !Text(c, 0).empty()) DynaTopics().SetText(Text(c, 0), Text(c, 1));
    return Nothing();
  });
  RebindNative("SetDynaTopicSearch", [](TNativeCall& c) {
    const std::string name = Text(c, 0);
    if (!ScriptSideEffects || name.empty()) return Nothing();
    DynaTopics().SetText(name, Text(c, 1));
    // The topic text is set first; AddSearchEntry then does nothing outside an HTML publication.
    AddSearchEntry(name, Text(c, 2));
    return Nothing();
  });

  // ---- shared contents
  RebindNative("GetPartageCount", [](TNativeCall&) { return TVariant::Int(SharedContents().Count()); });
  RebindNative("GetPartage", [](TNativeCall& c) {
    const int i = c.Arg(0).ToInt();
    // Indexes count from 0; an index outside the list gives an empty text.
    return TVariant::Str(i >= 0 && i < SharedContents().Count() ? SharedContents()[i] : std::string());
  });
  RebindNative("GetContenuPartage", [](TNativeCall& c) {
    const TVariant& key = c.Arg(0);
    const int i = key.IsString() ? SharedContents().IndexOf(key.ToString()) : key.ToInt();
    // A text key is looked up in the list, and a number is used as an index. If the text is not
    // found or the index is out of range, the key's own text becomes the name, so 5 out of range
    // asks for the content named "5".
    const std::string name = i >= 0 && i < SharedContents().Count() ? SharedContents()[i] : key.ToString();
    return TVariant::Str(SharedContentText(name));
  });
}
