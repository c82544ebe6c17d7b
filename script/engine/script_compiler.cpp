/*
 * Compiles Pascal-like script text into a register-based binary program written to an output
 * stream. TRScriptiler scans tokens on demand with a one-token lookahead and parses declarations,
 * statements and expressions by recursive descent. It emits three-field instructions directly,
 * resolving names against its own scoped identifier table, the host variables and the native
 * registry; jumps and calls use numbered labels whose addresses are fixed when placed. Compile
 * fixes the order: the jump to the main body, the declarations, the main body, the link check, the
 * relocation of each routine's temporary registers above those of its callers, and finally the
 * output of constants, label addresses and code.
 */
#include "script/engine/script_compiler.h"

#include <algorithm>
#include <array>
#include <cstring>
#include <unordered_map>

#include "script/engine/bin_prog.h"
#include "script/engine/compile_log.h"
#include "script/engine/host_variables.h"
#include "script/engine/native_registry.h"
#include "script/engine/script_errors.h"
#include "services/text/encoding.h"
#include "services/text/string_routines.h"

// Error sets both of these just before it throws, so a caller that catches ECompilerError can read
// the message and the line.
std::string LastScriptError;
int LastScriptErrorLine = 0;

namespace {

// The limit on a script routine's parameters, checked in ParseParameters.
constexpr int kMaxRoutineParams = 21;
// Nest raises "Nesting too deep" once the depth passes this. Statements, factors and routine
// headings each take a level.
constexpr int kMaxNesting = 256;
// Checked in ParseVarDeclaration, which allows at most 201 names before one ":".
constexpr int kMaxNamesPerDeclaration = 201;

const std::unordered_map<std::string, int>& ReservedWords() {
  // Keys are upper-case because the scanner upper-cases every word before looking it up.
  static const std::unordered_map<std::string, int> words = {
      {"PROGRAM", rwProgram},     {"LABEL", rwLabel},
      {"GOTO", rwGoto},           {"VAR", rwVar},
      {"BEGIN", rwBegin},         {"END", rwEnd},
      {"AND", rwAnd},             {"OR", rwOr},
      {"XOR", rwXor},             {"NOT", rwNot},
      {"SHL", rwShl},             {"SHR", rwShr},
      {"DIV", rwDiv},             {"MOD", rwMod},
      {"TRUE", rwTrue},           {"FALSE", rwFalse},
      {"IF", rwIf},               {"THEN", rwThen},
      {"ELSE", rwElse},           {"WHILE", rwWhile},
      {"REPEAT", rwRepeat},       {"UNTIL", rwUntil},
      {"FOR", rwFor},             {"TO", rwTo},
      {"DOWNTO", rwDownTo},       {"DO", rwDo},
      {"NIL", rwNil},             {"INITIALIZATION", rwInitialization},
      {"FINALIZATION", rwFinalization}, {"CLASS", rwClass},
      {"TYPE", rwType},           {"CONSTRUCTOR", rwConstructor},
      {"DESTRUCTOR", rwDestructor}, {"USES", rwUses},
      {"UNIT", rwUnit},           {"INTERFACE", rwInterface},
      {"IMPLEMENTATION", rwImplementation}, {"PROCEDURE", rwProcedure},
      {"PRIVATE", rwPrivate},     {"PUBLIC", rwPublic},
      {"PROTECTED", rwProtected}, {"PUBLISHED", rwPublished},
      {"FUNCTION", rwFunction},   {"CONST", rwConst},
      {"PROPERTY", rwProperty},   {"VIRTUAL", rwVirtual},
      {"OVERRIDE", rwOverride},   {"DYNAMIC", rwDynamic},
      {"RECORD", rwRecord},       {"FORWARD", rwForward},
      {"INDEX", rwIndex},         {"READ", rwRead},
      {"STORED", rwStored},       {"DEFAULT", rwDefault},
      {"ABSTRACT", rwAbstract},   {"STDCALL", rwStdcall},
  };
  return words;
}

// Assumes the rw* kinds lie in 1000..1069. ParseVarSection uses this test to find where a var
// section ends.
bool IsReserved(int kind) { return kind >= 1000 && kind <= 1069; }

// ccPunct marks characters that form one-character tokens; ccDelim marks characters that end a
// word. Every punctuation character is also a delimiter.
enum : std::uint8_t { ccPunct = 1, ccDelim = 2 };

const std::array<std::uint8_t, 256>& CharClasses() {
  // Built once, on first use. Bytes 0..32 end words, so blanks and control bytes split them.
  // Quotes and braces also end a word, but the scanner handles them itself rather than as
  // punctuation.
  static const std::array<std::uint8_t, 256> table = [] {
    std::array<std::uint8_t, 256> t{};
    for (int c = 0; c <= 32; ++c) t[static_cast<std::size_t>(c)] = ccDelim;
    for (const char* p = "#$%&()*+,-./:;<=>@[]^|~"; *p; ++p) t[static_cast<unsigned char>(*p)] = ccPunct | ccDelim;
    for (const char* p = "\"'{}"; *p; ++p) t[static_cast<unsigned char>(*p)] = ccDelim;
    return t;
  }();
  return table;
}

bool IsPunctuation(unsigned char c) { return (CharClasses()[c] & ccPunct) != 0; }

bool IsDelimiter(unsigned char c) { return (CharClasses()[c] & ccDelim) != 0; }

// Only upper-case letters are tested, since words are upper-cased before this check. The bytes
// 192..223 also count as letters.
bool IsIdentStart(unsigned char c) { return (c >= 'A' && c <= 'Z') || c == '_' || (c >= 192 && c <= 223); }

bool IsIdentChar(unsigned char c) { return IsIdentStart(c) || (c >= '0' && c <= '9'); }

bool IsDigit(unsigned char c) { return c >= '0' && c <= '9'; }

// Only upper-case A..F, which is enough once words are upper-cased.
bool IsHexDigit(unsigned char c) { return IsDigit(c) || (c >= 'A' && c <= 'F'); }

// The hexadecimal reading of digits as a 32-bit pattern; 0 when they are not
// a valid hexadecimal number of 32 bits.
std::int32_t HexValue(std::string_view digits) {
  if (digits.empty()) return 0;
  std::uint64_t v = 0;
  for (char ch : digits) {
    auto c = static_cast<unsigned char>(ch);
    int d;
    if (IsDigit(c)) d = c - '0';
    else if (c >= 'A' && c <= 'F') d = c - 'A' + 10;
    else if (c >= 'a' && c <= 'f') d = c - 'a' + 10;
    else return 0;
    v = v * 16 + static_cast<std::uint64_t>(d);
    // The check runs after each digit, so nine digits such as "100000000" give 0 instead of
    // wrapping. "FFFFFFFF" gives -1 as a signed value.
    if (v > 0xFFFFFFFFull) return 0;
  }
  return static_cast<std::int32_t>(static_cast<std::uint32_t>(v));
}

// A one-character token stores the character code itself as its Kind.
bool Is(const TScriptToken& t, char c) { return t.Kind == static_cast<unsigned char>(c); }

std::string StripLastScope(const std::string& prefix) {
  // "F.G." -> "F."; "F." -> "".
  if (prefix.size() < 2) return std::string();
  // Searches for a dot before the trailing one.
  std::size_t dot = prefix.rfind('.', prefix.size() - 2);
  return dot == std::string::npos ? std::string() : prefix.substr(0, dot + 1);
}

}  // namespace

std::string TScriptToken::Value() const {
  // Kinds without text, such as punctuation and the end, give "0". A named constant gives its
  // index in ResConstList, not its value.
  if (Kind == tkIdent || Kind == tkString || Kind == tkNumber || Kind == tkHexLiteral || IsReserved(Kind)) return Text;
  if (Kind == tkConstant) return IntToStr(Constant);
  return "0";
}

// ---------------------------------------------------------------- TIdentList
TIdentList::TIdentList() {
  // Sorted with duplicates ignored. The callers check for an existing key before they declare a
  // name.
  SetSorted(true);
  Duplicates = TDuplicates::dupIgnore;
}

