#include "services/toolbox/page_names.h"

#include <unordered_map>
#include <unordered_set>

#include "platform/vcl/sysutils.h"
#include "services/ini/app_ini.h"
#include "services/ini/ini_file.h"
#include "services/ini/string_lists.h"
#include "services/publication_state/publish_state.h"
#include "services/text/text_conversions.h"
#include "services/toolbox/toolbox_project.h"

namespace {

std::string ReadSetting(const std::string& key, const std::string& def) {
  TIniFile32* ini = GetAppIni();
  return ini != nullptr ? ini->ReadString(ToolboxProject().ProjectName(), key, def) : def;
}

bool ReadFlag(const std::string& key) {
  TIniFile32* ini = GetAppIni();
  return ini != nullptr && ini->ReadBool(ToolboxProject().ProjectName(), key, false);
}

// The names made from titles, decided once per outline, language and
// separator: the first title in outline order keeps a name, later titles
// folding to it get "-2", "-3", ... that no other title has.
struct TTitleNames {
  std::uint64_t stamp = 0;
  int count = -1;
  std::string separator, language, project;
  std::unordered_map<std::string, std::string> byTitle;  // title -> base name (no ".htm")
  std::unordered_set<std::string> used;                  // every base name given
};

TTitleNames& TitleNames() {
  static TTitleNames names;
  return names;
}

std::string PlainBase(const std::string& title, const std::string& separator) {
  return MakeFileNameFromTitle(ToolboxProject().TranslatedTitle(title), separator);
}

std::string FreeSuffixed(const std::string& base, const std::unordered_set<std::string>& used) {
  for (int k = 2;; ++k) {
    std::string candidate = base + "-" + IntToStr(k);
    if (used.count(candidate) == 0) return candidate;
  }
}

TTitleNames& CurrentTitleNames() {
  TToolboxProject& project = ToolboxProject();
  TTitleNames& names = TitleNames();
  const std::string separator = project.UrlSeparator(project.ProjectName());
  const std::string language = project.SecondLanguageCode();
  const int count = project.OutlineCount();
  if (names.stamp == project.OutlineStamp() && names.count == count && names.separator == separator &&
      names.language == language && names.project == project.ProjectName())
    return names;
  names = TTitleNames();
  names.stamp = project.OutlineStamp();
  names.count = count;
  names.separator = separator;
  names.language = language;
  names.project = project.ProjectName();
  std::vector<std::pair<std::string, std::string>> plain;  // title, base
  plain.reserve(static_cast<std::size_t>(count > 1 ? count - 1 : 0));
  std::unordered_set<std::string> allPlain;
  for (int line = 2; line <= count; ++line) {
    const std::string title = project.OutlineTitle(line);
    plain.emplace_back(title, PlainBase(title, separator));
    allPlain.insert(plain.back().second);
  }
  std::unordered_map<std::string, std::string> firstHolder;  // base -> title
  for (const auto& [title, base] : plain) {
    if (names.byTitle.count(title) != 0) continue;  // a title twice in the outline is one page
    const auto [it, fresh] = firstHolder.emplace(base, title);
    if (fresh) {
      names.byTitle[title] = base;
      names.used.insert(base);
      continue;
    }
    std::unordered_set<std::string> taken = allPlain;
    taken.insert(names.used.begin(), names.used.end());
    const std::string given = FreeSuffixed(base, taken);
    names.byTitle[title] = given;
    names.used.insert(given);
    project.LogNote("Les rubriques \xAB " + it->second + " \xBB et \xAB " + title + " \xBB donnent le m\xEAme nom de page \xAB " +
                    base + ".htm \xBB : \xAB " + title + " \xBB prend \xAB " + given + ".htm \xBB.");
  }
  return names;
}

// The decided base name of a title (no ".htm"); titles outside the outline
// (generated topics) take a suffix when their plain name is an outline page's.
std::string TitleBase(const std::string& title) {
  TTitleNames& names = CurrentTitleNames();
  if (const auto it = names.byTitle.find(title); it != names.byTitle.end()) return it->second;
  const std::string base = PlainBase(title, names.separator);
  return names.used.count(base) != 0 ? FreeSuffixed(base, names.used) : base;
}

std::string CachedPath(const std::string& key) {
  TFastStringList* cache = ToolboxProject().HtmlPathCache();
  return cache != nullptr ? cache->GetValue(key) : std::string();
}

void CachePath(const std::string& key, const std::string& path) {
  if (TFastStringList* cache = ToolboxProject().HtmlPathCache()) cache->SetValue(key, path);
}

std::string TopicTitleOf(int index) { return ToolboxProject().OutlineTitle(index + 1); }

bool IsTopicIndex(int index) { return index >= 0 && index + 1 <= ToolboxProject().OutlineCount(); }

std::string& OutputFolderText() {
  static std::string folder;
  return folder;
}

long long& GifMaxValue() {
  static long long value = 15 * 1024;
  return value;
}

}  // namespace

