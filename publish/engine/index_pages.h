#pragma once
// The keyword index of a web or HTML Help publication ("glossary.htm", or the
// ".hhk" of HTML Help), the HTML Help contents file (".hhc") and the links to
// the contents and to the index that topic and contents pages carry.
//
// Web pages are UTF-8 (the text is converted when the page is saved); the
// ".hhc" and ".hhk" stay Windows-1252, as the help compiler reads them.
#include <string>
#include <vector>

#include "publish/engine/compile_loop.h"
#include "publish/engine/publish_run.h"

// One entry of the keyword index, from a "keyword:topic name" line of the run.
struct TIndexEntry {
  std::string Keyword;   // as written for HTML Help, trimmed and upper-cased for the web
  std::string Bookmark;  // upper-cased; "" when the keyword names none
  std::string Topic;     // the topic's name
  char Letter = '*';     // 'A' to 'Z', or '*'
};

// The project's title as pages show it ("Infos Projet", else its name).
std::string ShownProjectTitle(TPublishRun& run);
// The link elements of the project's style sheets, one line each.
std::string StyleSheetLinks(TPublishRun& run);

// The letter group of a keyword: its first letter with the accent dropped, or
// '*' for an empty keyword or one that does not start with a letter A to Z.
char IndexLetter(const std::string& keyword);

// The run's keywords as index entries; lines without a topic are dropped. The
// web order is by letter group ('*' first), then keyword, so that each group
// is written once; HTML Help keeps the run's order (the compiler sorts).
std::vector<TIndexEntry> IndexEntries(const TPublishRun& run);

// The page (and anchor) an index entry leads to, as links name it.
std::string IndexTarget(TPublishRun& run, const TIndexEntry& entry);

// The links of topic and contents pages; each returns its line (with CR LF),
// "" when the output has no such link.
std::string WriteContentsLink(TPublishRun& run);
std::string WriteIndexLink(TPublishRun& run);
std::string WriteContentsIndexBreak(TPublishRun& run);

// The title and link bar of web help pages: mode 0 on the contents page, 1 on
// the index page, 2 on the search pages.
std::string WebHelpTopLinks(TPublishRun& run, int mode);

// The index page, in three pieces appended to `out`.
void WriteIndexPageHead(TPublishRun& run, TTopicWriter& writer, std::string& out);
void WriteIndexEntries(TPublishRun& run, std::string& out);
void WriteIndexPageEnd(TPublishRun& run, std::string& out);
// The end-of-run index step: the ".hhk" of HTML Help, "glossary.htm" of a web
// output with separate pages, or the index at the end of the single page.
void WriteIndexPages(TPublishRun& run, TTopicWriter& writer);

// The ".hhc" text from the outline, and the file written with it.
std::string HtmlHelpContentsText(TPublishRun& run);
void WriteHtmlHelpContents(TPublishRun& run);
