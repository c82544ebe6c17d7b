/*
 * Converts between the button form's values and the text of a button code. ButtonValuesFromCode
 * reads the parameter text of a BTN or CBT object into a TButtonValues, and BuildButtonCode writes
 * those values back as a complete code in the same field layout. The small helpers split the raw
 * text at commas or at one separator character. ButtonGlyphNumber, CommasToBlanks and
 * GlyphCellNumber serve the glyph and text fields of the same form.
 */
#include "objects/dialogs/button_values.h"

#include <algorithm>
#include <cctype>

#include "platform/vcl/sysutils.h"
#include "services/text/string_routines.h"
#include "services/text/text_conversions.h"
#include "topic/display/object_params.h"

namespace {
// The n-th comma field (from 0) of the text, as written.
std::string CommaField(const std::string& text, int n) {
  // Each pass skips one comma, and a text with fewer than n commas gives an empty field. On the
  // last field find returns npos, and npos - start still makes substr take the rest. Example:
  // "a,b,c" with n = 1 starts at 2 and returns "b".
  std::size_t start = 0;
  for (int i = 0; i < n; ++i) {
    const std::size_t comma = text.find(',', start);
    if (comma == std::string::npos) return {};
    start = comma + 1;
  }
  return text.substr(start, text.find(',', start) - start);
}

// Text before the first c, or the whole text when c is absent.
std::string Left(const std::string& text, char c) {
  const std::size_t at = text.find(c);
  return at == std::string::npos ? text : text.substr(0, at);
}
// Text after the first c, or empty when c is absent, so a caption without "^" has no tooltip.
std::string Right(const std::string& text, char c) {
  const std::size_t at = text.find(c);
  return at == std::string::npos ? std::string() : text.substr(at + 1);
}
}  // namespace

TButtonValues ButtonValuesFromCode(int kind, const std::string* params) {
  TButtonValues v;
  // Custom is set before the null check, so a new CBT object (params null) opens as a custom
  // button with the defaults.
  if (kind == kButtonKindCbt) v.Custom = true;
  if (params == nullptr) return v;
  if (kind == kButtonKindBtn) {
    std::string caption, action;
    SplitCaptionAndAction(*params, caption, action);
    // Without "|" the whole parameter text is the caption, whatever SplitCaptionAndAction
    // returned.
    if (params->find('|') == std::string::npos) {
      caption = *params;
      action.clear();
    }
    v.Caption = caption;
    v.Action = action == ";" ? std::string() : action;
    // A standard button has no custom look of its own: these are what its
    // custom fields show if the author switches it.
    v.Border = 2;
    v.Shadow = false;
    return v;
  }
  if (kind != kButtonKindCbt) return v;  // a check box keeps nothing: a blank standard button
  const TButtonParams p = DecodeButtonParams(*params);
  v.Caption = Left(p.Caption, '^');
  v.Tooltip = Right(p.Caption, '^');
  v.Width = p.Width;
  v.Smooth = p.Flat;
  v.Height = p.Height;
  v.Background = p.ButtonColor;
  v.Shadow = p.Shadow == 1;
  // Only layouts 1 and 3 are kept; any other value falls back to 0.
  v.GlyphPosition = p.Layout == 1 || p.Layout == 3 ? p.Layout : 0;
  // The eighth comma field packs TextColour * 256 + Border, as BuildButtonCode writes it. Example:
  // 769 gives Border 1 and TextColour 3. A missing or unreadable field gives 0, so Border 0 and
  // TextColour clamped up to 1.
  const int packed = StrToIntDef(TrimText(CommaField(*params, 7)), 0);
  v.Border = packed % 256;
  v.TextColour = std::clamp(packed / 256, 1, 16);
  v.Action = p.Action == ";" ? std::string() : p.Action;
  v.Dll = p.GlyphSource;
  v.Glyph = p.GlyphNumber;
  return v;
}

std::string BuildButtonCode(const TButtonValues& v) {
  // An empty caption or action is written as a blank or ";", so neither part of the BTN code is
  // empty.
  if (!v.Custom)
    return "<<BTN(" + (v.Caption.empty() ? std::string(" ") : v.Caption) + "|" +
           (v.Action.empty() ? std::string(";") : v.Action) + ")>>";
  std::string code = "<<CBT(" + v.Caption;
  if (!v.Tooltip.empty()) code += "^" + v.Tooltip;
  code += ",";
  // Seven numbers, each followed by a comma. Smooth adds 10000 to the width (50 becomes 10050),
  // Shadow adds 256 to the glyph position, and text colour and border are packed as
  // ButtonValuesFromCode unpacks them.
  for (const int field : {v.Width + (v.Smooth ? 10000 : 0), v.Height, GetRValue(v.Background),
                          GetGValue(v.Background), GetBValue(v.Background),
                          (v.Shadow ? 256 : 0) + v.GlyphPosition, v.TextColour * 256 + v.Border})
    code += std::to_string(field) + ",";
  code += (v.Action.empty() ? std::string(";") : v.Action) + "|" + (v.Dll.empty() ? std::string("TEBRIX") : v.Dll) +
          "," + (v.Glyph.empty() ? std::string("#0") : v.Glyph);
  // The topic model reads no longer custom code.
  if (code.size() > 254) return {};
  return code + ")>>";
}

int ButtonGlyphNumber(const std::string& glyph) {
  if (glyph.empty() || glyph[0] != '#') return 0;
  // substr(1, 20) caps the text read at 20 characters before trimming.
  const std::string digits = TrimText(glyph.substr(1, 20));
  int number = 0;
  // A failed conversion and a negative number both give 0, like "#0".
  if (!TryStrToInt(digits, number) || number < 0) return 0;
  return number;
}

std::string CommasToBlanks(std::string text) {
  std::replace(text.begin(), text.end(), ',', ' ');
  return text;
}

int GlyphCellNumber(int page, int x, int y) {
  // Negative coordinates are refused before dividing, since integer division would round them into
  // cell 0.
  if (page < 0 || page > 2 || x < 0 || y < 0) return 0;
  const TGlyphPage& p = kGlyphPages[page];
  const int column = x / p.CellWidth;
  const int row = y / p.CellHeight;
  if (column >= p.Columns || row >= p.Rows) return 0;
  // Cells number across each row first. Example on page 0 (cells 40 x 49, 8 columns): (85, 60) is
  // column 2, row 1, index 10, glyph 11. On the last row, indices from 39 reach Count 39 and give
  // 0.
  const int index = column + row * p.Columns;
  return index < p.Count ? p.First + index : 0;
}
