/*
 * Builds and reads the markup codes behind the link, paragraph, macro and toolbar choices:
 * paragraph codes, macro key entries and macro parameters, topic jump macros, JMP and MCR link
 * codes, web link extras with their URL history, and the order of the floating toolbar's classes
 * and tabs. Parsers and builders come in pairs (ReadAlignmentCode for BuildParagraphCodes,
 * ParseJmpLink with JmpLinkCaption and BuildJmpLink, ParseMcrLink with BuildMcrLink and
 * McrCopyCode). Both link parsers split a code through SplitKeepingPercent and then take the
 * caption apart at "^". Colours are written as "$" plus six hex digits and read either that way or
 * as palette indexes. The only kept state is MacroKeyEntries' table, built on its first call.
 */
#include "services/toolbox/link_dialog_codes.h"

#include <algorithm>

#include "mainwindow/palette/palette.h"
#include "platform/vcl/classes.h"
#include "platform/vcl/sysutils.h"
#include "services/files/paths.h"
#include "services/ini/ini_file.h"
#include "services/toolbox/link_markup.h"

namespace {

// Each paragraph code ends with CR LF, so every code sits on its own line when the codes are
// joined.
const char kCrLf[] = "\r\n";
const char kDiaeresis = '\xA8';  // "¨": between a window title and a class

// Keeps every part, empty ones included: "a^^b" gives "a", "", "b", and an empty text gives one
// empty part. So parts[0] always exists, which ParseMcrLink relies on.
std::vector<std::string> SplitAll(const std::string& text, char separator) {
  std::vector<std::string> parts;
  std::size_t start = 0;
  for (;;) {
    const std::size_t at = text.find(separator, start);
    parts.push_back(text.substr(start, at == std::string::npos ? std::string::npos : at - start));
    if (at == std::string::npos) return parts;
    start = at + 1;
  }
}

// The shared splitter takes a target from after its first "%", which would
// eat "50%" of a caption or the "%20" of an address: the "%" are hidden from
// it and the flag is read here from the first character only.
void SplitKeepingPercent(const std::string& code, std::string& first, std::string& second) {
  std::string hidden = code;
  // Each "%" becomes character 127 for the split and is turned back in both parts afterwards.
  std::replace(hidden.begin(), hidden.end(), '%', '\x7F');
  SplitLinkMarkup(hidden, second, first);
  std::replace(first.begin(), first.end(), '\x7F', '%');
  std::replace(second.begin(), second.end(), '\x7F', '%');
}

// Only the low 24 bits are written, padded to six digits: 0xFF gives "0000FF".
std::string Hex6(TColor color) { return IntToHex(static_cast<unsigned>(color) & 0xFFFFFFu, 6); }

// "$" plus hex is read as hex and masked to 24 bits, with 0 for bad hex. Anything else is a
// palette index read in decimal, and a non-number counts as index 0. For example, "$FF0000" gives
// 0xFF0000 and "3" gives palette colour 3.
TColor ReadLinkColour(const std::string& part) {
  if (!part.empty() && part[0] == '$') {
    long long value = 0;
    if (TryStrToInt64("$" + part.substr(1), value)) return static_cast<TColor>(value & 0xFFFFFF);
    return 0;
  }
  return PaletteIndexToColor(StrToIntDef(part, 0));
}

// The name is a raw pointer, so the text it points at has to outlive the table being built.
struct TKeyName {
  const char* name;
  int code;
};

}  // namespace

// ---------------------------------------------------------------- paragraph