int GetTopicNumber(const std::string& title) {
  if (title.empty()) return -1;
  const int line = ToolboxProject().OutlineLine(title);
  return line >= 1 ? line - 1 : -1;
}

std::string GetTopicTitlePageName(const std::string& title) { return TitleBase(title) + ".htm"; }

void ClearTopicPageNames() { TitleNames() = TTitleNames(); }

std::string GetTopicHtmlFileNameByIndex(int n) {
  if (!IsTopicIndex(n)) return {};
  const std::string key = IntToStr(n);
  if (std::string cached = CachedPath(key); !cached.empty()) return cached;
  TToolboxProject& project = ToolboxProject();
  const std::string title = TopicTitleOf(n);
  const std::string root = ReadSetting("HTML racines", "");
  const bool webHelp = PublishState().OutputWebHelp;
  const bool titleNamed = ReadFlag("htmlfilename") && !ReadFlag("HTML multiples");
  const bool numbered = !PublishState().OutputHtmlHelp && !titleNamed;
  const bool frames = !PublishState().NoContentsPage && ReadFlag("FRAME");
  std::string home = webHelp ? std::string("index2") : project.HomePageName();
  // A web site of separate pages writes its contents page under the start
  // page's name, before the topics: the topic that would take the same name
  // takes the home name followed by "2", or it would overwrite the contents.
  // A topic published alone (the Html tab's preview, written into the site's
  // folder) keeps the name the site gives it, so that its preview never
  // replaces the site's contents page. A site without contents page (the
  // project's "Ne pas créer la Table des matières") has its first topic as
  // its start page. (On one page, the contents and the topics share the
  // home page.)
  const TPublishState& s = PublishState();
  const bool onePage = root.empty() && numbered;
  const std::string start = s.StartPage.empty() ? std::string("index") : s.StartPage;
  if (!webHelp && !frames && !onePage && s.OutputHtml && !s.OutputHtmlHelp && !s.NoContentsOption &&
      AnsiLowerCase(start) == AnsiLowerCase(home))
    home += "2";
  std::string path;
  if (root.empty() && numbered && n != 1) {
    // The whole output is one page: the topic is an anchor of the home page.
    path = AnsiLowerCase(GetTopicSinglePageName(n));
  } else {
    std::string name;
    if (n == 1 || n == 2) {
      const int style = project.TopicStyle(TopicTitleOf(1));
      if (webHelp)
        name = GetTopicTitlePageName(title);
      else if (frames || (n == 1 && style != 3) || (n == 2 && style == 3))
        name = home + ".htm";
      else
        name = numbered ? root + IntToStr(n) + ".HTM" : GetTopicTitlePageName(title);
    } else if (frames && !webHelp) {
      name = home + ".htm";
    } else {
      name = numbered ? root + IntToStr(n) + ".HTM" : GetTopicTitlePageName(title);
    }
    path = project.ApplyPageFileProperties(title, AnsiLowerCase(project.ProjectFolder() + "html/" + name));
  }
  CachePath(key, path);
  return path;
}

std::string GetTopicSinglePageName(int n) {
  if (!IsTopicIndex(n)) return {};
  // Its own key: the page-path cache also holds the per-number page names.
  const std::string key = "single:" + IntToStr(n);
  if (std::string cached = CachedPath(key); !cached.empty()) return cached;
  TToolboxProject& project = ToolboxProject();
  const std::string title = TopicTitleOf(n);
  std::string path = project.ProjectFolder() + "html/";
  const std::string root = ReadSetting("HTML racines", "");
  if (!root.empty()) {
    path += PublishState().NoContentsPage ? root + "1.htm" : std::string("index.htm");
  } else {
    path += ReadSetting("Page acceuil", "index") + ".htm";
    if (n > 1) path += "#" + TitleBase(title);
  }
  path = project.ApplyPageFileProperties(title, path);
  CachePath(key, path);
  return path;
}