TIdentListItem* TIdentList::FindItem(const std::string& key) const {
  int at;
  return Find(key, at) ? ObjectPtr<TIdentListItem>(at) : nullptr;
}

TIdentListItem* TIdentList::AddItem(const std::string& key, std::unique_ptr<TIdentListItem> item) {
  // The list keeps only a raw pointer; owned_ holds the item, so every item lives as long as the
  // list.
  TIdentListItem* raw = item.get();
  AddObject(key, raw);
  owned_.push_back(std::move(item));
  return raw;
}

// ---------------------------------------------------------------- scanner
TRScriptiler::TRScriptiler(TStream& source, TStream& output) : out_(output) {
  src_ = source.ReadAll();
  // The byte 0 ends the text.
  std::size_t nul = src_.find('\0');
  if (nul != std::string::npos) src_.resize(nul);
}

TRScriptiler::TRScriptiler(std::string_view source, TStream& output) : src_(source), out_(output) {
  std::size_t nul = src_.find('\0');
  if (nul != std::string::npos) src_.resize(nul);
}

TRScriptiler::~TRScriptiler() = default;

// Counts the newlines before the scan position, so the cost grows with the position. Only Error
// uses it.
int TRScriptiler::CurrentLine() const {
  std::size_t end = std::min(pos_, src_.size());
  return 1 + static_cast<int>(std::count(src_.begin(), src_.begin() + static_cast<std::ptrdiff_t>(end), '\n'));
}

const TScriptToken& TRScriptiler::PeekToken() {
  // The peek cache records the position and hex flag it was scanned from, and where it ended. It
  // is reused only while pos_ and hexFlag_ are unchanged, because the same text scans differently
  // once hexFlag_ changes.
  if (peeked_ && peekFrom_ == pos_ && peekFlagFrom_ == hexFlag_) return peekToken_;
  std::size_t savePos = pos_;
  bool saveFlag = hexFlag_;
  // The cache is cleared first, so an error thrown by ScanRaw during a peek leaves no stale token
  // behind.
  peeked_ = false;
  peekToken_ = ScanRaw();
  peeked_ = true;
  peekFrom_ = savePos;
  peekFlagFrom_ = saveFlag;
  peekTo_ = pos_;
  peekFlagTo_ = hexFlag_;
  pos_ = savePos;
  hexFlag_ = saveFlag;
  return peekToken_;
}

TScriptToken TRScriptiler::ScanToken() {
  // Consuming a cached peek restores the state at its end instead of scanning again.
  if (peeked_ && peekFrom_ == pos_ && peekFlagFrom_ == hexFlag_) {
    peeked_ = false;
    pos_ = peekTo_;
    hexFlag_ = peekFlagTo_;
    return std::move(peekToken_);
  }
  peeked_ = false;
  return ScanRaw();
}

TScriptToken TRScriptiler::ScanRaw() {
  const std::size_t n = src_.size();
  // Reading past the end gives 0, the same as the end of the text.
  auto at = [&](std::size_t i) -> unsigned char { return i < n ? static_cast<unsigned char>(src_[i]) : 0; };
  for (;;) {
    while (pos_ < n && at(pos_) >= 1 && at(pos_) <= 32) ++pos_;
    unsigned char c = at(pos_), d = at(pos_ + 1);
    // "--" starts a line comment just as "//" does.
    if ((c == '/' && d == '/') || (c == '-' && d == '-')) {
      // A line comment runs to the next control byte (a tab ends it too).
      pos_ += 2;
      while (pos_ < n && at(pos_) >= 32) ++pos_;
      continue;
    }
    if ((c == '(' || c == '/') && d == '*') {
      // Ends at a star followed by the opening character: "*/" or "*(".
      std::size_t from = pos_ + 2;
      std::size_t close = std::string::npos;
      // The search stops one byte short of the end, so src_[i + 1] is always in range.
      for (std::size_t i = from; i + 1 < n; ++i) {
        if (src_[i] == '*' && static_cast<unsigned char>(src_[i + 1]) == c) {
          close = i;
          break;
        }
      }
      // pos_ is moved to the end before Error, so the reported line is the last line of the text.
      if (close == std::string::npos) {
        pos_ = n;
        Error("Unexpected EOF in comment block");
      }
      pos_ = close + 2;
      continue;
    }
    if (c == '{') {
      std::size_t close = src_.find('}', pos_ + 1);
      if (close == std::string::npos) {
        pos_ = n;
        Error("Unexpected EOF in comment block");
      }
      pos_ = close + 1;
      continue;
    }
    break;
  }
  TScriptToken t;
  unsigned char c = at(pos_);
  if (c == 0) {
    t.Kind = tkEnd;
    return t;
  }
  if (IsPunctuation(c)) {
    ++pos_;
    // Every punctuation token sets the flag, and only "$" turns it on. It then lets hex digits
    // through in the following words until the next punctuation, e.g. "$1F".
    hexFlag_ = c == '$';
    t.Kind = c;
    return t;
  }
  // Strings have no escapes: the next quote of the same kind ends one. So "it's" is valid inside
  // double quotes. Text excludes the quotes.
  if (c == '"' || c == '\'') {
    std::size_t close = src_.find(static_cast<char>(c), pos_ + 1);
    if (close == std::string::npos) {
      pos_ = n;
      Error("Unexpected EOF in string constant declaration");
    }
    t.Kind = tkString;
    t.Text = src_.substr(pos_ + 1, close - pos_ - 1);
    pos_ = close + 1;
    return t;
  }
  std::size_t start = pos_;
  while (pos_ < n && !IsDelimiter(at(pos_))) ++pos_;
  std::string word = AnsiUpperCase(std::string_view(src_).substr(start, pos_ - start));
  auto first = static_cast<unsigned char>(word[0]);
  // Reserved words are tried before named constants, and constants before plain identifiers. A
  // constant therefore can't take a reserved word's place, and its name is replaced during
  // scanning.
  if (IsIdentStart(first)) {
    for (char ch : word)
      if (!IsIdentChar(static_cast<unsigned char>(ch))) Error("Bad identifier name <" + word + ">");
    auto rw = ReservedWords().find(word);
    if (rw != ReservedWords().end()) {
      t.Kind = rw->second;
      t.Text = word;
      return t;
    }
    int k = ResConstList().IndexOfConstant(word);
    if (k >= 0) {
      t.Kind = tkConstant;
      t.Constant = k;
      t.Text = word;
      return t;
    }
    t.Kind = tkIdent;
    t.Text = std::move(word);
    return t;
  }
  // Any word that starts with a non-letter and has 'X' second becomes a hex literal without its
  // first two characters, e.g. "0X1F" gives "1F".
  if (word.size() >= 2 && word[1] == 'X') {
    t.Kind = tkHexLiteral;
    t.Text = word.substr(2);
    return t;
  }
  for (char ch : word) {
    auto u = static_cast<unsigned char>(ch);
    // E.g. "12AB" passes only right after "$"; otherwise it raises "Bad identifier".
    if (!(IsDigit(u) || (hexFlag_ && IsHexDigit(u)))) Error("Bad identifier <" + word + ">");
  }
  t.Kind = tkNumber;
  t.Text = std::move(word);
  return t;
}

void TRScriptiler::Error(const std::string& message) {
  // Error always throws, so code after a call to it runs only when the check passed.
  LastScriptError = "Syntax error : " + message + ".";
  LastScriptErrorLine = CurrentLine();
  if (ScriptCompileLog().LoggingEnabled()) {
    // Names between angle brackets are shown as variables in the log page.
    std::string html;
    // E.g. "Variable <X> already defined" is logged with X wrapped in a span of class "variable".
    for (char ch : LastScriptError) {
      if (ch == '<') html += "<span class=\"variable\">";
      else if (ch == '>') html += "</span>";
      else html += ch;
    }
    ScriptCompileLog().AddScriptError(html, LastScriptErrorLine);
  }
  // The message reads like "Line:12 Syntax error : ... .".
  throw ECompilerError("Line:" + IntToStr(LastScriptErrorLine) + " " + LastScriptError);
}

