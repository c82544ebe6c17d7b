/*
 * Translates between the parameter text of the DBT, ANI, DIV and BAN codes and the value structs
 * their forms edit. Each reader keeps the struct defaults for a null or short text and clamps
 * numbers to the forms' ranges. Each builder writes the fields back in the same comma-separated
 * order. The Problem functions return a message for any text whose commas or separators would
 * shift the fields on the next read.
 */
#include "objects/values/object_values.h"

#include <algorithm>
#include <vector>

#include "platform/vcl/sysutils.h"
#include "project/store/picture_list.h"
#include "services/text/string_routines.h"
#include "topic/display/object_params.h"

namespace {

// Always yields at least one part: "" gives one empty part, and "a,,b" gives three.
std::vector<std::string> SplitCommas(const std::string& text) {
  std::vector<std::string> parts;
  std::string part;
  for (char c : text) {
    if (c == ',') {
      parts.push_back(part);
      part.clear();
    } else {
      part += c;
    }
  }
  parts.push_back(part);
  return parts;
}

int IntAt(const std::vector<std::string>& parts, size_t i, int absent = 0) {
  // A position past the end gives `absent`, so IntAt({"5"}, 1, 1) is 1.
  return i < parts.size() ? StrToIntZero(Trim(parts[i])) : absent;
}

// Cuts the first `count` comma-separated fields off `text`; what is left
// (commas and all) goes to `rest`.
std::vector<std::string> TakeFields(const std::string& text, int count, std::string& rest) {
  std::vector<std::string> fields;
  size_t from = 0;
  for (int i = 0; i < count; ++i) {
    const size_t comma = text.find(',', from);
    // When the text runs out first, the last field is the remainder and `from` moves past the end
    // so `rest` is empty. TakeFields("a,b", 4, rest) gives {"a", "b"} and rest "", while
    // TakeFields("a,b,c", 1, rest) leaves rest "b,c".
    if (comma == std::string::npos) {
      fields.push_back(text.substr(from));
      from = text.size() + 1;
      break;
    }
    fields.push_back(text.substr(from, comma - from));
    from = comma + 1;
  }
  rest = from <= text.size() ? text.substr(from) : std::string();
  return fields;
}

bool HoldsAny(const std::string& text, const char* chars) { return text.find_first_of(chars) != std::string::npos; }

std::string Num(int n) { return std::to_string(n); }

std::string FileNameOnly(const std::string& path) { return ExtractImageName(path); }

}  // namespace

// ---------------------------------------------------------------- DBT
TImageButtonValues ImageButtonValuesFromParams(const std::string* params) {
  TImageButtonValues v;
  if (params == nullptr) return v;
  std::string rest;
  const std::vector<std::string> first = TakeFields(*params, 1, rest);
  std::string bitmap, tooltip;
  // The first field is "bitmap^tooltip"; without a '^' all of it is the bitmap.
  if (!SplitOnChar(first.empty() ? std::string() : first[0], '^', bitmap, tooltip)) bitmap = first.empty() ? "" : first[0];
  v.Bitmap = FileNameOnly(Trim(bitmap));
  v.Tooltip = tooltip;
  std::string macro, numbers;
  // The macro is everything before the last '|', so it may itself hold commas and '|'. Without a
  // '|' the whole remainder is the macro and no numbers are read.
  if (!SplitOnLastChar(rest, '|', macro, numbers)) macro = rest;
  v.Macro = macro == ";" ? std::string() : macro;
  const std::vector<std::string> n = SplitCommas(numbers);
  int type = IntAt(n, 0);
  // A type of 100 or more carries the mouse-over flag, so 103 gives OnMouseOver with type 3.
  if (type >= 100) {
    v.OnMouseOver = true;
    type -= 100;
  }
  v.Type = std::clamp(type, 0, 4);
  v.FrameColour = std::clamp(IntAt(n, 1, 1), 1, 16);
  v.Thickness = std::clamp(IntAt(n, 2), 0, 99);
  v.X = std::clamp(IntAt(n, 3), 0, 999);
  v.Y = std::clamp(IntAt(n, 4), 0, 999);
  v.L = std::clamp(IntAt(n, 5), 0, 999);
  v.H = std::clamp(IntAt(n, 6), 0, 999);
  // The zone counts as chosen when any of its four values is non-zero, which is also when the
  // builder writes them.
  v.Zone = v.X != 0 || v.Y != 0 || v.L != 0 || v.H != 0;
  return v;
}

std::string BuildImageButtonCode(const TImageButtonValues& v) {
  const std::string bitmap = FileNameOnly(Trim(v.Bitmap));
  if (bitmap.empty()) return {};
  std::string tooltip = v.Tooltip;
  // Commas become spaces because the tooltip sits inside the first comma field.
  std::replace(tooltip.begin(), tooltip.end(), ',', ' ');
  std::string code = "<<DBT(" + bitmap;
  if (!tooltip.empty()) code += "^" + tooltip;
  // For example, bitmap "b.gif" with no tooltip, no macro, type 3 with mouse-over, colour 1 and
  // thickness 0 gives "<<DBT(b.gif,;|103,1,0)>>".
  code += "," + (v.Macro.empty() ? std::string(";") : v.Macro) + "|" + Num(v.Type + (v.OnMouseOver ? 100 : 0)) +
          "," + Num(v.FrameColour) + "," + Num(v.Thickness);
  if (v.Zone) code += "," + Num(v.X) + "," + Num(v.Y) + "," + Num(v.L) + "," + Num(v.H);
  return code + ")>>";
}