std::array<std::string, 6> BuildParagraphCodes(const TParagraphChoice& c) {
  // Slot 0 (alignment) is always filled and slot 1 never is. Slots 2 to 5 (spacing, indent,
  // keep-line, frame) stay empty when not chosen. For example, Css "titre" with Align "centre"
  // gives "<<ALIGNE : titre,centre>>\r\n".
  std::array<std::string, 6> codes;
  codes[0] = "<<ALIGNE : " + (c.Css.empty() ? std::string() : c.Css + ",") + c.Align + ">>" + kCrLf;
  if (!c.DefaultSpacing)
    codes[2] = "<<ESPACE : " + IntToStr(c.Before) + "," + IntToStr(c.Between) + "," + IntToStr(c.After) + " >>" + kCrLf;
  if (!c.DefaultIndent) codes[3] = "<<RETRAIT : " + c.Left + "," + c.FirstLine + "," + c.Right + " >>" + kCrLf;
  if (c.KeepLine) codes[4] = std::string("<<INTACT>>") + kCrLf;
  // A frame of "Pas de bordure", or none at all, writes no frame code.
  if (c.Frame != "Pas de bordure" && !c.Frame.empty())
    codes[5] = "<<CADRE : " + c.Frame + "," + c.FrameStyle + ">>" + kCrLf;
  return codes;
}

bool ReadAlignmentCode(const std::string& selection, std::string& css, std::string& align) {
  if (!StartsStr("<<ALIGNE :", selection)) return false;
  const std::size_t end = selection.find(">>");
  if (end == std::string::npos) return false;
  // 10 is the length of "<<ALIGNE :". With a comma, "titre,centre" gives css "titre" and align
  // "centre", and align is not trimmed. Without a comma, css is cleared.
  const std::string text = selection.substr(10, end - 10);
  const std::size_t comma = text.find(',');
  if (comma != std::string::npos) {
    css = Trim(text.substr(0, comma));
    align = text.substr(comma + 1);
  } else {
    css.clear();
    align = Trim(text);
  }
  return true;
}

// ---------------------------------------------------------------- macro parameters

const std::vector<std::string>& MacroKeyEntries() {
  // Built once, on the first call; later calls return the same vector.
  static const std::vector<std::string> entries = [] {
    std::vector<TKeyName> keys = {
        {"Bouton gauche souris", 0x01}, {"Bouton droit souris", 0x02}, {"Bouton central souris", 0x04},
        {"BACKSPACE", 0x08}, {"TAB", 0x09}, {"CLEAR", 0x0C}, {"ENTER", 0x0D}, {"SHIFT", 0x10},
        {"CONTROL", 0x11}, {"ALT", 0x12}, {"PAUSE", 0x13}, {"CAPS LOCK", 0x14}, {"ESCAPE", 0x1B},
        {"SPACE", 0x20}, {"PAGE UP", 0x21}, {"PAGE DOWN", 0x22}, {"END", 0x23}, {"HOME", 0x24},
        {"LEFT", 0x25}, {"UP", 0x26}, {"RIGHT", 0x27}, {"DOWN", 0x28}, {"SNAPSHOT", 0x2C},
        {"INSERT", 0x2D}, {"DELETE", 0x2E}};
    static std::vector<std::string> names;  // keeps the generated names alive
    // All names are added before any c_str() is taken, so no later growth can move the strings
    // that keys points at.
    for (char d = '0'; d <= '9'; ++d) names.emplace_back(1, d);
    for (char l = 'A'; l <= 'Z'; ++l) names.emplace_back(1, l);
    for (int n = 0; n <= 9; ++n) names.push_back("NUMPAD" + IntToStr(n));
    for (int f = 1; f <= 12; ++f) names.push_back("F" + IntToStr(f));
    // k walks names in the order they were filled: 10 digits, 26 letters, 10 numpad keys, then the
    // 12 function keys. The loops below must use the same order.
    std::size_t k = 0;
    for (int d = 0; d < 10; ++d) keys.push_back({names[k++].c_str(), 0x30 + d});
    for (int l = 0; l < 26; ++l) keys.push_back({names[k++].c_str(), 0x41 + l});
    for (int n = 0; n < 10; ++n) keys.push_back({names[k++].c_str(), 0x60 + n});
    keys.push_back({"*", 0x6A});
    keys.push_back({"+", 0x6B});
    keys.push_back({"-", 0x6D});
    keys.push_back({".", 0x6E});
    keys.push_back({"/", 0x6F});
    for (int f = 0; f < 12; ++f) keys.push_back({names[k++].c_str(), 0x70 + f});
    std::vector<std::string> out;
    for (const TKeyName& key : keys) {
      std::string name = key.name;
      // Names are padded to 22 characters, so the ":" sits at column 22: "TAB" plus 19 blanks plus
      // ":09".
      name.resize(std::max<std::size_t>(name.size(), 22), ' ');
      std::string entry = name + ":" + IntToHex(static_cast<unsigned>(key.code), 2);
      // The backspace entry has always carried a blank after its code.
      if (key.code == 0x08) entry += ' ';
      out.push_back(entry);
    }
    return out;
  }();
  return entries;
}

