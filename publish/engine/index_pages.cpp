/*
 * Builds the keyword index and the HTML Help contents file of a publication run, plus the contents
 * and index links that pages carry. The run's "keyword:topic" lines become TIndexEntry values
 * through IndexEntries, which sorts them by letter group for the web. WriteIndexPages then calls
 * the head, entries and end writers in that order on one string and saves it as the ".hhk" or
 * "glossary.htm"; for the single page it appends only the head and entries to the page text. Each
 * entry's target comes from the outline position of its topic name. The ".hhc" nests lists by
 * outline level.
 */
#include "publish/engine/index_pages.h"

#include <algorithm>
#include <cctype>
#include <map>

#include "platform/vcl/sysutils.h"
#include "publish/engine/publish_driver.h"
#include "services/files/paths.h"
#include "services/text/encoding.h"
#include "services/text/string_routines.h"
#include "services/text/text_conversions.h"

namespace {

const char* const kCrLf = "\r\n";

// HTML Help always gets pages of its own. Otherwise only the single-page mode keeps everything in
// one text, and there targets are anchors inside that text.
bool SeparatePages(const TPublishRun& run) { return run.State.OutputHtmlHelp || !run.SinglePage; }

// An empty start page name falls back to "index"; for example "Accueil" gives "accueil.htm".
std::string StartPageFile(const TPublishRun& run) {
  const std::string start = run.State.StartPage.empty() ? std::string("index") : run.State.StartPage;
  return LowerCase(start) + ".htm";
}

// The outline entry of each topic name.
std::map<std::string, int> TopicPositions(TPublishRun& run) {
  std::map<std::string, int> positions;
  TPublishProject& p = run.Project;
  // Entry 1 is never mapped because the loop starts at 2. When two entries share a topic name,
  // emplace keeps the first, so the earlier outline entry wins.
  for (int i = 2; i <= p.OutlineCount(); ++i) positions.emplace(p.TopicName(p.OutlineTitle(i)), i);
  return positions;
}

std::string IndexTargetAt(TPublishRun& run, const TIndexEntry& entry, int position) {
  // On the single page a bookmark is the target when there is one. Otherwise the target is the
  // upper-cased anchor of the topic name, so both forms must match the anchors that topic writing
  // produces.
  const std::string bookmark = entry.Bookmark.empty() ? std::string() : "#" + MakeAnchorName(entry.Bookmark);
  if (!SeparatePages(run))
    return bookmark.empty() ? "#" + UpperCase(MakeAnchorName(entry.Topic)) : bookmark;
  // A topic the outline does not hold leads to the start page rather than
  // to a page that does not exist.
  const std::string page = position >= 2 ? run.Project.TopicPage(position) : StartPageFile(run);
  return page + bookmark;
}

// The sitemap object of one HTML Help index line.
std::string HhkObject(const std::string& keyword, const std::string& local) {
  return "\t<li> <object type=\"text/sitemap\"><param name=\"Keyword\" value=\"" + EscapeHtmlAttribute(keyword) +
         "\"><param name=\"Local\" value=\"" + EscapeHtmlAttribute(local) + "\"></object>";
}

// The web index page opens a header block unless it is plain.
bool IndexHeaderOpen(const TPublishRun& run) {
  const TPublishState& s = run.State;
  return !s.OutputHtmlHelp && !run.SinglePage && !s.OutputWebHelp && s.HtmlLevel != 1;
}

}  // namespace

std::string ShownProjectTitle(TPublishRun& run) {
  // The "Infos Projet" key holds text that goes through translation. When the key is empty, the
  // project name is shown untranslated.
  const std::string info = run.Project.ProjectKey("Infos Projet", "");
  return info.empty() ? run.Project.ProjectName() : run.Project.TranslateText(info);
}

