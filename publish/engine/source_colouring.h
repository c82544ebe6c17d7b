#pragma once
// Source files shown in topics: the parsers that mark keywords, numbers,
// strings and comments of a program source with font codes whose class names
// the token kind, so that the project's style sheet picks the colours.
// Everything else, identifiers included, is copied unchanged.
//
// One parser per language, all on TVrParser: the base walks the text once,
// copying each character to the output and calling the language's step; when
// a token ends, the token event gets the parser and may insert text at the
// token's start and end (insertions only touch the token's own characters, so
// the whole text is marked in linear time).
#include <functional>
#include <memory>
#include <string>
#include <vector>

class TVrParser {
 public:
  enum TTokenState { tsNone = 0, tsIdentifier = 1, tsKeyword = 2, tsNumber = 3, tsString = 4, tsComment = 5 };
  enum TCommentKind { ckNone = 0, ckBrace = 1, ckBlock = 2, ckLine = 3 };

  using TTokenEvent = std::function<void(TVrParser&)>;
  using TCharEvent = std::function<void(TVrParser&, char)>;

  virtual ~TVrParser() = default;
  TVrParser(const TVrParser&) = delete;
  TVrParser& operator=(const TVrParser&) = delete;

  // The source with whatever the token event inserted. A token still open
  // at the end of the text is not reported.
  virtual std::string Parse(const std::string& source);

  // Called when a token ends, with State() telling its kind.
  TTokenEvent OnToken;
  // Called before each character's step when set.
  TCharEvent OnChar;

  TTokenState State() const { return state_; }
  TCommentKind CommentKind() const { return comment_; }
  // The identifier's text: its first character as written, the rest upper-cased.
  const std::string& Identifier() const { return identifier_; }
  // Insertion points (0-based, in Output()) before the token's first
  // character and after its last one.
  std::size_t TokenStart() const { return start_; }
  std::size_t TokenEnd() const { return end_; }
  std::string& Output() { return output_; }
  // The position in the source (1-based) of the character being stepped.
  std::size_t Position() const { return position_; }

  // Whether the word is a keyword of the language (letter case ignored).
  bool IsKeyword(const std::string& word) const;
  int KeywordCount() const { return static_cast<int>(keywords_.size()); }

 protected:
  TVrParser() = default;
  // Sorted upper-cased for the binary search.
  void LoadKeywords(const char* const* words, std::size_t count, bool upperCase);

  // Notifies the end of the current token (calls OnToken).
  virtual void TokenEnded();
  // One language's reaction to the character just copied, given the next
  // one (0 at the end of the text).
  virtual void Step(char c, char next) = 0;

  // What tells the languages apart; StepWith is the step they share.
  struct TRules {
    char quote = '\'';        // opens a string
    char otherQuote = 0;      // a second quote that opens a string (0: none)
    char closingQuote = 0;    // when set, every string ends at this quote
    bool braceComments = false;
    bool parenStarComments = false;  // "(*" ... "*)"
    bool slashStarComments = false;  // "/*" ... "*/"
    bool lineComments = false;       // "//" to the line end
    bool backslashEscapes = false;   // "\" takes the next character into a string
  };
  void StepWith(const TRules& rules, char c, char next);

 private:
  void Finish(std::size_t end);
  // The next source character joins the output and is not stepped.
  void TakeNext();

  std::vector<std::string> keywords_;
  const std::string* source_ = nullptr;
  std::size_t position_ = 0;
  std::string output_;
  TTokenState state_ = tsNone;
  TCommentKind comment_ = ckNone;
  char stringQuote_ = 0;
  std::string identifier_;
  std::size_t start_ = 0, end_ = 0;
};

class TPascalParser : public TVrParser {
 public:
  TPascalParser();

 protected:
  void Step(char c, char next) override;
};

class TPhpParser : public TVrParser {
 public:
  TPhpParser();

 protected:
  void Step(char c, char next) override;
};

class TJavaParser : public TVrParser {
 public:
  TJavaParser();

 protected:
  void Step(char c, char next) override;
};

class TCppParser : public TVrParser {
 public:
  TCppParser();

 protected:
  void Step(char c, char next) override;
};

// Form files in their text form.
class TDfmParser : public TVrParser {
 public:
  TDfmParser();

 protected:
  void Step(char c, char next) override;
};

// The colouring token event: the token wrapped in the font code of its kind
// ("KEYWORD", "NUMBER", "STRING", "COMMENT"); plain identifiers get nothing.
void TParserCallBack(TVrParser& parser);

// What an included file is, by its name.
enum class TIncludeKind { Php, Pascal, Cpp, Java, Form, Script, Text };
// The extension (lower-cased, at most 10 characters) looked for in the
// patterns of each kind; a name holding ".color.php" is PHP. `scriptFirst`
// tests the script pattern before the sources.
TIncludeKind IncludeKindOf(const std::string& fileName, bool scriptFirst);
// A new parser for a source kind; none for scripts and plain text.
std::unique_ptr<TVrParser> MakeSourceParser(TIncludeKind kind);

// The text marked by the parser with TParserCallBack.
std::string ColourSourceText(TVrParser& parser, const std::string& text);
// "<<<" and ">>>" broken apart ("< <<", ">> >") so that included source
// never opens or closes a code by accident.
std::string BreakCodeDelimiters(const std::string& text);
