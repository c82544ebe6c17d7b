/*
 * Converts object codes (FIG, BMP/256/MAP, BTN/CBT, WDG, DLL, INP, FNT) between their
 * comma-separated arguments and the field structs the builders edit, each kind with a reader and a
 * writer. The readers go through Field and IntField, so a short argument list simply leaves the
 * later fields empty or read by StrToIntZero. The writers add back the markers the readers strip:
 * 1024 on a figure width, 10000 on a flat button width, 2000 or 3000 on a picture effect. For FNT,
 * CutFontRuns splits long text into runs with SafeCut, which uses ProtectedEnd so that no run
 * splits a nested code or a field.
 */
#include "topic/display/object_markup.h"

#include <algorithm>
#include <vector>

#include "mainwindow/palette/palette.h"
#include "platform/vcl/sysutils.h"
#include "services/files/paths.h"
#include "services/text/string_routines.h"
#include "topic/display/object_params.h"

namespace {

// Field `i` of comma-separated arguments, trimmed; '' past the end.
std::string Field(const std::vector<std::string>& fields, std::size_t i) {
  // Trimming lets " 12" read as 12; an index past the last field gives an empty string rather than
  // failing.
  return i < fields.size() ? Trim(fields[i]) : std::string();
}

int IntField(const std::vector<std::string>& fields, std::size_t i) { return StrToIntZero(Field(fields, i)); }

std::string Rgb(TColor c) {
  // Three decimal fields in red, green, blue order, the layout RgbFields reads back; 0xC0C0C0
  // gives "192,192,192".
  return IntToStr(GetRValue(c)) + "," + IntToStr(GetGValue(c)) + "," + IntToStr(GetBValue(c));
}

TColor RgbFields(const std::vector<std::string>& fields, std::size_t first) {
  // Each channel is clamped to 0..255, so 300 becomes 255 and -5 becomes 0 instead of spilling
  // into the next channel.
  auto byte = [&](std::size_t i) { return std::clamp(IntField(fields, i), 0, 255); };
  return RGB(byte(first), byte(first + 1), byte(first + 2));
}

// The end of the code or field that opens at `i` ("<<" or "[#"), nested
// codes counted; npos when it is never closed.
std::size_t ProtectedEnd(std::string_view line, std::size_t i) {
  // A "[#" field is not nested: it ends at the first "]", and the position returned is one past
  // it.
  if (line.substr(i, 2) == "[#") {
    const std::size_t close = line.find(']', i + 2);
    return close == std::string_view::npos ? close : close + 1;
  }
  // Depth counts nested codes. In "<<A<<B>>C>>" from 0, depth goes 1 at 0, 2 at 3, back to 1 after
  // the ">>" at 6, and 0 after the ">>" at 9, so 11 is returned.
  int depth = 0;
  // j + 1 < size keeps two characters available for each two-character comparison.
  for (std::size_t j = i; j + 1 < line.size();) {
    if (line.substr(j, 2) == "<<") {
      ++depth;
      j += 2;
    } else if (line.substr(j, 2) == ">>") {
      j += 2;
      if (--depth == 0) return j;
    } else {
      ++j;
    }
  }
  return std::string_view::npos;
}

}  // namespace

// ---------------------------------------------------------------- FIG
TFigureFields FigureFieldsFromArgs(std::string_view args) {
  // Field order: shape, red, green, blue, palette position, width, height.
  const std::vector<std::string> f = SplitText(args, ',');
  TFigureFields r;
  r.Shape = IntField(f, 0);
  r.Fill = RgbFields(f, 1);
  // The palette position is 1-based in the code and becomes a 0-based list item, floored at 0.
  r.ColourItem = std::max(0, IntField(f, 4) - 1);
  r.Width = IntField(f, 5);
  // Only a width strictly above 1024 loses the colour-order marker; 1124 reads as 100.
  if (r.Width > 1024) r.Width -= 1024;
  r.Height = IntField(f, 6);
  return r;
}

