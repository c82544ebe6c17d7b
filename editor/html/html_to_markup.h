#pragma once
// The visual editor's HTML back to topic markup: the inverse of the topic's
// editor HTML. One forward walk over the tokens of THTMLParser rebuilds every
// code from the markers the editor HTML carries (a "vr" attribute with the
// code's kind and parameters, "vr-" classes, the entity and container ids);
// what carries no marker becomes the nearest markup (paragraph alignment,
// bold, italic, tables, lists, headings as raw HTML) or is dropped.
#include <functional>
#include <string>
#include <string_view>
#include <vector>

// The number of a lower-cased tag name, from its first letter: 1 "a*", 2 "br",
// 3 "div", 4 "e*", 5 "h*", 6 "img", 7 "l*", 8 "o*", 9 "p", 10 other "p*",
// 11 "span", 12 "strong", 13 "table", 14 "tbody", 15 "td", 16 "tr", 17 "ul";
// closing: 18 "/div", 19 "/e*", 20 "/h*", 21 "/l*", 22 "/o*", 23 "/p",
// 24 other "/p*", 25 "/span", 26 "/strong", 27 "/table", 28 "/tbody",
// 29 "/td", 30 "/tr", 31 "/ul", 32 "/a*"; 0 for anything else.
int ClassifyTag(std::string_view name);

// The stack of saved blocks: each entry a markup text and its parameter lines.
class TDataList {
 public:
  void Push(std::string text, std::vector<std::string> parameters);
  // False, with both outputs emptied, when the stack is empty.
  bool Pop(std::string& text, std::vector<std::string>& parameters);
  bool Empty() const { return items_.empty(); }

 private:
  struct TDataItem {
    std::string Text;
    std::vector<std::string> Parameters;
  };
  std::vector<TDataItem> items_;
};

// Whether a text is the exact title of a topic of the open project (a link
// macro naming one becomes a jump to it). Unset: the open project's title map.
using TTopicTitleTest = std::function<bool(const std::string& title)>;

// The markup of editor HTML (a whole body or a fragment). Malformed HTML is
// converted as far as the rules reach; nothing is reported.
std::string HtmlToMarkup(std::string_view html, const TTopicTitleTest& isTopicTitle = {});
