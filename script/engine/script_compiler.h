#pragma once
// The script compiler: one pass of recursive descent with one token of
// look-ahead over the source of one program, writing the compiled program
// (constant pool, label table, instructions) to a stream for TBinProg.
//
// The first error stops the compilation: LastScriptError gets
// "Syntax error : <message>.", LastScriptErrorLine its line, the compile log
// gets an entry when logging is on, and ECompilerError is raised with
// "Line:<n> Syntax error : <message>.".
//
// Beyond the grammar, the compiler refuses what the machine could not run
// soundly: more registers, parameters, array elements or names per
// declaration than the machine has, a routine that calls itself directly or
// through others (routines keep their variables in fixed storage), a routine
// declared but never given a body, and an operand that is no operand.
//
// Registers: each variable, parameter and routine result has its own
// register for the whole run; temporaries come from the register counter
// while an expression is compiled. A routine body's temporaries are then
// moved above every variable and above the temporaries of every code that
// calls it (the call graph has no cycle), so a call in the middle of an
// expression never overwrites a value its caller is still holding, and a
// variable declared after a routine never shares a register with it.
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "platform/vcl/classes.h"
#include "script/engine/script_value.h"
#include "services/ini/string_lists.h"

// Program-wide values shared by every script (see script_facade.h).
extern std::string LastScriptError;
extern int LastScriptErrorLine;

// Token kinds.
enum : int {
  tkEnd = 0,
  tkIdent = 256,
  tkString = 257,
  tkNumber = 258,
  tkConstant = 261,
  tkHexLiteral = 262,
  rwProgram = 1000,
  rwLabel = 1001,
  rwGoto = 1002,
  rwVar = 1003,
  rwBegin = 1004,
  rwEnd = 1005,
  rwAnd = 1006,
  rwOr = 1007,
  rwXor = 1008,
  rwNot = 1009,
  rwShl = 1010,
  rwShr = 1011,
  rwDiv = 1012,
  rwMod = 1013,
  rwTrue = 1014,
  rwFalse = 1015,
  rwIf = 1016,
  rwThen = 1017,
  rwElse = 1018,
  rwWhile = 1019,
  rwRepeat = 1020,
  rwUntil = 1021,
  rwFor = 1022,
  rwTo = 1023,
  rwDownTo = 1024,
  rwDo = 1025,
  rwNil = 1027,
  rwInitialization = 1031,
  rwFinalization = 1032,
  rwClass = 1033,
  rwType = 1034,
  rwConstructor = 1035,
  rwDestructor = 1036,
  rwUses = 1037,
  rwUnit = 1038,
  rwInterface = 1039,
  rwImplementation = 1040,
  rwProcedure = 1041,
  rwPrivate = 1042,
  rwPublic = 1043,
  rwProtected = 1044,
  rwPublished = 1045,
  rwFunction = 1046,
  rwConst = 1047,
  rwProperty = 1048,
  rwVirtual = 1049,
  rwOverride = 1050,
  rwDynamic = 1051,
  rwRecord = 1052,
  rwForward = 1053,
  rwIndex = 1054,
  rwRead = 1055,
  rwStored = 1057,
  rwDefault = 1058,
  rwAbstract = 1059,
  rwStdcall = 1069,
};

struct TScriptToken {
  int Kind = tkEnd;
  std::string Text;   // the word upper-cased, the string, the digits
  int Constant = -1;  // index of a named constant
  // The token's value as the error messages show it: the text, or 0 for a
  // punctuation mark and the end of the text, the index for a named constant.
  std::string Value() const;
};

struct TIdentListItem {
  int Value = 0;  // the register of a variable, the label of a routine
  std::string TypeName;
  bool IsRoutine = false;
  int ParamCount = 0;
  bool ByRef[21] = {};
  std::vector<std::string> ParamNames;
  // Compiler bookkeeping.
  std::string FullName;
  bool Defined = false;  // a routine's body was compiled
  int Node = -1;         // a routine's index in the call graph
};

// Declared names with their scope prefix, upper-cased, sorted, searched
// without regard to case; the list owns its items.
class TIdentList : public TFastStringList {
 public:
  TIdentList();
  TIdentListItem* FindItem(const std::string& key) const;
  TIdentListItem* AddItem(const std::string& key, std::unique_ptr<TIdentListItem> item);

 private:
  std::vector<std::unique_ptr<TIdentListItem>> owned_;
};

class TRScriptiler {
 public:
  // Takes the source text from the stream's current position to its end.
  TRScriptiler(TStream& source, TStream& output);
  TRScriptiler(std::string_view source, TStream& output);
  ~TRScriptiler();