std::string StyleSheetLinks(TPublishRun& run) {
  std::string t;
  for (const TProjectStyleSheet& sheet : run.Project.StyleSheets()) {
    // Only the file name is kept, so the link resolves beside the page; a sheet whose path yields
    // no file name writes no link.
    const std::string file = ExtractFileName(NormalizeSeparators(sheet.Path));
    if (file.empty()) continue;
    // A sheet with no medium is written with media "screen".
    t += "<link rel=\"stylesheet\" type=\"text/css\" href=\"" + EscapeHtmlAttribute(file) + "\" media=\"" +
         EscapeHtmlAttribute(sheet.Medium.empty() ? std::string("screen") : sheet.Medium) + "\" />" + kCrLf;
  }
  return t;
}

char IndexLetter(const std::string& keyword) {
  if (keyword.empty()) return '*';
  // Only letters have a base letter: the signs among the accented ones
  // (multiplication, division) do not.
  const unsigned char u = static_cast<unsigned char>(keyword[0]);
  // Besides ASCII letters, bytes from 0xC0 up and the listed single-byte codes pass this test. The
  // first character is then upper-cased and accent-folded, and any result outside A to Z still
  // lands in '*'.
  const bool letter = std::isalpha(u) != 0 || (u >= 0xC0 && u != 0xD7 && u != 0xF7) || u == 0x8A || u == 0x8C ||
                      u == 0x8E || u == 0x9A || u == 0x9C || u == 0x9E || u == 0x9F;
  if (!letter) return '*';
  const std::string first = FoldAccents(AnsiUpperCase(keyword.substr(0, 1)));
  // If folding leaves nothing, c is NUL, which lies outside A to Z and so gives '*'.
  const char c = first.empty() ? '\0' : static_cast<char>(std::toupper(static_cast<unsigned char>(first[0])));
  return c >= 'A' && c <= 'Z' ? c : '*';
}

std::vector<TIndexEntry> IndexEntries(const TPublishRun& run) {
  std::vector<TIndexEntry> entries;
  const bool help = run.State.OutputHtmlHelp;
  for (const std::string& line : run.Keywords) {
    // The last colon splits keyword from topic, so a keyword may itself hold colons. For example
    // "Setup: step 1>B2:Install" gives topic "Install", bookmark "B2" and, for the web, keyword
    // "SETUP: STEP 1". A line with no colon or nothing after it is dropped.
    const size_t colon = line.rfind(':');
    if (colon == std::string::npos || colon + 1 >= line.size()) continue;
    TIndexEntry e;
    e.Topic = line.substr(colon + 1);
    std::string keyword = line.substr(0, colon);
    if (const size_t gt = keyword.find('>'); gt != std::string::npos) {
      e.Bookmark = UpperCase(keyword.substr(gt + 1));
      keyword.erase(gt);
    }
    // HTML Help keeps the keyword as written, commas included, because WriteIndexEntries splits it
    // there into sub-keywords.
    e.Keyword = help ? keyword : AnsiUpperCase(Trim(keyword));
    e.Letter = IndexLetter(e.Keyword);
    entries.push_back(std::move(e));
  }
  if (!help) {
    // The sort keys are made once: accents folded, '*' before the letters.
    std::vector<std::pair<std::string, size_t>> keys;
    keys.reserve(entries.size());
    for (size_t i = 0; i < entries.size(); ++i)
      keys.emplace_back(std::string(1, entries[i].Letter == '*' ? '\0' : entries[i].Letter) + FoldAccents(entries[i].Keyword), i);
    std::sort(keys.begin(), keys.end());
    std::vector<TIndexEntry> sorted;
    sorted.reserve(entries.size());
    // Every index appears once in keys, so each entry is moved exactly once and none is left
    // empty.
    for (const auto& k : keys) sorted.push_back(std::move(entries[k.second]));
    entries = std::move(sorted);
  }
  return entries;
}

std::string IndexTarget(TPublishRun& run, const TIndexEntry& entry) {
  // The outline is read on each call. A topic name the outline lacks gets position 0, which
  // IndexTargetAt turns into the start page.
  const std::map<std::string, int> positions = TopicPositions(run);
  const auto it = positions.find(entry.Topic);
  return IndexTargetAt(run, entry, it == positions.end() ? 0 : it->second);
}

