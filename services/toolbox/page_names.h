#pragma once
// Page names of the open project's topics in the outputs, the output folder
// of the format being published, and the titles shown for topics. They ask
// the project through ToolboxProject() and read the publication state.
//
// Topic numbers: the topic on outline line i (line 1 is the project) has the
// number i - 1; a title not in the outline has the number -1.
//
// Names made from titles are decided here, once per outline: when two titles
// fold to the same name, the first in outline order keeps it and each later
// one gets "-2", "-3", ... before ".htm" (noted in the compile log), so that
// pages, links and previews always agree.
#include <string>

// The topic number of a title; -1 for an empty title or one not in the outline.
int GetTopicNumber(const std::string& title);

// The full path of the topic's page in the web output (it may end with an
// anchor), lower-cased, with the topic's page-file properties applied;
// empty for -1 or a number past the outline. Cached in the project's
// page-path cache under the number.
std::string GetTopicHtmlFileNameByIndex(int index);
// The home page of a single-page output, with the topic's anchor.
std::string GetTopicSinglePageName(int index);
// The page of a topic reference: a title, optionally ">" and an anchor ("°^°"
// in the title stands for ">"); the anchor is made identifier-safe after "#".
std::string GetTopicHtmlFileName(const std::string& reference);
// The page file name of a topic of another registered project; empty when
// that project's file cannot be read or lists no topic.
std::string GetOtherProjectTopicFileName(const std::string& project, const std::string& reference);
// The title-based page name of a topic (without folder): the translated title
// made a file name with the URL separator, the fold-clash suffix, ".htm".
std::string GetTopicTitlePageName(const std::string& title);
// Forgets the names decided from titles (the outline or the language changed).
void ClearTopicPageNames();

// The two-letter code of a non-first active language + "/", then the active
// profile + "/".
std::string GetLanguageOutputPrefix();
// Sets the output folder by the output being compiled ("hlp16/", "hlp32/",
// "htmlhelp/html/", "html/", "rtf/", "pdf/" of the project folder, else
// empty) and GifMaxBytes from "Gif Max".
void PrepareOutputFolder();
// The folder of the output being published ("" when none), as set above.
const std::string& OutputFolder();
// "Gif Max" kilobytes times 1024, as set above (default 15 * 1024).
long long GifMaxBytes();
