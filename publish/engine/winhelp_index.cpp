/*
 * Builds the RTF of the WinHelp end topics: a popup topic for each glossary term, and the keyword
 * index. WinHelpIndex maps each keyword line "shown:title" to its outline position, groups the
 * entries by first letter, sorts each group and writes 27 letter pages ("_" then A to Z). Each
 * page is opened by WinHelpIndexPageHead and continued on numbered pages after kLinesPerPage
 * entries, with links between them. Fonts and the bullet go through the markup interpreter via
 * InterpretedCode, using the project's style names 7, 8 and 9. WriteWinHelpEndTopics appends the
 * result to run.RtfBody, only for RTF that is not Word.
 */
#include "publish/engine/winhelp_index.h"

#include <algorithm>
#include <map>
#include <utility>
#include <vector>

#include "platform/vcl/sysutils.h"
#include "publish/engine/glossary_links.h"
#include "publish/engine/index_pages.h"
#include "publish/engine/markup_interpreter.h"
#include "services/text/text_conversions.h"

namespace {

const char* const kCrLf = "\r\n";
const int kLinesPerPage = 201;

std::string PreviousPageLink(const std::string& letter, int page) {
  // The first page of a letter has no number.
  return " {\\uldb " + EscapeRtfText("Page pr\xE9" "c\xE9" "dente") + "}{\\v __" + letter +
         (page > 0 ? std::to_string(page) : std::string()) + "_ }";
}

// Sort is the upper-cased, accent-folded shown text used as the sort key; Position is the entry's
// outline line.
struct TWinHelpEntry {
  std::string Shown, Target, Sort;
  int Position = 0;
};

}  // namespace

std::string InterpretedCode(TPublishRun& run, const std::string& code) {
  // Clearing the fragments first leaves only this call's fragments when the interpreter answers
  // "#".
  run.Compile.Fragments.clear();
  std::string text = InterpretMarkupCode(run.Compile, code);
  if (text == "#") {
    text.clear();
    for (const std::string& f : run.Compile.Fragments) text += f;
  }
  return text;
}

std::string InterpretedBullet(TPublishRun& run, const std::string& bullet) {
  return bullet.find("<<") == std::string::npos ? EscapeRtfText(bullet) : InterpretedCode(run, bullet);
}

std::string WinHelpDefinitionTopics(TPublishRun& run) {
  if (!run.State.OutputRtf || run.State.OutputWord) return {};
  std::string t;
  for (const auto& [term, definition] : RunGlossary()) {
    // The topic ID is "IDEF_" plus the term's anchor name; only the text part of the split
    // definition is shown, and a page break ends the topic.
    t += "#{\\footnote # IDEF_" + MakeAnchorName(term) + "_ }" + kCrLf +
         EscapeRtfText(SplitDefinition(definition).Text) + kCrLf + "\\plain\\page" + kCrLf;
  }
  return t;
}

std::string WinHelpIndexPageHead(TPublishRun& run, const std::string& pageName, int letterNumber) {
  TPublishProject& p = run.Project;
  std::string t = "#{\\footnote # __" + pageName + "_ }" + kCrLf + "\\keepn" + kCrLf + "\\line" + kCrLf;
  // The title is a whole font run, so its group closes with it.
  const std::string shown = letterNumber == 1 ? std::string("*") : pageName;
  t += "{" + InterpretedCode(run, "<<FNT(" + p.ProjectStyleName(7) + ":" + shown + ")>>") + "}\\line" + kCrLf;
  if (run.State.UseExtensionDll) {
    t += std::string(run.State.Use32BitCompiler ? "\\{ewc TEBRX32.DLL,IXHLP," : "\\{ewc TEBRIX.DLL,IXHLP,") +
         std::to_string(p.FirstProjectColour()) + " \\}";
  } else {
    // Without the extension DLL, the letter bar is a "*" hotspot plus one per letter A to Z, each
    // jumping to "__X_".
    t += "{\\uldb *}{\\v ____} ";
    for (char c = 'A'; c <= 'Z'; ++c) t += std::string("{\\uldb ") + c + "}{\\v __" + c + "_} ";
  }
  // The text font opened here stays open to the page's end, where closeText closes it.
  t += std::string(kCrLf) + "\\par\\pard\\par" + kCrLf + InterpretedCode(run, "<<FNT(" + p.ProjectStyleName(8) + ":)>>") +
       kCrLf;
  return t;
}