std::string WriteContentsLink(TPublishRun& run) {
  const TPublishState& s = run.State;
  if (!s.WebContents) return {};
  // The fallback serves both as the key name and as its default value, so a project without the
  // key shows that text, translated.
  const std::string fallback = "Table des Mati\xE8res";
  const std::string caption = EscapeHtmlAttribute(run.Project.TranslateText(run.Project.ProjectKey(fallback, fallback)));
  std::string href;
  // Single page: the SUMMARY anchor. With no contents page: page 1 under the page root. Otherwise:
  // the start page.
  if (run.SinglePage) href = "#SUMMARY";
  else if (s.NoContentsPage) href = s.PageRoot + "1.htm";
  else href = StartPageFile(run);
  return "<a class=\"toc-glossary-link\" href=\"" + EscapeHtmlAttribute(href) + "\">" + caption + "</a>" + kCrLf;
}

std::string WriteIndexLink(TPublishRun& run) {
  const TPublishState& s = run.State;
  // The index link is dropped when the web index is off or its page is suppressed. On the single
  // page it points to the GLOSSARY anchor that WriteIndexPageHead writes.
  if (!s.WebIndex || s.NoIndexPage) return {};
  if (run.SinglePage) return std::string("<a class=\"toc-glossary-link\" href=\"#GLOSSARY\">Index</a>") + kCrLf;
  return std::string("<a class=\"toc-glossary-link\" href=\"glossary.htm\">Index </a>") + kCrLf;
}

std::string WriteContentsIndexBreak(TPublishRun& run) {
  const TPublishState& s = run.State;
  // The break uses the same conditions as the two links above, so it follows only when at least
  // one of them was written.
  if (s.WebContents || (s.WebIndex && !s.NoIndexPage)) return std::string("<br />") + kCrLf;
  return {};
}

std::string WebHelpTopLinks(TPublishRun& run, int mode) {
  TPublishProject& p = run.Project;
  const std::string contents = EscapeHtmlAttribute(p.TranslateText("Sommaire"));
  const std::string index = EscapeHtmlAttribute(p.TranslateText("Index"));
  const std::string search = EscapeHtmlAttribute(p.TranslateText("Rechercher"));
  // The contents page of web help: the start page, or the page beside the
  // frameset that holds the contents.
  const std::string start = run.State.StartPage.empty() ? std::string("index") : run.State.StartPage;
  // With a frameset, the contents are on the start name plus "2.htm", for example "index2.htm".
  // Without one they are on "index.htm".
  const std::string contentsPage = LowerCase(start) + (run.State.FrameSet ? "2.htm" : ".htm");
  std::string t = "<h2 id=\"webhelp-title\">" + EscapeHtmlAttribute(ShownProjectTitle(run)) + "</h2><br />" +
                  "<div id=\"webhelp-top-link\">";
  const std::string toContents = "<a href=\"" + EscapeHtmlAttribute(contentsPage) + "\">" + contents + "</a> | ";
  // The current page's entry is bold and unlinked. Any mode other than 0 and 1 takes the search
  // layout.
  switch (mode) {
    case 0:
      t += "<b>" + contents + "</b> | <a href=\"glossary.htm\">" + index + "</a> | <a href=\"webhelp-search.htm\">" +
           search + "</a>";
      break;
    case 1:
      t += toContents + "<b>" + index + "</b> | <a href=\"webhelp-search.htm\">" + search + "</a>";
      break;
    default:
      t += toContents + "<a href=\"glossary.htm\">" + index + "</a> | <b>" + search + "</b>";
      break;
  }
  return t + "</div>";
}