std::string FigureMarkup(const TFigureFields& f) {
  // The marker is always written, so a Width of 100 becomes 1124 and ColourItem 0 becomes palette
  // position 1.
  return "<<FIG(" + IntToStr(f.Shape) + "," + Rgb(f.Fill) + "," + IntToStr(f.ColourItem + 1) + "," +
         IntToStr(f.Width + 1024) + "," + IntToStr(f.Height) + ")>>";
}

// ---------------------------------------------------------------- pictures
TPictureFields PictureFieldsFromArgs(int kind, std::string_view args) {
  TPictureFields r;
  const std::vector<std::string> f = SplitText(args, ',');
  // The position field is "letter.class"; the class is whatever follows the first ".".
  std::string position = Field(f, 0);
  std::string letter, css;
  if (!SplitOnChar(position, '.', letter, css)) letter = position;
  const std::string upper = AnsiUpperCase(letter);
  // Only the first letter matters, in any case. "droite.cls" gives D with Css "cls", while an
  // empty or unknown letter gives C.
  r.Letter = upper.starts_with("D") ? "D" : upper.starts_with("G") ? "G" : "C";
  r.Css = css;
  r.File = Field(f, 1);
  // A MAP code (148) holds only position and file, so every other field keeps its default.
  if (kind == 148) {
    r.Map = true;
    return r;
  }
  r.Align = Field(f, 2);
  r.Alt = Field(f, 3);
  r.IsMap = Field(f, 4);
  // Rows and Columns keep their default "1" when the code stops before them.
  if (f.size() > 5) r.Rows = Field(f, 5);
  if (f.size() > 6) r.Columns = Field(f, 6);
  if (kind == 111) {
    r.Bmp256 = true;
    int effect = IntField(f, 7);
    if (effect > 2999) {
      r.Copyright = true;
      effect -= 3000;
    } else if (effect > 1999) {
      r.Copy = true;
      effect -= 2000;
    }
    r.Effect = effect;
  }
  return r;
}

std::string PictureMarkup(const TPictureFields& f, const std::string& imageName) {
  std::string position = f.Letter;
  if (!f.Css.empty()) position += "." + f.Css;
  if (f.Map) return "<<MAP(" + position + "," + imageName + ")>>";
  const std::string name = f.Bmp256 ? "256" : "BMP";
  std::string code = "<<" + name + "(" + position + "," + imageName + "," + f.Align + "," + f.Alt + "," + f.IsMap +
                     "," + f.Rows + "," + f.Columns;
  // A negative effect is written as 0, and each set flag adds its offset back.
  if (f.Bmp256) code += "," + IntToStr(std::max(0, f.Effect) + (f.Copy ? 2000 : 0) + (f.Copyright ? 3000 : 0));
  code += ")>>";
  // The macro link wraps only a BMP code; a 256 or MAP code ignores Macro.
  if (!f.Bmp256 && !f.Macro.empty()) code = "<<MCR(" + f.Macro + ":" + code + ")>>";
  return code;
}

