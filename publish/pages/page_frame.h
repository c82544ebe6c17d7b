#pragma once
// The frame of every web and HTML Help page: its opening (prolog, document
// type, html element), the placeholders its head receives while the topic is
// written, and the finishing of the whole page in memory, where each
// placeholder is replaced by what the page turned out to need. The page is
// then written once.
#include <string>
#include <vector>

// The document type line of web pages: 0 XHTML 1.0 Transitional, 1 Strict,
// 2 Frameset, 3 HTML 5 (any other value: Transitional).
std::string DocTypeLine(int docType);

// The start of a page up to "<head>" (not included): the XML prolog (web
// pages only, declaring UTF-8), the document type, the html element with the
// page language, then the comments carrying the project title and copyright
// when they are not empty.
struct TPageOpening {
  bool HtmlHelp = false;
  bool HtmlHelpFixedZone = false;  // HTML Help keeping the fixed zone: "<html>" only
  bool XmlProlog = false;
  int DocType = 0;
  std::string Language;             // two letters
  std::string Title, Copyright;     // the project's fields 7 and 8
};
std::string PageOpeningText(const TPageOpening& opening);

// Adds to `tags` the project script's element, unless a src attribute naming
// "<project>.js" is already there.
void AddProjectScriptTag(std::string& tags, const std::string& projectName);

// What the finishing of a page puts in place of its placeholders.
struct TPageFinish {
  bool HtmlHelp = false;
  bool Rollovers = false;          // the page uses image swaps
  std::string RolloverScriptTag;   // the project script's element, for "$OKDBT$"
  std::string StyleLinks;          // "$TOPCSS$"
  std::string FirstHead;           // "$FIRSTHEAD$"
  std::string TopFirstHead;        // "$TOPFIRSTHEAD$"
  std::string ZoneStyle;           // "_USE_MAIN_BODY_"
  bool MainBody = false;           // the main body zone is open
  bool HtmlHelpFixedZone = false;  // HTML Help page with its fixed-zone block
  std::string TopicStyleBlock;     // the topic's own style block, before "</head>"
  std::string OnLoadScriptTag;     // "_PRE_ONLOAD_KASKSOFT_"
  std::string PreloadScriptTag;    // "_PRE_LOAD_IMAGES_KASKSOFT_"
  std::vector<std::string> PhpIncludes;
  std::string EndOfBody;           // before "</body>"
  std::string RunDocType, DocTypeOverride;
  bool NoXmlProlog = false;
  std::string CharSetOverride;     // replaces the declared character set
};
// The finished page text. Numeric references protected for Tidy are turned
// back; an author's literal "&amp;#..." stays as written.
std::string FinishPageText(std::string text, const TPageFinish& finish);

// A page's start up to and including its body tag replaced by `header`, and
// its end from "</body>" by `footer` (each when not empty; "%$%" stands for
// "=", "%13" for CR and "%10" for LF).
std::string ApplyPageHeaderFooter(std::string text, const std::string& header, const std::string& footer);
std::string DecodePageProperty(std::string value);

// The final name of a topic's page: `path` with the topic's "_FILEEXT_"
// extension ("php" and ".php" alike), cached by path for the run.
std::string GetTopicPageFileName(const std::string& path, const std::string& extension);
void ClearTopicPageFileNames();
// A file name part made safe: no folder separator, drive colon or "..".
std::string SafeFileNamePart(const std::string& name);