void WriteIndexPageHead(TPublishRun& run, TTopicWriter& writer, std::string& out) {
  const TPublishState& s = run.State;
  TPublishProject& p = run.Project;
  // HTML Help gets only the sitemap head and returns at once. No contents link, linked projects or
  // letter bar go into the ".hhk".
  if (s.OutputHtmlHelp) {
    // The sitemap head the help compiler reads.
    out += std::string("<html>") + kCrLf + "<!-- Sitemap 1.0 -->" + kCrLf + "<OBJECT type=\"text/site properties\">" +
           kCrLf + "<param name=\"FrameName\" value=\"Droite&nbsp;\">" + kCrLf + "</OBJECT>" + kCrLf + "<UL>" + kCrLf;
    return;
  }
  if (SeparatePages(run)) {
    out += writer.PageOpening(run) + "<head>" + kCrLf + "<title>" + EscapeHtmlAttribute(p.TranslateText("Index")) +
           "</title>" + kCrLf + "<meta http-equiv=\"Content-Type\" content=\"text/html; charset=UTF-8\" />" + kCrLf;
    // Web help takes the project's web help styles instead of the style sheet links.
    out += s.OutputWebHelp ? p.WebHelpStyles() : StyleSheetLinks(run);
    out += std::string("</head>") + kCrLf;
    if (IndexHeaderOpen(run)) out += std::string("<body class=\"glossary-body\">") + kCrLf + "<div id=\"glossary-header\">" + kCrLf;
    else out += std::string("<body>") + kCrLf;
    // Separate pages carry the GLOSSARY anchor except in web help. On the single page the anchor
    // follows a rule that parts the index from the topics.
    if (!s.OutputWebHelp) out += std::string("<a id=\"GLOSSARY\"></a>") + kCrLf;
  } else {
    out += std::string(kCrLf) + "<br /><hr /><br />" + kCrLf + "<a id=\"GLOSSARY\"></a>" + kCrLf;
  }
  out += WriteContentsLink(run);
  // Linked projects: their index pages when they are there.
  const std::vector<std::string> linked = LinkedProjectNames(s.LinkedProjects);
  std::string items;
  for (size_t i = 0; i < linked.size(); ++i) {
    const std::string& name = linked[i];
    std::string title = p.LinkedProjectKey(name, "Infos Projet");
    if (i + 1 == linked.size() && !title.empty()) title = p.TranslateText(title);
    if (title.empty()) title = name;
    std::string href;
    // A linked project with HTML roots has a numbered index page, "gloss1.htm" for the first
    // linked name. It is listed only if that file exists in the HTML folder; otherwise the link
    // goes to the GLOSSARY anchor of the page named after the project in lower case.
    if (!p.LinkedProjectKey(name, "HTML racines").empty()) {
      href = "gloss" + std::to_string(i + 1) + ".htm";
      if (!FileExists(run.HtmlFolder + href)) continue;
    } else {
      href = LowerCase(name) + ".htm#GLOSSARY";
    }
    items += "<li><a class=\"glossary-link\" href=\"" + EscapeHtmlAttribute(href) + "\">" + EscapeHtmlAttribute(title) +
             "</a></li>" + kCrLf;
  }
  // The secondary index heading appears only when at least one linked project yielded a link.
  if (!items.empty())
    out += std::string(kCrLf) + "<h2 class=\"glossary-title-second\">Index secondaire(s)</h2><ul>" + kCrLf + items +
           "</ul><hr />";
  if (s.OutputWebHelp) {
    out += WebHelpTopLinks(run, 1) + kCrLf;
  } else {
    out += "<h1 class=\"glossary-title\">" + EscapeHtmlAttribute(ShownProjectTitle(run)) + "</h1>" + kCrLf +
           "<h2 class=\"glossary-sub-title\">" + EscapeHtmlAttribute(p.TranslateText("Index")) + "</h2>" + kCrLf;
  }
  // The letter bar always lists '*' and A to Z, even for groups with no entries. Each link targets
  // an ID_ anchor that WriteIndexEntries writes at a group change.
  out += "<div id=\"websearch-index-letter\"><a href=\"#ID_*\">*</a>";
  for (char c = 'A'; c <= 'Z'; ++c) out += std::string(" <a href=\"#ID_") + c + "\">" + c + "</a>";
  out += std::string("</div>") + kCrLf;
  // Closes the glossary-header div under the same test that opened it in the page head.
  if (IndexHeaderOpen(run)) out += std::string("</div>") + kCrLf;
}

