/*
 * Decodes the comma-separated arguments of object codes into parameter structs for the painters
 * and builders, multiplying sizes by `scale` and clamping them. A TFieldCutter takes fields from
 * left to right, so each decoder reads in the code's field order. Rest supplies the remainder for
 * trailing parts that may hold commas, such as actions, glyphs or merged tails. Colours arrive as
 * three RGB fields, as palette positions mapped through the context, or as "$" numbers; packed
 * numbers are split into value / 256 and value % 256 by High and Low. The context supplies file
 * lookup, picture folders, project settings, style classes and window colours.
 */
#include "topic/display/object_params.h"

#include <algorithm>
#include <vector>

#include "platform/vcl/font.h"
#include "platform/vcl/sysutils.h"
#include "services/text/string_routines.h"
#include "services/text/text_conversions.h"
#include "topic/markup/text_measure.h"
#include "topic/pictures/program_pictures.h"

namespace {

// Cuts fields one at a time at the first comma of what remains; the last
// field is the whole remainder. Reading past the end gives empty fields.
class TFieldCutter {
 public:
  explicit TFieldCutter(std::string_view args) : rest_(args) {}
  // Returns up to the next comma; with no comma left, the whole remainder is taken and rest
  // empties. "a,b" yields "a", "b", then "" for each later call.
  std::string Text() {
    const std::size_t comma = rest_.find(',');
    std::string field = rest_.substr(0, comma);
    rest_ = comma == std::string::npos ? std::string() : rest_.substr(comma + 1);
    return field;
  }
  // ReadInt trims the text and reads 0 for an empty or non-numeric field.
  int Int() { return ReadInt(Text()); }
  // The number, or `absent` when the field is empty.
  int IntOr(int absent) {
    const std::string field = TrimText(Text());
    return field.empty() ? absent : ReadInt(field);
  }
  // The product is formed in 64 bits, so a large value times scale is clamped rather than
  // overflowing int.
  int Scaled(int scale) { return Clamp(static_cast<long long>(Int()) * scale); }
  // The three fields are read in red, green, blue order.
  TColor Rgb() {
    const int r = Int();
    const int g = Int();
    const int b = Int();
    return RGB(r, g, b);
  }
  // True once the last field has been taken, including after a trailing comma.
  bool Empty() const { return rest_.empty(); }
  const std::string& Rest() const { return rest_; }
  static int ReadInt(std::string_view text) { return StrToIntDef(TrimText(text), 0); }
  static int Clamp(long long v) {
    return static_cast<int>(std::clamp<long long>(v, -0x3FFFFFFFLL, 0x3FFFFFFFLL));
  }

 private:
  std::string rest_;
};

// 515 gives High 2 and Low 3; C++ division truncates, so -1 gives High 0 and Low -1.
int High(int packed) { return packed / 256; }
int Low(int packed) { return packed % 256; }

// The file of a picture as the project finds it: as written when it exists,
// else through the project's picture folders; upper-cased when found.
std::string FindPictureUpper(const std::string& name, TTopicContext& context) {
  // A picture found nowhere is returned as written and not upper-cased.
  if (name.empty()) return {};
  if (context.FileExists(name)) return AnsiUpperCase(name);
  const std::string found = context.ResolvePicture(name);
  if (!found.empty() && context.FileExists(found)) return AnsiUpperCase(found);
  return name;
}

std::string ResolveName(const std::string& name, TTopicContext& context) {
  return name.empty() ? std::string() : context.ResolvePicture(name);
}

}  // namespace

// ---------------------------------------------------------------- FIG
TFigureParams DecodeFigureParams(std::string_view args, int scale, TTopicContext& context) {
  TFieldCutter f(args);
  TFigureParams p;
  // Order: shape, red, green, blue, palette position, width, height.
  p.Shape = f.Int();
  p.FillColor = f.Rgb();
  p.ShapeColor = context.PaletteIndexToColor(f.Int());
  int width = f.Int();
  // The height is read before the width marker is checked because the cutter only moves forward.
  p.Height = f.Scaled(scale);
  // The marker swaps the fill and shape colours; width 1124 at scale 2 gives 200.
  if (width > 1024) {
    std::swap(p.FillColor, p.ShapeColor);
    width -= 1024;
  }
  p.Width = TFieldCutter::Clamp(static_cast<long long>(width) * scale);
  return p;
}

