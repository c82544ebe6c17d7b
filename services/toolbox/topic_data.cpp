/*
 * Keeps per-topic data in step with the open project, reaching it only through ToolboxProject() at
 * each call. Renaming updates four stores and then drops the cached page names. The keyword
 * routines reopen the ".KEY" file on every call. Footnotes fill two shared lists that
 * FootnoteNumber searches, so ReadTopicFootnotes must run first for the topic on show.
 */
#include "services/toolbox/topic_data.h"

#include "platform/vcl/sysutils.h"
#include "services/files/paths.h"
#include "services/ini/ini_file.h"
#include "services/text/string_routines.h"
#include "services/toolbox/context_numbers.h"
#include "services/toolbox/page_names.h"
#include "services/toolbox/toolbox_project.h"

std::string RenameTopic(const std::string& oldTitle, const std::string& newTitle, int line) {
  if (oldTitle.empty() || newTitle.empty()) return {};
  TToolboxProject& project = ToolboxProject();
  const std::string wanted = BlanksToNbsp(newTitle);
  auto taken = [&](const std::string& title) {
    const int holder = project.OutlineLine(title);
    if (holder > 0 && holder != line) return true;
    return line >= 3 && AnsiLowerCase(title) == AnsiLowerCase(project.HomePageName());
  };
  std::string title = wanted;
  if (taken(title)) {
    // With "Intro" taken, "Intro" + separator + "0" is tried first, then "1" and so on, until no
    // outline line holds the candidate.
    for (int k = 0;; ++k) {
      title = wanted + project.OutlineItemSeparator() + IntToStr(k);
      if (project.OutlineLine(title) <= 0) break;
    }
  }
  // Every store moves to the final, possibly numbered title, not to the text that was asked for.
  project.MoveTopicName(oldTitle, title);
  project.SetOutlineTitle(line, title);
  MoveTopicMapId(oldTitle, title);
  project.RenameStoredTopic(oldTitle, title, line);
  // Pages named after titles and the cached page paths change with the title.
  ClearTopicPageNames();
  return title;
}

std::string ResolveTopicAlias(const std::string& name) { return name; }

bool HasTopicAlias(const std::string& title) { return !ToolboxProject().TopicName(title).empty(); }

namespace {

// The project file with its extension replaced by ".KEY"; empty without a project file, which
// makes both keyword routines return early.
std::string KeywordFile() {
  const std::string project = ToolboxProject().ProjectFile();
  return project.empty() ? std::string() : ChangeFileExt(project, ".KEY");
}

}  // namespace

void DeleteKeywordGroup(char letter) {
  const std::string file = KeywordFile();
  if (file.empty()) return;
  TIniFile32 keys(file);
  // For letter 'b' the mark is "B%", matched anywhere inside a value.
  const std::string mark = UpperCase(std::string(1, letter)) + "%";
  TStringList sections;
  keys.ReadSections(sections);
  // Saving is held back so that all rewritten sections cost one write, made only when something
  // changed.
  keys.AutoSave = false;
  bool changed = false;
  for (int s = 0; s < sections.Count(); ++s) {
    TStringList values;
    keys.ReadValues(sections[s], values);
    TStringList kept;
    for (int i = 0; i < values.Count(); ++i)
      if (values[i].find(mark) == std::string::npos) kept.Add(values[i]);
    if (kept.Count() == values.Count()) continue;
    changed = true;
    keys.EraseSection(sections[s]);
    // Kept values are renumbered from KEY0, so no gaps remain after removals.
    for (int i = 0; i < kept.Count(); ++i) keys.WriteString(sections[s], "KEY" + IntToStr(i), kept[i]);
  }
  if (changed) keys.UpdateFile();
}