std::string MacroKeyChoice(int index, bool alt, bool ctrl, bool shift) {
  const std::vector<std::string>& entries = MacroKeyEntries();
  // Index 0 (the left mouse button entry) and out-of-range indexes give an empty answer.
  if (index <= 0 || index >= static_cast<int>(entries.size())) return {};
  const std::string& entry = entries[static_cast<std::size_t>(index)];
  // The text after ":" is trimmed, which also drops the blank after the backspace code, and is
  // read as hex.
  const std::string hex = Trim(entry.substr(entry.find(':') + 1));
  long long code = 0;
  if (!TryStrToInt64("$" + hex, code)) return {};
  // Shift adds 1, Ctrl adds 2 and Alt adds 4. For example, index 6 ("ENTER", 0x0D) with Ctrl and
  // Shift gives "13,3".
  const int state = (shift ? 1 : 0) + (ctrl ? 2 : 0) + (alt ? 4 : 0);
  return IntToStr(code) + "," + IntToStr(state);
}

// The colour's lowest byte is written first, then the next two, then -1: 0x00FF8040 gives
// "64,128,255,-1".
std::string UniformBackgroundParameters(TColor color) {
  const unsigned c = static_cast<unsigned>(color);
  return IntToStr(c & 0xFF) + "," + IntToStr((c >> 8) & 0xFF) + "," + IntToStr((c >> 16) & 0xFF) + ",-1";
}

namespace {
// kGradientParameters and kGradientColours share the index 0 to 6.
const char* const kGradientParameters[7] = {"255,0,0,",   "0,255,0,",   "0,0,255,",    "0,255,255,",
                                            "255,0,255,", "255,255,0,", "255,255,255,"};
const TColor kGradientColours[7] = {0x0000FF, 0x008000, 0xFF0000, 0x808000, 0xFF00FF, 0x00FFFF, 0xC0C0C0};
}  // namespace

// For example, colour 2 with direction 1 gives "0,0,255,1"; a colour outside 0 to 6 gives an empty
// answer.
std::string GradientBackgroundParameters(int colour, int direction) {
  if (colour < 0 || colour > 6) return {};
  return kGradientParameters[colour] + IntToStr(direction);
}

TColor GradientEntryColor(int colour) { return colour < 0 || colour > 6 ? 0 : kGradientColours[colour]; }

// All five values are written in decimal inside one pair of parentheses.
std::string HintPropertiesParameters(TColor background, TColor frame, int fontColour, int shadowColour, int size) {
  return "(" + IntToStr(background) + "," + IntToStr(frame) + "," + IntToStr(fontColour) + "," +
         IntToStr(shadowColour) + "," + IntToStr(size) + ")";
}

// ---------------------------------------------------------------- topic links

std::string TargetTitle(const std::string& target) { return target.substr(0, target.find('>')); }

// "Intro>haut" gives "haut"; a target with no ">" has no bookmark.
std::string TargetBookmark(const std::string& target) {
  const std::size_t gt = target.find('>');
  return gt == std::string::npos ? std::string() : target.substr(gt + 1);
}

// A choice starting with ">" names a window of the current project; any other non-empty choice
// names another project.
bool ChoseOtherProject(const TLinkTargetChoice& choice) {
  return !choice.ProjectOrWindow.empty() && choice.ProjectOrWindow[0] != '>';
}

std::string JumpProjectName(const std::string& name) { return name.substr(0, 20); }