// ---------------------------------------------------------------- SCR
TScrollTextParams DecodeScrollTextParams(std::string_view args, int scale, TTopicContext& context) {
  TFieldCutter f(args);
  TScrollTextParams p;
  std::string width, height;
  // The first field is "WIDTHxHEIGHT", with the lower-case "x" tried before "X"; "300x40" at scale
  // 2 gives width 600 and height 40.
  p.HeightGiven = SplitOnChar(f.Text(), 'x', width, height);
  if (!p.HeightGiven) {
    std::string lower;
    p.HeightGiven = SplitOnChar(width, 'X', lower, height);
    if (p.HeightGiven) width = lower;
  }
  p.Width = TFieldCutter::Clamp(static_cast<long long>(TFieldCutter::ReadInt(width)) * scale);
  if (p.HeightGiven) p.Height = TFieldCutter::ReadInt(height);
  p.Text = f.Text();
  std::string font = f.Text();
  std::string cls, face;
  if (SplitOnChar(font, '.', cls, face)) {
    p.FontClass = cls;
    p.FontName = face;
  } else {
    p.FontName = font;
  }
  const int sizeField = f.Int();
  // The size field packs offset * 256 + size, and a high part of 128 or more is negative: 33290
  // (130 * 256 + 10) gives offset -3 and size 10.
  p.TextOffset = High(sizeField);
  if (p.TextOffset >= 128) p.TextOffset = 127 - p.TextOffset;
  p.FontSize = TFieldCutter::Clamp(static_cast<long long>(Low(sizeField)) * scale);
  const int styles = f.Int();
  // Each style is on only when its part is exactly 1; 257 gives bold italic.
  p.Bold = High(styles) == 1;
  p.Italic = Low(styles) == 1;
  const std::string colour = TrimText(f.Text());
  // "$value:mode" gives the colour directly. Otherwise 1000 or 2000 added to a palette position
  // selects the background mode: 2005 gives mode 2 and palette position 5.
  if (colour.starts_with('$')) {
    std::string value, mode;
    SplitOnChar(colour, ':', value, mode);
    p.TextColor = TFieldCutter::ReadInt(value);
    p.BackgroundMode = TFieldCutter::ReadInt(mode);
  } else {
    int n = TFieldCutter::ReadInt(colour);
    if (n >= 2000) {
      p.BackgroundMode = 2;
      n -= 2000;
    } else if (n >= 1000) {
      p.BackgroundMode = 1;
      n -= 1000;
    }
    p.TextColor = context.PaletteIndexToColor(n);
  }
  const int shadowAlign = f.Int();
  p.Shadow = High(shadowAlign) == 1;
  p.Alignment = Low(shadowAlign);
  // An alignment of 50 or more also asks for a tiled background: 52 tiles with alignment 2.
  if (p.Alignment >= 50) {
    p.TileBackground = true;
    p.Alignment -= 50;
  }
  p.BackgroundColor = f.Rgb();
  p.BorderWidth = f.Int();
  p.BorderColorB = f.Int();
  p.BorderColorA = f.Int();
  p.Rest = f.Rest();
  // The class font is seeded with the decoded values, and only when ApplyClassToFont succeeds does
  // it replace name, size, styles and colour.
  if (!p.FontClass.empty()) {
    TFont classFont;
    classFont.Name = p.FontName;
    classFont.Size = p.FontSize;
    classFont.Color = p.TextColor;
    if (context.ApplyClassToFont(p.FontClass, classFont)) {
      p.FontName = classFont.Name;
      p.FontSize = classFont.Size;
      p.Bold = classFont.Style.Contains(TFontStyle::fsBold);
      p.Italic = classFont.Style.Contains(TFontStyle::fsItalic);
      p.TextColor = classFont.Color;
    }
  }
  std::string before, picture;
  // Text after the first "<" names the background picture.
  if (SplitOnChar(p.Text, '<', before, picture)) p.BackgroundPicture = AnsiUpperCase(picture);
  if (!p.HeightGiven) {
    TTopicFont measured;
    measured.Name = p.FontName;
    // The clamp to 1..1000 applies only to the measuring font.
    measured.Size = std::clamp(p.FontSize, 1, 1000);
    measured.Bold = p.Bold;
    measured.Italic = p.Italic;
    // Each "~" adds a line. With text height 16, scale 1 and "a~b": 3 + (16 + 3) × 2 = 41.
    const long long parts = std::count(before.begin(), before.end(), '~') + 1;
    const long long lineHeight = DefaultTextMeasurer().TextHeight(measured, before) + 3LL * scale;
    p.Height = TFieldCutter::Clamp(3LL * scale + lineHeight * parts);
  }
  return p;
}

