/*
 * Keeps each page's injection state in globals and function-local statics, so all scripts writing
 * into a page share one set. BeginPageInjection resets all of it except DefaultDocType, which
 * belongs to the output.
 */
#include "publish/engine/page_injection.h"

#include <random>

#include "platform/vcl/sysutils.h"

std::string PageHeadText;
std::string PageTopHeadText;
std::string PageEndBodyText;
std::string PageDocType;
std::string DefaultDocType;
std::string PageCharSet;
bool PageNoXmlProlog = false;
int PageSectionCount = 0;
int PageButtonCount = 0;
int PageAnimationCount = 0;

TStringList& PageIdList() {
  static TStringList list;
  return list;
}

void TjsOnLoadList::Add(const std::string& element, const std::string& event, const std::string& code) {
  std::string key = element + event;
  if (key.empty()) {
    // Items without element and event never collide.
    static std::mt19937 generator{std::random_device{}()};
    // A random number followed by the tick count makes each keyless item distinct, so none is
    // dropped as a duplicate.
    key = std::to_string(generator()) + std::to_string(GetTickCount());
  }
  // The first item of a key wins, even when a later one brings other code.
  for (const TjsOnLoadItem& item : items_)
    if (item.Key == key) return;
  std::string text = Trim(code);
  // Only one ';' is removed, so "a();;" keeps "a();".
  if (!text.empty() && text.back() == ';') text.pop_back();
  items_.push_back(TjsOnLoadItem{element, event, text, key});
}

TjsOnLoadList& PageOnLoadList() {
  static TjsOnLoadList list;
  return list;
}

void BeginPageInjection() {
  PageHeadText.clear();
  PageTopHeadText.clear();
  PageEndBodyText.clear();
  PageDocType.clear();
  PageCharSet.clear();
  PageNoXmlProlog = false;
  PageIdList().Clear();
  PageOnLoadList().Clear();
  PageSectionCount = 0;
  PageButtonCount = 0;
  PageAnimationCount = 0;
}
