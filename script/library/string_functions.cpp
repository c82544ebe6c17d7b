// Built-ins over texts, numbers and dates, as on a French desktop whatever
// the machine's locale: Windows-1252 letters, decimal comma, French names.
#include <QCryptographicHash>
#include <QByteArray>

#include <cmath>
#include <random>

#include "platform/vcl/formatting.h"
#include "platform/vcl/sysutils.h"
#include "script/engine/script_value.h"
#include "script/library/library_functions.h"
#include "script/library/native_helpers.h"
#include "script/library/script_library.h"
#include "services/files/file_routines.h"
#include "services/text/encoding.h"
#include "services/text/string_routines.h"
#include "services/text/text_conversions.h"
#include "services/toolbox/dates.h"
#include "services/toolbox/html_routines.h"
#include "services/toolbox/image_routines.h"
#include "services/toolbox/list_numbering.h"

using namespace scriptlib;

namespace {

// ---------------------------------------------------------------- random numbers
std::mt19937& Generator() {
  // The generator starts from seed 0, so without Randomize or SeedScriptRandom every run of the
  // process gives the same sequence.
  static std::mt19937 generator{0};
  return generator;
}

// ---------------------------------------------------------------- comparison
// The collation of a French desktop: letters first by their plain form
// without regard to case ("é" sorts with "e", before "f"), then by accent,
// then (for the case-sensitive comparison) lower case before upper case.
struct TCollation {
  // Strings are compared on primary for all characters, then on secondary, then on tertiary.
  int primary, secondary, tertiary;
};

TCollation CollationOf(unsigned char c) {
  // A character that folds to exactly one character takes that as its base; otherwise it keeps
  // itself.
  const std::string plain = FoldAccents(std::string(1, static_cast<char>(c)));
  const unsigned char base = plain.size() == 1 ? static_cast<unsigned char>(plain[0]) : c;
  const unsigned char upper = AnsiUpperChar(base);
  const bool letter = (upper >= 'A' && upper <= 'Z');
  // The primary ranges work out as follows: '!' gives 33, '5' gives 553, and 'E', 'e' and an
  // accented e folding to 'e' all give 1069. Any other byte keeps its own code, which is below
  // 500.
  TCollation k;
  // Punctuation and blanks, then digits, then letters, then the rest.
  if (letter) k.primary = 1000 + upper;
  else if (c >= '0' && c <= '9') k.primary = 500 + c;
  else k.primary = c;
  // Secondary is 0 for an unaccented character or one that differs from its base only by case.
  // Otherwise it is the lower-case accented character, so accented letters sort after plain ones.
  k.secondary = base == c || AnsiLowerChar(base) == AnsiLowerChar(c) ? 0 : AnsiLowerChar(c);
  // Lower-case letters and characters without case get 0 and upper-case letters get 1.
  k.tertiary = AnsiLowerChar(c) == c ? 0 : 1;
  return k;
}

// The member pointer chooses the level. Only the common prefix is walked, and lengths are left to
// the caller.
int CompareLevel(std::string_view a, std::string_view b, int TCollation::*level) {
  const std::size_t n = std::min(a.size(), b.size());
  for (std::size_t i = 0; i < n; ++i) {
    const int x = CollationOf(static_cast<unsigned char>(a[i])).*level;
    const int y = CollationOf(static_cast<unsigned char>(b[i])).*level;
    if (x != y) return x < y ? -1 : 1;
  }
  return 0;
}

int LocaleCompare(std::string_view a, std::string_view b, bool caseSensitive) {
  if (int r = CompareLevel(a, b, &TCollation::primary)) return r;
  // Length decides only once the common prefix ties on primary. "abc" sorts before "abcd", and
  // secondary is looked at only for texts of equal length.
  if (a.size() != b.size()) return a.size() < b.size() ? -1 : 1;
  if (int r = CompareLevel(a, b, &TCollation::secondary)) return r;
  // For "Abc" against "abc", primary and secondary tie and tertiary gives 'A' 1 against 'a' 0.
  // CompareStr therefore returns 1 and CompareText returns 0.
  return caseSensitive ? CompareLevel(a, b, &TCollation::tertiary) : 0;
}

// ---------------------------------------------------------------- helpers
TVariant Upper(TNativeCall& c) { return TVariant::Str(AnsiUpperCase(Text(c, 0))); }
TVariant Lower(TNativeCall& c) { return TVariant::Str(AnsiLowerCase(Text(c, 0))); }
TVariant RemoveHtml(TNativeCall& c) { return TVariant::Str(StripHtmlTags(Text(c, 0))); }

// The arguments of Format: the values of the array, each read as its
// directive asks.
class TVariantArgs : public TFormatArgs {
 public:
  explicit TVariantArgs(std::vector<TVariant> values) : values_(std::move(values)) {}
  int Count() const override { return static_cast<int>(values_.size()); }
  // A value that will not convert is rethrown as EConvertError, so the formatting routine sees its
  // own kind of conversion failure.
  long long Integer(int i) const override {
    try {
      return values_[static_cast<std::size_t>(i)].ToInt();
    } catch (const EScriptError& e) {
      throw EConvertError(e.what());
    }
  }
  double Real(int i) const override {
    try {
      return values_[static_cast<std::size_t>(i)].ToDouble();
    } catch (const EScriptError& e) {
      throw EConvertError(e.what());
    }
  }
  // Text needs no rethrow: every value converts to a string.
  std::string Text(int i) const override { return values_[static_cast<std::size_t>(i)].ToString(); }