// ---------------------------------------------------------------- ANI
TAnimationValues AnimationValuesFromParams(const std::string* params) {
  TAnimationValues v;
  if (params == nullptr) return v;
  std::string rest;
  // Four comma fields, then "macro@stop" as the remainder, so commas inside the macro survive.
  const std::vector<std::string> f = TakeFields(*params, 4, rest);
  v.Bitmap = f.empty() ? std::string() : Trim(f[0]);
  v.Phases = std::clamp(IntAt(f, 1, 1), 1, 999);
  v.Frequency = std::clamp(IntAt(f, 2), 0, 60000);
  v.Delay = std::clamp(IntAt(f, 3), 0, 9999);
  std::string macro, stop;
  if (!SplitOnChar(rest, '@', macro, stop)) macro = rest;
  v.Macro = macro;
  v.StopAfter = std::clamp(StrToIntZero(Trim(stop)), 0, 999);
  return v;
}

std::string BuildAnimationCode(const TAnimationValues& v) {
  return "<<ANI(" + FileNameOnly(Trim(v.Bitmap)) + "," + Num(v.Phases) + "," + Num(v.Frequency) + "," + Num(v.Delay) +
         "," + v.Macro + "@" + Num(v.StopAfter) + ")>>";
}

std::string AnimationValuesProblem(const TAnimationValues& v) {
  // The code is written as macro@count, so an '@' inside the macro would move text across that
  // separator on reading.
  if (v.Macro.find('@') != std::string::npos)
    return "La macro ne peut pas contenir le caractère \"@\" : il sépare la macro du nombre de phases avant arrêt.";
  return {};
}

// A 300-wide bitmap with 3 phases gives 100; zero or negative phases divide by 1.
int AnimationFrameWidth(int bitmapWidth, int phases) { return bitmapWidth / std::max(phases, 1); }

int AnimationTimerInterval(int frequency) { return frequency > 0 ? frequency : 50; }

// With 3 phases the frames run 0, 1, 2, 0; with one phase or fewer the frame is always 0.
int NextAnimationFrame(int frame, int phases) { return frame + 1 > std::max(phases, 1) - 1 ? 0 : frame + 1; }

// ---------------------------------------------------------------- DIV
bool DivValuesFromParams(const std::string& params, TDivValues& v) {
  v = TDivValues{};
  const std::string text = Trim(params);
  // "END" carries no box, so there is nothing to edit.
  if (text.empty() || SameText(text, "END")) return false;
  std::string prefix, box;
  // The text before the '|' holds the header and the class; the box values follow it.
  const bool barred = SplitOnChar(text, '|', prefix, box);
  if (!barred) box = text;
  std::string header, cls;
  // With a ';', the part before it is "header,headerClass,flags" and the part after it is the
  // class.
  if (barred && SplitOnChar(prefix, ';', header, cls)) {
    std::string rest;
    const std::vector<std::string> h = TakeFields(header, 2, rest);
    v.HeaderText = h.empty() ? std::string() : h[0];
    v.HeaderClass = h.size() > 1 ? h[1] : std::string();
    const std::string flags = Trim(rest);
    // The last flag character is open-at-start, and a leading "1" hides the sign: "1" opens with
    // the sign, "11" opens without it, "10" is closed without it. BuildDivCode writes flags in
    // this form.
    v.OpenAtStart = flags == "1" || flags == "11";
    v.ShowSign = flags.size() == 1;
    v.Class = Trim(cls);
  } else if (barred) {
    v.Class = Trim(prefix);
  }
  const std::vector<std::string> b = SplitCommas(box);
  // Fewer than two box fields means there is no box, and the text is a class alone, as in the
  // short form BuildDivCode writes.
  if (b.size() < 2) {
    if (!Trim(box).empty()) v.Class = Trim(box);
    return true;
  }
  v.Width = IntAt(b, 0);
  v.Height = IntAt(b, 1);
  v.Background = IntAt(b, 2);
  v.Picture = b.size() > 3 ? Trim(b[3]) : std::string();
  v.Mosaic = IntAt(b, 4) == 1;
  v.BorderColour = IntAt(b, 5);
  const int border = IntAt(b, 6);
  // A border above 100 marks 3D, so 102 gives Border 2 with Border3D. Exactly 100 stays a plain
  // 100.
  v.Border3D = border > 100;
  v.Border = v.Border3D ? border - 100 : border;
  return true;
}