// ---------------------------------------------------------------- code
int TRScriptiler::Emit(std::int32_t op, std::int32_t a, std::int32_t b) {
  // Emit returns the new instruction's index. EmitWord adds an operand word that follows an
  // instruction and carries registers in place of an opcode. RelocateTemporaries relies on each
  // opcode's known count of such words.
  code_.push_back({op, a, b});
  return static_cast<int>(code_.size()) - 1;
}

void TRScriptiler::EmitWord(std::int32_t op, std::int32_t a, std::int32_t b) { code_.push_back({op, a, b}); }

int TRScriptiler::NewLabel() {
  // A label is an index into labels_. Its address is set by Place, and LinkCheck checks that every
  // label is referenced exactly when it is placed.
  labels_.push_back(Label{});
  return static_cast<int>(labels_.size()) - 1;
}

void TRScriptiler::Reference(int label) { labels_[static_cast<std::size_t>(label)].referenced = true; }

void TRScriptiler::Place(int label) {
  Label& l = labels_[static_cast<std::size_t>(label)];
  l.placed = true;
  l.address = static_cast<std::int32_t>(code_.size());
}

int TRScriptiler::CounterReg() {
  // Returns the top register without reserving it, but counts it in peak_ so the frame's size
  // includes it; NewReg also reserves it. Temporaries are used like a stack: callers save counter_
  // and restore it after an expression.
  if (counter_ >= kRegisterCount) Error("Too many registers used");
  peak_ = std::max(peak_, counter_ + 1);
  return counter_;
}

int TRScriptiler::NewReg() {
  int r = CounterReg();
  ++counter_;
  return r;
}

int TRScriptiler::AddConstant(const TVariant& value) {
  // Constants are never shared: each literal gets its own slot.
  constants_.push_back(value);
  return static_cast<int>(constants_.size()) - 1;
}

int TRScriptiler::LoadConstant(const TVariant& value) {
  int k = AddConstant(value);
  int t = NewReg();
  Emit(opLoadConst, t, k);
  return t;
}

// ---------------------------------------------------------------- names
TIdentListItem* TRScriptiler::Lookup(const std::string& name) const {
  // The innermost scope is tried first: with prefix "F.G." and name "X" the keys tried are
  // "F.G.X", "F.X", then "X".
  std::string prefix = prefix_;
  for (;;) {
    if (TIdentListItem* item = idents_.FindItem(prefix + name)) return item;
    if (prefix.empty()) return nullptr;
    prefix = StripLastScope(prefix);
  }
}

TIdentListItem* TRScriptiler::Declare(const std::string& key, std::unique_ptr<TIdentListItem> item) {
  // FullName keeps the scoped key, which forms the keys of the routine's parameters and RESULT.
  item->FullName = key;
  return idents_.AddItem(key, std::move(item));
}

std::string TRScriptiler::ScanDottedName(const TScriptToken& first) {
  std::string name = first.Text;
  // Takes each following "." and identifier, so "A.B.C" comes back as "A.B.C" with its dots.
  while (Is(PeekToken(), '.')) {
    ScanToken();
    TScriptToken t = ScanToken();
    if (t.Kind != tkIdent) Error("Identifier expected");
    name += "." + t.Text;
  }
  return name;
}

// ---------------------------------------------------------------- declarations
void TRScriptiler::ParseDeclarations() {
  for (;;) {
    switch (PeekToken().Kind) {
      case rwBegin:
      // Stops at BEGIN or END without consuming it. INTERFACE and IMPLEMENTATION are only skipped.
      case rwEnd: return;
      case rwLabel: ParseLabelSection(); break;
      case rwVar: ParseVarSection(); break;
      case rwType: ParseTypeSection(); break;
      case rwUses: ParseUses(); break;
      case rwInterface:
      case rwImplementation: ScanToken(); break;
      case rwProcedure:
      case rwFunction: ParseRoutine(false); break;
      default: ScanToken(); Error("Error in declaration block");
    }
  }
}

void TRScriptiler::ParseLabelSection() {
  ScanToken();
  for (;;) {
    TScriptToken t = ScanToken();
    if (t.Kind != tkIdent) Error("Label name expected");
    std::string key = prefix_ + t.Text;
    int at;
    if (labelNames_.Find(key, at)) Error("Label <" + t.Text + "> already defined");
    // Label names are scoped by prefix_. The stored object is the label's index.
    labelNames_.AddObject(key, static_cast<std::intptr_t>(NewLabel()));
    t = ScanToken();
    if (Is(t, ',')) continue;
    if (Is(t, ';')) break;
    Error("Comma or delimeter expected");
  }
}

void TRScriptiler::ParseVarSection() {
  ScanToken();
  do {
    // A var section runs until the next reserved word, such as BEGIN, VAR or PROCEDURE.
    ParseVarDeclaration();
  } while (!IsReserved(PeekToken().Kind));
}

void TRScriptiler::ParseVarDeclaration() {
  std::vector<TIdentListItem*> declared;
  for (;;) {
    TScriptToken t = ScanToken();
    if (t.Kind != tkIdent) Error("Variable name expected");
    // Lookup also searches outer scopes, so a local can't reuse the name of any outer variable or
    // routine.
    if (Lookup(t.Text)) Error("Variable <" + t.Text + "> already defined");
    if (static_cast<int>(declared.size()) >= kMaxNamesPerDeclaration) Error("Too many names in one declaration");
    auto item = std::make_unique<TIdentListItem>();
    // Each variable gets a fixed register from the shared counter, in declaration order.
    // RelocateTemporaries assumes all of these lie below the main frame's start.
    item->Value = NewReg();
    declared.push_back(Declare(prefix_ + t.Text, std::move(item)));
    t = ScanToken();
    if (Is(t, ',')) continue;
    if (Is(t, ':')) break;
    Error("Error in variable declaration block");
  }
  TScriptToken type = ScanToken();
  // The type is one token, kept unchecked as a name. Host-class lookups for "V.M" calls use it
  // later.
  for (TIdentListItem* item : declared) item->TypeName = type.Text;
  if (!Is(ScanToken(), ';')) Error("Operator delimeter expected");
}

void TRScriptiler::ParseTypeSection() {
  ScanToken();
  while (PeekToken().Kind == tkIdent) {
    std::string name = ScanToken().Text;
    if (!Is(ScanToken(), '=')) Error(name + " declaration  error");
    TScriptToken t = ScanToken();
    if (t.Kind != rwClass && t.Kind != rwRecord) Error("Only class declarations allowed");
    std::string parent;
    if (Is(PeekToken(), '(')) {
      ScanToken();
      t = ScanToken();
      if (t.Kind != tkIdent) Error("Parent name expected");
      parent = t.Text;
      if (!Is(ScanToken(), ')')) Error(") Expected");
    }
    // Only the last type's parent name stays in parentClass_.
    parentClass_ = parent;
    // "TA = class;" declares nothing further and parses no body.
    if (Is(PeekToken(), ';')) {
      ScanToken();
      continue;
    }
    ParseClassBody(name);
  }
}

void TRScriptiler::ParseClassBody(const std::string& className) {
  std::string saved = prefix_;
  // Members are keyed as "CLASS.MEMBER", so a method declared here becomes a routine such as
  // "TA.RUN" whose body must later be written under that dotted name.
  prefix_ = saved + className + ".";
  for (;;) {
    switch (PeekToken().Kind) {
      case rwEnd:
        ScanToken();
        if (!Is(ScanToken(), ';')) Error("Operator delimeter expected");
        prefix_ = saved;
        return;
      case rwPrivate:
      case rwPublic:
      case rwProtected:
      case rwPublished: ScanToken(); break;
      case rwProperty: ScanToken(); Error("Properties not implemented");
      case rwProcedure:
      case rwFunction: ParseRoutine(true); break;
      case tkIdent: ParseVarDeclaration(); break;
      default: ScanToken(); Error("Error in declaration block");
    }
  }
}