void WriteIndexEntries(TPublishRun& run, std::string& out) {
  const TPublishState& s = run.State;
  const bool help = s.OutputHtmlHelp;
  // Only separate web pages in a frameset send links to the topic frame. HTML Help and the single
  // page open them in place.
  const std::string target = !help && s.FrameSet && !run.SinglePage ? " target=\"VueRubrique\"" : "";
  if (!help) out += std::string("<div id=\"websearch-index-list\">") + kCrLf;
  const std::map<std::string, int> positions = TopicPositions(run);
  char letter = 0;
  for (const TIndexEntry& e : IndexEntries(run)) {
    if (EscapeHtmlAttribute(e.Keyword).empty()) continue;
    const auto it = positions.find(e.Topic);
    // The positions are looked up in the map built once above rather than through IndexTarget, so
    // the outline is read once for the whole list.
    const std::string to = IndexTargetAt(run, e, it == positions.end() ? 0 : it->second);
    if (help) {
      // For HTML Help, a keyword "a,b,c" becomes entry "a" with sub-entries "b" and "c", all
      // pointing at the same page under "html/".
      const std::vector<std::string> parts = SplitText(e.Keyword, ',');
      const std::string local = "html/" + to;
      out += "\t<li> <object type=\"text/sitemap\">" + std::string(kCrLf) + "\t\t<param name=\"Keyword\" value=\"" +
             EscapeHtmlAttribute(parts[0]) + "\">" + kCrLf + "\t\t<param name=\"Local\" value=\"" +
             EscapeHtmlAttribute(local) + "\">" + kCrLf + "</object>" + kCrLf;
      if (parts.size() > 1) {
        out += "<ul>";
        for (size_t i = 1; i < parts.size(); ++i) out += HhkObject(parts[i], local);
        out += std::string("</ul>") + kCrLf;
      }
      continue;
    }
    // Entries arrive grouped by letter, so a heading with its ID_ anchor is written at each
    // change. A rule separates groups but does not precede the first.
    if (e.Letter != letter) {
      if (letter != 0) out += std::string("<br /><hr /><br />") + kCrLf;
      letter = e.Letter;
      out += std::string("<a id=\"ID_") + letter + "\" class=\"websearch-letter\"> " + letter + " </a><br />" + kCrLf;
    }
    out += "<a href=\"" + EscapeHtmlAttribute(to) + "\"" + target + ">" + EscapeHtmlAttribute(e.Keyword) + "</a><br />" +
           kCrLf;
  }
  // The single page has no page end: its list is closed here.
  if (!help && !SeparatePages(run)) out += std::string("</div>") + kCrLf;
}

void WriteIndexPageEnd(TPublishRun& run, std::string& out) {
  if (run.State.OutputHtmlHelp) {
    out += std::string("</UL>") + kCrLf + "</html>" + kCrLf;
    return;
  }
  // This closes the list div that WriteIndexEntries opened; the header div was already closed in
  // the head.
  out += std::string("</div>") + kCrLf;
  const std::string copyright = run.Project.Copyright();
  if (!copyright.empty())
    out += "<div class=\"glossary-copyright\">" + EscapeHtmlAttribute(run.Project.TranslateText(copyright)) + "</div>" +
           kCrLf;
  out += std::string("</body>") + kCrLf + "</html>" + kCrLf;
}

void WriteIndexPages(TPublishRun& run, TTopicWriter& writer) {
  const TPublishState& s = run.State;
  if (!s.OutputHtml) return;
  // The single page gets head and entries appended to its own text, with no page end;
  // WriteIndexEntries closes the list in that case.
  if (!SeparatePages(run)) {
    WriteIndexPageHead(run, writer, run.SinglePageText);
    WriteIndexEntries(run, run.SinglePageText);
    return;
  }
  std::string page;
  WriteIndexPageHead(run, writer, page);
  WriteIndexEntries(run, page);
  WriteIndexPageEnd(run, page);
  if (s.OutputHtmlHelp) {
    // The ".hhk" is saved without conversion. "glossary.htm" is converted to UTF-8 and recorded
    // among the run's changed pages.
    WriteOutputFile(run.Root + "HTMLHELP/" + LowerCase(run.Project.PublicationName()) + ".hhk", page);
  } else {
    const std::string path = run.HtmlFolder + "glossary.htm";
    WriteOutputFile(path, AnsiToUtf8(page));
    run.AddChangedPage(path);
  }
}