// Another project gives its name cut to 20 characters plus ".HLP", in double quotes when quoted is
// set. A window gives "`Guide.HLP>Second'" for project "Guide" and window ">Second", with the
// chosen window taking precedence over the topic's own. With neither, the answer is "qchPath".
std::string MacroFilePart(const TLinkTargetChoice& choice, const std::string& projectName,
                          const std::string& topicWindow, bool quoted) {
  if (ChoseOtherProject(choice)) {
    const std::string file = JumpProjectName(choice.ProjectOrWindow) + ".HLP";
    return quoted ? "\"" + file + "\"" : file;
  }
  if (!choice.ProjectOrWindow.empty()) return "`" + projectName + ".HLP" + choice.ProjectOrWindow + "'";
  if (!topicWindow.empty()) return "`" + projectName + ".HLP>" + topicWindow + "'";
  return "qchPath";
}

// Each backslash becomes four, after a leading backquote: "C:\a" gives "`C:" plus four backslashes
// plus "a".
std::string MacroFileArgument(const std::string& path) {
  std::string out = "`";
  for (const char ch : path) out += ch == '\\' ? std::string("\\\\\\\\") : std::string(1, ch);
  return out;
}

std::string BuildTopicMacro(const std::string& macroName, const TLinkTargetChoice& choice,
                            const TLinkTopicFacts& facts, const std::string& keyword) {
  // Style 3 makes no macro; style 2 turns every jump or popup call into PI.
  if (choice.Target.empty() || facts.Style == 3) return {};
  const std::string file = MacroFilePart(choice, facts.ProjectName, facts.TopicWindow);
  const std::string position = IntToStr(choice.Position);
  const std::string name = ChoseOtherProject(choice) || facts.Name.empty() ? choice.Target : facts.Name;
  const bool popupCall = facts.Style == 2 && (macroName == "JumpContext" || macroName == "JumpId" ||
                                              macroName == "PopupContext" || macroName == "PopupId");
  std::string text;
  if (popupCall) text = "PI(" + file + ",`" + name + "')";
  else if (macroName == "SetContents")
    text = "SetContents( " + MacroFilePart(choice, facts.ProjectName, facts.TopicWindow, false) + "," + position + ")";
  else if (macroName == "JumpContents") text = "JumpContents(" + file + ")";
  else if (macroName == "JumpContext") text = "JC(" + file + "," + position + ")";
  else if (macroName == "PopupContext") text = "PC(" + file + "," + position + ")";
  else if (macroName == "JumpId") text = "JI(" + file + ",`" + name + "')";
  else if (macroName == "PopupId") text = "PI(" + file + ",`" + name + "')";
  else if (macroName == "JumpKeyword") text = "JK(" + file + "," + keyword + ")";
  else return {};
  // With the current project's default file, a JI or PI call on the target itself shrinks to the
  // short "@id" form, keeping the bookmark. For example, Id "T12" and target "Intro>haut" give
  // "@T12>haut".
  if (text == "JI(qchPath,`" + choice.Target + "')" || text == "PI(qchPath,`" + choice.Target + "')") {
    const std::string bookmark = TargetBookmark(choice.Target);
    text = "@" + facts.Id + (bookmark.empty() ? std::string() : ">" + bookmark);
  }
  return text;
}

// seeAlso ends true exactly when the short "@id" form is returned, because "qchPath" only comes
// back when no project or window was chosen.
std::string BuildTopicLinkMarkupText(const std::string& caption, const TLinkTargetChoice& choice,
                                     const TLinkTopicFacts& facts, bool& seeAlso) {
  seeAlso = false;
  if (choice.Target.empty() || facts.Style == 3) return {};
  const std::string file = MacroFilePart(choice, facts.ProjectName, facts.TopicWindow);
  const std::string jump = facts.Style == 2 ? "PI(" : "JI(";
  if (file == "qchPath") {
    const std::string bookmark = TargetBookmark(choice.Target);
    seeAlso = choice.ProjectOrWindow.empty();
    return "<<MCR(@" + facts.Id + (bookmark.empty() ? std::string() : ">" + bookmark) + ":" + caption + ")>>";
  }
  return "<<MCR(" + jump + file + ",`" + choice.Target + "')" + ":" + caption + ")>>";
}

// For example, "Guide" and "Intro" give JI("Guide.HLP",`Intro').
std::string OtherProjectJump(const std::string& projectName, const std::string& target) {
  return "JI(\"" + JumpProjectName(projectName) + ".HLP\",`" + target + "')";
}