bool TopicHasKeywordGroup(const std::string& title, char letter) {
  const std::string file = KeywordFile();
  const std::string name = ToolboxProject().TopicName(title);
  if (file.empty() || name.empty()) return false;
  TIniFile32 keys(file);
  const std::string group = UpperCase(std::string(1, letter));
  TStringList values;
  keys.ReadValues(name, values);
  for (int i = 0; i < values.Count(); ++i) {
    std::string rest = values[i];
    while (!rest.empty()) {
      const std::string keyword = CutToken(rest, ';');
      // The prefix is compared as written with the upper-cased letter, so "a%word" never matches;
      // a keyword without "%" as its second character counts as group K.
      const std::string own = keyword.size() >= 2 && keyword[1] == '%' ? keyword.substr(0, 1) : std::string("K");
      if (own == group) return true;
    }
  }
  return false;
}

// Shared by every caller; ReadTopicFootnotes clears and refills both together, so an id and its
// text sit at the same position.
TStringList& FootnoteIds() {
  static TStringList ids;
  return ids;
}

TStringList& FootnoteTexts() {
  static TStringList texts;
  return texts;
}

void ReadTopicFootnotes(const std::string& title) {
  TToolboxProject& project = ToolboxProject();
  FootnoteIds().Clear();
  FootnoteTexts().Clear();
  TIniFile32* ini = project.TopicProperties();
  const int record = project.TopicRecord(title);
  if (ini == nullptr || record < 0) return;
  const std::string code = project.SecondLanguageCode();
  // Language "en" and record 7 give section "notesbas-en.7"; without a second language it is
  // "notesbas.7".
  const std::string prefix = "notesbas" + (code.empty() ? std::string() : "-" + code) + ".";
  TStringList lines;
  ini->ReadSectionValues(prefix + IntToStr(record), lines);
  for (int i = 0; i < lines.Count(); ++i) {
    std::string text = lines.ValueFromIndex(i);
    // ":12@n3" reads key "n3" of section prefix + "12", the other topic's footnotes in the same
    // language.
    if (!text.empty() && text[0] == ':') {
      std::string reference = text.substr(1);
      const std::string other = CutToken(reference, '@');
      text = ini->ReadString(prefix + Trim(other), reference, "");
    }
    FootnoteIds().Add(lines.Names(i));
    FootnoteTexts().Add(text);
  }
}

// IndexOf gives -1 for an absent id, so the result is then 0 and otherwise counts from 1.
int FootnoteNumber(const std::string& id) { return FootnoteIds().IndexOf(id) + 1; }

void ListDescendantTopics(const std::string& title, TStringList& list) {
  TToolboxProject& project = ToolboxProject();
  const int line = project.OutlineLine(title);
  if (line <= 0) return;
  const int level = project.OutlineLevel(line);
  const int count = project.OutlineCount();
  // No next line, or a next line that is not deeper, means the topic has no children and nothing
  // is added.
  if (line + 1 > count || project.OutlineLevel(line + 1) <= level) return;
  int lastChild = line + 1;
  // Finds the last line exactly one level deeper inside the subtree; the next loop walks every
  // line up to it, deeper ones included.
  for (int i = line + 1; i <= count && project.OutlineLevel(i) > level; ++i)
    if (project.OutlineLevel(i) == level + 1) lastChild = i;
  for (int i = line + 1; i <= lastChild; ++i) {
    const std::string child = project.OutlineTitle(i);
    list.Add(child);
    if (i + 1 <= count && project.OutlineLevel(i + 1) > project.OutlineLevel(i)) ListDescendantTopics(child, list);
  }
}

void ApplyLinkDefinitions(const std::string& text, const std::string& page) {
  TToolboxProject& project = ToolboxProject();
  std::string rest = text;
  // A whole-text term is recorded once; otherwise each word before a blank is checked in the loop,
  // and the final test checks the part after the last blank.
  if (!project.IsGlossaryTerm(rest)) {
    while (rest.find(' ') != std::string::npos) {
      const std::string word = CutToken(rest, ' ');
      if (project.IsGlossaryTerm(word)) project.AddGlossaryTermPage(word, page);
    }
  }
  if (project.IsGlossaryTerm(rest)) project.AddGlossaryTermPage(rest, page);
}
