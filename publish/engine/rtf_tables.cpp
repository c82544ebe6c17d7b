/*
 * Builds the RTF header pieces from the run's font and colour lists. The font table numbers fonts
 * by their list position. The colour table turns each decimal colour into red, green and blue. The
 * Word style sheet reuses the heading prefixes from rtf_heading_styles, so headings in the text
 * and in the sheet carry the same style numbers. WordStyleSheet may append arial, and the font
 * table must be built from the list after that call for \fN to name a listed font.
 */
#include "publish/engine/rtf_tables.h"

#include <cstdio>
#include <cstdlib>

#include "platform/vcl/graphics.h"
#include "platform/vcl/sysutils.h"
#include "publish/engine/rtf_heading_styles.h"
#include "services/text/text_conversions.h"

namespace {

// Line breaks between header entries only lay the RTF out; RTF readers ignore them.
const char* const kCrLf = "\r\n";

}  // namespace

std::string RtfFontFamily(const std::string& name) {
  // Exact names only: "Arial Black" falls through to fnil, while any name containing Courier gives
  // fmodern.
  if (name == "MS Sans Serif" || name == "Arial") return "fswiss";
  if (name.find("Courier") != std::string::npos) return "fmodern";
  if (name == "MS Serif" || name == "Times New Roman") return "froman";
  return "fnil";
}

std::string BuildRtfFontTable(const std::vector<std::string>& fonts) {
  std::string t = "{\\fonttbl";
  for (std::size_t i = 0; i < fonts.size(); ++i) {
    // A name comes from the author's styles: a brace or ";" in it would end
    // the entry or the table early.
    std::string name = EscapeRtfText(fonts[i]);
    std::erase(name, ';');
    // The family is chosen from the unescaped name, so escaping cannot change which family
    // matches.
    t += "{\\f" + std::to_string(i) + "\\" + RtfFontFamily(fonts[i]) + " " + name + ";}";
  }
  return t + "}";
}

std::string BuildRtfColorTable(const std::vector<std::string>& colours) {
  std::string t = std::string("{\\colortbl;") + kCrLf;
  for (std::size_t i = 0; i < colours.size(); ++i) {
    // Text that is not a number gives 0, which is black.
    const long long value = std::strtoll(colours[i].c_str(), nullptr, 10);
    const auto rgb = static_cast<std::uint32_t>(ColorToRGB(static_cast<TColor>(static_cast<std::uint32_t>(value))));
    char entry[64];
    // TColor keeps red in the low byte: 0x0000FF gives \red255\green0\blue0.
    std::snprintf(entry, sizeof entry, "\\red%u\\green%u\\blue%u;", rgb & 0xFFu, (rgb >> 8) & 0xFFu, (rgb >> 16) & 0xFFu);
    if (i > 0) t += kCrLf;
    t += entry;
  }
  return t + "}" + kCrLf;
}

std::string WordStyleSheet(std::vector<std::string>& fonts) {
  std::size_t n = 0;
  while (n < fonts.size() && !SameText(fonts[n], "arial")) ++n;
  if (n == fonts.size()) fonts.push_back("arial");
  const std::string font = "\\f" + std::to_string(n);
  std::string t = std::string("{\\stylesheet") + kCrLf;
  t += "{\\widctlpar " + font + "\\fs20 \\snext0 Normal;}" + kCrLf;
  // Sheet style k is heading level k-1, so \s1 to \s10 match the prefixes that headings are
  // written with.
  for (int k = 1; k <= 10; ++k)
    t += "{" + RtfHeadingStylePrefix(k - 1) + "\\sbasedon0\\snext0 heading " + std::to_string(k) + ";}" + kCrLf;
  t += std::string("}") + kCrLf;
  // The first page carries a note on where Word's contents and index command is. Its accented
  // letters are RTF hex escapes.
  t += font + "\\fs20 " +
       "Pour ins\\'e9rer la table des mati\\'e8res et l'index sous Word, allez dans : "
       "{\\b Menu Insertion|Tables et index}\\par\\par " + kCrLf;
  // The page break leaves that note alone on the first page.
  t += std::string("\\par \\page") + kCrLf;
  return t;
}
