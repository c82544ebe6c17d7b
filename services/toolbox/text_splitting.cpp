/*
 * Stateless helpers that cut plain texts and markup codes: separator and word splits, "url:"
 * references, field-chooser codes, and the arguments of BMP and FNT codes read through
 * GetMarkupContent and GetParenContent. The three bit operations on a byte share one mask rule,
 * BitMask.
 */
#include "services/toolbox/text_splitting.h"

#include <cstdint>

#include "platform/vcl/sysutils.h"
#include "services/text/text_conversions.h"
#include "services/toolbox/css_routines.h"

namespace {
// The apostrophe and the hyphen are not separators: an apostrophe stays inside the word, and
// SplitWords handles the hyphen itself. The two listed byte values above 127 also separate words.
bool IsWordSeparator(unsigned char c) {
  switch (c) {
    case '\t': case '\n': case '\r': case ' ': case '!': case '"': case '$': case '&': case '(': case ')':
    case '*': case ',': case '.': case '/': case ':': case ';': case '=': case '?': case '@': case '[':
    case '\\': case ']': case '{': case '|': case '}': case 163: case 167:
      return true;
    default:
      return false;
  }
}

// The bit's mask in a byte; 0 for the bits a byte does not have.
std::uint8_t BitMask(int bit) {
  // C++ keeps the sign of the remainder, so a negative bit stays negative and gets mask 0; bit 33
  // becomes 1 and gives 0x02.
  bit %= 32;
  return bit >= 0 && bit <= 7 ? static_cast<std::uint8_t>(1u << bit) : 0;
}
}  // namespace

std::string RemoveChars(const std::string& text, const std::string& chars) {
  std::string out;
  out.reserve(text.size());
  for (char c : text)
    if (chars.find(c) == std::string::npos) out += c;
  return out;
}

void SplitInThree(const std::string& text, char separator, std::string& first, std::string& third,
                  std::string& second) {
  // All three outputs are reset first, so any part not reached stays empty.
  first = second = third = std::string();
  const std::size_t a = text.find(separator);
  // With no separator, substr(0, npos) gives the whole text as first. Example: "a|b|c|d" gives
  // first "a", second "b" and third "c|d".
  first = text.substr(0, a);
  if (a == std::string::npos) return;
  const std::size_t b = text.find(separator, a + 1);
  second = text.substr(a + 1, b == std::string::npos ? std::string::npos : b - a - 1);
  if (b != std::string::npos) third = text.substr(b + 1);
}

int SplitWords(const std::string& text, TStringList* list) {
  // A null list adds nothing and the count is 0.
  if (list == nullptr) return 0;
  std::string word;
  std::size_t i = 0;
  while (i < text.size()) {
    const unsigned char c = static_cast<unsigned char>(text[i]);
    // The hyphen itself is dropped and the current word is not ended.
    if (c == '-') {
      // The separators right after a hyphen are a line end inside a
      // hyphenated word: the word goes on after them.
      ++i;
      // Apostrophes and further hyphens are skipped as well, so "a- 'b" gives "ab".
      while (i < text.size() &&
             (IsWordSeparator(static_cast<unsigned char>(text[i])) || text[i] == '\'' || text[i] == '-'))
        ++i;
      continue;
    }
    if (IsWordSeparator(c)) {
      if (!word.empty()) list->Add(word);
      word.clear();
    } else {
      word += static_cast<char>(c);
    }
    ++i;
  }
  if (!word.empty()) list->Add(word);
  // The returned count includes entries the list held before the call.
  return list->Count();
}

bool SplitUrlReference(const std::string& text, std::string& before, std::string& after) {
  // Case counts here, so "URL:" is not recognised.
  if (text.compare(0, 4, "url:") != 0) {
    before = after = text;
    return false;
  }
  const std::string rest = text.substr(4);
  const std::size_t at = rest.find('@');
  before = rest.substr(0, at);
  // Without '@', the whole rest goes to before and after is empty.
  after = at == std::string::npos ? std::string() : rest.substr(at + 1);
  return true;
}

std::string GetFieldCodeForIndex(int index) {
  // Indexes 0 to 8 give [#1] to [#9], and 9 to 11 give the three relative codes. Indexes 12 to 23
  // keep their own number, and from 24 on the code is index + 1, so 24 gives [#25].
  if (index < 0) return std::string();
  if (index == 9) return "[#-1]";
  if (index == 10) return "[#-2]";
  if (index == 11) return "[#+]";
  if (index >= 12 && index <= 23) return "[#" + IntToStr(index) + "]";
  return "[#" + IntToStr(index + 1) + "]";
}

std::string GetBmpTagImagePath(const std::string& code) {
  const std::string content = Trim(GetMarkupContent(code));
  // "BMP(" may appear anywhere in the trimmed content, not only at its start.
  if (content.find("BMP(") == std::string::npos) return std::string();
  const std::string arguments = GetParenContent(content);
  const std::size_t comma = arguments.find(',');
  if (comma == std::string::npos) return std::string();
  // The argument runs from the first comma to the second. With no second comma, find gives npos
  // and the length reaches the end, so "x, pic.bmp" yields "pic.bmp".
  const std::string name = Trim(arguments.substr(comma + 1, arguments.find(',', comma + 1) - comma - 1));
  // The trimmed name is handed to the CSS toolbox links, which turn it into the full path.
  return CssToolboxLinks().ResolveImagePath(name);
}

void SplitFntTag(const std::string& code, std::string& fontSpec, std::string& text) {
  const std::string content = Trim(GetMarkupContent(code));
  if (content.find("FNT(") == std::string::npos) {
    fontSpec.clear();
    text = content;
    return;
  }
  const std::string arguments = GetParenContent(content);
  const std::size_t colon = arguments.find(':');
  // Without a colon, the whole argument text is the specification and the text is empty.
  fontSpec = arguments.substr(0, colon);
  text = colon == std::string::npos ? std::string() : arguments.substr(colon + 1);
}

std::uint8_t SetBit(std::uint8_t value, int bit) { return static_cast<std::uint8_t>(value | BitMask(bit)); }
std::uint8_t ClearBit(std::uint8_t value, int bit) { return static_cast<std::uint8_t>(value & ~BitMask(bit)); }
bool TestBit(std::uint8_t value, int bit) { return (value & BitMask(bit)) != 0; }