void TRScriptiler::ParseUses() {
  ScanToken();
  for (;;) {
    if (ScanToken().Kind != tkIdent) Error("Identifier expected");
    if (!Is(PeekToken(), ',')) break;
    ScanToken();
  }
  // Consumes the token after the last name, normally ";", without checking it.
  ScanToken();
}

void TRScriptiler::ParseRoutine(bool inClass) {
  Nest nest(*this);
  bool isFunction = ScanToken().Kind == rwFunction;
  TScriptToken t = ScanToken();
  if (t.Kind != tkIdent) Error("Identifier expected");
  std::string fullName = prefix_ + ScanDottedName(t);
  // An exact-key lookup, without outer scopes. An existing routine under the same full name means
  // this heading brings the body of a forward or class declaration.
  TIdentListItem* routine = idents_.FindItem(fullName);
  bool completing = routine != nullptr;
  if (routine && !routine->IsRoutine) Error("Variable <" + fullName + "> already defined");
  if (!completing) {
    auto item = std::make_unique<TIdentListItem>();
    item->IsRoutine = true;
    // A routine's Value is its entry label, not a register.
    item->Value = NewLabel();
    routine = Declare(fullName, std::move(item));
    // Node indexes routines_, callees_ and routineFrames_, which grow together.
    routine->Node = static_cast<int>(routines_.size());
    routines_.push_back(routine);
    callees_.emplace_back();
    routineFrames_.emplace_back();
    // Parameters are stored only at the first heading. A later heading's parameter list is parsed
    // for syntax only.
    if (Is(PeekToken(), '(')) ParseParameters(routine, true);
    if (isFunction && Is(PeekToken(), ':')) {
      ScanToken();
      routine->TypeName = ScanToken().Text;
    }
    auto result = std::make_unique<TIdentListItem>();
    result->Value = NewReg();
    // Procedures get a RESULT register too, so ScriptCall always finds one.
    Declare(fullName + ".RESULT", std::move(result));
  } else if (Is(PeekToken(), '(')) {
    ParseParameters(routine, false);
  }
  if (!Is(ScanToken(), ';')) Error("Operator delimeter expected");
  // Up to two directives, each followed by ";".
  for (int directives = 0; directives < 2; ++directives) {
    int k = PeekToken().Kind;
    if (k != rwVirtual && k != rwOverride && k != rwDynamic && k != rwAbstract && k != rwStdcall) break;
    ScanToken();
    if (!Is(ScanToken(), ';')) Error("Operator delimeter expected");
  }
  // A class member has only its heading here; its body comes later in the declarations.
  if (inClass) return;
  if (PeekToken().Kind == rwForward) {
    ScanToken();
    if (!Is(ScanToken(), ';')) Error("Operator delimeter expected");
    return;
  }
  std::string saved = prefix_;
  // The body's scope is the routine's full name, so its locals are "F.X" and a nested routine
  // becomes "F.G".
  prefix_ = fullName + ".";
  compiling_.push_back(routine);
  // Nested routines are compiled before the body, so their code comes first. The entry label is
  // placed after them, so a call lands on this routine's own body.
  ParseDeclarations();
  Place(routine->Value);
  Reference(routine->Value);
  routine->Defined = true;
  // The frame starts after the local declarations, so its temporaries lie above every local
  // register.
  BeginFrame();
  ParseCompound();
  if (!Is(ScanToken(), ';')) Error("Operator delimeter expected");
  prefix_ = saved;
  compiling_.pop_back();
  Emit(opReturn);
  // The frame records the body's code range and its temporary range for RelocateTemporaries.
  routineFrames_[static_cast<std::size_t>(routine->Node)] = EndFrame();
}

void TRScriptiler::ParseParameters(TIdentListItem* routine, bool store) {
  ScanToken();  // (
  for (;;) {
    TScriptToken t = ScanToken();
    bool byRef = false;
    // "var" marks a by-reference parameter. "const" is accepted and treated as by value.
    if (t.Kind == rwVar) {
      byRef = true;
      t = ScanToken();
    } else if (t.Kind == rwConst) {
      t = ScanToken();
    }
    if (t.Kind != tkIdent) Error("Method parameters declaration error");
    std::vector<std::string> names{t.Text};
    while (Is(PeekToken(), ',')) {
      ScanToken();
      t = ScanToken();
      if (t.Kind != tkIdent) Error("Method parameters declaration error");
      names.push_back(t.Text);
    }
    if (!Is(ScanToken(), ':')) Error("Method declaration error");
    ScanToken();  // the type, a name only
    if (store) {
      for (const std::string& name : names) {
        if (routine->ParamCount >= kMaxRoutineParams) Error("Too many parameters");
        std::string key = routine->FullName + "." + name;
        if (idents_.FindItem(key)) Error("Variable <" + name + "> already defined");
        auto item = std::make_unique<TIdentListItem>();
        item->Value = NewReg();
        Declare(key, std::move(item));
        // ByRef is indexed by position, and ParamCount never exceeds kMaxRoutineParams thanks to
        // the check above.
        routine->ByRef[routine->ParamCount++] = byRef;
        routine->ParamNames.push_back(name);
      }
    }
    t = ScanToken();
    if (Is(t, ';')) continue;
    if (Is(t, ')')) break;
    Error("Method parameters declaration error");
  }
}

// ---------------------------------------------------------------- statements
void TRScriptiler::ParseCompound() {
  TScriptToken t = ScanToken();
  // A lone END is accepted as an empty compound statement.
  if (t.Kind == rwEnd) return;
  if (t.Kind != rwBegin) Error("BEGIN expected");
  ParseStatements(rwEnd);
  if (ScanToken().Kind != rwEnd) Error("END expected");
}

void TRScriptiler::ParseStatements(int terminator) {
  for (;;) {
    int kind = PeekToken().Kind;
    if (kind == terminator || kind == tkEnd) return;
    // Only a label mark such as "L:" returns true, so "L: X := 1" needs no ";" after the mark.
    if (ParseStatement()) continue;  // a label mark needs no separator
    const TScriptToken& t = PeekToken();
    if (Is(t, ';')) {
      ScanToken();
      continue;
    }
    if (t.Kind == rwEnd || t.Kind == rwUntil) continue;
    Error("Operator delimeter expected");
  }
}

TRScriptiler::Nest::Nest(TRScriptiler& c) : c_(c) {
  // The depth grows with each Nest made. Passing 256 raises an error.
  if (++c_.depth_ > kMaxNesting) c_.Error("Nesting too deep");
}

bool TRScriptiler::ParseStatement() {
  Nest nest(*this);
  switch (PeekToken().Kind) {
    case tkIdent: return ParseNameStatement();
    case rwGoto: ParseGoto(); return false;
    case rwBegin: ParseCompound(); return false;
    case rwIf: ParseIf(); return false;
    case rwWhile: ParseWhile(); return false;
    case rwRepeat: ParseRepeat(); return false;
    case rwFor: ParseFor(); return false;
    default: Error("Unknown identifier: " + ScanToken().Value());
  }
}

bool TRScriptiler::ParseNameStatement() {
  std::string name = ScanDottedName(ScanToken());
  // After a name, ":" followed by "=" is an assignment; ":" alone marks a label, placed at the
  // current code address.
  if (Is(PeekToken(), ':')) {
    ScanToken();
    if (Is(PeekToken(), '=')) {
      ScanToken();
      ParseAssignment(name);
      return false;
    }
    int at;
    if (!labelNames_.Find(prefix_ + name, at)) Error("Label <" + name + "> not defined");
    Place(static_cast<int>(labelNames_.Objects(at)));
    return true;
  }
  ParseCallStatement(name);
  return false;
}