// ---------------------------------------------------------------- buttons
TButtonFields ButtonFieldsFromArgs(int kind, std::string_view args) {
  TButtonFields r;
  if (kind == 105) {
    r.Btn = true;
    // Caption and macro split at the first "|", so the macro may itself hold "|".
    if (!args.empty()) SplitCaptionAndAction(args, r.Caption, r.Macro);
  } else if (kind == 107) {
    r.Cbt = true;
    if (args.empty()) return r;
    // caption[^tip], width, height, R, G, B, flags, pen*256+border, macro|DLL, glyph
    const std::vector<std::string> f = SplitText(args, ',');
    std::string caption = f.empty() ? std::string() : f[0];
    // Without a "^" the whole first field is the caption and the tooltip stays empty.
    if (!SplitOnChar(caption, '^', r.Caption, r.Tooltip)) r.Caption = caption;
    int width = IntField(f, 1);
    // 10080 reads as a flat (W95) button 80 wide.
    if (width > 10000) {
      r.W95 = true;
      width -= 10000;
    }
    r.Width = width;
    r.Height = IntField(f, 2);
    r.Face = RgbFields(f, 3);
    const int flags = IntField(f, 6);
    r.Shadow = (flags & 256) != 0;
    // The 256 bit is the shadow, and only 1 or 3 survive as position: 259 gives a shadow and
    // position 3, while 2 gives position 0.
    r.Position = flags % 256 == 1 ? 1 : flags % 256 == 3 ? 3 : 0;
    // Pen and border share one field: 770 gives pen position 3 and border 2.
    const int packed = IntField(f, 7);
    r.PenPosition = packed / 256;
    r.Border = packed % 256;
    // The rest holds the macro (which may hold commas), "|", the DLL, then
    // "," and the glyph.
    std::string rest;
    // Fields from the ninth onward are joined again, because the comma split also broke the macro
    // at its own commas.
    for (std::size_t i = 8; i < f.size(); ++i) rest += (i > 8 ? "," : "") + f[i];
    std::string macroAndDll = rest, glyph;
    // The glyph is split off only when the last comma follows the last "|". In "Go(a,b)|TEBRIX,#3"
    // the glyph is "#3". Without any "|", rfind returns npos, so nothing is split.
    if (std::size_t comma = rest.rfind(','); comma != std::string::npos && comma > rest.rfind('|')) {
      macroAndDll = rest.substr(0, comma);
      glyph = rest.substr(comma + 1);
    }
    std::string macro, dll;
    // Splitting at the last "|" keeps any "|" inside the macro.
    if (!SplitAtLastChar(macroAndDll, '|', macro, dll)) macro = macroAndDll;
    r.Macro = macro;
    // The program's own DLL name is held as empty, and ButtonMarkup writes it back for an empty
    // Dll.
    r.Dll = Trim(dll) == "TEBRIX" ? std::string() : Trim(dll);
    r.Bitmap = Trim(glyph);
  }
  // A macro of ";" means no action for both kinds; ButtonMarkup writes ";" again when Macro is
  // empty.
  if (r.Macro == ";") r.Macro.clear();
  return r;
}

std::string ButtonMarkup(const TButtonFields& f) {
  const std::string macro = f.Macro.empty() ? ";" : f.Macro;
  // An empty caption is written as one blank so the code still has text before the "|".
  if (f.Btn) return "<<BTN(" + (f.Caption.empty() ? std::string(" ") : f.Caption) + "|" + macro + ")>>";
  if (!f.Cbt) return {};
  std::string code = "<<CBT(" + f.Caption;
  if (!f.Tooltip.empty()) code += "^" + f.Tooltip;
  // A Position other than 1 or 3 is written as 0, matching what the reader keeps.
  const int flags = (f.Shadow ? 256 : 0) + (f.Position == 1 ? 1 : f.Position == 3 ? 3 : 0);
  code += "," + IntToStr(f.Width + (f.W95 ? 10000 : 0)) + "," + IntToStr(f.Height) + "," + Rgb(f.Face) + "," +
          IntToStr(flags) + "," + IntToStr(f.PenPosition * 256 + f.Border) + "," + macro + "|" +
          (f.Dll.empty() ? std::string("TEBRIX") : f.Dll) + "," + (f.Bitmap.empty() ? std::string("#0") : f.Bitmap);
  // The renderers read the text of a custom button into a field of 255.
  if (code.size() - 2 > 254) return {};
  return code + ")>>";
}

// ---------------------------------------------------------------- WDG
TWingdingsFields WingdingsFieldsFromArgs(std::string_view args, TTopicContext& context) {
  // Scale 1: the builders edit the code's own values, not a painted size.
  const TWingDingsParams p = DecodeWingDingsParams(args, 1, context);
  TWingdingsFields r;
  r.Character = p.Character;
  r.Background = p.BackgroundColor;
  r.TextColor = p.TextColor;
  r.Bold = p.Bold;
  r.Size = p.Size;
  return r;
}