std::string WinHelpIndex(TPublishRun& run) {
  TPublishProject& p = run.Project;
  // The outline entry of each topic, by name and by title.
  std::map<std::string, int> positions;
  // Outline lines from 2 are indexed; emplace keeps the first line for a repeated title or name.
  for (int i = 2; i <= p.OutlineCount(); ++i) {
    positions.emplace(p.OutlineTitle(i), i);
    positions.emplace(p.TopicName(p.OutlineTitle(i)), i);
  }
  // The entries of each page; a keyword that starts with an accented letter
  // goes to its base letter's page, any other character to "_".
  std::map<char, std::vector<TWinHelpEntry>> pages;
  for (const std::string& line : run.Keywords) {
    const size_t colon = line.rfind(':');
    // A line with no colon, or with nothing after its last colon, names no topic and is skipped,
    // as is a title not in the outline.
    if (colon == std::string::npos || colon + 1 >= line.size()) continue;
    const auto at = positions.find(line.substr(colon + 1));
    if (at == positions.end()) continue;
    TWinHelpEntry e;
    e.Position = at->second;
    e.Shown = line.substr(0, colon);
    e.Target = p.TopicName(p.OutlineTitle(e.Position));
    // A shown text "Print>Setup" shows "Print" and jumps to "Setup".
    if (const size_t gt = e.Shown.find('>'); gt != std::string::npos) {
      e.Target = e.Shown.substr(gt + 1);
      e.Shown.erase(gt);
    }
    // An entry whose escaped text is empty is dropped.
    if (EscapeRtfText(e.Shown).empty()) continue;
    e.Sort = FoldAccents(AnsiUpperCase(e.Shown));
    const char letter = IndexLetter(AnsiUpperCase(e.Shown));
    pages[letter == '*' ? '_' : letter].push_back(std::move(e));
  }
  // An index without entries is no index: 27 pages of letter bars and no
  // line would only fill the help file's search with empty topics.
  if (pages.empty()) return {};
  const std::string bullet = InterpretedBullet(run, p.ProjectStyleName(9));
  // Each page's text font, opened by its head, ends with the page.
  const auto closeText = [&run] { return InterpretedCode(run, "<<FNT(END)>>"); };
  std::string t;
  for (int n = 1; n <= 27; ++n) {
    const std::string letter(1, n == 1 ? '_' : static_cast<char>('A' + n - 2));
    t += WinHelpIndexPageHead(run, letter, n);
    // Indexing the map creates an empty list for a letter with no entries, so its page is still
    // written with its head.
    std::vector<TWinHelpEntry>& entries = pages[letter[0]];
    std::stable_sort(entries.begin(), entries.end(),
                     [](const TWinHelpEntry& a, const TWinHelpEntry& b) { return a.Sort < b.Sort; });
    int page = 0, lines = 0;
    for (size_t i = 0; i < entries.size(); ++i) {
      // A full page is continued only when entries remain for the next one.
      if (lines == kLinesPerPage) {
        t += std::string("\\line") + kCrLf + "[";
        if (page > 0) t += PreviousPageLink(letter, page - 1) + " | ";
        t += " {\\uldb Page suivante }{\\v __" + letter + std::to_string(page + 1) + "_ } ]" + kCrLf + closeText() +
             "\\plain\\page" + kCrLf;
        ++page;
        lines = 0;
        t += WinHelpIndexPageHead(run, letter + std::to_string(page), n);
      }
      const TWinHelpEntry& e = entries[i];
      const std::string window = p.TopicWindowName(p.OutlineTitle(e.Position));
      // A topic of style 2 is linked with single underline, any other with double; a window name
      // is added after " > ".
      t += bullet + (p.TopicStyle(e.Position) == 2 ? " {\\ul " : " {\\uldb ") + EscapeRtfText(e.Shown) + "}{\\v %" +
           MakeAnchorName(e.Target) + (window.empty() ? std::string() : " > " + window) + "}\\line" + kCrLf;
      ++lines;
    }
    if (page > 0) t += "[" + PreviousPageLink(letter, page - 1) + " ]" + kCrLf;
    // The last page ends with \pard instead of a page break.
    t += closeText() + (n == 27 ? "\\plain\\pard" : "\\plain\\page") + kCrLf;
  }
  return t;
}

void WriteWinHelpEndTopics(TPublishRun& run) {
  if (!run.State.OutputRtf || run.State.OutputWord) return;
  run.RtfBody += WinHelpDefinitionTopics(run);
  if (!run.State.NoIndexPage) run.RtfBody += WinHelpIndex(run);
}
