/*
 * Turns the four paragraph codes into RTF control words, and the alignment code in HTML into a
 * quoted attribute value. Each renderer clears the pending text of the compile state, takes the
 * text after the first colon and splits or trims it. Spacing reads whole numbers and falls back to
 * 0, while indents read centimetres and raise EConvertError on bad input.
 */
#include "publish/renderers/paragraph_formats.h"

#include <charconv>
#include <cmath>

#include "platform/vcl/sysutils.h"
#include "publish/engine/compile_state.h"
#include "publish/renderers/engine_lists.h"
#include "publish/renderers/font_runs.h"
#include "services/publication_state/publish_state.h"
#include "services/text/string_routines.h"
#include "topic/markup/topic_context.h"

namespace {

const char* const kCrLf = "\r\n";

// No colon gives an empty text, so every field then counts as missing.
std::string AfterColon(const std::string& code) {
  const std::size_t colon = code.find(':');
  return colon == std::string::npos ? std::string() : code.substr(colon + 1);
}

// Anything but a plain decimal with an optional minus after trimming, such as "12pt" or "+5",
// gives 0 rather than an error.
long long WholeNumber(const std::string& text) {
  const std::string t = Trim(text);
  long long value = 0;
  const auto [end, ec] = std::from_chars(t.data(), t.data() + t.size(), value);
  return ec == std::errc() && end == t.data() + t.size() ? value : 0;
}

// Centimetres with "." as decimal point (never the locale's), as twips
// truncated towards zero.
long long CentimetresToTwips(const std::string& text) {
  std::string t = Trim(text);
  if (t.empty()) t = "0";
  double value = 0;
  const char* first = t.data();
  // from_chars rejects a leading plus sign, so it is skipped here; a minus sign is left for
  // from_chars to read.
  if (*first == '+') ++first;
  const auto [end, ec] = std::from_chars(first, t.data() + t.size(), value, std::chars_format::fixed);
  if (ec != std::errc() || end != t.data() + t.size() || !std::isfinite(value) || std::fabs(value) > 1e6)
    throw EConvertError("'" + t + "' n'est pas une valeur num\xE9rique correcte");
  // 567 twips per centimetre: "1.5" gives 850.5, truncated to 850, and "-0.5" gives -283.5,
  // truncated to -283.
  return static_cast<long long>(std::trunc(value * 567));
}

}  // namespace

std::string RenderParagraphAlign(TCompileState& state, const std::string& code, std::string& cls) {
  state.PendingText.clear();
  std::string text = AfterColon(code);
  std::string word = text;
  cls.clear();
  // With a comma, the text before it is the class and the rest is the alignment word; the comma is
  // searched again after trimming because trimming can move it.
  if (const std::size_t comma = text.find(','); comma != std::string::npos) {
    text = Trim(text);
    const std::size_t c = text.find(',');
    cls = Trim(text.substr(0, c));
    word = text.substr(c + 1);
  }
  const bool rtf = PublishState().OutputRtf;
  std::string out;
  if (!cls.empty() && rtf) {
    out = RenderFontRun(state, DefaultTopicContext().ClassesToFontParams(cls) + ":");
    // Tells the paragraph end to close the RTF group that the font run opened.
    state.PendingGroupClose = true;
  }
  // Words are matched as substrings and the first match wins, in this order; an unknown word
  // leaves only the font run in RTF and nothing in HTML.
  if (word.find("Gauche") != std::string::npos) {
    if (rtf) out += std::string("\\ql") + kCrLf;
  } else if (word.find("Droite") != std::string::npos) {
    // In HTML the assignment replaces out, so the class reaches the caller only through cls.
    out = rtf ? out + "\\qr" + kCrLf : std::string("\"right\"");
  } else if (word.find("Centr\xE9") != std::string::npos) {
    ++state.CentredCount;
    out = rtf ? out + "\\qc" + kCrLf : std::string("\"center\"");
  } else if (word.find("Justifi\xE9") != std::string::npos) {
    out = rtf ? out + "\\qj" + kCrLf : std::string("\"justify\"");
  }
  return out;
}

std::string RenderParagraphSpacing(TCompileState& state, const std::string& code) {
  state.PendingText.clear();
  const std::string text = AfterColon(code);
  const std::vector<std::string> f = SplitCodeFields(text);
  const std::string before = f.size() > 0 ? f[0] : std::string();
  const std::string line = f.size() > 1 ? f[1] : std::string();
  std::string after = f.size() > 2 ? TrimLeft(f[2]) : std::string();
  // Only the after value is cut at its first blank, so a remark after it is ignored: "6,12,6 pt"
  // gives "\sb60\sl240\sa60".
  if (const std::size_t blank = after.find(' '); blank != std::string::npos) after.resize(blank);
  return "\\sb" + std::to_string(WholeNumber(before) * 10) + "\\sl" + std::to_string(WholeNumber(line) * 20) +
         "\\sa" + std::to_string(WholeNumber(after) * 10) + kCrLf;
}

std::string RenderParagraphIndents(TCompileState& state, const std::string& code) {
  state.PendingText.clear();
  const std::vector<std::string> f = SplitCodeFields(AfterColon(code));
  auto at = [&](std::size_t i) { return i < f.size() ? f[i] : std::string(); };
  return "\\li" + std::to_string(CentimetresToTwips(at(0))) + "\\fi" + std::to_string(CentimetresToTwips(at(1))) +
         "\\ri" + std::to_string(CentimetresToTwips(at(2))) + kCrLf;
}

std::string RenderFrameBorder(TCompileState& state, const std::string& code) {
  state.PendingText.clear();
  const std::vector<std::string> f = SplitCodeFields(AfterColon(code));
  const std::string side = f.size() > 0 ? f[0] : std::string();
  const std::string style = f.size() > 1 ? f[1] : std::string();
  static const std::pair<const char*, const char*> sides[] = {
      {"Boite", "\\box "}, {"Haut", "\\brdrt "}, {"Bas", "\\brdrb "}, {"Droite", "\\brdrr "}, {"Gauche", "\\brdrl "}};
  static const std::pair<const char*, const char*> styles[] = {{"Normal", "\\brdrs"},
                                                                {"Double", "\\brdrdb"},
                                                                {"Epaisse", "\\brdrth"},
                                                                {"Ombr\xE9" "e", "\\brdrsh"},
                                                                {"Pointill\xE9" "e", "\\brdrdot"}};
  std::string out;
  // The style comes first in the output, then the side; in each table the first entry found in the
  // field wins and a field matching none adds nothing, so "Haut,Double" gives "\brdrdb\brdrt ".
  for (const auto& [word, rtf] : styles)
    if (style.find(word) != std::string::npos) {
      out += rtf;
      break;
    }
  for (const auto& [word, rtf] : sides)
    if (side.find(word) != std::string::npos) {
      out += rtf;
      break;
    }
  return out;
}