// ---------------------------------------------------------------- WDG
TWingDingsParams DecodeWingDingsParams(std::string_view args, int scale, TTopicContext& context) {
  TFieldCutter f(args);
  TWingDingsParams p;
  // Order: size, "G" for bold, palette position, red, green, blue, character code.
  p.Size = f.Scaled(scale);
  p.Bold = TrimText(f.Text()) == "G";
  p.TextColor = context.PaletteIndexToColor(f.Int());
  p.BackgroundColor = f.Rgb();
  const std::string code = TrimText(f.Text());
  // The code is read up to its first blank and only its low byte is kept: 321 gives 65.
  const int n = TFieldCutter::ReadInt(code.substr(0, code.find(' ')));
  p.Character = std::string(1, static_cast<char>(n & 0xFF));
  return p;
}

// ---------------------------------------------------------------- 3DS
T3dsParams Decode3dsParams(std::string_view args, int scale) {
  TFieldCutter f(args);
  T3dsParams p;
  p.Width = f.Scaled(scale);
  p.Height = f.Scaled(scale);
  p.Color = f.Rgb();
  // Any nonzero fourth value counts as raised.
  p.Raised = f.Int() != 0;
  return p;
}

// ---------------------------------------------------------------- BTN
void SplitCaptionAndAction(std::string_view args, std::string& caption, std::string& action) {
  // The action follows the first "|" and may hold further "|".
  SplitOnChar(args, '|', caption, action);
}

// ---------------------------------------------------------------- CHK
TCheckParams DecodeCheckParams(std::string_view args, int scale, TTopicContext& context) {
  TFieldCutter f(args);
  TCheckParams p;
  p.Caption = f.Text();
  p.GlyphName = f.Text();
  // The glyph base comes from the project's "Boutons Bi-Etats" section, keyed by the glyph name.
  const int base = TFieldCutter::ReadInt(context.ReadProjectIni("Boutons Bi-Etats", p.GlyphName));
  p.Color = f.Rgb();
  p.Width = f.Scaled(scale);
  // When nothing follows the width, the short form uses height 14, caption at x 16, CaptionY -1
  // and the glyph base + 1000; at scale 2 that is height 28 and x 32.
  if (f.Empty()) {
    p.GlyphNumber = base + 1000;
    p.Height = TFieldCutter::Clamp(14LL * scale);
    p.CaptionX = TFieldCutter::Clamp(16LL * scale);
    p.CaptionY = -1;
    return p;
  }
  p.Height = f.Scaled(scale);
  p.CaptionX = f.Scaled(scale);
  p.CaptionY = f.Scaled(scale);
  p.GlyphSource = TextBeforeChar(f.Text(), '.');
  // The sum is formed in 64 bits and clamped.
  p.GlyphNumber = TFieldCutter::Clamp(static_cast<long long>(base) + f.Int());
  return p;
}

// ---------------------------------------------------------------- CBT
TButtonParams DecodeButtonParams(std::string_view args, int scale, TTopicContext& context) {
  TFieldCutter f(args);
  TButtonParams p;
  p.Caption = f.Text();
  int width = f.Int();
  if (width >= 10000) {
    p.Flat = true;
    width -= 10000;
  }
  p.Width = TFieldCutter::Clamp(static_cast<long long>(width) * scale);
  p.Height = f.Scaled(scale);
  p.ButtonColor = f.Rgb();
  const int layout = f.Int();
  // Layout packs shadow * 256 + layout, and the next field packs palette position * 256 + bevel.
  p.Shadow = High(layout);
  p.Layout = Low(layout);
  const int colourBevel = f.Int();
  p.CaptionColor = context.PaletteIndexToColor(High(colourBevel));
  p.Bevel = Low(colourBevel);
  std::string glyph;
  // A button without a glyph keeps its whole remainder as the action.
  if (!SplitOnLastChar(f.Rest(), '|', p.Action, glyph)) {
    p.Action = f.Rest();
    glyph.clear();
  }
  std::string source;
  SplitOnChar(glyph, ',', source, p.GlyphNumber);
  p.GlyphSource = TextBeforeChar(source, '.');
  return p;
}