 private:
  std::vector<TVariant> values_;
};

TVariant FormatArray(TNativeCall& c) {
  const TVariant& array = c.Arg(1);
  // Fail throws, so the array reads below always have an array.
  if (!array.IsArray()) Fail(c, "tableau de valeurs attendu");
  // The count in element 0 chooses how many values go to the formatting
  // routine: 1 to 9, else 10, so an empty array fails as a missing element.
  const std::int32_t count = array.ArrayItem(0).ToInt();
  // A count of 3 passes items 1 to 3. A count of 0, a negative count or 42 passes items 1 to 10,
  // so the array must hold that many.
  const std::int32_t passed = count >= 1 && count <= 9 ? count : 10;
  std::vector<TVariant> values;
  for (std::int32_t i = 1; i <= passed; ++i) values.push_back(array.ArrayItem(static_cast<std::size_t>(i)));
  return TVariant::Str(FormatValues(Text(c, 0), TVariantArgs(std::move(values))));
}

// A date argument: a date or number as it is, a text read in the short date format.
TDateTime DateArgument(TNativeCall& c, int i) {
  const TVariant& v = c.Arg(i);
  // A number or date is taken as a TDateTime day count; only text goes through parsing.
  if (!v.IsString()) return v.ToDouble();
  TDateTime value;
  if (!TryStrToDateTime(v.StrRef(), value)) Fail(c, "'" + v.StrRef() + "' n'est pas une date correcte"_a);
  return value;
}

// The longest text SetLength may make, as the language's joins.
std::int32_t TextLengthArgument(TNativeCall& c, int i) {
  const std::int32_t length = c.Arg(i).ToInt();
  // A negative length becomes 0; only a positive length above ScriptMaxTextLength ends the script.
  if (length > 0 && static_cast<std::size_t>(length) > ScriptMaxTextLength) Fail(c, "texte trop long");
  return std::max<std::int32_t>(length, 0);
}

}  // namespace

void SeedScriptRandom(std::uint32_t seed) { Generator().seed(seed); }

