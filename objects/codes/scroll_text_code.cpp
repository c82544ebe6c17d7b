/*
 * Converts both ways between the parameter text of a special text code and the TSpecialTextValues
 * that a form edits. ReadSpecialTextParams takes most fields from DecodeScrollTextParams, but it
 * reads the colour field again from the raw text. BuildSpecialTextCode writes the fields back in
 * the same order and with the same encodings. FrameEdgeCode and ReadFrameEdgeCode pack and unpack
 * one frame colour field, and the two paths use them as a pair, so any change to an encoding must
 * be made on both sides.
 */
#include "objects/codes/scroll_text_code.h"

#include <cstdio>

#include "platform/vcl/sysutils.h"
#include "topic/display/object_params.h"
#include "topic/markup/topic_context.h"

namespace {

// The text colour field as written, before the palette turned it into a colour.
void ReadColourField(std::string_view params, bool& own, int& index, int& style) {
  // The colour is the sixth field, so five commas are skipped first. If there are fewer commas,
  // all three outputs keep the values they came in with.
  std::string_view rest = params;
  for (int i = 0; i < 5; ++i) {
    const std::size_t comma = rest.find(',');
    if (comma == std::string_view::npos) return;
    rest.remove_prefix(comma + 1);
  }
  const std::string field = Trim(rest.substr(0, rest.find(',')));
  // A field that starts with "$" is a colour of its own, with an optional ":style" after it. In
  // that case `index` is left untouched.
  if (field.starts_with('$')) {
    own = true;
    const std::size_t colon = field.find(':');
    style = colon == std::string::npos ? 0 : StrToIntDef(Trim(field.substr(colon + 1)), 0);
    return;
  }
  const int n = StrToIntDef(field, 0);
  own = false;
  // A palette field packs the background style in its thousands: 1016 gives style 1 and index 16,
  // and 2003 gives style 2 and index 3.
  style = n >= 2000 ? 2 : n >= 1000 ? 1 : 0;
  index = n - style * 1000;
}

bool Blank(const std::string& s) { return Trim(s).empty(); }

std::string ReplaceAll(std::string text, std::string_view from, std::string_view to) {
  // The next search starts after the inserted text, so a replacement that contains `from` is never
  // matched again.
  for (std::size_t at = text.find(from); at != std::string::npos; at = text.find(from, at + to.size()))
    text.replace(at, from.size(), to);
  return text;
}

}  // namespace

int FrameEdgeCode(int kind, int paletteIndex, bool firstEdge, bool secondEdge) {
  // Kinds 1 and 2 are written as -1 and -2, with no palette index and no edge flags. Otherwise a
  // hidden edge adds to the index: +200 when both are hidden, +100 for the first only, +50 for the
  // second only. Index 9 with only the first edge hidden gives 109.
  if (kind == 1) return -1;
  if (kind == 2) return -2;
  if (!firstEdge && !secondEdge) return paletteIndex + 200;
  if (!firstEdge) return paletteIndex + 100;
  if (!secondEdge) return paletteIndex + 50;
  return paletteIndex;
}

void ReadFrameEdgeCode(int code, int& kind, int& paletteIndex, bool& firstEdge, bool& secondEdge) {
  // Reverses FrameEdgeCode. For 109: it is at least 100, so the first edge is hidden and the index
  // is 9. A negative code gives index 0 with both edges shown.
  kind = code == -1 ? 1 : code == -2 ? 2 : 0;
  firstEdge = secondEdge = true;
  paletteIndex = 0;
  if (code < 0) return;
  if (code >= 200) {
    firstEdge = secondEdge = false;
    code -= 200;
  } else if (code >= 100) {
    firstEdge = false;
    code -= 100;
  } else if (code >= 50) {
    secondEdge = false;
    code -= 50;
  }
  paletteIndex = code;
}

TSpecialTextValues ReadSpecialTextParams(std::string_view params, int screenWidth, TTopicContext& context) {
  const TScrollTextParams p = DecodeScrollTextParams(params, 1, context);
  TSpecialTextValues v;
  v.CssClass = p.FontClass;
  v.Width = p.Width == screenWidth ? 0 : p.Width;
  std::string text = p.Text;
  // Everything after the first "<" is the bitmap name, kept in lower case, and the text is cut
  // there.
  if (const std::size_t lt = text.find('<'); lt != std::string::npos) {
    v.Bitmap = AnsiLowerCase(Trim(text.substr(lt + 1)));
    text.erase(lt);
  }
  // The builder writes the text's commas as the \xA7 byte, because commas separate the fields.
  // They are turned back into commas here, before the split.
  text = ReplaceAll(text, "\xA7", ",");
  v.Lines.clear();
  std::size_t start = 0;
  // Lines are separated by "~". An empty text still gives one empty line, and "a~~b" gives three
  // lines.
  for (;;) {
    const std::size_t tilde = text.find('~', start);
    v.Lines.push_back(text.substr(start, tilde == std::string::npos ? std::string::npos : tilde - start));
    if (tilde == std::string::npos) break;
    start = tilde + 1;
  }
  v.NegativeOffset = p.TextOffset < 0;
  v.Offset = p.TextOffset < 0 ? -p.TextOffset : p.TextOffset;
  v.FontName = p.FontName;
  v.FontSize = std::to_string(p.FontSize);
  v.Bold = p.Bold;
  v.Italic = p.Italic;
  v.Shadow = p.Shadow;
  v.Tiled = p.TileBackground;
  // Alignment 1 means scrolling. Only 2 and 3 are kept as a fixed placement; every other value
  // becomes left.
  v.Scrolling = p.Alignment == 1;
  v.Placement = p.Alignment == 2 || p.Alignment == 3 ? p.Alignment : 0;
  v.Height = v.Scrolling || !p.HeightGiven ? 0 : p.Height;
  ReadColourField(params, v.OwnColor, v.PaletteIndex, v.BackgroundStyle);
  // A CSS class counts as an own colour even when the field held a palette number.
  if (!v.CssClass.empty()) v.OwnColor = true;
  v.TextColor = p.TextColor;
  v.Background = p.BackgroundColor;
  v.FrameThickness = p.BorderWidth;
  int kind = 0, kindOther = 0;
  // Field B holds the left-top colour and the top and bottom edges. Field A holds the right-bottom
  // colour and the right and left edges. A non-standard kind in B takes precedence over A.
  ReadFrameEdgeCode(p.BorderColorB, kind, v.LeftTopColor, v.DrawTop, v.DrawBottom);
  ReadFrameEdgeCode(p.BorderColorA, kindOther, v.RightBottomColor, v.DrawRight, v.DrawLeft);
  v.FrameKind = kind != 0 ? kind : kindOther;
  v.Link = p.Rest;
  return v;
}