// ---------------------------------------------------------------- INP
TInputParams DecodeInputParams(std::string_view args, int scale) {
  TFieldCutter f(args);
  TInputParams p;
  p.Text = f.Text();
  p.Width = f.Scaled(scale);
  // The height is fixed at 24 × scale, whatever the code says.
  p.Height = TFieldCutter::Clamp(24LL * scale);
  return p;
}

// ---------------------------------------------------------------- pictures
namespace {
// The first letter is upper-cased and anything but C, D or G becomes C; the rest stays, so "d.cls"
// gives "D.cls".
std::string NormalizePosition(std::string position) {
  if (position.empty()) return "C";
  position[0] = AnsiUpperCase(position.substr(0, 1))[0];
  if (position[0] != 'C' && position[0] != 'D' && position[0] != 'G') position[0] = 'C';
  return position;
}
}  // namespace

TPictureParams DecodePictureParams(std::string_view args, TTopicContext& context) {
  TFieldCutter f(args);
  TPictureParams p;
  p.Position = NormalizePosition(f.Text());
  std::string file = f.Text();
  // When the file is the last field, the code's closing text is cut off: "pic.bmp)>>" gives
  // "pic.bmp".
  if (f.Empty()) {
    file = file.substr(0, file.find(')'));
  } else {
    p.Alignment = f.Text();
    p.AltText = f.Text();
    p.MapFlag = f.Text();
    // An empty rows or columns field means 1; an empty border means 0.
    p.Rows = f.IntOr(1);
    p.Columns = f.IntOr(1);
    p.Border = f.Int();
  }
  p.File = FindPictureUpper(TrimText(file), context);
  return p;
}

void SplitPicturePosition(std::string_view args, std::string& position, std::string& file,
                          TTopicContext& context) {
  TFieldCutter f(args);
  position = NormalizePosition(AnsiUpperCase(f.Text()));
  // Unlike FindPictureUpper, a name that is not found leaves file empty.
  const std::string name = TrimText(TextBeforeChar(f.Text(), ','));
  file.clear();
  if (name.empty()) return;
  if (context.FileExists(name)) {
    file = AnsiUpperCase(name);
    return;
  }
  const std::string found = context.ResolvePicture(name);
  if (!found.empty() && context.FileExists(found)) file = AnsiUpperCase(found);
}

void GetPictureFileAndSize(std::string_view args, std::string& file, std::string& position, int& width,
                           int& height, TTopicContext& context) {
  SplitPicturePosition(args, position, file, context);
  width = 0;
  height = 0;
  // Both sizes are 0 whenever there is no file or its size cannot be read.
  if (file.empty() || !context.GetPictureSize(file, width, height)) {
    width = 0;
    height = 0;
  }
}

std::string GetSecondParamUpperCase(std::string_view args) {
  TFieldCutter f(args);
  f.Text();
  return AnsiUpperCase(f.Text());
}

// ---------------------------------------------------------------- BSP tiles
TTiledButtonParams DecodeTiledButtonParams(std::string_view args, const std::string& topicName, int scale,
                                           TTopicContext& context) {
  TFieldCutter f(args);
  TTiledButtonParams p;
  p.TileWidth = f.Scaled(scale);
  p.TileHeight = f.Scaled(scale);
  const bool fixedZone = f.Int() != 0;
  // With no topic name the background is white; otherwise it is the window colour of the fixed or
  // scrolling zone the flag selects.
  p.BackgroundColor = topicName.empty() ? 0xFFFFFF : context.WindowColor(fixedZone, topicName);
  p.GlyphSource = TextBeforeChar(f.Text(), '.');
  p.GlyphNumber = f.Int();
  p.Number6 = f.Int();
  p.Number7 = f.Int();
  p.Rows = f.IntOr(1);
  p.Columns = f.IntOr(1);
  return p;
}