std::string GetTopicHtmlFileName(const std::string& reference) {
  if (reference.empty()) return {};
  const std::string key = "ref:" + reference;
  if (std::string cached = CachedPath(key); !cached.empty()) return cached;
  // "title>bookmark", unless the whole reference is a title of the outline:
  // a title may hold ">" itself.
  const std::size_t gt = GetTopicNumber(reference) >= 0 ? std::string::npos : reference.find('>');
  std::string title = reference.substr(0, gt);
  const std::string anchor = gt == std::string::npos ? std::string() : reference.substr(gt + 1);
  for (std::size_t p; (p = title.find("\xB0^\xB0")) != std::string::npos;) title.replace(p, 3, ">");
  TToolboxProject& project = ToolboxProject();
  std::string path = GetTopicHtmlFileNameByIndex(GetTopicNumber(title));
  if (path.find(".htm") == std::string::npos && project.IsDynamicTopic(title)) path += GetTopicTitlePageName(title);
  if (path.empty()) return {};
  path = project.ApplyPageFileProperties(title, path);
  if (!anchor.empty()) path += "#" + MakeAnchorName(anchor);
  CachePath(key, path);
  return path;
}

std::string GetOtherProjectTopicFileName(const std::string& projectName, const std::string& reference) {
  TToolboxProject& project = ToolboxProject();
  TStringList lines;
  if (!project.OtherProjectTopicNames(projectName, lines) || lines.Count() == 0) return {};
  TIniFile32* ini = GetAppIni();
  auto read = [&](const std::string& key, const std::string& def) {
    return ini != nullptr ? ini->ReadString(projectName, key, def) : def;
  };
  const bool htmlHelp = PublishState().OutputHtmlHelp;
  const std::string base = htmlHelp ? read("Racine HTMLHELP", "HTML") : read("HTML racines", "");
  const bool titleNamed = ini != nullptr && ini->ReadBool(projectName, htmlHelp ? "htmlfilename_chm" : "htmlfilename", false);
  if (base.empty() && !titleNamed) return AnsiLowerCase(projectName + ".htm");
  const std::string title = reference.substr(0, reference.find('>'));
  int position = 0;
  for (int i = 0; i < lines.Count(); ++i)
    if (AnsiLowerCase(lines.ValueFromIndex(i)) == AnsiLowerCase(title)) {
      position = i;
      break;
    }
  std::string name;
  if (htmlHelp && lines.Count() > 1 && lines[1] == reference + "=" + reference)
    name = "index.htm";
  else if (position == 0 && StrToIntDef(read("Auto sommaire", "0"), 0) == 1 && !PublishState().FrameSet)
    name = project.HomePageName() + ".htm";
  else if (titleNamed)
    name = AnsiLowerCase(MakeFileNameFromTitle(project.TranslatedTitle(title), project.UrlSeparator(projectName)) + ".htm");
  else
    name = AnsiLowerCase(base + IntToStr(position) + ".htm");
  return project.ApplyPageFileProperties(title, name);
}

std::string GetLanguageOutputPrefix() {
  TToolboxProject& project = ToolboxProject();
  std::string prefix;
  if (const std::string code = project.SecondLanguageCode(); !code.empty()) prefix += code.substr(0, 2) + "/";
  if (const std::string profile = project.ActiveProfile(); !profile.empty()) prefix += profile + "/";
  return prefix;
}

void PrepareOutputFolder() {
  const TPublishState& s = PublishState();
  const std::string folder = ToolboxProject().ProjectFolder();
  const bool winHelp = s.OutputRtf && !s.OutputWord;
  std::string& out = OutputFolderText();
  if (winHelp && !s.Use32BitCompiler)
    out = folder + "hlp16/";
  else if (winHelp)
    out = folder + "hlp32/";
  else if (s.OutputHtmlHelp)
    out = folder + "htmlhelp/html/";
  else if (s.OutputHtml)
    out = folder + "html/";
  else if (s.OutputWord)
    out = folder + "rtf/";
  else if (s.OutputPdf)
    out = folder + "pdf/";
  else
    out.clear();
  GifMaxValue() = static_cast<long long>(StrToIntDef(ReadSetting("Gif Max", "15"), 15)) * 1024;
}

const std::string& OutputFolder() { return OutputFolderText(); }

long long GifMaxBytes() { return GifMaxValue(); }
