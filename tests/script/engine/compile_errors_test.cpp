// Compile errors: the exact message, the line, the program-wide error values
// and the compile log.
#include <gtest/gtest.h>

#include "common/test_support.h"
#include "script/engine/compile_log.h"
#include "script/engine/native_registry.h"
#include "script_test_support.h"

namespace {

// Source text reaches the compiler as lines each ended by CR LF, so an error
// found at the end of the text is on the line after the last one.
struct ErrorCase {
  // Each case becomes one test instance, and this name becomes the instance's suffix. Names must
  // therefore stay unique and use only letters, digits and underscores, as GoogleTest requires of
  // parameter names.
  const char* name;
  // The source is built as a std::string rather than a literal, so that cases can be generated
  // with Times and Repeat.
  std::string source;
  const char* message;  // the text between "Syntax error : " and the final "."
  // The expected line is checked twice. It appears in the "Line:N " prefix of the exception text
  // and in LastScriptErrorLine.
  int line;
};

// `n` copies of `part`, separated.
std::string Times(const std::string& part, int n, const std::string& sep) {
  std::string s;
  // The first item gets no separator because i is 0. For example, Times("begin", 3, " ") gives
  // "begin begin begin".
  for (int i = 0; i < n; ++i) s += (i ? sep : "") + part;
  return s;
}

// `part` followed by 0, 1, ... n - 1, separated.
std::string Repeat(const std::string& part, int n, const std::string& sep) {
  std::string s;
  // For example, Repeat("v", 3, ", ") gives "v0, v1, v2". With an empty part it gives "0, 1, 2",
  // which is how the array-constructor cases build element lists.
  for (int i = 0; i < n; ++i) s += (i ? sep : "") + part + std::to_string(i);
  return s;
}

// Each parameterized test calls this before compiling. It adds the test natives plus two functions
// and one constant that only the error cases use.
void RegisterErrorNatives() {
  RegisterTestNatives();
  // The second parameter has the array shape. In array_open, a plain 2 in that position produces
  // "[ expected but 2 found".
  RegisterFunction("TestArr2", [](TNativeCall&) { return TVariant(); }, {psValue, psArray});
  // A psNone shape in a parameter slot is what unsupported_shape needs to reach "Unsupported
  // parameter type".
  RegisterFunction("TestBadShape", [](TNativeCall&) { return TVariant(); }, {psValue, psNone});
  // Using this date-kind constant in an expression is the constant_kind case, which the compiler
  // rejects with "Unknown variable type during writing program".
  RegisterConstant("TESTDATE", TVariant::Date(45000));
}

const ErrorCase kErrors[] = {
    // Scanner.
    {"eof_in_comment", "begin (* open *) end.", "Unexpected EOF in comment block", 2},
    {"eof_in_brace_comment", "begin\n{ open\n end.", "Unexpected EOF in comment block", 4},
    {"eof_in_string", "begin Write('abc end.", "Unexpected EOF in string constant declaration", 2},
    {"bad_identifier_name", "begin x! := 1 end.", "Bad identifier name <X!>", 1},
    {"bad_identifier", "begin Result := 12ab end.", "Bad identifier <12AB>", 1},
    {"real_with_exponent", "begin Result := 1.5E3 end.", "Bad identifier <5E3>", 1},
    // Program and declarations.
    {"program_name", "program ; begin end.", "Program name expected", 1},
    {"program_semicolon", "program P begin end.", "Operator delimeter expected", 1},
    {"const_section", "const x = 1; begin end.", "Error in declaration block", 1},
    {"stray_declaration", "x := 1; begin end.", "Error in declaration block", 1},
    {"label_name", "label 5; begin end.", "Label name expected", 1},
    {"label_twice", "label L, L; begin end.", "Label <L> already defined", 1},
    {"label_separator", "label L begin end.", "Comma or delimeter expected", 1},
    {"variable_name", "var 5: integer; begin end.", "Variable name expected", 1},
    {"variable_twice", "var x: integer;\n  x: integer; begin end.", "Variable <X> already defined", 2},
    {"local_hides_global", "var g: integer; procedure P; var g: integer; begin end; begin end.",
     "Variable <G> already defined", 1},
    {"variable_colon", "var x integer; begin end.", "Error in variable declaration block", 1},
    {"variable_semicolon", "var x: integer begin end.", "Operator delimeter expected", 1},
    {"type_equals", "type TFoo class end; begin end.", "TFOO declaration  error", 1},
    {"type_not_class", "type TFoo = integer; begin end.", "Only class declarations allowed", 1},
    {"parent_name", "type TFoo = class(5) end; begin end.", "Parent name expected", 1},
    {"parent_paren", "type TFoo = class(TBar; begin end.", ") Expected", 1},
    {"property", "type TFoo = class property X; end; begin end.", "Properties not implemented", 1},
    {"class_member_word", "type TFoo = class constructor Create; end; begin end.", "Error in declaration block", 1},
    {"class_to_end_of_text", "type TFoo = class x: integer;", "Error in declaration block", 2},
    {"routine_name", "procedure ; begin end.", "Identifier expected", 1},
    {"parameter_group", "procedure P(5); begin end; begin end.", "Method parameters declaration error", 1},
    {"parameter_colon", "procedure P(a integer); begin end; begin end.", "Method declaration error", 1},
    {"completion_repeats_result_type", "function F: integer; forward; function F: integer; begin end; begin end.",
     "Operator delimeter expected", 1},
    // Statements.
    {"unknown_statement_line_12", "begin\n\n\n\n\n\n\n\n\n\n\n  foo\nend.", "Unknown identifier: FOO", 12},
    {"empty_statement", "begin Write('a');; end.", "Unknown identifier: 0", 1},
    {"statement_separator", "begin Write('a') Write('b') end.", "Operator delimeter expected", 1},
    {"end_expected", "begin Write('a');", "END expected", 2},
    {"separator_at_end_of_text", "begin Write('a')", "Operator delimeter expected", 1},
    {"variable_as_statement", "var x: integer; begin x end.", "Variable Result not found for X", 1},
    {"assign_undeclared", "begin x := 1 end.", "Variable <X> not defined", 1},
    {"label_mark_undeclared", "begin L: end.", "Label <L> not defined", 1},
    {"goto_name", "begin goto 5 end.", "Label name expected", 1},
    {"goto_undeclared", "begin goto L end.", "Label <L> not defined", 1},
    {"then", "begin if 1 Write('a') end.", "THEN expected", 1},
    {"else_before_until", "begin repeat if 1 = 1 then Write('a') until True end.", "ELSE expected", 1},
    {"while_do", "begin while 1 Write('a') end.", "DO expected", 1},
    {"until", "begin repeat Write('a');", "UNTIL Expected", 2},
    {"for_variable_name", "begin for 5 := 1 to 2 do Write('a') end.", "Variable name expected", 1},
    {"for_variable_undeclared", "begin for i := 1 to 2 do Write('a') end.", "Variable <I> not defined", 1},
    {"for_colon", "var i: integer; begin for i = 1 to 2 do Write('a') end.", "Colon expected", 1},
    {"for_equals", "var i: integer; begin for i : 1 to 2 do Write('a') end.", "= expected", 1},
    {"for_direction_after_do", "var i: integer; begin for i := 1 upto 2 do Write('a') end.",
     "TO or DOWNTO expected", 1},
    {"for_do_before_direction", "var i: integer; begin for i := 1 upto 2 Write('a') end.", "DO expected", 1},
    // Calls.
    {"native_without_parens", "begin Write end.", "( expected", 1},
    {"native_close", "begin Write('a' end.", ") expected", 1},
    {"native_comma", "begin Write(TestJoin4('a'; 'b', 'c', 'd')) end.", "Comma expected", 1},
    {"array_open", "begin TestArr2(1, 2) end.", "[ expected but 2 found", 1},
    {"array_close", "begin Result := [1, 2 end.", "] expected but END found", 1},
    {"unsupported_shape", "begin TestBadShape(1, 2) end.", "Unsupported parameter type", 1},
    {"procedure_in_expression", "begin Result := Write('a') end.", "Invalid procedure usage", 1},
    {"routine_in_expression", "function F: integer; begin end; begin Result := F end.", "Invalid procedure usage", 1},
    {"by_reference_needs_variable", "begin TestSwap(1, 2) end.", "Variable name expected", 1},
    {"by_reference_undeclared", "begin TestSwap(a, b) end.", "Variable <A> not defined", 1},
    {"unknown_native", "begin Result := Nothing(1) end.", "Unknown identifier: NOTHING", 1},
    {"unknown_method_names_class", "var c: TTestCounter; begin c.Nope end.", "Unknown identifier: TTESTCOUNTER.NOPE", 1},
    // Literals.
    {"char_code", "begin Write(#'a') end.", "String constant declaration error", 1},
    {"hex_needs_digit_first", "begin Result := $FF end.", "Hex constant declaration error", 1},
    {"real_fraction", "begin Result := 1.x end.", "Real constant declaration error", 1},
    {"constant_kind", "begin Result := TESTDATE end.", "Unknown variable type during writing program", 1},
    // Link check.
    {"label_never_jumped", "label L; begin L: Write('a') end.", "Link Error", 1},
    // Faults the compiler refuses.
    {"operand_expected", "begin Result := ; end.", "Operand expected but 0 found", 1},
    {"operand_expected_word", "begin Result := then end.", "Operand expected but THEN found", 1},
    {"integer_out_of_range", "begin Result := 2147483648 end.", "Integer constant out of range", 1},
    {"forward_never_defined", "procedure P; forward; begin end.", "Link Error", 1},
    {"forward_called_never_defined", "procedure P; forward; begin P end.", "Link Error", 1},
    {"class_method_never_defined", "type TFoo = class procedure M; end; begin TFoo.M end.", "Link Error", 1},
    {"direct_recursion", "procedure P;\nbegin\n  P\nend;\nbegin end.", "Recursive call of <P>", 3},
    {"mutual_recursion", "procedure B; forward; procedure A; begin B end;\nprocedure B; begin A end; begin end.",
     "Recursive call of <A>", 2},
    {"recursion_through_function",
     "function F(n: integer): integer; begin if n > 0 then Result := F(n - 1) else Result := 0 end; begin end.",
     "Recursive call of <F>", 1},
    {"too_many_parameters", "procedure P(" + Repeat("p", 22, ", ") + ": integer); begin end; begin end.",
     "Too many parameters", 1},
    {"too_many_names", "var " + Repeat("v", 202, ", ") + ": integer; begin end.", "Too many names in one declaration", 1},
    {"too_many_elements", "begin Result := [" + Repeat("", 202, ", ") + "] end.", "Too many elements in array constructor",
     1},
    {"too_many_registers",
     "var " + Repeat("a", 200, ", ") + ": integer;\nvar " + Repeat("b", 200, ", ") + ": integer;\nvar " +
         Repeat("c", 200, ", ") + ": integer;\nvar " + Repeat("d", 200, ", ") + ": integer;\nvar " +
         Repeat("e", 200, ", ") + ": integer;\nvar " + Repeat("f", 2, ", ") + ": integer; begin end.",
     "Too many registers used", 6},
    {"nested_parentheses", "begin Result := " + std::string(300, '(') + "1" + std::string(300, ')') + " end.",
     "Nesting too deep", 1},
    {"nested_statements", "begin " + Times("begin", 300, " ") + " end.", "Nesting too deep", 1},
    {"too_many_temporaries",
     "begin Result := [" + Times("[" + Repeat("", 200, ", ") + "]", 5, ", ") + "] end.", "Too many registers used",
     1},
};

// This fixture has no setup of its own; each case comes from kErrors through GetParam.
class CompileErrorTest : public ::testing::TestWithParam<ErrorCase> {};

// Each case must fail to compile. If it compiles and runs instead, the test fails and prints the
// source.
TEST_P(CompileErrorTest, ReportsExactMessageAndLine) {
  RegisterErrorNatives();
  const ErrorCase& c = GetParam();
  TRScript script;
  // Setting the source does not compile it; compilation only happens inside CompileAndRun.
  script.SetSourceText(c.source);
  std::string expected = std::string("Syntax error : ") + c.message + ".";
  try {
    // If this line returns, the source was accepted. FAIL then stops the test before the global
    // error values are read.
    script.CompileAndRun();
    FAIL() << "compiled: " << c.source;
  } catch (const ECompilerError& e) {
    // The exception text has the form "Line:N Syntax error : <message>.". For example,
    // unknown_statement_line_12 gives "Line:12 Syntax error : Unknown identifier: FOO.".
    EXPECT_EQ(std::string(e.what()), "Line:" + std::to_string(c.line) + " " + expected);
  }
  // These program-wide values are read after the exception has been handled, so they must still
  // hold the last error. They keep the message without the "Line:N " prefix.
  EXPECT_EQ(LastScriptError, expected);
  EXPECT_EQ(LastScriptErrorLine, c.line);
}

// The generator returns the case's name, so a failing instance is reported as
// Cases/CompileErrorTest.ReportsExactMessageAndLine/<name>.
INSTANTIATE_TEST_SUITE_P(Cases, CompileErrorTest, ::testing::ValuesIn(kErrors),
                         [](const ::testing::TestParamInfo<ErrorCase>& info) { return std::string(info.param.name); });

// The recursion check rejects direct and mutual cycles, as the cases above show, but a routine
// that is called repeatedly or by several callers is not a cycle.
TEST(CompileErrors, RecursionThroughGotoFreeLoopsIsAllowed) {
  // Calling the same routine twice, or two routines calling a third, is no cycle.
  ScriptRunResult r = RunSource(
      "procedure C; begin Write('c') end; procedure A; begin C; C end; procedure B; begin A; C end; begin B end.");
  EXPECT_EQ(r.error, "");
  // B runs A, which writes c twice, and then runs C once more. That gives three writes.
  EXPECT_EQ(r.output, "ccc");
}

// The error and timing entries reach the log only while its LoggingEnabled returns true.
TEST(CompileErrors, LoggingFlagSendsErrorsAndTimesToTheLog) {
  RegisterTestNatives();
  // A log that keeps what it is given, while logging is on.
  struct : TScriptCompileLog {
    // This flag is false at first, so the first failed compile is checked with logging off.
    bool on = false;
    std::vector<std::pair<std::string, int>> errors, entries;
    // The test flips `on` between compiles to switch logging on and off.
    bool LoggingEnabled() override { return on; }
    void AddScriptError(const std::string& t, int line) override { errors.emplace_back(t, line); }
    void AddComponentEntry(const std::string& t, int ms) override { entries.emplace_back(t, ms); }
  } log;
  TInstalled<TScriptCompileLog> use(ScriptCompileLog, SetScriptCompileLog, &log);
  // These are references into the struct, so the checks below read what the overrides recorded.
  bool& on = log.on;
  auto& errors = log.errors;
  auto& entries = log.entries;

  TRScript script;
  script.SetSourceText("begin\n x := 1 end.");
  EXPECT_THROW(script.CompileAndRun(), ECompilerError);
  // The compile still throws, but nothing is recorded while LoggingEnabled is false.
  EXPECT_TRUE(errors.empty());  // logging off

  on = true;
  EXPECT_THROW(script.CompileAndRun(), ECompilerError);
  ASSERT_EQ(errors.size(), 1u);
  // The logged text wraps the variable name in an HTML span with class "variable". The plain
  // message that assign_undeclared expects from LastScriptError is "Variable <X> not defined".
  EXPECT_EQ(errors[0].first, "Syntax error : Variable <span class=\"variable\">X</span> not defined.");
  EXPECT_EQ(errors[0].second, 2);
  // A failed compile adds an error but no timing entry.
  EXPECT_TRUE(entries.empty());

  script.SetSourceText("begin end.");
  script.CompileAndRun();
  // Only a successful compile adds a timing entry. It carries this fixed label and a millisecond
  // count of zero or more.
  ASSERT_EQ(entries.size(), 1u);
  EXPECT_EQ(entries[0].first, "Le compilateur de composants");
  EXPECT_GE(entries[0].second, 0);
}

// A failed compile sets LastScriptError; a later successful compile on the same script object must
// empty it and clear ErrorFlag.
TEST(CompileErrors, SuccessfulCompilationClearsTheLastError) {
  TRScript script;
  script.SetSourceText("begin x end.");
  EXPECT_THROW(script.CompileAndRun(), ECompilerError);
  // This is the precondition: the failed compile left a message behind.
  EXPECT_FALSE(LastScriptError.empty());
  script.SetSourceText("begin end.");
  script.CompileAndRun();
  // The success alone empties the global message; nothing resets it explicitly.
  EXPECT_EQ(LastScriptError, "");
  EXPECT_FALSE(script.ErrorFlag());
}

}  // namespace