// ---------------------------------------------------------------- TXT
TTextObjectParams DecodeTextObjectParams(std::string_view args, int scale, TTopicContext& context) {
  TFieldCutter f(args);
  TTextObjectParams p;
  p.Section = f.Text();
  p.Key = f.Text();
  // An empty key reads the "Texte" entry of the section.
  if (p.Key.empty()) p.Key = "Texte";
  p.Text = context.ReadProjectIni(p.Section, p.Key);
  p.BackgroundColor = f.Rgb();
  p.TextColor = context.PaletteIndexToColor(f.Int());
  // Fewer than 7 commas is the short form (section, key, RGB, palette position) at size 9 × scale;
  // the long form adds font, size, styles and shadow.
  if (std::count(args.begin(), args.end(), ',') < 7) {
    p.Size = TFieldCutter::Clamp(9LL * scale);
    return p;
  }
  p.FontName = f.Text();
  p.Size = f.Scaled(scale);
  const int styles = f.Int();
  // Here any nonzero part sets the style, unlike the scroll text, which needs exactly 1.
  p.Bold = High(styles) != 0;
  p.Italic = Low(styles) != 0;
  p.Shadow = f.Int();
  return p;
}

// ---------------------------------------------------------------- DBT
TImageButtonParams DecodeImageButtonParams(std::string_view args, TTopicContext& context) {
  TFieldCutter f(args);
  TImageButtonParams p;
  std::string image, macro;
  // The image name is resolved through the picture folders and upper-cased, and its "^macro" is
  // reattached unchanged.
  const bool hasMacro = SplitOnChar(f.Text(), '^', image, macro);
  p.Image = AnsiUpperCase(ResolveName(image, context));
  if (hasMacro) p.Image += "^" + macro;
  std::string numbers;
  // Splitting at the last "|" lets the label hold commas and "|".
  SplitOnLastChar(f.Rest(), '|', p.Label, numbers);
  TFieldCutter n(numbers);
  p.StateCount = n.Int();
  // 103 gives 3 states; 0 or less becomes 1 and more than 4 becomes 4.
  if (p.StateCount >= 100) p.StateCount -= 100;
  p.StateCount = std::clamp(p.StateCount, 1, 4);
  p.Numbers[0] = n.Int();
  p.Numbers[1] = n.Int();
  // More is filled only when numbers remain after the first two.
  p.HasMore = !n.Empty();
  if (p.HasMore)
    for (int& v : p.More) v = n.Int();
  return p;
}

// ---------------------------------------------------------------- ANI
TAnimationParams DecodeAnimationParams(std::string_view args, TTopicContext& context) {
  TFieldCutter f(args);
  TAnimationParams p;
  p.Image = AnsiUpperCase(ResolveName(f.Text(), context));
  p.FrameCount = f.Int();
  p.Value3 = f.Int();
  p.Value4 = f.Int();
  std::string number;
  // The fifth field is "text@number".
  SplitOnChar(f.Text(), '@', p.Text5, number);
  p.Value5 = TFieldCutter::ReadInt(number);
  return p;
}

// ---------------------------------------------------------------- BAN
TBannerParams DecodeBannerParams(std::string_view args) {
  TFieldCutter f(args);
  TBannerParams p;
  p.Width = f.Int();
  p.Height = f.Int();
  p.Number3 = f.Int();
  p.Text = f.Text();
  p.FontName = f.Text();
  p.FontSize = f.Int();
  p.Bold = f.Int() > 0;
  p.Italic = f.Int() > 0;
  p.TextColor = f.Int();
  p.ShadowColor = f.Int();
  p.BackgroundColor = f.Int();
  p.BackgroundPicture = f.Text();
  p.TextX = f.Int();
  p.TextY = f.Int();
  p.ShadowOffset = f.Int();
  p.Number16 = f.Int();
  // Records whether a seventeenth field exists, since Number17 reads 0 either way.
  p.HasNumber17 = !f.Empty();
  p.Number17 = f.Int();
  return p;
}

