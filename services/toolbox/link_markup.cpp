/*
 * Splits a link element into its caption and target. Arguments first narrows the element to its
 * argument text. A nested "<<" in that text is measured by NestedEnd, and its kind chooses the
 * split: the nested element as caption, or a cut at a comma or colon made by SplitAt. The target
 * then loses everything up to its first "%" and is trimmed.
 */
#include "services/toolbox/link_markup.h"

#include "platform/vcl/sysutils.h"

namespace {

// The arguments of the element: between the first "(" and the last ")" of
// the text inside its outer "<<" and ">>".
std::string_view Arguments(std::string_view element) {
  // "<<JMP(Home,Intro)>>" gives "Home,Intro"; without both markers the whole text is searched.
  const std::size_t open = element.find("<<");
  const std::size_t close = element.rfind(">>");
  if (open != std::string_view::npos && close != std::string_view::npos && close > open)
    element = element.substr(open + 2, close - open - 2);
  const std::size_t first = element.find('(');
  const std::size_t last = element.rfind(')');
  // No "(" at all yields empty arguments.
  if (first == std::string_view::npos) return {};
  // An unclosed "(" keeps everything after it.
  if (last == std::string_view::npos || last < first) return element.substr(first + 1);
  return element.substr(first + 1, last - first - 1);
}

// The end (past its ">>") of the nested element starting at `at`, counting
// elements nested inside it.
std::size_t NestedEnd(std::string_view text, std::size_t at) {
  // Each "<<" opens a level and each ">>" closes one, both skipping their second character so that
  // "<<<" is not read twice.
  int depth = 0;
  for (std::size_t i = at; i + 1 < text.size(); ++i) {
    if (text[i] == '<' && text[i + 1] == '<') {
      ++depth;
      ++i;
    } else if (text[i] == '>' && text[i + 1] == '>') {
      ++i;
      // "<<B(x)>>,T" from 0 returns 8, just past the ">>".
      if (--depth == 0) return i + 1;
    }
  }
  // Unbalanced markers run to the end, so the caption takes all the arguments.
  return text.size();
}

// `separator` is the length skipped after the cut; npos puts everything in the caption and clears
// the target.
void SplitAt(std::string_view args, std::size_t at, std::size_t separator, std::string& caption,
             std::string& target) {
  if (at == std::string_view::npos) {
    caption = std::string(args);
    target.clear();
    return;
  }
  caption = std::string(args.substr(0, at));
  target = std::string(args.substr(at + separator));
}

}  // namespace

void SplitLinkMarkup(std::string_view element, std::string& target, std::string& caption) {
  const bool macro = element.find("MCR(") != std::string_view::npos;
  const std::string_view args = Arguments(element);
  const std::size_t nested = args.find("<<");
  if (nested == std::string_view::npos) {
    if (macro && args.find(':') != std::string_view::npos)
      SplitAt(args, args.rfind(':'), 1, caption, target);
    else
      SplitAt(args, args.rfind(','), 1, caption, target);
  } else {
    const std::size_t end = NestedEnd(args, nested);
    const std::string_view inner = args.substr(nested, end - nested);
    const bool fontOrPicture =
        inner.find("FNT(") != std::string_view::npos || inner.find("BMP(") != std::string_view::npos;
    if (!fontOrPicture) {
      caption = std::string(args.substr(0, end));
      // The rest begins at its separator, dropped here: ",T" gives "T".
      std::string_view rest = args.substr(end);
      if (macro && rest.find(':') != std::string_view::npos)
        rest = rest.substr(rest.rfind(':') + 1);
      else if (!rest.empty())
        rest = rest.substr(1);
      target = std::string(rest);
    } else if (!macro) {
      SplitAt(args, args.rfind(','), 1, caption, target);
    } else if (const std::size_t colon = args.find(":<<"); colon != std::string_view::npos) {
      SplitAt(args, colon, 1, caption, target);
    } else {
      const std::size_t first = args.find(':');
      // With fewer than two colons the find yields npos, so the whole text becomes the caption.
      SplitAt(args, first == std::string_view::npos ? first : args.find(':', first + 1), 1, caption, target);
    }
  }
  // "%Intro " ends as "Intro".
  if (const std::size_t percent = target.find('%'); percent != std::string::npos) target = target.substr(percent + 1);
  target = Trim(target);
}