// Macros in asking give an empty answer. A template starting with "(" is appended to the name; any
// other template replaces the whole text. With no template, for example, "Exit" gives "Exit()".
std::string StaticMacroText(const std::string& name, const std::string& templ) {
  static const char* const asking[] = {"SetContents",  "AddAccelerator",  "RemoveAccelerator", "JumpContents",
                                       "JumpContext",  "JumpId",          "JumpKeyword",       "PopupContext",
                                       "PopupId",      "SetHelpOnFile",   "ExecProgram",       "RegisterRoutine",
                                       "ExecFile",     "sndPlaySound",    "PlayVideo",         "RunVideo",
                                       "CreateBackScreen", "ChangeBackScreen", "FxMoving",     "HelpHintProp"};
  if (name.empty()) return {};
  for (const char* a : asking)
    if (name == a) return {};
  if (!templ.empty()) return templ[0] == '(' ? name + templ : templ;
  if (name == "JumpHelpOn") return name + "( )";
  if (name == "TrackCdAudio") return name + "(1)";
  if (name == "PlayCdAudioFromTo") return name + "(0,20)";
  return name + "()";
}

// True only with no selection and the caret just after a ")", which needs a caret from 1 to the
// text's length.
bool NeedsMacroSeparator(const std::string& text, int caret, bool hasSelection) {
  return !hasSelection && caret > 0 && caret <= static_cast<int>(text.size()) &&
         text[static_cast<std::size_t>(caret - 1)] == ')';
}

// ---------------------------------------------------------------- JMP links

TJmpLink ParseJmpLink(const std::string& code) {
  TJmpLink link;
  std::string caption, target;
  SplitKeepingPercent(code, caption, target);
  // A code holding "MCR(" but no "<<FNT(" in its first part has its parts rearranged. The target
  // becomes ":" plus the first part, and the caption becomes the second part cut at its last
  // comma.
  if (code.find("MCR(") != std::string::npos && caption.find("<<FNT(") == std::string::npos) {
    const std::string former = target;
    target = ":" + caption;
    const std::size_t comma = former.rfind(',');
    caption = comma == std::string::npos ? former : former.substr(0, comma);
  }
  // A plain link is marked by a "%" on the target's first character only; other "%" signs survived
  // the split.
  if (!target.empty() && target[0] == '%') {
    link.Plain = true;
    target.erase(0, 1);
  }
  link.Target = target;
  const std::size_t hat = caption.find('^');
  link.Caption = caption.substr(0, hat);
  if (hat == std::string::npos) return link;
  const std::string rest = caption.substr(hat + 1);
  // Two or more "^" mean colours, one means a CSS class. "Voir^$FF0000^$00FF00" sets two colours
  // and Standard false, while "Voir^$FF0000" sets Css to "$FF0000". The colours stop at the first
  // empty part, and at most four are read.
  if (rest.find('^') != std::string::npos) {
    link.Standard = false;
    const std::vector<std::string> parts = SplitAll(rest, '^');
    for (std::size_t i = 0; i < parts.size() && i < 4; ++i) {
      const std::string part = Trim(parts[i]);
      if (part.empty()) break;
      link.Colours[i] = ReadLinkColour(part);
    }
  } else {
    link.Css = rest;
  }
  return link;
}

// A CSS class wins over colours, and a standard link with no class gives the bare caption.
std::string JmpLinkCaption(const TJmpLink& link) {
  std::string caption = link.Caption;
  if (!link.Css.empty()) return caption + "^" + link.Css;
  if (!link.Standard)
    for (const TColor c : link.Colours) caption += "^$" + Hex6(c);
  return caption;
}

std::string BuildJmpLink(const TJmpLink& link, bool forCopy) {
  std::string caption = link.Caption;
  std::string colours;
  for (const TColor c : link.Colours) colours += "^$" + Hex6(c);
  // A copy carries both the colours and the CSS class; otherwise the class wins. For example,
  // Caption "Voir" with Target "Intro", plain, gives "<<JMP(Voir,%Intro)>>".
  if (forCopy) {
    if (!link.Standard) caption += colours;
    if (!link.Css.empty()) caption += "^" + link.Css;
  } else if (!link.Css.empty()) {
    caption += "^" + link.Css;
  } else if (!link.Standard) {
    caption += colours;
  }
  return "<<JMP(" + caption + "," + (link.Plain ? "%" : "") + link.Target + ")>>";
}