// ---------------------------------------------------------------- DIV, BKG
TDivParams DecodeDivParams(std::string_view args, TTopicContext& context) {
  TDivParams p;
  const std::string trimmed = TrimText(args);
  // "END" in any case closes a box and carries no other value.
  if (SameText(trimmed, "END")) {
    p.End = true;
    return p;
  }
  std::string rest = trimmed;
  std::string cls, after;
  if (SplitOnChar(trimmed, '|', cls, after)) {
    p.Class = cls;
    rest = after;
  }
  TFieldCutter f(rest);
  const std::string width = TrimText(f.Text());
  // For example, "cls|" keeps class "cls", and "big" becomes class "big", both 500 by 100.
  if (width.empty() || f.Empty()) {
    // Only a class: the default box. What remains names the class, unless
    // nothing remains after the "|" (then the class before it stays).
    p.Width = 500;
    p.Height = 100;
    if (!TrimText(rest).empty()) p.Class = rest;
    return p;
  }
  p.Width = TFieldCutter::ReadInt(width);
  p.Height = f.Int();
  p.BackgroundColor = f.Int();
  p.BorderColor = p.BackgroundColor;
  p.Image = ResolveName(TrimText(f.Text()), context);
  p.Mosaic = f.Int() > 0;
  // An empty border colour field falls back to the background colour.
  p.BorderColor = f.IntOr(p.BackgroundColor);
  p.BorderWidth = f.Int();
  return p;
}

// ---------------------------------------------------------------- AVI
TAviParams DecodeAviParams(std::string_view args) {
  TFieldCutter f(args);
  TAviParams p;
  p.Width = f.Int();
  p.Height = f.Int();
  p.File = AnsiLowerCase(f.Text());
  // Each flag is set only by a field that is exactly "1", untrimmed.
  for (bool& flag : p.Flags) flag = f.Text() == "1";
  return p;
}

// ---------------------------------------------------------------- FNT
TFontParams DecodeFontParams(std::string_view args, TTopicContext& context) {
  TFontParams p;
  std::string spec;
  SplitOnChar(args, ':', spec, p.Text);
  // A specification without a comma is a style reference, and the context expands it to the full
  // fields.
  if (spec.find(',') == std::string::npos) spec = context.ResolveStyleReference(spec);
  TFieldCutter f(spec);
  const std::string name = f.Text();
  p.FontName = name == "-" ? std::string() : name;
  const std::string size = TrimText(f.Text());
  p.Size = size == "-" ? 0 : TFieldCutter::ReadInt(size);
  const std::string colour = TrimText(f.Text());
  // "-" keeps the default colour as -1, "$" gives a literal colour, and anything else is a palette
  // position.
  if (colour == "-")
    p.Color = -1;
  else if (colour.starts_with('$'))
    p.Color = TFieldCutter::ReadInt(colour);
  else
    p.Color = context.PaletteIndexToColor(TFieldCutter::ReadInt(colour));
  const std::string styles = f.Text();
  // The style letters may appear in any order within the field.
  p.Bold = styles.find('G') != std::string::npos;
  p.Italic = styles.find('I') != std::string::npos;
  p.Underline = styles.find('U') != std::string::npos;
  p.StrikeOut = styles.find('S') != std::string::npos;
  return p;
}

// ---------------------------------------------------------------- glyphs
QImage GetButtonGlyph(int n) {
  // 5 gives item 4 of list 1, 105 gives item 5 of list 2, and 3002 gives texture 2; 0 or less
  // gives no glyph.
  if (n <= 0) return {};
  if (n >= 3000) return TextureImage(n - 3000);
  return n < 100 ? GlyphListImage(1, n - 1) : GlyphListImage(2, n - 100);
}

// ---------------------------------------------------------------- merging
std::string MergeObjectParams(std::string_view first, std::string_view second, int kind) {
  // For kind 4 (FNT), the first code's specification is kept and the second code's text is placed
  // after it.
  if (kind == 4) {
    std::string specA, textA, specB, textB;
    SplitOnChar(first, ':', specA, textA);
    SplitOnChar(second, ':', specB, textB);
    return specA + ":" + textB;
  }
  // For kind 102, the first code's thirteen fields are kept, except the second, which comes from
  // the second code. The second code's fields past thirteen are appended, or ")>>" when there are
  // none. "a,b,c" merged with "x,y" gives "a,y,c" padded with ten empty fields, then ")>>".
  if (kind != 102) return std::string(second);
  TFieldCutter a(first), b(second);
  std::vector<std::string> fieldsA;
  for (int i = 0; i < 13; ++i) fieldsA.push_back(a.Text());
  b.Text();
  const std::string bText = b.Text();
  for (int i = 2; i < 13; ++i) b.Text();
  std::string merged = fieldsA[0] + "," + bText;
  for (int i = 2; i < 13; ++i) merged += "," + fieldsA[static_cast<std::size_t>(i)];
  merged += b.Empty() ? std::string(")>>") : "," + b.Rest();
  return merged;
}