void RegisterStringFunctions() {
  // ---- texts
  RegisterFunction("UpperCase", Upper, {V});
  RegisterFunction("AnsiUpperCase", Upper, {V});
  RegisterFunction("LowerCase", Lower, {V});
  RegisterFunction("AnsiLowerCase", Lower, {V});
  RegisterFunction(
      "Trim",
      [](TNativeCall& c) {
        const std::string s = Text(c, 0);
        // Only spaces are removed, not tabs: "  a b  " gives "a b", and text made only of spaces
        // gives "".
        const std::size_t first = s.find_first_not_of(' ');
        if (first == std::string::npos) return TVariant::Str("");
        return TVariant::Str(s.substr(first, s.find_last_not_of(' ') - first + 1));
      },
      {V});
  RegisterFunction("TrimLeft", [](TNativeCall& c) { return TVariant::Str(TrimLeft(Text(c, 0))); }, {V});
  RegisterFunction("TrimRight", [](TNativeCall& c) { return TVariant::Str(TrimRight(Text(c, 0))); }, {V});
  RegisterFunction(
      "Length", [](TNativeCall& c) { return TVariant::Int(static_cast<std::int32_t>(Text(c, 0).size())); }, {V});
  RegisterFunction(
      "Pos", [](TNativeCall& c) { return TVariant::Int(static_cast<std::int32_t>(Pos(Text(c, 0), Text(c, 1)))); },
      {V, V});
  RegisterFunction(
      "Copy", [](TNativeCall& c) { return TVariant::Str(Copy(Text(c, 0), c.Arg(1).ToInt(), c.Arg(2).ToInt())); },
      {V, V, V});
  RegisterProcedure(
      "Insert",
      [](TNativeCall& c) {
        std::string target = Text(c, 1);
        std::int32_t at = c.Arg(2).ToInt();
        // A position below 1 inserts at the front.
        if (at < 1) at = 1;
        Insert(Text(c, 0), target, at);
        // The second argument is by reference, so the new text is written back into it.
        c.Arg(1) = TVariant::Str(std::move(target));
        return Nothing();
      },
      {V, R, V});
  RegisterProcedure(
      "Delete",
      [](TNativeCall& c) {
        std::string text = Text(c, 0);
        Delete(text, c.Arg(1).ToInt(), c.Arg(2).ToInt());
        c.Arg(0) = TVariant::Str(std::move(text));
        return Nothing();
      },
      {R, V, V});
  RegisterProcedure(
      "SetLength",
      [](TNativeCall& c) {
        std::string text = Text(c, 0);
        // Growing pads with spaces and shrinking cuts, so "ab" at 4 gives "ab  " and at 1 gives
        // "a".
        text.resize(static_cast<std::size_t>(TextLengthArgument(c, 1)), ' ');
        c.Arg(0) = TVariant::Str(std::move(text));
        return Nothing();
      },
      {R, V});
  RegisterFunction(
      "getchar",
      [](TNativeCall& c) {
        const std::string s = Text(c, 0);
        if (s.empty()) return TVariant::Str("");
        const std::int32_t at = c.Arg(1).ToInt();
        // A position out of range reads the first character, so getchar("abc", 5) gives "a".
        const std::size_t index = at >= 1 && static_cast<std::size_t>(at) <= s.size() ? static_cast<std::size_t>(at - 1) : 0;
        return TVariant::Str(std::string(1, s[index]));
      },
      {V, V});
  RegisterFunction(
      "setchar",
      [](TNativeCall& c) {
        std::string s = Text(c, 0);
        const std::string ch = Text(c, 2);
        const std::int32_t at = c.Arg(1).ToInt();
        // An empty character or a position of 0 or below returns the text unchanged. Past the end,
        // only one character is appended: setchar("ab", 9, "xy") gives "abx".
        if (ch.empty() || at <= 0) return TVariant::Str(std::move(s));
        if (static_cast<std::size_t>(at) > s.size()) s += ch[0];
        else s[static_cast<std::size_t>(at - 1)] = ch[0];
        return TVariant::Str(std::move(s));
      },
      {V, V, V});
  RegisterFunction(
      "Chr", [](TNativeCall& c) { return TVariant::Str(std::string(1, static_cast<char>(c.Arg(0).ToInt() & 0xFF))); },
      {V});
  RegisterFunction(
      "Ord",
      [](TNativeCall& c) {
        const std::string s = Text(c, 0);
        // Reading the byte as unsigned keeps codes 128 to 255 positive; an empty text gives 0.
        return TVariant::Int(s.empty() ? 0 : static_cast<unsigned char>(s[0]));
      },
      {V});
  RegisterFunction(
      "Replace", [](TNativeCall& c) { return TVariant::Str(ReplaceAllNoCase(Text(c, 0), Text(c, 1), Text(c, 2))); },
      {V, V, V});
  RegisterFunction(
      "CompareStr", [](TNativeCall& c) { return TVariant::Int(LocaleCompare(Text(c, 0), Text(c, 1), true)); }, {V, V});
  RegisterFunction(
      "CompareText", [](TNativeCall& c) { return TVariant::Int(LocaleCompare(Text(c, 0), Text(c, 1), false)); },
      {V, V});
  RegisterFunction(
      "match", [](TNativeCall& c) { return TVariant::Bool(MatchesWildcard(Text(c, 0), Text(c, 1))); }, {V, V});
  RegisterFunction(
      "TruncWord", [](TNativeCall& c) { return TVariant::Str(FirstWords(Text(c, 0), ' ', c.Arg(1).ToInt())); },
      {V, V});
  RegisterFunction(
      "md5",
      [](TNativeCall& c) {
        const std::string s = Text(c, 0);
        // The raw bytes of the text are hashed. The digest is returned as 32 upper-case hex
        // digits.
        const QByteArray digest = QCryptographicHash::hash(QByteArray(s.data(), static_cast<qsizetype>(s.size())),
                                                           QCryptographicHash::Md5);
        return TVariant::Str(digest.toHex().toUpper().toStdString());
      },
      {V});
  RegisterFunction("deleteHtmlTag", RemoveHtml, {V});
  RegisterFunction("RemoveHtmlTag", RemoveHtml, {V});
  RegisterFunction("RemoveTag", [](TNativeCall& c) { return TVariant::Str(StripMarkup(Text(c, 0))); }, {V});
  RegisterFunction(
      "SecureStringForJavascript", [](TNativeCall& c) { return TVariant::Str(SanitizeImageName(Text(c, 0))); }, {V});

  // ---- numbers
  RegisterFunction("IntToStr", [](TNativeCall& c) { return TVariant::Str(IntToStr(c.Arg(0).ToInt())); }, {V});
  RegisterFunction(
      "IntToHex",
      [](TNativeCall& c) {
        // The digit count is held to 0..32, and the value is read as unsigned 32 bits.
        const std::int32_t digits = std::clamp<std::int32_t>(c.Arg(1).ToInt(), 0, 32);
        return TVariant::Str(IntToHex(static_cast<std::uint32_t>(c.Arg(0).ToInt()), digits));
      },
      {V, V});
  RegisterFunction(
      "IntToBin",
      [](TNativeCall& c) {
        // A text argument gives "". Zero also gives "", since the loop never runs; 5 gives "101"
        // and -1 gives 32 ones.
        if (c.Arg(0).IsString()) return TVariant::Str("");
        std::uint32_t v = static_cast<std::uint32_t>(c.Arg(0).ToInt());
        std::string bits;
        for (; v != 0; v >>= 1) bits.insert(bits.begin(), static_cast<char>('0' + (v & 1)));
        return TVariant::Str(std::move(bits));
      },
      {V});
  RegisterFunction(
      "StrToInt", [](TNativeCall& c) { return TVariant::Int(c.Arg(0).IsString() ? StrToIntDef(Trim(Text(c, 0)), 0) : c.Arg(0).ToInt()); },
      {V});
  RegisterFunction(
      "StrToFloat",
      [](TNativeCall& c) {
        const TVariant& v = c.Arg(0);
        if (v.IsNumeric()) return TVariant::Real(v.ToDouble());
        double value;
        // Text is parsed with the locale's decimal separator, and a text that will not parse ends
        // the script.
        if (!TryStrToFloat(Text(c, 0), value, kLocaleDecimalSeparator))
          Fail(c, "'" + Text(c, 0) + "' n'est pas une valeur en virgule flottante correcte"_a);
        return TVariant::Real(value);
      },
      {V});
  RegisterFunction(
      "FloatToStr",
      [](TNativeCall& c) {
        try {
          // A value that cannot become a real gives an empty text instead of ending the script.
          return TVariant::Str(FloatToStr(c.Arg(0).ToDouble(), kLocaleDecimalSeparator));
        } catch (const EScriptError&) {
          return TVariant::Str("");
        }
      },
      {V});
  RegisterFunction(
      "FormatFloat", [](TNativeCall& c) { return TVariant::Str(FormatFloat(Text(c, 0), c.Arg(1).ToDouble())); }, {V, V});
  RegisterFunction("Format", FormatArray, {V, A});
  RegisterProcedure(
      "Val",
      [](TNativeCall& c) {
        double value;
        bool integer;
        int code;
        ValText(Text(c, 0), value, integer, code);
        // A result the parser marks as integer is stored as an integer, otherwise as a real. The
        // error code goes into the third reference argument.
        c.Arg(1) = integer ? TVariant::Int(static_cast<std::int32_t>(value)) : TVariant::Real(value);
        c.Arg(2) = TVariant::Int(code);
        return Nothing();
      },
      {V, R, R});
  RegisterProcedure(
      "Str",
      [](TNativeCall& c) {
        c.Arg(1) = TVariant::Str(RealToStrDefault(c.Arg(0).ToDouble()));
        return Nothing();
      },
      {V, R});
  RegisterFunction(
      "Random",
      [](TNativeCall& c) {
        const std::int32_t n = c.Arg(0).ToInt();
        // The result lies in 0..n-1, so Random(6) gives 0 to 5; 1, 0 or a negative bound gives 0.
        if (n <= 1) return TVariant::Int(0);
        return TVariant::Int(static_cast<std::int32_t>(Generator()() % static_cast<std::uint32_t>(n)));
      },
      {V});
  RegisterFunction(
      "Randomize",
      [](TNativeCall&) {
        // The tick count and a random_device draw are mixed and cut to 32 bits.
        SeedScriptRandom(static_cast<std::uint32_t>(GetTickCount() ^ static_cast<std::uint64_t>(std::random_device{}())));
        return Nothing();
      },
      {psNone});
  RegisterFunction("Cos", [](TNativeCall& c) { return TVariant::Real(std::cos(c.Arg(0).ToDouble())); }, {V});
  RegisterFunction("Sin", [](TNativeCall& c) { return TVariant::Real(std::sin(c.Arg(0).ToDouble())); }, {V});
  RegisterFunction("NumToRomain", [](TNativeCall& c) { return TVariant::Str(IntToRoman(c.Arg(0).ToInt())); }, {V});
  RegisterFunction("RomainToNum", [](TNativeCall& c) { return TVariant::Int(RomanToInt(Text(c, 0))); }, {V});

  // ---- dates
  RegisterFunction("Date", [](TNativeCall&) { return TVariant::Date(Date()); }, {psNone});
  // Time is the fraction of the current day, so at 18:00 it gives 0.75.
  RegisterFunction("Time", [](TNativeCall&) { return TVariant::Date(Now() - Date()); }, {psNone});
  RegisterFunction("Now", [](TNativeCall&) { return TVariant::Date(Now()); }, {psNone});
  RegisterFunction("StrToDateTime", [](TNativeCall& c) { return TVariant::Date(ParseDate(Text(c, 0))); }, {V});
  RegisterFunction(
      "FormatDateTime", [](TNativeCall& c) { return TVariant::Str(FormatDateTime(Text(c, 0), DateArgument(c, 1))); },
      {V, V});
}
