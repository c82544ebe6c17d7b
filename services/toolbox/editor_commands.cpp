/*
 * Builds the replacement text for a few editor commands and applies it through
 * TSourceEditorAccess: wrapping the selection in a web tag or a raw-HTML block, choosing a
 * letter's accent menu, reading the link button's state from "number,hint", and splitting link
 * elements with the link-markup splitter. The accent menus go through a process-wide pointer that
 * SetAccentMenus installs; when none is installed, AccentMenus falls back to a default whose Popup
 * does nothing.
 */
#include "services/toolbox/editor_commands.h"

#include "platform/vcl/sysutils.h"
#include "services/text/string_routines.h"
#include "services/toolbox/link_markup.h"

std::string WrapInWebTag(const std::string& givenTag, const std::string& selection) {
  const std::string tag = AnsiLowerCase(givenTag);
  // The closing tag keeps only the tag name, the text before the first space: "ul class=x" opens
  // as "<<WEB(ul class=x)>>" and closes as "<<WEB(/ul)>>".
  const std::string first = tag.substr(0, tag.find(' '));
  const std::string open = "<<WEB(" + tag + ")>>", close = "<<WEB(/" + first + ")>>";
  if (selection.empty()) return open + " " + close;
  if (first != "ul" && first != "ol") return open + selection + close;
  std::string items;
  std::size_t start = 0;
  // The loop runs while start is at most the size, so the text after the last newline becomes an
  // item even when it is empty: "a\nb\n" gives three items, the last one empty.
  while (start <= selection.size()) {
    std::size_t end = selection.find('\n', start);
    if (end == std::string::npos) end = selection.size();
    std::string line = selection.substr(start, end - start);
    // A CR LF line end leaves a CR before the newline, and it is dropped before trimming.
    if (!line.empty() && line.back() == '\r') line.pop_back();
    if (!items.empty()) items += "\r\n";
    items += "<<WEB(li)>> " + Trim(line) + "<<WEB(</li>)>>";
    if (end == selection.size()) break;
    start = end + 1;
  }
  return open + items + close;
}

void WrapSelectionInWebTag(TSourceEditorAccess& editor, const std::string& tag) {
  if (!editor.IsVisible()) return;
  editor.ReplaceSelection(WrapInWebTag(tag, editor.SelectedText()));
}

namespace {
constexpr const char* kRawOpen = "<<WEB($html:+)>>";
constexpr const char* kRawClose = "<<WEB($html:-)>>";
}  // namespace

bool IsInsideRawHtml(const std::string& line) {
  // Only the last occurrence of each marker counts: an opening marker after the last closing one
  // means a block is still open.
  const std::size_t open = line.rfind(kRawOpen), close = line.rfind(kRawClose);
  if (open == std::string::npos) return false;
  return close == std::string::npos || open > close;
}

bool WrapSelectionAsRawHtml(TSourceEditorAccess& editor) {
  if (!editor.IsVisible() || IsInsideRawHtml(editor.LineBeforeCaret())) return false;
  editor.ReplaceSelection(std::string(kRawOpen) + editor.SelectedText() + kRawClose);
  return true;
}

char AccentMenuOf(unsigned char c) {
  if (c == 'A' || c == 'a' || (c >= 0xC0 && c <= 0xC6) || (c >= 0xE0 && c <= 0xE6)) return 'a';
  if (c == 'E' || c == 'e' || (c >= 0xC8 && c <= 0xCA) || (c >= 0xE8 && c <= 0xEA)) return 'E';
  if (c == 'I' || c == 'i' || (c >= 0xCC && c <= 0xCF) || (c >= 0xEC && c <= 0xEF)) return 'i';
  if (c == 'N' || c == 'n' || c == 0xD1 || c == 0xF1) return 'n';
  if (c == 'O' || c == 'o' || (c >= 0xD2 && c <= 0xD6) || (c >= 0xF2 && c <= 0xF6)) return 'o';
  if (c == 'U' || c == 'u' || (c >= 0xD9 && c <= 0xDC) || (c >= 0xF9 && c <= 0xFC)) return 'u';
  if (c == 'Y' || c == 'y' || c == 0xDD || c == 0xFD || c == 0xFF) return 'y';
  return 0;
}

namespace {
TAccentMenus* installedMenus = nullptr;
}

TAccentMenus& AccentMenus() {
  static TAccentMenus none;
  return installedMenus != nullptr ? *installedMenus : none;
}

void SetAccentMenus(TAccentMenus* menus) { installedMenus = menus; }

void ShowAccentMenu(unsigned char letter) {
  if (const char menu = AccentMenuOf(letter); menu != 0) AccentMenus().Popup(menu);
}

// Example: "3, see" with an outline of 5 lines gives Tag 3 and Hint " see", because the hint keeps
// its spaces; "1,x" or "9,x" gives Tag 0 and no hint; text without a number reads as 0.
TLinkButtonState LinkButtonState(const std::string& text, int outlineCount) {
  const std::size_t comma = text.find(',');
  const std::string number = Trim(text.substr(0, comma));
  const int n = number.empty() ? 0 : StrToIntDef(number, 0);
  TLinkButtonState state;
  if (n > 1 && n <= outlineCount) {
    state.Tag = n;
    state.Hint = comma == std::string::npos ? std::string() : text.substr(comma + 1);
  }
  return state;
}

TLinkParts SplitLinkMarkup(const std::string& element) {
  TLinkParts parts;
  SplitLinkMarkup(element, parts.Target, parts.Caption);
  return parts;
}

std::string GetLinkCaption(const std::string& element) { return SplitLinkMarkup(element).Caption; }