std::string BuildDivCode(const TDivValues& v) {
  const int border = v.Border + (v.Border3D ? 100 : 0);
  std::string prefix = v.Class.empty() ? std::string() : v.Class + "|";
  if (!v.HeaderText.empty()) {
    // With a header but no class the prefix still needs its '|', so that the reader can separate
    // the header from the box.
    if (prefix.empty()) prefix = "|";
    const std::string flags = std::string(v.ShowSign ? "" : "1") + (v.OpenAtStart ? "1" : "0");
    prefix = v.HeaderText + "," + v.HeaderClass + "," + flags + ";" + prefix;
  }
  const std::string box = Num(v.Width) + "," + Num(v.Height) + "," + Num(v.Background) + "," +
                          FileNameOnly(Trim(v.Picture)) + "," + (v.Mosaic ? "1" : "0") + "," + Num(v.BorderColour) +
                          "," + Num(border);
  // The box is compared as text, so class "note" with the default box gives "<<DIV(note)>>", and
  // any header is dropped.
  if (box == kDefaultDivBox) return "<<DIV(" + v.Class + ")>>";
  return "<<DIV(" + prefix + box + ")>>";
}

std::string DivValuesProblem(const TDivValues& v) {
  // These three fields sit between the ',', ';' and '|' separators of the prefix, so any of those
  // characters would misplace fields on reading.
  if (HoldsAny(v.HeaderText, ",;|"))
    return "Le texte de l'en-tête ne peut pas contenir les caractères \",\", \";\" ou \"|\".";
  if (HoldsAny(v.HeaderClass, ",;|"))
    return "La classe de l'en-tête ne peut pas contenir les caractères \",\", \";\" ou \"|\".";
  if (HoldsAny(v.Class, ",;|"))
    return "La classe de la division ne peut pas contenir les caractères \",\", \";\" ou \"|\".";
  if (Trim(v.Picture).find(',') != std::string::npos)
    return "Le nom de l'image ne peut pas contenir de virgule.";
  return {};
}

// ---------------------------------------------------------------- BAN
TBannerValues BannerValuesFromParams(const std::string* params) {
  TBannerValues v;
  if (params == nullptr) return v;
  const TBannerParams p = DecodeBannerParams(*params);
  v.Width = p.Width;
  v.Height = p.Height;
  // Any Number3 other than 1 reads as style 0.
  v.Style = p.Number3 == 1 ? 1 : 0;
  v.Text = p.Text;
  v.Font = p.FontName;
  v.Size = p.FontSize;
  v.Bold = p.Bold;
  v.Italic = p.Italic;
  v.TextColour = std::clamp(p.TextColor, 0, 175);
  // A negative shadow colour means no shadow and is kept as -1; other values are capped at 175
  // like the text colour.
  v.ShadowColour = p.ShadowColor < 0 ? -1 : std::min(p.ShadowColor, 175);
  v.Background = static_cast<int>(p.BackgroundColor);
  v.Picture = p.BackgroundPicture;
  v.X = p.TextX;
  v.Y = p.TextY;
  v.ShadowOffset = p.ShadowOffset;
  v.Spacing = p.Number16;
  // A banner without a seventeenth number gets no gradient.
  v.Gradient = p.HasNumber17 ? std::clamp(p.Number17, 0, 2) : 0;
  return v;
}

std::string BuildBannerCode(const TBannerValues& v) {
  return "<<BAN(" + Num(v.Width) + "," + Num(v.Height) + "," + Num(v.Style) + "," + v.Text + "," + v.Font + "," +
         Num(v.Size) + "," + (v.Bold ? "1" : "0") + "," + (v.Italic ? "1" : "0") + "," + Num(v.TextColour) + "," +
         Num(v.ShadowColour) + "," + Num(v.Background) + "," + FileNameOnly(Trim(v.Picture)) + "," + Num(v.X) + "," +
         Num(v.Y) + "," + Num(v.ShadowOffset) + "," + Num(v.Spacing) + "," + Num(v.Gradient) + ")>>";
}

std::string BannerValuesProblem(const TBannerValues& v) {
  // Every banner field is a comma field, including the text, so one comma would shift all the
  // values after it.
  if (v.Text.find(',') != std::string::npos)
    return "Le texte de la bannière ne peut pas contenir de virgule : elle décalerait les valeurs suivantes.";
  if (v.Font.find(',') != std::string::npos || Trim(v.Picture).find(',') != std::string::npos)
    return "Le nom de la police ou de l'image ne peut pas contenir de virgule.";
  return {};
}

// ---------------------------------------------------------------- palette picker
int PalettePickerIndex(int x, int y) {
  // Cells are 18 apart from an origin at (2, 2), so (20, 20) is column 1, row 1, index 17, and (2,
  // 2) is index 0.
  if (x < 2 || x > 294 || y < 2 || y > 203) return -1;
  const int column = (x - 2) / 18;
  const int index = 16 * ((y - 2) / 18) + column;
  // The area reaches a seventeenth column and a twelfth row, past the
  // palette's entries: those cells choose nothing.
  return column < 16 && index < 176 ? index : -1;
}