std::string BuildSpecialTextCode(const TSpecialTextValues& v, std::string& code) {
  // The code is cleared first, so every refusal below leaves it empty.
  code.clear();
  const std::string sizeText = Trim(v.FontSize);
  int size = 0;
  if (sizeText.empty() || !TryStrToInt(sizeText, size))
    return "\"" + v.FontSize + "\" n'est pas une taille de caract\xE8res valide (un nombre entier est attendu).";
  std::string text;
  for (std::size_t i = 0; i < v.Lines.size(); ++i) {
    if (i > 0) text += '~';
    text += v.Lines[i];
  }
  // "<" starts the bitmap name and "<<", ">>" would end or open a code in
  // the middle of this one: the text could not be read back.
  if (text.find('<') != std::string::npos || text.find(">>") != std::string::npos)
    return "Le texte ne peut contenir ni \"<\" ni \">>\" : ils couperaient le code du texte sp\xE9" "cial.";
  if (v.Link.find(">>") != std::string::npos || v.Link.find("<<") != std::string::npos)
    return "Le lien ne peut contenir ni \"<<\" ni \">>\".";
  // Commas in the text become the \xA7 byte so they do not split the fields; ReadSpecialTextParams
  // turns them back.
  text = ReplaceAll(text, ",", "\xA7");
  if (!Blank(v.Bitmap)) text += "<" + AnsiUpperCase(Trim(v.Bitmap));
  std::string width = std::to_string(v.Width);
  // "WxH" is written only for a fixed text with a height; otherwise the field holds the width
  // alone.
  if (!v.Scrolling && v.Height != 0) width += "x" + std::to_string(v.Height);
  // A negative offset is written above 127: -5 becomes 132, while +5 stays 5.
  const int offsetCode = v.Offset == 0 ? 0 : v.NegativeOffset ? 127 + v.Offset : v.Offset;
  std::string colour;
  // An own colour with no class is written as "$", the low 24 bits of TextColor as six hex digits,
  // then ":" and the style. Otherwise it is style*1000+index, the form that ReadColourField splits
  // again.
  if (v.OwnColor && v.CssClass.empty()) {
    char hex[16];
    std::snprintf(hex, sizeof hex, "$%06X", static_cast<unsigned>(v.TextColor) & 0xFFFFFFu);
    colour = std::string(hex) + ":" + std::to_string(v.BackgroundStyle);
  } else {
    colour = std::to_string(v.BackgroundStyle * 1000 + v.PaletteIndex);
  }
  // Tiled adds 50 and shadow adds 256 to the placement: a centred, tiled text gives 52.
  int placement = v.Scrolling ? 1 : v.Placement == 3 ? 3 : v.Placement == 2 ? 2 : 0;
  if (v.Tiled) placement += 50;
  if (v.Shadow) placement += 256;
  // The size field packs the offset above the size as size + 256*offsetCode, so size 8 with offset
  // 3 gives 776. Bold is 256 and italic is 1 in the style field.
  code = "<<SCR(" + width + "," + text + "," + (v.CssClass.empty() ? "" : v.CssClass + ".") + v.FontName + "," +
         std::to_string(size + 256 * offsetCode) + "," + std::to_string((v.Bold ? 256 : 0) + (v.Italic ? 1 : 0)) +
         "," + colour + "," + std::to_string(placement) + "," + std::to_string(GetRValue(v.Background)) + "," +
         std::to_string(GetGValue(v.Background)) + "," + std::to_string(GetBValue(v.Background));
  // Only a fixed text gets the frame fields and the link, matching the frame, which is for fixed
  // texts only.
  if (!v.Scrolling) {
    code += "," + std::to_string(v.FrameThickness) + "," +
            std::to_string(FrameEdgeCode(v.FrameKind, v.LeftTopColor, v.DrawTop, v.DrawBottom)) + "," +
            std::to_string(FrameEdgeCode(v.FrameKind, v.RightBottomColor, v.DrawRight, v.DrawLeft)) + "," + v.Link;
  }
  code += ")>>";
  return {};
}
