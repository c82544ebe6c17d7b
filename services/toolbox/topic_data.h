#pragma once
// Per-topic data of the open project kept consistent by the toolbox: renaming
// a topic everywhere, keyword groups, footnotes, the descendants of a topic in
// the outline and the glossary links of a page. They ask the project through
// ToolboxProject(); a title that is not in the outline is skipped.
#include <string>

class TStringList;

// Renames the topic on outline line `line`: the new title is trimmed (outer
// blanks become non-breaking spaces); a title another line has, or the home
// page's name for a line from 3 on, gets the item separator and the first
// number 0, 1, ... that makes it unique. The title-to-name map, the outline,
// the context number and the topic store follow. Nothing when a title is empty.
// The title given to the topic.
std::string RenameTopic(const std::string& oldTitle, const std::string& newTitle, int line);

// The text unchanged.
std::string ResolveTopicAlias(const std::string& name);
// True when the title has a name in the title-to-name map.
bool HasTopicAlias(const std::string& title);

// Removes every keyword of the group (values holding the upper-cased letter +
// "%") from every section of the project's keyword file; the remaining values
// of a section are written back as "KEY0", "KEY1", ...
void DeleteKeywordGroup(char letter);
// True when one keyword of the topic (its name's section of the keyword file,
// values split at ";") is in the group: "X%word" is in group X, any other
// keyword in "K".
bool TopicHasKeywordGroup(const std::string& title, char letter);

// The footnotes read last: ids and texts, in the section's order.
TStringList& FootnoteIds();
TStringList& FootnoteTexts();
// Fills the two lists from the topic's section "notesbas" + language suffix +
// "." + record number; a text ":" + record + "@" + id is replaced by that
// footnote of the other topic (empty when missing). Empty lists for a topic
// the store does not hold.
void ReadTopicFootnotes(const std::string& title);
// The position (from 1) of a footnote id in the lists read last; 0 when absent.
int FootnoteNumber(const std::string& id);

// Adds the titles below the topic: each line from its first child to its last
// child, and below each of those that has children, its descendants the same
// way (deeper titles can thus be added more than once).
void ListDescendantTopics(const std::string& title, TStringList& list);

// Records the page as linking to the glossary terms of the text: the whole
// text when it is a term, else each blank-separated word that is one.
void ApplyLinkDefinitions(const std::string& text, const std::string& page);
