/*
 * Colours program source. A parser walks the text one character at a time, copying each character
 * into its output, and each language's rules decide where numbers, strings, comments and
 * identifiers start and end. When a token ends, the OnToken callback gets its state and its start
 * and end offsets in the output. TParserCallBack uses them to wrap keywords, numbers, strings and
 * comments in "<<FNT(...)>>" markup while the walk goes on. IncludeKindOf picks a kind from a file
 * name, MakeSourceParser builds the matching parser, and BreakCodeDelimiters splits runs of three
 * angle brackets.
 */
#include "publish/engine/source_colouring.h"

#include <algorithm>
#include <cctype>

#include "services/files/paths.h"
#include "services/text/string_routines.h"

namespace {

// The keyword tables of the languages, as the colouring has always shown
// them (letter case does not matter: they are compared upper-cased).
// 70 words
const char* const kPascalKeywords[] = {
    "AND", "ARRAY", "AS", "BEGIN", "CASE", "CLASS", "CONST", "CONSTRUCTOR", "DESTRUCTOR", "DIV", "DO", "DOWNTO",
    "ELSE", "END", "EXCEPT", "EXPORTS", "FILE", "FINALIZATION", "FINALLY", "FOR", "FUNCTION", "GOTO", "IF",
    "IMPLEMENTATION", "IN", "INHERITED", "INITIALIZATION", "INTERFACE", "IS", "LABEL", "LIBRARY", "MOD", "NIL",
    "NOT", "OBJECT", "OF", "OR", "PRIVATE", "PROCEDURE", "PROGRAM", "PROPERTY", "PROTECTED", "PUBLIC",
    "PUBLISHED", "RAISE", "RECORD", "REPEAT", "RESOURCESTRING", "SET", "SHL", "SHR", "STRING", "THEN", "TO",
    "TRY", "TYPE", "UNIT", "UNTIL", "USES", "VAR", "WHILE", "WITH", "XOR", "VIRTUAL", "ABSTRACT", "OVERRIDE",
    "READ", "WRITE", "DEFAULT", "INDEX"
};
// 58 words
const char* const kPhpKeywords[] = {
    "and", "or", "xor", "__FILE__", "__LINE__", "array", "as", "break", "case", "class", "const", "continue",
    "declare", "default", "die", "do", "echo", "else", "elseif", "empty", "enddeclare", "endfor", "endforeach",
    "endif", "endswitch", "endwhile", "eval", "exit", "extends", "for", "foreach", "function", "global", "if",
    "include", "include_once", "isset", "list", "new", "old_function", "print", "require", "require_once",
    "return", "static", "switch", "unset", "use", "var", "while", "highlight_file", "show_source",
    "highlight_string", "true", "false", "null", "{", "}"
};
// 61 words
const char* const kJavaKeywords[] = {
    "ABSTRACT", "BOOLEAN", "BREAK", "BYTE", "BYVALUE", "CASE", "CAST", "CATCH", "CHAR", "CLASS", "CONST",
    "CONTINUE", "DEFAULT", "DO", "DOUBLE", "ELSE", "EXTENDS", "FALSE", "FINAL", "FINALLY", "FLOAT", "FOR",
    "FUTURE", "GENERIC", "GOTO", "IF", "IMPLEMENTS", "IMPORT", "INNER", "INSTANCEOF", "INT", "INTERFACE", "LONG",
    "NATIVE", "NEW", "NULL", "OPERATOR", "OUTER", "PACKAGE", "PRIVATE", "PROTECTED", "PUBLIC", "REST", "RETURN",
    "SHORT", "STATIC", "SUPER", "SWITCH", "SYNCHRONIZED", "THIS", "THROW", "THROWS", "TRANSIENT", "TRUE", "TRY",
    "VAR", "VOID", "VOLATILE", "WHILE", "{", "}"
};
// 109 words
const char* const kCppKeywords[] = {
    "__ASM", "__CDECL", "__CS", "__DS", "__ES", "__EXPORT", "__FAR", "__FASTCALL", "__HUGE", "__IMPORT",
    "__INTERRUPT", "__LOADDS", "__NEAR", "__PASCAL", "__RTTI", "__SAVEREGS", "__SEG", "__SS", "__STDCALL", "__TRY", "_ASM",
    "_CDECL", "_CS", "_DS", "_ES", "_EXPORT", "_FAR", "_FASTCALL", "_HUGE", "_IMPORT", "_INTERRUPT", "_LOADDS",
    "_NEAR", "_PASCAL", "_SAVEREGS", "_SEG", "_SS", "_STDCALL", "ASM", "AUTO", "BOOL", "BREAK", "CASE", "CATCH",
    "CDECL", "CHAR", "CLASS", "CONST", "CONST_CAST", "CONTINUE", "DEFAULT", "DELETE", "DO", "DOUBLE",
    "DYNAMIC_CAST", "ELSE", "ENUM", "EXPLICIT", "EXPORT", "EXTERN", "FALSE", "FAR", "FLOAT", "FOR", "FRIEND",
    "GOTO", "HUGE", "IF", "INLINE", "INT", "INTERRUPT", "LONG", "MUTABLE", "NAMESPACE", "NEAR", "NEW", "OPERATOR",
    "PASCAL", "PRIVATE", "PROTECTED", "PUBLIC", "REGISTER", "REINTERPRET_CAST", "RETURN", "SHORT", "SIGNED",
    "SIZEOF", "STATIC", "STATIC_CAST", "STRUCT", "SWITCH", "TEMPLATE", "THIS", "THROW", "TRUE", "TRY", "TYPEDEF",
    "TYPEID", "TYPENAME", "UNION", "UNSIGNED", "USING", "VIRTUAL", "VOID", "VOLATILE", "WCHAR_T", "WHILE", "{",
    "}"
};
// Form files have only these two keywords, and their rules below have no comments.
const char* const kDfmKeywords[] = {"END", "OBJECT"};

// The cast to unsigned char keeps std::toupper defined for bytes above 127.
char Upper(char c) { return static_cast<char>(std::toupper(static_cast<unsigned char>(c))); }
// ASCII only: the languages coloured have ASCII identifiers.
bool IsLetter(char c) { return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z'); }
bool IsDigit(char c) { return c >= '0' && c <= '9'; }
bool IsWordChar(char c) { return IsLetter(c) || IsDigit(c) || c == '_'; }

std::string UpperText(const std::string& text) {
  std::string upper = text;
  for (char& c : upper) c = Upper(c);
  return upper;
}

}  // namespace

// ---------------------------------------------------------------- the walk
std::string TVrParser::Parse(const std::string& source) {
  // `source_` is only set during the walk, so TakeNext does nothing when called outside it. The
  // extra quarter reserved is room for the markup the callback inserts.
  source_ = &source;
  output_.clear();
  output_.reserve(source.size() + source.size() / 4);
  state_ = tsNone;
  comment_ = ckNone;
  stringQuote_ = 0;
  identifier_.clear();
  start_ = end_ = 0;
  const std::size_t n = source.size();
  // `position_` counts from 1, so it is also the index of the next character, which TakeNext
  // reads.
  for (position_ = 1; position_ <= n; ++position_) {
    const char c = source[position_ - 1];
    output_ += c;
    // A token's start is the output offset of the character seen while no token was open. It is
    // taken from the output's size, so it stays right after the callback's inserts.
    if (state_ == tsNone) start_ = output_.size() - 1;
    if (OnChar) OnChar(*this, c);
    // Characters that TakeNext consumes inside Step never reach OnChar and are never stepped.
    Step(c, position_ < n ? source[position_] : '\0');
  }
  // A token still open when the text ends is never finished, so it gets no OnToken call and no
  // colour.
  source_ = nullptr;
  return std::move(output_);
}

// Appends the next source character and advances past it, so the loop in Parse skips it.
void TVrParser::TakeNext() {
  if (source_ == nullptr || position_ >= source_->size()) return;
  output_ += (*source_)[position_];
  ++position_;
}

// The callback runs before the state is reset, so it still sees the kind of the token that ended.
void TVrParser::Finish(std::size_t end) {
  end_ = end;
  TokenEnded();
  state_ = tsNone;
  comment_ = ckNone;
  stringQuote_ = 0;
}

void TVrParser::TokenEnded() {
  if (OnToken) OnToken(*this);
}

// The keywords are sorted because IsKeyword uses a binary search on the list.
void TVrParser::LoadKeywords(const char* const* words, std::size_t count, bool upperCase) {
  keywords_.clear();
  keywords_.reserve(count);
  for (std::size_t i = 0; i < count; ++i) keywords_.push_back(upperCase ? UpperText(words[i]) : std::string(words[i]));
  // The search compares without regard to case, so the list is kept upper-cased.
  for (std::string& word : keywords_) word = UpperText(word);
  std::sort(keywords_.begin(), keywords_.end());
}

// The word is upper-cased before the search, so "Begin" and "BEGIN" both match.
bool TVrParser::IsKeyword(const std::string& word) const {
  return std::binary_search(keywords_.begin(), keywords_.end(), UpperText(word));
}

void TVrParser::StepWith(const TRules& rules, char c, char next) {
  switch (state_) {
    case tsNone:
    case tsKeyword:
      // "#13" and "$1" start numbers because a digit follows the "#" or "$"; a "#" with no digit
      // after it starts nothing.
      if (((c == '#' || c == '$') && IsDigit(next)) || IsDigit(c)) {
        state_ = tsNumber;
      } else if (c == rules.quote || (rules.otherQuote != 0 && c == rules.otherQuote)) {
        state_ = tsString;
        // When closingQuote is set, only that character ends the string, whichever quote opened
        // it.
        stringQuote_ = rules.closingQuote != 0 ? rules.closingQuote : c;
      } else if (rules.parenStarComments && c == '(' && next == '*') {
        state_ = tsComment;
        comment_ = ckBlock;
        TakeNext();  // "(*)" opens a comment, it does not close one
      } else if (rules.slashStarComments && c == '/' && next == '*') {
        state_ = tsComment;
        comment_ = ckBlock;
        TakeNext();
      } else if (rules.lineComments && c == '/' && next == '/') {
        state_ = tsComment;
        comment_ = ckLine;
      } else if (rules.braceComments && c == '{') {
        state_ = tsComment;
        comment_ = ckBrace;
      } else if (IsLetter(c) || c == '_') {
        state_ = tsIdentifier;
        identifier_.assign(1, c);
      }
      break;
    case tsIdentifier:
      if (IsWordChar(c)) {
        identifier_ += Upper(c);
      } else {
        // The character that ends a word is not looked at again.
        if (IsKeyword(identifier_)) state_ = tsKeyword;
        // The end is the offset of the character that ended the word, so that character stays
        // outside the token. In "end;" the token is "end" and ";" stays plain. Because that
        // character is not looked at, the quote in "a'b'" does not open a string.
        Finish(output_.size() - 1);
      }
      break;
    case tsNumber:
      // "1.5e3" stays one number; its first other character, such as "-" in "1e-3", ends the
      // number outside the token.
      if (c == '.' || IsDigit(c) || c == 'E' || c == 'e') break;
      Finish(output_.size() - 1);
      break;
    case tsString:
      // The escaped character is taken along with the backslash, so "\"" inside a string does not
      // end it.
      if (rules.backslashEscapes && c == '\\') {
        TakeNext();  // an escaped quote does not end the string
      } else if (c == stringQuote_) {
        if (next == c) {
          TakeNext();  // a doubled quote stands for one quote
        } else {
          // The end is taken before the following character is copied. For "'ab'x" the token
          // covers "'ab'" and the "x" is neither coloured nor looked at.
          const std::size_t end = output_.size();
          TakeNext();  // the character after a string is not looked at
          Finish(end);
        }
      }
      break;
    case tsComment:
      // A brace comment ends at its first "}", which is included in the token; braces do not nest.
      if (comment_ == ckBrace && c == '}') {
        Finish(output_.size());
      } else if (comment_ == ckBlock && c == '*' &&
                 ((rules.parenStarComments && next == ')') || (rules.slashStarComments && next == '/'))) {
        // The ")" or "/" is taken so that it lies inside the token.
        TakeNext();
        Finish(output_.size());
      } else if (comment_ == ckLine && (c == '\r' || c == '\n')) {
        // The CR or LF stays outside the comment and is not looked at.
        Finish(output_.size() - 1);
      }
      break;
  }
}

// ---------------------------------------------------------------- languages
TPascalParser::TPascalParser() { LoadKeywords(kPascalKeywords, std::size(kPascalKeywords), true); }
void TPascalParser::Step(char c, char next) {
  // There are no backslash escapes here, so "\" is an ordinary character and a doubled quote
  // stands for one quote.
  static const TRules rules{.quote = '\'', .braceComments = true, .parenStarComments = true, .lineComments = true};
  StepWith(rules, c, next);
}

TPhpParser::TPhpParser() { LoadKeywords(kPhpKeywords, std::size(kPhpKeywords), true); }
void TPhpParser::Step(char c, char next) {
  static const TRules rules{.quote = '\'',
                            .otherQuote = '"',
                            .slashStarComments = true,
                            .lineComments = true,
                            .backslashEscapes = true};
  StepWith(rules, c, next);
}

TJavaParser::TJavaParser() { LoadKeywords(kJavaKeywords, std::size(kJavaKeywords), true); }
void TJavaParser::Step(char c, char next) {
  static const TRules rules{.quote = '"', .slashStarComments = true, .lineComments = true, .backslashEscapes = true};
  StepWith(rules, c, next);
}

TCppParser::TCppParser() { LoadKeywords(kCppKeywords, std::size(kCppKeywords), true); }
void TCppParser::Step(char c, char next) {
  static const TRules rules{.quote = '"', .slashStarComments = true, .lineComments = true, .backslashEscapes = true};
  StepWith(rules, c, next);
}

TDfmParser::TDfmParser() { LoadKeywords(kDfmKeywords, std::size(kDfmKeywords), true); }
void TDfmParser::Step(char c, char next) {
  // A string opened by either quote ends only at a single quote; form files have no comments and
  // no escapes.
  static const TRules rules{.quote = '\'', .otherQuote = '"', .closingQuote = '\''};
  StepWith(rules, c, next);
}

// ---------------------------------------------------------------- colouring
void TParserCallBack(TVrParser& parser) {
  const char* open = nullptr;
  // Identifiers that are not keywords get no markup.
  switch (parser.State()) {
    case TVrParser::tsKeyword: open = "<<FNT(KEYWORD.-,-,-,-:"; break;
    case TVrParser::tsNumber: open = "<<FNT(NUMBER.-,-,-,-:"; break;
    case TVrParser::tsString: open = "<<FNT(STRING.-,-,-,-:"; break;
    case TVrParser::tsComment: open = "<<FNT(COMMENT.--,-,-,-:"; break;
    default: return;
  }
  // The end first, so that the start stays where it was.
  std::string& out = parser.Output();
  // For "begin x" the token spans offsets 0 to 5. The text becomes "<<FNT(KEYWORD.-,-,-,-:begin)>>
  // x".
  out.insert(parser.TokenEnd(), ")>>");
  out.insert(parser.TokenStart(), open);
}

// Setting OnToken here replaces any callback the parser had from an earlier use.
std::string ColourSourceText(TVrParser& parser, const std::string& text) {
  parser.OnToken = TParserCallBack;
  return parser.Parse(text);
}

TIncludeKind IncludeKindOf(const std::string& fileName, bool scriptFirst) {
  const std::string lowerName = LowerCase(fileName);
  // At most ten characters of the extension are kept. An extension counts when it occurs anywhere
  // in the pattern text, so ".cp" also matches "*.cpp".
  const std::string ext = LowerCase(ExtractFileExt(fileName)).substr(0, 10);
  // A bare "." would be found in every pattern.
  const auto in = [&ext](const char* patterns) {
    return ext.size() > 1 && std::string_view(patterns).find(ext) != std::string_view::npos;
  };
  // With scriptFirst, "a.color.php.spr" is a script; without it, the ".color.php" test below makes
  // it PHP.
  if (scriptFirst && in("*.spr")) return TIncludeKind::Script;
  if (lowerName.find(".color.php") != std::string::npos) return TIncludeKind::Php;
  if (in("*.pas;*.dpr;*.int;*.inc")) return TIncludeKind::Pascal;
  if (in("*.c;*.cpp;*.h")) return TIncludeKind::Cpp;
  if (in("*.java")) return TIncludeKind::Java;
  if (in("*.dfm")) return TIncludeKind::Form;
  if (in("*.spr")) return TIncludeKind::Script;
  return TIncludeKind::Text;
}

// Script and Text have no parser, so callers get null for them and must check it.
std::unique_ptr<TVrParser> MakeSourceParser(TIncludeKind kind) {
  switch (kind) {
    case TIncludeKind::Php: return std::make_unique<TPhpParser>();
    case TIncludeKind::Pascal: return std::make_unique<TPascalParser>();
    case TIncludeKind::Cpp: return std::make_unique<TCppParser>();
    case TIncludeKind::Java: return std::make_unique<TJavaParser>();
    case TIncludeKind::Form: return std::make_unique<TDfmParser>();
    default: return nullptr;
  }
}

// "<<<<" becomes "< <<<" after one pass and "< < <<" after the second, which holds no "<<<".
std::string BreakCodeDelimiters(const std::string& text) {
  // A run of four or more would hold a new "<<<" after one pass.
  std::string out = text;
  while (out.find("<<<") != std::string::npos) out = ReplaceAll(out, "<<<", "< <<");
  while (out.find(">>>") != std::string::npos) out = ReplaceAll(out, ">>>", ">> >");
  return out;
}