std::string WingdingsMarkup(const TWingdingsFields& f) {
  // The character is written as its byte code, 0 to 255, so it has at most three digits; no
  // character is written as 32.
  const int code = f.Character.empty() ? 32 : static_cast<unsigned char>(f.Character[0]);
  // The text colour is stored as a palette position, so a free colour becomes the nearest entry.
  return "<<WDG(" + IntToStr(f.Size) + "," + (f.Bold ? "G" : "-") + "," + IntToStr(NearestPaletteIndex(f.TextColor)) +
         "," + Rgb(f.Background) + "," + IntToStr(code).substr(0, 3) + ")>>";
}

// ---------------------------------------------------------------- DLL, INP
std::string DllBaseName(std::string_view dllFile) {
  std::string name = ExtractFileName(dllFile);
  // A Windows path given on another system keeps its backslashes.
  if (std::size_t slash = name.find_last_of('\\'); slash != std::string::npos) name = name.substr(slash + 1);
  // The name is cut at its first ".", so "my.lib.dll" gives "MY".
  return AnsiUpperCase(Trim(name.substr(0, name.find('.'))));
}

std::string DllMarkup(std::string_view dllFile, std::string_view window, std::string_view command) {
  return "<<DLL(" + DllBaseName(dllFile) + ".DLL," + std::string(window) + "," + std::string(command) + ")>>";
}

void DllFieldsFromArgs(std::string_view args, std::string& dll, std::string& window, std::string& command) {
  std::string first, rest;
  // Without a comma the whole argument is the file name, and window and command come from an empty
  // rest.
  if (!SplitOnChar(args, ',', first, rest)) first = std::string(args);
  std::string base, ext;
  if (!SplitOnChar(first, '.', base, ext)) base = first;
  // Any extension is replaced by ".DLL"; an empty base gives an empty name.
  dll = base.empty() ? std::string() : Trim(base) + ".DLL";
  // Window takes the text up to the next comma, and the command keeps any later commas.
  if (!SplitOnChar(rest, ',', window, command)) window = rest;
}

std::string InputFieldMarkup(std::string_view name, int width) {
  // A blank name is replaced by "Saisie"; a name that is not blank is written untrimmed.
  return "<<INP(" + (Trim(name).empty() ? std::string("Saisie") : std::string(name)) + "," + IntToStr(width) + ")>>";
}

// ---------------------------------------------------------------- FNT
TFontSpecFields FontFieldsFromSpec(std::string_view spec, TTopicContext& context) {
  std::string head(spec), text;
  SplitOnChar(spec, ':', head, text);
  // The ":" is appended so that DecodeFontParams reads this head as a specification with empty
  // text.
  const TFontParams p = DecodeFontParams(head + ":", context);
  TFontSpecFields f;
  std::string cls, font;
  // "cls.font" is split at the first ".".
  if (SplitOnChar(p.FontName, '.', cls, font)) {
    f.Css = cls;
  } else {
    font = p.FontName;
  }
  if (font == "-") font.clear();  // "cls.-": a class over the default font
  f.Font = font;
  f.DefaultFont = font.empty();
  // A "-" size decodes to 0, which marks the default; Size then shows 10 in the dialog.
  f.DefaultSize = p.Size <= 0;
  f.Size = p.Size > 0 ? p.Size : 10;
  // -1 is the colour DecodeFontParams gives for "-".
  f.DefaultColor = p.Color == -1;
  f.Color = p.Color == -1 ? 0 : p.Color;
  f.Bold = p.Bold;
  f.Italic = p.Italic;
  f.Underline = p.Underline;
  f.Strike = p.StrikeOut;
  return f;
}

