#pragma once
// What the scripts of a page add to the page being written beyond their own
// output: texts for the head and the end of the body, page options (document
// type, character set, XML prolog), the onload list and the identifiers
// handed out on the page. The page writer empties them when it starts a page
// (BeginPageInjection) and applies them to the finished page.
//
// The page writers (publish/pages) call BeginPageInjection when a topic's
// head is written and apply these texts when the page is finished.
#include <string>
#include <vector>

#include "platform/vcl/classes.h"

// Put where the page template has "$FIRSTHEAD$" (after the style-sheet links).
extern std::string PageHeadText;
// Put where the page template has "$TOPFIRSTHEAD$".
extern std::string PageTopHeadText;
// Put before every "</body>" of the page.
extern std::string PageEndBodyText;
// A document type that replaces the output's default one in the page.
extern std::string PageDocType;
// The output's document type, set by the page writer for each output.
extern std::string DefaultDocType;
// A character set name that replaces the one the page declares (web pages
// are written and declared in UTF-8, HTML Help pages in Windows-1252): the
// writer changes the declaration it actually wrote.
extern std::string PageCharSet;
// Removes the page's XML prolog, whatever encoding it declares.
extern bool PageNoXmlProlog;
// The collapsible sections written on the page: their ids and handlers
// count on, so that a page holding several topics has each id once.
extern int PageSectionCount;
// The rollover buttons ("dbtN", "adbtN") and scripted animations ("animN")
// written on the page, counted the same way.
extern int PageButtonCount;
extern int PageAnimationCount;
// The identifiers handed out on the page (GetID and the object writers).
TStringList& PageIdList();

// The page's onload items: code run when the page has loaded, or attached to
// an element's event.
struct TjsOnLoadItem {
  std::string Element, Event, Code, Key;
};
class TjsOnLoadList {
 public:
  // Keyed by element and event (a random key when both are empty); a second
  // item of the same key is ignored. The code is trimmed and loses one final ";".
  void Add(const std::string& element, const std::string& event, const std::string& code);
  int Count() const { return static_cast<int>(items_.size()); }
  const std::vector<TjsOnLoadItem>& Items() const { return items_; }
  void Clear() { items_.clear(); }

 private:
  std::vector<TjsOnLoadItem> items_;
};
TjsOnLoadList& PageOnLoadList();

// Empties the texts, options, identifiers and onload items of the page.
void BeginPageInjection();