  // The host handed to the lookup of host-bound variables.
  void SetHost(const void* host) { host_ = host; }
  // Compiles and writes the output stream; ECompilerError on the first error.
  void Compile();
  // The name in parentheses of the last class declaration, after Compile.
  const std::string& ParentClassName() const { return parentClass_; }
  // True when a string constant is longer than a cache file can hold.
  bool HasLongStrings() const { return hasLongStrings_; }

  // The scanner (one token per call) and its look-ahead.
  TScriptToken ScanToken();
  const TScriptToken& PeekToken();
  // The line of the scanner's read position (1 + line feeds before it).
  int CurrentLine() const;

 private:
  struct Label {
    bool referenced = false;
    bool placed = false;
    std::int32_t address = 0;
  };
  struct CallEdge {
    int from, to;
  };

  [[noreturn]] void Error(const std::string& message);
  TScriptToken ScanRaw();

  // Code.
  int Emit(std::int32_t op, std::int32_t a = 0, std::int32_t b = 0);
  void EmitWord(std::int32_t op, std::int32_t a, std::int32_t b);
  int NewLabel();
  void Reference(int label);
  void Place(int label);
  int NewReg();
  int CounterReg();
  int AddConstant(const TVariant& value);
  int LoadConstant(const TVariant& value);

  // Names.
  TIdentListItem* Lookup(const std::string& name) const;
  TIdentListItem* Declare(const std::string& key, std::unique_ptr<TIdentListItem> item);
  std::string ScanDottedName(const TScriptToken& first);

  // Declarations.
  void ParseDeclarations();
  void ParseLabelSection();
  void ParseVarSection();
  void ParseVarDeclaration();
  void ParseTypeSection();
  void ParseClassBody(const std::string& className);
  void ParseUses();
  void ParseRoutine(bool inClass);
  void ParseParameters(TIdentListItem* routine, bool store);

  // Statements.
  void ParseCompound();
  void ParseStatements(int terminator);
  bool ParseStatement();
  bool ParseNameStatement();
  void ParseAssignment(const std::string& name);
  void ParseCallStatement(const std::string& name);
  void ParseIf();
  void ParseWhile();
  void ParseRepeat();
  void ParseFor();
  void ParseGoto();

  // Expressions.
  int Expression();
  int SimpleExpression();
  int Term();
  int Factor();
  int NameFactor(const std::string& name);
  int ArrayBuild(bool bracketed);
  int ScriptCall(TIdentListItem* routine, bool inExpression);
  int NativeCall(int entryIndex, bool inExpression);
  int ResolveNative(const std::string& name, bool statement);
  void RecordCall(TIdentListItem* callee);

  void LinkCheck();
  void WriteProgram();

  // Nesting of statements and of factors: bounded so that the recursive
  // descent cannot exhaust the stack.
  struct Nest {
    explicit Nest(TRScriptiler& c);
    ~Nest() { --c_.depth_; }
    TRScriptiler& c_;
  };
  int depth_ = 0;

  std::string src_;
  std::size_t pos_ = 0;
  bool hexFlag_ = false;
  // The look-ahead token, kept so that the next scan does not read it again.
  bool peeked_ = false;
  std::size_t peekFrom_ = 0, peekTo_ = 0;
  bool peekFlagFrom_ = false, peekFlagTo_ = false;
  TScriptToken peekToken_;

  TStream& out_;
  const void* host_ = nullptr;
  std::string prefix_;
  int counter_ = 0;
  TIdentList idents_;
  TIdentList labelNames_;
  std::vector<TVariant> constants_;
  std::vector<Label> labels_;
  struct Instr {
    std::int32_t op, a, b;
  };
  std::vector<Instr> code_;
  int objectState_ = -1;  // register of the current object, or -1
  std::string parentClass_;
  bool hasLongStrings_ = false;
  std::vector<TIdentListItem*> routines_;  // every routine declared, by graph node
  std::vector<TIdentListItem*> compiling_; // routines whose bodies are being compiled
  std::vector<std::vector<int>> callees_;  // call graph
  std::vector<int> mainCallees_;

  // Frames: the code of the main program and of each routine body, with the
  // registers its temporaries used. A routine's temporaries are moved at the
  // end so that they never share a register with a variable or with the
  // temporaries of any code that can be active while the routine runs.
  struct Frame {
    int codeStart = 0, codeEnd = 0;
    int tempStart = 0, tempEnd = 0;
  };
  void BeginFrame();
  Frame EndFrame();
  void RelocateTemporaries();
  int peak_ = 0;
  Frame open_;
  std::vector<Frame> routineFrames_;  // by graph node
  Frame mainFrame_;
};