std::string HtmlHelpContentsText(TPublishRun& run) {
  TPublishProject& p = run.Project;
  // The font parameter joins the project's contents font name and size with ",0", for example
  // "Arial,9,0".
  std::string t = std::string("<html>") + kCrLf + "<head>" + kCrLf + "</head>" + kCrLf + "<body>" + kCrLf +
                  "<object type=\"text/site properties\">" + kCrLf + "<param name=\"Font\" value=\"" +
                  EscapeHtmlAttribute(p.ChmContentsFontName() + "," + p.ChmContentsFontSize() + ",0") + "\">" + kCrLf +
                  "</object>" + kCrLf + "<ul>" + kCrLf;
  // The levels of the lists open: one list per step down, closed on the way
  // back up, so that the file stays balanced whatever the jumps in level.
  std::vector<int> lists = {2};
  const int count = p.OutlineCount();
  for (int i = 2; i <= count; ++i) {
    const int level = p.OutlineLevel(i);
    // Entries at level 1 or below are neither listed nor allowed to move the list stack.
    if (level <= 1) continue;
    // For example, levels 2, 3, 4, 2: the first 2 changes nothing, 3 and 4 each open a list (stack
    // 2, 3, 4), and the last 2 pops twice and closes both. The base entry is never popped.
    while (lists.size() > 1 && level < lists.back()) {
      lists.pop_back();
      t += std::string("</ul>") + kCrLf;
    }
    if (level > lists.back()) {
      lists.push_back(level);
      t += std::string("<ul>") + kCrLf;
    }
    const int style = p.TopicStyle(i);
    // Entries kept out of the contents, and style 2, are skipped only after the level bookkeeping,
    // so their levels still shape the nesting.
    if (!p.InContents(i) || style == 2) continue;
    const std::string title = p.OutlineTitle(i);
    // A heading has no page of its own: it opens the page that follows it.
    const std::string page = style == 3 && i < count ? p.TopicPage(i + 1) : p.TopicPage(i);
    std::string name = EscapeHtmlAttribute(p.DisplayTitle(title));
    // Quotes already escaped as "&quot;" are rewritten as "&#34;". The search resumes right after
    // the five-character replacement.
    for (size_t q = name.find("&quot;"); q != std::string::npos; q = name.find("&quot;", q + 5))
      name.replace(q, 6, "&#34;");
    t += "<li> <object type=\"text/sitemap\">" + std::string(kCrLf) + "<param name=\"Name\" value=\"" + name + "\">" +
         kCrLf + "<param name=\"Local\" value=\"" + EscapeHtmlAttribute("html/" + ExtractFileName(page)) + "\">" + kCrLf;
    // Image numbers are 0-based and are written 1-based. A negative number writes no ImageNumber
    // parameter.
    const int image = p.ChmImageNumber(title);
    if (image >= 0) t += "<param name=\"ImageNumber\" value=\"" + std::to_string(image + 1) + "\">" + kCrLf;
    t += std::string("</object>") + kCrLf;
  }
  // This closes every list still open above the base; the final "</ul>" then closes the base list
  // opened with the head.
  for (; lists.size() > 1; lists.pop_back()) t += std::string("</ul>") + kCrLf;
  return t + "</ul></body></html>" + kCrLf;
}

void WriteHtmlHelpContents(TPublishRun& run) {
  WriteOutputFile(run.Root + "HTMLHELP/" + LowerCase(run.Project.PublicationName()) + ".hhc", HtmlHelpContentsText(run));
}