// ---------------------------------------------------------------- MCR links

TMcrLink ParseMcrLink(const std::string& code) {
  TMcrLink link;
  std::string caption;
  // The first part is the macro text and the second is the caption.
  SplitKeepingPercent(code, link.Macros, caption);
  if (!caption.empty() && caption[0] == '%') {
    link.Plain = true;
    caption.erase(0, 1);
  }
  const std::vector<std::string> parts = SplitAll(caption, '^');
  link.Caption = parts[0];
  if (parts.size() < 2) return link;
  const std::string next = Trim(parts[1]);
  // A second part starting with "$" or a digit means colours: up to four colour texts are kept as
  // written.
  if (!next.empty() && (next[0] == '$' || (next[0] >= '0' && next[0] <= '9'))) {
    for (std::size_t i = 1; i < parts.size() && i <= 4; ++i) link.Colours.push_back(Trim(parts[i]));
    return link;
  }
  // Otherwise a window name comes first, with an optional CSS class after character 0xA8:
  // "Voir^popup¨note" gives window "popup" and Css "note".
  const std::size_t mark = next.find(kDiaeresis);
  link.Window = next.substr(0, mark);
  if (mark != std::string::npos) link.Css = next.substr(mark + 1);
  return link;
}

std::string BuildMcrLink(const TMcrLink& link, bool newWindow) {
  std::string html = Trim(link.Window);
  // A window name starting with a digit gets an "F" in front: "2" becomes "F2".
  if (!html.empty() && html[0] >= '0' && html[0] <= '9') html = "F" + html;
  if (!link.Css.empty()) html += std::string(1, kDiaeresis) + link.Css;
  std::string caption = link.Caption;
  // With no new window and no CSS class, the window name is not written.
  if (newWindow || !link.Css.empty()) {
    caption += "^" + html;
  } else {
    // An older code's colours stay with the link: the publication still reads them.
    for (const std::string& colour : link.Colours) caption += "^" + colour;
  }
  // The "%" goes before the whole caption, extras included.
  if (link.Plain) caption = "%" + caption;
  return "<<MCR(" + link.Macros + ":" + caption + ")>>";
}

std::string McrCopyCode(const TMcrLink& link, bool newWindow) {
  TMcrLink copy = link;
  // Each colour is written as "$" plus six hex digits, so a palette index such as "3" becomes its
  // colour. The colours are then cleared so BuildMcrLink does not add them again.
  for (const std::string& colour : link.Colours) copy.Caption += "^$" + Hex6(ReadLinkColour(colour));
  copy.Colours.clear();
  return BuildMcrLink(copy, newWindow);
}

// ---------------------------------------------------------------- web links

std::string WebLinkExtras(const std::string& window, const std::string& css) {
  // ("_blank", "") gives "^_blank"; with a class, "^_blank¨note".
  return "^" + window + (css.empty() ? std::string() : std::string(1, kDiaeresis) + css);
}

std::vector<std::string> ReadUrlHistory(TIniFile32& ini) {
  TStringList values;
  // The URLs come back in the order the ini file gives the section's values.
  ini.ReadValues("URLs", values);
  std::vector<std::string> urls;
  for (int i = 0; i < values.Count(); ++i) urls.push_back(values[i]);
  return urls;
}

void WriteUrlHistory(TIniFile32& ini, const std::vector<std::string>& urls) {
  // The section is erased first, so a shorter list leaves no older URLn keys behind. The keys are
  // URL0, URL1 and so on, and UpdateFile writes them out.
  ini.EraseSection("URLs");
  for (std::size_t i = 0; i < urls.size(); ++i) ini.PutString("URLs", "URL" + IntToStr(static_cast<long long>(i)), urls[i]);
  ini.UpdateFile();
}