std::string FontSpecFromFields(const TFontSpecFields& f) {
  // The default font is "-" with or without a class in front: a bare "cls."
  // would leave the font field empty.
  std::string font = f.DefaultFont ? std::string("-") : f.Font;
  if (!f.Css.empty()) font = f.Css + "." + font;
  font = font.substr(0, 32);
  std::string attributes = std::string(f.Bold ? "G" : "") + (f.Italic ? "I" : "") + (f.Underline ? "U" : "") +
                           (f.Strike ? "S" : "");
  if (attributes.empty()) attributes = "-";
  return font + "," + (f.DefaultSize ? std::string("-") : IntToStr(f.Size)) + "," +
         (f.DefaultColor ? std::string("-") : "$" + IntToHex(static_cast<unsigned long long>(f.Color) & 0xFFFFFF, 6)) +
         "," + attributes;
}

std::string FontCssDeclarations(const TFontSpecFields& f) {
  std::string lines;
  auto add = [&lines](const std::string& line) { lines += line + "\r\n"; };
  if (!f.DefaultFont && !f.Font.empty()) add("Font-family=" + f.Font);
  if (!f.DefaultSize && f.Size > 0) add("Font-size=" + IntToStr(f.Size) + "pt");
  if (f.Bold) add("Font-weight=bold");
  if (f.Italic) add("Font-style=italic");
  if (f.Underline || f.Strike)
    add("text-decoration=" + Trim(std::string(f.Underline ? "underline " : "") + (f.Strike ? "line-through" : "")));
  if (!f.DefaultColor) add("color=" + ColorToHtml(f.Color));
  return lines;
}

std::size_t SafeCut(std::string_view line, std::size_t room) {
  // A room of at least 1 makes each cut advance, so the caller's loop ends.
  room = std::max<std::size_t>(room, 1);
  if (line.size() <= room) return line.size();
  // Only what lies before the cut is read, and the code across it.
  for (std::size_t i = 0; i < room;) {
    if (line.substr(i, 2) != "<<" && line.substr(i, 2) != "[#") {
      ++i;
      continue;
    }
    const std::size_t end = ProtectedEnd(line, i);
    // The scan stops and the cut stays at room, because the opener was never closed.
    if (end == std::string_view::npos) break;  // never closed: ordinary text
    // A code across the cut goes whole into the next run, or, when it opens
    // the line, whole into this one.
    if (end > room) return i > 0 ? i : end;
    // Jumping past the whole code keeps the openers nested inside it from being scanned again.
    i = end;
  }
  return room;
}

std::string CutFontRuns(std::string_view answer, bool inputPassed) {
  if (answer.empty()) return {};
  const std::size_t colon = answer.find(':');
  // The head keeps its ":", so every run repeats the same specification.
  const std::string head = colon == std::string_view::npos ? std::string() : std::string(answer.substr(0, colon + 1));
  std::string_view text = colon == std::string_view::npos ? answer : answer.substr(colon + 1);
  // A head of 240 characters or more still leaves one text character a run,
  // so that the cutting ends.
  const std::size_t room = head.size() < 240 ? 240 - head.size() : 1;
  std::string out;
  out.reserve(answer.size() + answer.size() / 8);
  auto cutLine = [&](std::string_view line) {
    // Cutting stops when SafeCut reaches the end, which happens when a code opening the line
    // covers the rest of it.
    while (!line.empty() && head.size() + line.size() > 240) {
      const std::size_t cut = SafeCut(line, room);
      if (cut >= line.size()) break;
      out += "<<FNT(" + head + std::string(line.substr(0, cut)) + ")>>";
      line.remove_prefix(cut);
    }
    return line;
  };
  // Each CR LF-terminated line is cut on its own, so no run crosses a line break.
  for (std::size_t eol = text.find("\r\n"); eol != std::string_view::npos; eol = text.find("\r\n")) {
    const std::string_view rest = cutLine(text.substr(0, eol));
    if (!rest.empty()) out += "<<FNT(" + head + std::string(rest) + ")>>";
    // An empty line keeps its line break: the author's layout is not lost.
    out += "\r\n";
    text.remove_prefix(eol + 2);
  }
  const std::string_view rest = cutLine(text);
  // The last line has no CR LF after it, and an empty last line is written only when inputPassed.
  if (!rest.empty() || inputPassed) out += "<<FNT(" + head + std::string(rest) + ")>>";
  return out;
}