void TRScriptiler::ParseAssignment(const std::string& name) {
  TIdentListItem* v = Lookup(name);
  // The target is resolved in this order: a script variable, a host variable, then a native
  // setter.
  if (v && !v->IsRoutine) {
    int saved = counter_;
    int r = Expression();
    // The temporaries are released, but r is still read by the move emitted next, and nothing is
    // allocated in between.
    counter_ = saved;
    Emit(opMove, v->Value, r);
    return;
  }
  int set, id;
  if (FindHostVariable(name, host_, set, id)) {
    int saved = counter_;
    int r = Expression();
    counter_ = saved;
    // The source register goes in the following operand word, which RelocateTemporaries moves.
    Emit(opSetVar, id, set);
    EmitWord(opOperand, r, 0);
    return;
  }
  // A property setter: the native of the name followed by "_SET".
  std::string key = name + "_SET";
  int savedState = objectState_;
  int entry = -1;
  {
    // Resolve without raising, so that a missing setter reports the variable.
    std::string head, tail;
    std::string candidate = key;
    int state = objectState_;
    // For "V.P" where V is a variable whose type is a host class, the setter tried is "TYPE.P_SET"
    // with V's register as the object. E.g. V of type "TA" tries "TA.P_SET". A dotted name that
    // doesn't fit gives state -1, meaning no object.
    if (SplitAtChar(name, '.', head, tail)) {
      TIdentListItem* first = Lookup(head);
      std::string parent;
      if (first && !first->IsRoutine && FindHostClass(first->TypeName, parent)) {
        candidate = first->TypeName + "." + tail + "_SET";
        state = first->Value;
      } else {
        state = -1;
      }
    }
    // Walks up the parent classes at most 64 times: if "TA.P_SET" is absent and TA's parent is TB,
    // "TB.P_SET" is tried next.
    for (int guard = 0; guard < 64 && entry < 0; ++guard) {
      entry = FunList().IndexOfEntry(candidate);
      if (entry >= 0) break;
      std::string cls, rest, parent;
      if (!SplitAtChar(candidate, '.', cls, rest) || !FindHostClass(cls, parent)) break;
      candidate = parent + "." + rest;
    }
    // objectState_ changes only when a setter is found, so a failure reports the variable with the
    // earlier state restored.
    if (entry >= 0) objectState_ = state;
  }
  if (entry < 0) {
    objectState_ = savedState;
    Error("Variable <" + name + "> not defined");
  }
  int state = objectState_;
  int saved = counter_;
  int r = Expression();
  // The object is loaded after the value is evaluated, right before the call, so the value's own
  // calls can't replace it.
  if (state >= 0) Emit(opObjectFromReg, state);
  Emit(opCallNative, CounterReg(), entry);
  // The value register goes in the op field of the single operand word, the same layout NativeCall
  // uses for a first argument.
  EmitWord(r, 0, 0);
  counter_ = saved;
}

void TRScriptiler::ParseCallStatement(const std::string& name) {
  // Script routines and variables take precedence over natives of the same name.
  if (TIdentListItem* item = Lookup(name)) {
    if (!item->IsRoutine) Error("Variable Result not found for " + name);
    ScriptCall(item, false);
    return;
  }
  // In a statement, a "_VET" native is preferred over the plain one.
  NativeCall(ResolveNative(name, true), false);
}

void TRScriptiler::ParseIf() {
  ScanToken();
  int saved = counter_;
  int r = Expression();
  counter_ = saved;
  if (ScanToken().Kind != rwThen) Error("THEN expected");
  int f = NewLabel();
  Reference(f);
  Emit(opJumpFalse, r, f);
  ParseStatement();
  const TScriptToken& t = PeekToken();
  // Without ELSE, the false label falls just after the then-branch.
  if (Is(t, ';') || t.Kind == rwEnd) {
    Place(f);
    return;
  }
  if (t.Kind != rwElse) Error("ELSE expected");
  ScanToken();
  int e = NewLabel();
  Reference(e);
  // The then-branch jumps over the else-branch.
  Emit(opJump, e);
  Place(f);
  ParseStatement();
  Place(e);
}

void TRScriptiler::ParseWhile() {
  ScanToken();
  int top = NewLabel();
  Reference(top);
  Place(top);
  int exit = NewLabel();
  Reference(exit);
  int saved = counter_;
  // The condition is evaluated again on each pass, since the top label is placed before it.
  int r = Expression();
  counter_ = saved;
  if (ScanToken().Kind != rwDo) Error("DO expected");
  Emit(opJumpFalse, r, exit);
  ParseStatement();
  Emit(opJump, top);
  Place(exit);
}

void TRScriptiler::ParseRepeat() {
  ScanToken();
  int top = NewLabel();
  Reference(top);
  Place(top);
  ParseStatements(rwUntil);
  if (ScanToken().Kind != rwUntil) Error("UNTIL Expected");
  int saved = counter_;
  int r = Expression();
  counter_ = saved;
  // The loop jumps back while the condition is false, so it ends once the condition holds.
  Emit(opJumpFalse, r, top);
}

void TRScriptiler::ParseFor() {
  ScanToken();
  TScriptToken t = ScanToken();
  if (t.Kind != tkIdent) Error("Variable name expected");
  TIdentListItem* v = Lookup(t.Text);
  if (!v || v->IsRoutine) Error("Variable <" + t.Text + "> not defined");
  if (!Is(ScanToken(), ':')) Error("Colon expected");
  if (!Is(ScanToken(), '=')) Error("= expected");
  int saved = counter_;
  int r = Expression();
  counter_ = saved;
  int direction = 0;
  t = ScanToken();
  if (t.Kind == rwTo) direction = 1;
  else if (t.Kind == rwDownTo) direction = -1;
  // The start value is stored once, before the top label. The final bound is evaluated again on
  // every pass.
  Emit(opMove, v->Value, r);
  int top = NewLabel(), exit = NewLabel();
  Reference(top);
  Reference(exit);
  Place(top);
  int k = counter_;
  int f = Expression();
  int c = CounterReg();
  Emit(opMove, c, v->Value);
  Emit(direction >= 0 ? opLe : opGe, c, f);
  Emit(opJumpFalse, c, exit);
  counter_ = k;
  if (ScanToken().Kind != rwDo) Error("DO expected");
  if (direction == 0) Error("TO or DOWNTO expected");
  ParseStatement();
  // The step is always 1 up or down, applied after the body.
  Emit(direction > 0 ? opInc : opDec, v->Value);
  Emit(opJump, top);
  Place(exit);
}

void TRScriptiler::ParseGoto() {
  ScanToken();
  TScriptToken t = ScanToken();
  if (t.Kind != tkIdent) Error("Label name expected");
  int at;
  // The label must be declared under the current prefix exactly; outer scopes are not searched.
  if (!labelNames_.Find(prefix_ + t.Text, at)) Error("Label <" + t.Text + "> not defined");
  int label = static_cast<int>(labelNames_.Objects(at));
  Reference(label);
  Emit(opJump, label);
}

// ---------------------------------------------------------------- expressions
int TRScriptiler::Expression() {
  // Binary operations write their result into the left operand's register, which is returned. Only
  // one relation is parsed, so "a = b = c" stops after "a = b".
  int r = SimpleExpression();
  const TScriptToken& t = PeekToken();
  int op = -1;
  if (Is(t, '=')) {
    ScanToken();
    op = opEq;
  } else if (Is(t, '<')) {
    ScanToken();
    // "<>" and "<=" are built from two punctuation tokens, so "< >" with a blank between also
    // reads as "<>".
    const TScriptToken& n = PeekToken();
    if (Is(n, '>')) {
      ScanToken();
      op = opNe;
    } else if (Is(n, '=')) {
      ScanToken();
      op = opLe;
    } else {
      op = opLt;
    }
  } else if (Is(t, '>')) {
    ScanToken();
    if (Is(PeekToken(), '=')) {
      ScanToken();
      op = opGe;
    } else {
      op = opGt;
    }
  }
  if (op >= 0) {
    int s = SimpleExpression();
    Emit(op, r, s);
  }
  return r;
}

