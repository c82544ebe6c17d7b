#include "publish/engine/rtf_heading_styles.h"

#include "platform/vcl/sysutils.h"

namespace {

struct THeadingStyles {
  std::string font = "\\f0";
  std::string number;
};

THeadingStyles& Styles() {
  static THeadingStyles styles;
  return styles;
}

}  // namespace

void BuildRtfHeadingStyles(std::vector<std::string>& fonts) {
  std::size_t n = 0;
  while (n < fonts.size() && !SameText(fonts[n], "arial")) ++n;
  if (n == fonts.size()) fonts.push_back("arial");
  Styles().font = "\\f" + std::to_string(n);
  Styles().number.clear();
}

std::string RtfHeadingStylePrefix(int level) {
  if (level < 0 || level > 9) level = 0;
  const std::string& font = Styles().font;
  std::string style;
  switch (level) {
    case 0: style = "\\s1\\keepn\\tx1200\\b" + font + "\\fs36 "; break;
    case 1: style = "\\s2\\keepn\\tx1200\\b" + font + "\\fs32 "; break;
    case 2: style = "\\s3\\keepn\\tx1200\\b" + font + "\\fs28 "; break;
    case 9: style = "\\s10\\keepn\\tx1200\\ul" + font + "\\fs24 "; break;
    default: style = "\\s" + std::to_string(level + 1) + "\\keepn\\tx1200" + font + "\\fs24 "; break;
  }
  return style;
}

std::string GetRtfHeadingStyle(int level) {
  // A heading paragraph starts from the defaults. Without a paragraph reset
  // the style number lands inside the paragraph before it, and a reader such
  // as LibreOffice then drops the bold and the size as the style's own while
  // leaving the style itself unapplied: the heading shows small and plain.
  std::string style = "\\pard\\plain " + RtfHeadingStylePrefix(level);
  if (!Styles().number.empty()) style += Styles().number + "\\tab ";
  return style;
}

void SetRtfHeadingNumber(const std::string& number) { Styles().number = number; }

std::string OutlineHeadingNumber(const std::function<int(int)>& levelOf, int index) {
  // counters[k] is the position of the last entry seen at level k under its
  // parent; a shallower entry forgets the counts below it.
  std::vector<int> counters;
  for (int i = 2; i <= index; ++i) {
    const int level = levelOf(i);
    if (level < 2) continue;
    counters.resize(static_cast<std::size_t>(level) + 1, 0);
    ++counters[static_cast<std::size_t>(level)];
  }
  const int level = index >= 2 ? levelOf(index) : 0;
  if (level < 2) return {};
  std::string number;
  for (int k = 2; k <= level; ++k) number += (number.empty() ? "" : ".") + std::to_string(counters[static_cast<std::size_t>(k)]);
  return number;
}