bool AddUrlToHistory(std::vector<std::string>& urls, const std::string& address) {
  // Only an exact, case-sensitive match counts as a duplicate; a new address goes first.
  if (std::find(urls.begin(), urls.end(), address) != urls.end()) return false;
  urls.insert(urls.begin(), address);
  return true;
}

std::string MailtoAddress(const std::string& suggested) {
  // Text without "@" gives a bare "Mailto:".
  return suggested.find('@') != std::string::npos ? "Mailto:" + suggested : std::string("Mailto:");
}

void PlaceAtMouseWithin(int& x, int& y, int w, int h, int screenRight, int screenBottom) {
  // The box is only moved left or up, never right or down. It keeps 32 pixels below it: with y
  // 600, h 200 and bottom 768, 832 is over 768, so y becomes 536.
  if (x + w > screenRight) x = screenRight - w;
  if (y + h + 32 > screenBottom) y = screenBottom - 32 - h;
}

// ---------------------------------------------------------------- pictures

std::string RolloverPictureName(const std::string& path, const std::string& projectFolder,
                                const std::string& workFolder, bool& listed) {
  // The folders are compared lower-cased. A picture in the project's or the work folder's
  // IMAGES.VRN gives its bare file name and listed true; any other picture keeps its full path.
  const std::string folder = AnsiLowerCase(ExtractFilePath(path));
  auto pictures = [](const std::string& base) {
    return AnsiLowerCase(IncludeTrailingPathDelimiter(IncludeTrailingPathDelimiter(base) + "IMAGES.VRN"));
  };
  listed = (!projectFolder.empty() && folder == pictures(projectFolder)) ||
           (!workFolder.empty() && folder == pictures(workFolder));
  return listed ? ExtractFileName(path) : path;
}

// ---------------------------------------------------------------- floating toolbar

std::vector<std::string> OrderClassesByHistory(std::vector<std::string> classes,
                                               const std::vector<std::string>& history) {
  // The classes are sorted case-insensitively, then the history is walked from last to first and
  // each class found is rotated to the front. For example, [b,a,c] with history [c,a] sorts to
  // [a,b,c] and ends as [c,a,b]. The history's classes are matched case-sensitively.
  std::stable_sort(classes.begin(), classes.end(),
                   [](const std::string& a, const std::string& b) { return AnsiCompareText(a, b) < 0; });
  for (auto h = history.rbegin(); h != history.rend(); ++h) {
    auto at = std::find(classes.begin(), classes.end(), *h);
    if (at == classes.end()) continue;
    std::rotate(classes.begin(), at, at + 1);
  }
  return classes;
}

std::vector<std::string> ToolbarComponentTabs(const std::vector<std::string>& values,
                                              const std::vector<std::string>& projects,
                                              const std::string& currentProject, bool hasTemplates) {
  std::vector<std::string> kept;
  std::vector<std::string> own;
  // A "tool.<project>" value of a known project is kept only for the current project, and goes to
  // the front. Values naming no known project stay in their order.
  for (const std::string& value : values) {
    const auto project = std::find_if(projects.begin(), projects.end(),
                                      [&](const std::string& p) { return SameText(value, "tool." + p); });
    if (project == projects.end()) kept.push_back(value);
    else if (SameText(*project, currentProject)) own.push_back(value);
  }
  kept.insert(kept.begin(), own.begin(), own.end());
  // The template tab is always first when there are templates. For example, values tool.Base,
  // tool.P1, tool.P2, misc.x, projects P1 and P2, and current project P1 give tabs Gabarit, P1,
  // Base.
  if (hasTemplates) kept.insert(kept.begin(), "tool.Gabarit");
  std::vector<std::string> tabs;
  for (const std::string& value : kept) {
    const std::size_t dot = value.find('.');
    // Only values starting with "tool." (case-insensitive) make tabs, named by the text after the
    // first dot.
    if (dot != std::string::npos && LowerCase(value.substr(0, dot)) == "tool") tabs.push_back(value.substr(dot + 1));
  }
  return tabs;
}

int NavigationLinkCode(int entry) {
  static const int codes[5] = {802, 803, 804, 801, 800};
  // Entries 0 to 4 map to their codes; any other entry gives -1.
  return entry < 0 || entry > 4 ? -1 : codes[entry];
}