int TRScriptiler::SimpleExpression() {
  // Precedence rises from relations here, to + - OR XOR, to * / AND SHL SHR DIV MOD in Term, to
  // the unary operators in Factor.
  int r = Term();
  for (;;) {
    const TScriptToken& t = PeekToken();
    int op;
    if (Is(t, '+')) op = opAdd;
    else if (Is(t, '-')) op = opSub;
    else if (t.Kind == rwOr) op = opOr;
    else if (t.Kind == rwXor) op = opXor;
    else return r;
    ScanToken();
    int s = Term();
    Emit(op, r, s);
  }
}

int TRScriptiler::Term() {
  int r = Factor();
  for (;;) {
    const TScriptToken& t = PeekToken();
    int op;
    if (Is(t, '*')) op = opMul;
    else if (Is(t, '/')) op = opRDiv;
    else if (t.Kind == rwAnd) op = opAnd;
    else if (t.Kind == rwShl) op = opShl;
    else if (t.Kind == rwShr) op = opShr;
    else if (t.Kind == rwDiv) op = opDiv;
    else if (t.Kind == rwMod) op = opMod;
    else return r;
    ScanToken();
    int s = Factor();
    Emit(op, r, s);
  }
}

int TRScriptiler::Factor() {
  Nest nest(*this);
  const int kind = PeekToken().Kind;
  // Adjacent strings and "#n" codes are joined: 'ab'#13#10 gives "ab" followed by CR LF. Codes
  // wrap at 256: #300 gives byte 44.
  if (kind == tkString || kind == '#') {
    std::string s;
    for (;;) {
      const TScriptToken& p = PeekToken();
      if (p.Kind == tkString) {
        s += ScanToken().Text;
      } else if (Is(p, '#')) {
        ScanToken();
        TScriptToken n = ScanToken();
        if (n.Kind != tkNumber) Error("String constant declaration error");
        unsigned v = 0;
        for (char ch : n.Text) v = (v * 10 + static_cast<unsigned>(ch - '0')) & 0xFFu;
        s += static_cast<char>(v);
      } else {
        break;
      }
    }
    // A string longer than 255 bytes sets the flag, and WriteProgram writes it in the long-string
    // form.
    if (s.size() > 255) hasLongStrings_ = true;
    return LoadConstant(TVariant::Str(std::move(s)));
  }
  switch (kind) {
    case tkNumber: {
      TScriptToken t = ScanToken();
      // "12.5" scans as the number "12", ".", and "5", and is rejoined here.
      if (Is(PeekToken(), '.')) {
        ScanToken();
        TScriptToken f = ScanToken();
        TVariant real;
        if (f.Kind != tkNumber || !ParseScriptNumber(t.Text + "." + f.Text, real))
          Error("Real constant declaration error");
        return LoadConstant(TVariant::Real(real.ToDouble()));
      }
      std::int64_t v = 0;
      for (char ch : t.Text) {
        if (!IsDigit(static_cast<unsigned char>(ch))) Error("Bad identifier <" + t.Text + ">");
        v = v * 10 + (ch - '0');
        // The check runs at each digit, so the largest literal is 2147483647 and "2147483648" is
        // an error.
        if (v > INT32_MAX) Error("Integer constant out of range");
      }
      return LoadConstant(TVariant::Int(static_cast<std::int32_t>(v)));
    }
    case '$': {
      ScanToken();
      TScriptToken n = ScanToken();
      if (n.Kind != tkNumber) Error("Hex constant declaration error");
      // E.g. "$1F" gives 31. Digits that don't fit 32 bits give 0, as HexValue returns.
      return LoadConstant(TVariant::Int(HexValue(n.Text)));
    }
    case tkHexLiteral: return LoadConstant(TVariant::Int(HexValue(ScanToken().Text)));
    // The named constant's value is copied into the program at compile time.
    case tkConstant: return LoadConstant(ResConstList().Value(ScanToken().Constant));
    case rwTrue: ScanToken(); return LoadConstant(TVariant::Bool(true));
    case rwFalse: ScanToken(); return LoadConstant(TVariant::Bool(false));
    // nil compiles as the integer 0.
    case rwNil: ScanToken(); return LoadConstant(TVariant::Int(0));
    case '(': {
      ScanToken();
      int r = Expression();
      if (!Is(ScanToken(), ')')) Error(") expected");
      return r;
    }
    case '+': ScanToken(); return Factor();
    case '-': {
      ScanToken();
      int r = Factor();
      // Unary minus and NOT work in place on the factor's register.
      Emit(opNeg, r);
      return r;
    }
    case rwNot: {
      ScanToken();
      int r = Factor();
      Emit(opNot, r);
      return r;
    }
    case '[': ScanToken(); return ArrayBuild(true);
    case tkIdent: return NameFactor(ScanDottedName(ScanToken()));
    default: Error("Operand expected but " + ScanToken().Value() + " found");
  }
}

int TRScriptiler::NameFactor(const std::string& name) {
  const TScriptToken& next = PeekToken();
  // A "(" or "[" after a name skips the variable and host-variable lookups and compiles a call.
  bool callSyntax = Is(next, '(') || Is(next, '[');
  TIdentListItem* item = Lookup(name);
  if (!callSyntax) {
    if (item) {
      if (item->IsRoutine) Error("Invalid procedure usage");
      // The variable is copied into a new temporary, because operators write into their left
      // register and would otherwise change the variable.
      int t = NewReg();
      Emit(opMove, t, item->Value);
      return t;
    }
    int set, id;
    if (FindHostVariable(name, host_, set, id)) {
      int t = NewReg();
      Emit(opGetVar, id, set);
      EmitWord(opOperand, t, 0);
      return t;
    }
  }
  if (item && item->IsRoutine) return ScriptCall(item, true);
  return NativeCall(ResolveNative(name, false), true);
}

// Array constructor: `bracketed` after "[" (closed by "]"); otherwise the
// elements of an array parameter written without brackets, ended by ")" or
// "]" (left for the caller).
int TRScriptiler::ArrayBuild(bool bracketed) {
  // The array register is reserved first, so it lies below the element registers. The elements
  // stay reserved until the array is filled.
  int r = NewReg();
  std::vector<int> elements;
  auto closes = [&](const TScriptToken& t) { return Is(t, ']') || (!bracketed && Is(t, ')')); };
  if (!closes(PeekToken())) {
    for (;;) {
      if (static_cast<int>(elements.size()) >= kMaxArrayElements) Error("Too many elements in array constructor");
      elements.push_back(Expression());
      if (!Is(PeekToken(), ',')) break;
      ScanToken();
    }
  }
  if (bracketed) {
    TScriptToken t = ScanToken();
    if (!Is(t, ']')) Error("] expected but " + t.Value() + " found");
  }
  int n = static_cast<int>(elements.size());
  // Element 0 holds the count and elements 1..n the values. Each opArrayPut names an element index
  // and a source register, and its operand word names the array.
  Emit(opMakeArray, r, n);
  int k = AddConstant(TVariant::Int(n));
  // The count is loaded into the top register, which ++counter_ then reserves so the next element
  // puts can't reuse it.
  int t = CounterReg();
  Emit(opLoadConst, t, k);
  Emit(opArrayPut, 0, t);
  EmitWord(opOperand, r, 0);
  ++counter_;
  for (int i = 0; i < n; ++i) {
    // E.g. "[7, 8]": n=2; element 0 gets 2, element 1 the register holding 7, element 2 the one
    // holding 8.
    Emit(opArrayPut, i + 1, elements[static_cast<std::size_t>(i)]);
    EmitWord(opOperand, r, 0);
  }
  return r;
}

void TRScriptiler::RecordCall(TIdentListItem* callee) {
  // Calls from the main body are only recorded as roots. The main body is not a routine node, so
  // no cycle can pass through it.
  if (compiling_.empty()) {
    if (std::find(mainCallees_.begin(), mainCallees_.end(), callee->Node) == mainCallees_.end())
      mainCallees_.push_back(callee->Node);
    return;
  }
  // The edge starts at the innermost routine being compiled.
  int from = compiling_.back()->Node, to = callee->Node;
  auto& out = callees_[static_cast<std::size_t>(from)];
  if (std::find(out.begin(), out.end(), to) != out.end()) return;
  // A new edge closes a cycle when the callee already reaches the caller.
  std::vector<bool> seen(routines_.size(), false);
  std::vector<int> stack{to};
  while (!stack.empty()) {
    int n = stack.back();
    stack.pop_back();
    if (n == from) Error("Recursive call of <" + callee->FullName + ">");
    if (seen[static_cast<std::size_t>(n)]) continue;
    seen[static_cast<std::size_t>(n)] = true;
    for (int m : callees_[static_cast<std::size_t>(n)]) stack.push_back(m);
  }
  out.push_back(to);
}

int TRScriptiler::ScriptCall(TIdentListItem* routine, bool inExpression) {
  int saved = counter_;
  std::vector<std::pair<int, int>> writeBack;  // (variable, parameter)
  if (routine->ParamCount > 0) {
    if (!Is(ScanToken(), '(')) Error("( expected");
    for (int i = 0; i < routine->ParamCount; ++i) {
      if (i > 0 && !Is(ScanToken(), ',')) Error("Comma expected");
      std::string paramKey = routine->FullName + "." + routine->ParamNames[static_cast<std::size_t>(i)];
      TIdentListItem* param = idents_.FindItem(paramKey);
      if (!param) Error("Procedure " + paramKey + " not found");
      int arg;
      // A by-reference argument must be one plain variable name. Its value is copied into the
      // parameter and copied back after the call.
      if (routine->ByRef[i]) {
        TScriptToken t = ScanToken();
        if (t.Kind != tkIdent) Error("Variable name expected");
        TIdentListItem* v = Lookup(t.Text);
        if (!v || v->IsRoutine) Error("Variable <" + t.Text + "> not defined");
        arg = v->Value;
        writeBack.emplace_back(arg, param->Value);
      } else {
        arg = Expression();
      }
      // Parameters are fixed registers, so another activation of the same routine would overwrite
      // them; RecordCall rejects such cycles.
      Emit(opMove, param->Value, arg);
    }
    if (!Is(ScanToken(), ')')) Error(") expected");
  }
  // The argument temporaries are released once their values are in the parameter registers.
  counter_ = saved;
  RecordCall(routine);
  Reference(routine->Value);
  Emit(opCall, routine->Value);
  for (const auto& [var, param] : writeBack) Emit(opMove, var, param);
  TIdentListItem* result = idents_.FindItem(routine->FullName + ".RESULT");
  if (!result) Error("Variable Result not found for " + routine->FullName);
  // In a statement the RESULT register is returned without a copy.
  if (!inExpression) return result->Value;
  // Inside an expression RESULT is copied, so operators that write into their left register leave
  // it unchanged.
  int t = NewReg();
  Emit(opMove, t, result->Value);
  return t;
}

int TRScriptiler::ResolveNative(const std::string& name, bool statement) {
  std::string candidate = name;
  std::string head, tail;
  // A dotted name whose head is a variable of a host class is rewritten to "TYPE.TAIL", with the
  // variable's register as the object. Any other dotted name sets state -1.
  if (SplitAtChar(name, '.', head, tail)) {
    TIdentListItem* first = Lookup(head);
    std::string parent;
    if (first && !first->IsRoutine && FindHostClass(first->TypeName, parent)) {
      candidate = first->TypeName + "." + tail;
      objectState_ = first->Value;
    } else {
      objectState_ = -1;
    }
  }
  const std::string firstTried = candidate;
  for (int guard = 0; guard < 64; ++guard) {
    if (statement) {
      // In a statement, "NAME_VET" is preferred at every level of the parent walk.
      int vet = FunList().IndexOfEntry(candidate + "_VET");
      if (vet >= 0) return vet;
    }
    int plain = FunList().IndexOfEntry(candidate);
    if (plain >= 0) return plain;
    std::string cls, rest, parent;
    if (!SplitAtChar(candidate, '.', cls, rest) || !FindHostClass(cls, parent)) break;
    // Walks the parent classes at most 64 times, as the setter lookup does.
    candidate = parent + "." + rest;
  }
  // The error names the candidate from before the parent walk.
  Error("Unknown identifier: " + firstTried);
}

int TRScriptiler::NativeCall(int entryIndex, bool inExpression) {
  const TFunListItem* entry = FunList().Entry(entryIndex);
  if (inExpression && entry->Kind == nkProcedure) Error("Invalid procedure usage");
  // Read before the arguments, whose own native calls may overwrite objectState_.
  int state = objectState_;
  int saved = counter_;
  const int n = entry->ParamCount;
  std::vector<int> args;
  if (n > 0) {
    TScriptToken open = ScanToken();
    if (!Is(open, '(') && !Is(open, '[')) Error("( expected");
    for (int i = 0; i < n; ++i) {
      // Parameters without a recorded shape default to psValue.
      std::uint8_t shape = i < static_cast<int>(entry->Shapes.size()) ? entry->Shapes[static_cast<std::size_t>(i)] : std::uint8_t{psValue};
      if (shape != psValue && shape != psVar && shape != psArray && shape != psAssigned)
        Error("Unsupported parameter type");
      // A psAssigned parameter takes no comma, since it follows the closing bracket. E.g. shapes
      // {psValue, psAssigned} read "(2) := X" as the arguments 2 and X.
      if (i > 0 && shape != psAssigned && !Is(ScanToken(), ',')) Error("Comma expected");
      switch (shape) {
        case psValue: args.push_back(Expression()); break;
        case psVar: {
          TScriptToken t = ScanToken();
          if (t.Kind != tkIdent) Error("Variable name expected");
          TIdentListItem* v = Lookup(t.Text);
          if (!v || v->IsRoutine) Error("Variable <" + t.Text + "> not defined");
          args.push_back(v->Value);
          break;
        }
        case psArray:
          // A lone array parameter may be written without brackets: "F(1, 2, 3)" passes an array
          // of three. With more parameters, brackets are required.
          if (n == 1 && !Is(PeekToken(), '[')) {
            args.push_back(ArrayBuild(false));
          } else {
            TScriptToken t = ScanToken();
            if (!Is(t, '[')) Error("[ expected but " + t.Value() + " found");
            args.push_back(ArrayBuild(true));
          }
          break;
        case psAssigned: {
          TScriptToken t = ScanToken();
          if (!Is(t, ')') && !Is(t, ']')) Error(") expected");
          if (!Is(ScanToken(), ':')) Error("Colon expected");
          if (!Is(ScanToken(), '=')) Error("= expected");
          args.push_back(Expression());
          break;
        }
      }
    }
    // After psAssigned the closing bracket has already been consumed.
    std::uint8_t last = entry->Shapes.empty() ? std::uint8_t{psValue} : entry->Shapes[static_cast<std::size_t>(n - 1)];
    if (last != psAssigned) {
      TScriptToken close = ScanToken();
      if (!Is(close, ')') && !Is(close, ']')) Error(") expected");
    }
  }
  // The arguments are released first, so the result register is the lowest one freed and may be
  // the first argument's register.
  counter_ = saved;
  if (state >= 0) Emit(opObjectFromReg, state);
  int result = CounterReg();
  Emit(opCallNative, result, entryIndex);
  // Arguments are packed three per operand word, in op, a, b order, and the last word is padded
  // with 0. E.g. 4 arguments give (a0, a1, a2) and (a3, 0, 0). RelocateTemporaries decodes the
  // same layout from ParamCount.
  for (int k = 0; k < n; k += 3) {
    auto argAt = [&](int i) { return i < n ? args[static_cast<std::size_t>(i)] : 0; };
    EmitWord(argAt(k), argAt(k + 1), argAt(k + 2));
  }
  // The result register is reserved only inside expressions.
  if (inExpression) ++counter_;
  return result;
}

// ---------------------------------------------------------------- driver
void TRScriptiler::LinkCheck() {
  for (const Label& l : labels_)
    if (l.referenced != l.placed) Error("Link Error");
  // A routine declared (forward or in a class) but never given a body would
  // run from code address 0 if called.
  for (const TIdentListItem* r : routines_)
    if (!r->Defined) Error("Link Error");
}

void TRScriptiler::BeginFrame() {
  // peak_ is reset so that only this frame's own highest register counts.
  open_ = Frame{};
  open_.codeStart = static_cast<int>(code_.size());
  open_.tempStart = counter_;
  peak_ = counter_;
}

TRScriptiler::Frame TRScriptiler::EndFrame() {
  open_.codeEnd = static_cast<int>(code_.size());
  // tempEnd is never below tempStart, even for a body that uses no temporaries.
  open_.tempEnd = std::max(peak_, open_.tempStart);
  return open_;
}

void TRScriptiler::RelocateTemporaries() {
  // Every variable was declared before the main program's body began.
  const int variables = mainFrame_.tempStart;
  const std::size_t n = routines_.size();
  // Longest path from the main program through the call graph (no cycle):
  // a routine's temporaries start above those of every code that calls it.
  std::vector<int> base(n, variables);
  std::vector<int> indegree(n, 0);
  for (const auto& out : callees_)
    for (int to : out) ++indegree[static_cast<std::size_t>(to)];
  const int mainTop = mainFrame_.tempEnd;
  // Routines the main body calls start above the main frame's temporaries.
  for (int to : mainCallees_) base[static_cast<std::size_t>(to)] = std::max(base[static_cast<std::size_t>(to)], mainTop);
  std::vector<int> ready;
  // A topological pass, possible because RecordCall keeps the graph acyclic. Each base becomes the
  // largest caller base plus that caller's temporary count. E.g. with main's tempEnd at 15, main
  // calling F (3 temporaries) and F calling G, F starts at 15 and G at 18.
  for (std::size_t i = 0; i < n; ++i)
    if (indegree[i] == 0) ready.push_back(static_cast<int>(i));
  while (!ready.empty()) {
    int r = ready.back();
    ready.pop_back();
    const Frame& f = routineFrames_[static_cast<std::size_t>(r)];
    int top = base[static_cast<std::size_t>(r)] + (f.tempEnd - f.tempStart);
    for (int to : callees_[static_cast<std::size_t>(r)]) {
      base[static_cast<std::size_t>(to)] = std::max(base[static_cast<std::size_t>(to)], top);
      if (--indegree[static_cast<std::size_t>(to)] == 0) ready.push_back(to);
    }
  }
  const TFunList& funs = FunList();
  for (std::size_t r = 0; r < n; ++r) {
    const Frame& f = routineFrames_[r];
    const int delta = base[r] - f.tempStart;
    // The relocated frame must still fit in kRegisterCount registers.
    if (base[r] + (f.tempEnd - f.tempStart) > kRegisterCount) Error("Too many registers used");
    if (delta == 0) continue;
    // Only registers at or above the frame's start move; variables and parameters lie below it and
    // stay.
    auto move = [&](std::int32_t& reg) {
      if (reg >= f.tempStart) reg += delta;
    };
    for (int p = f.codeStart; p < f.codeEnd;) {
      Instr& in = code_[static_cast<std::size_t>(p)];
      int words = 0;
      switch (in.op) {
        // These opcodes carry no registers in a or b.
        case opJump:
        case opCall:
        case opHalt:
        case opReturn:
        case opSetObject: break;
        case opJumpFalse:
        case opLoadConst:
        case opNot:
        case opNeg:
        case opInc:
        case opDec:
        case opObjectFromReg:
        case opMakeArray: move(in.a); break;
        // Their register is in the following operand word's a field.
        case opGetVar:
        case opSetVar:
          move(code_[static_cast<std::size_t>(p) + 1].a);
          words = 1;
          break;
        case opArrayPut:
          move(in.b);
          move(code_[static_cast<std::size_t>(p) + 1].a);
          words = 1;
          break;
        case opCallNative: {
          move(in.a);
          int args = funs.Entry(in.b)->ParamCount;
          // E.g. 4 arguments take (4 + 2) / 3 = 2 operand words.
          words = (args + 2) / 3;
          for (int i = 0; i < args; ++i) {
            Instr& w = code_[static_cast<std::size_t>(p + 1 + i / 3)];
            // i % 3 picks the op, a or b field, matching how NativeCall packs the arguments.
            move(i % 3 == 0 ? w.op : (i % 3 == 1 ? w.a : w.b));
          }
          break;
        }
        default:  // two registers: arithmetic, comparisons, opMove
          move(in.a);
          move(in.b);
      }
      p += 1 + words;
    }
  }
}

void TRScriptiler::WriteProgram() {
  std::string bytes;
  bytes.reserve(12 + constants_.size() * 9 + labels_.size() * 4 + code_.size() * 12);
  // Each 32-bit value is written low byte first.
  auto putI32 = [&](std::int32_t v) {
    auto u = static_cast<std::uint32_t>(v);
    const char b[4] = {static_cast<char>(u & 0xFF), static_cast<char>((u >> 8) & 0xFF),
                       static_cast<char>((u >> 16) & 0xFF), static_cast<char>((u >> 24) & 0xFF)};
    bytes.append(b, 4);
  };
  // The layout is the constant count and the tagged constants, then the label count and each
  // label's address, then the instruction count and each instruction as a, b, op.
  putI32(static_cast<std::int32_t>(constants_.size()));
  for (const TVariant& c : constants_) {
    switch (c.Kind()) {
      case TVarKind::Integer:
        bytes += static_cast<char>(ctInteger);
        putI32(c.RawInt());
        break;
      case TVarKind::Real: {
        bytes += static_cast<char>(ctReal);
        double d = c.RawReal();
        std::uint64_t bits;
        std::memcpy(&bits, &d, sizeof bits);
        // The double's 8 bytes, low byte first.
        for (int k = 0; k < 8; ++k) bytes += static_cast<char>((bits >> (8 * k)) & 0xFF);
        break;
      }
      case TVarKind::String: {
        const std::string& s = c.StrRef();
        if (s.size() <= 255) {
          bytes += static_cast<char>(ctString);
          // A short string has a one-byte length; a long one has a 4-byte length.
          bytes += static_cast<char>(s.size());
        } else {
          hasLongStrings_ = true;
          bytes += static_cast<char>(ctLongString);
          putI32(static_cast<std::int32_t>(s.size()));
        }
        bytes += s;
        break;
      }
      case TVarKind::Boolean:
        bytes += static_cast<char>(ctBoolean);
        bytes += static_cast<char>(c.RawBool() ? 1 : 0);
        break;
      default: Error("Unknown variable type during writing program");
    }
  }
  putI32(static_cast<std::int32_t>(labels_.size()));
  // Jumps and calls carry label indices; this table maps each index to its code address.
  for (const Label& l : labels_) putI32(l.address);
  putI32(static_cast<std::int32_t>(code_.size()));
  for (const Instr& in : code_) {
    putI32(in.a);
    putI32(in.b);
    putI32(in.op);
  }
  out_.WriteString(bytes);
}

void TRScriptiler::Compile() {
  std::uint64_t started = GetTickCount();
  // The first instruction jumps over the routines compiled during the declarations. Its label is
  // placed only once they are done.
  int l0 = NewLabel();
  Reference(l0);
  Emit(opJump, l0);
  int k = PeekToken().Kind;
  if (k == rwProgram || k == rwUnit) {
    ScanToken();
    if (ScanToken().Kind != tkIdent) Error("Program name expected");
    if (!Is(ScanToken(), ';')) Error("Operator delimeter expected");
  }
  ParseDeclarations();
  Place(l0);
  BeginFrame();
  ParseCompound();
  // Consumes the token after the final END, normally ".", without checking it.
  ScanToken();
  Emit(opHalt);
  mainFrame_ = EndFrame();
  // Relocation runs after the link check and before output, so the code is written only after all
  // temporaries have moved.
  LinkCheck();
  RelocateTemporaries();
  WriteProgram();
  if (ScriptCompileLog().LoggingEnabled())
    ScriptCompileLog().AddComponentEntry("Le compilateur de composants",
                                         static_cast<int>(GetTickCount() - started));
}
