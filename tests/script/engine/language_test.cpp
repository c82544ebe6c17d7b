// The language's semantics, end to end: source text compiled and run, the
// host-bound Result and the output compared.
#include <gtest/gtest.h>

#include "script_test_support.h"

namespace {

// One case is a source text plus what it must produce. Result is compared through Describe, which
// gives kind and value such as "Integer:11". Output is the text the program wrote.
struct Case {
  // The name becomes the test instance's suffix, so names must stay unique and use only letters,
  // digits and underscores.
  const char* name;
  const char* source;
  const char* result;  // Describe() of Result; nullptr to skip
  const char* output;  // nullptr to skip
};

// Worked values: in int_ops, 2 + 12 - 3 gives 11. In and_or_xor_ints, 12 and 10 is 8, 12 or 3 is
// 15 and 5 xor 1 is 4, so 8 + 1500 + 40000 = 41508. In shr_is_logical, 32 set bits shifted right
// by 28 leave 15. In char_code_low_byte, 321 is 256 + 65, so A. Doubles are described with a comma
// decimal, as in "3,5". Arrays describe Integer:3 before three elements and Integer:0 when empty.
const Case kCases[] = {
    // Arithmetic and its kinds.
    {"int_ops", "begin Result := 2 + 3 * 4 - (10 div 3) end.", "Integer:11", nullptr},
    {"mod", "begin Result := 17 mod 5 end.", "Integer:2", nullptr},
    {"real_division", "begin Result := 7 / 2 end.", "Double:3,5", nullptr},
    {"real_literal", "begin Result := 1.25 + 1 end.", "Double:2,25", nullptr},
    {"unary", "begin Result := -5 + +2 end.", "Integer:-3", nullptr},
    {"not_int", "begin Result := not 0 end.", "Integer:-1", nullptr},
    {"not_bool", "begin Result := not (1 < 2) end.", "Boolean:False", nullptr},
    {"and_or_xor_ints", "begin Result := (12 and 10) + (12 or 3) * 100 + (5 xor 1) * 10000 end.", "Integer:41508", nullptr},
    {"bool_logic", "begin Result := (1 < 2) and not (2 < 1) end.", "Boolean:True", nullptr},
    {"shifts", "begin Result := (1 shl 4) + (256 shr 4) end.", "Integer:32", nullptr},
    {"shr_is_logical", "begin Result := -1 shr 28 end.", "Integer:15", nullptr},
    {"string_plus_number", "begin Result := '12' + 5 end.", "Integer:17", nullptr},
    {"string_join", "begin Result := 'ab' + 'cd' end.", "String:abcd", nullptr},
    {"int_wraps", "begin Result := 2147483647 + 1 end.", "Integer:-2147483648", nullptr},
    // Comparisons: equality needs the same kind.
    {"int_eq_real_false", "begin Result := 1 = 1.0 end.", "Boolean:False", nullptr},
    {"int_ne_real_true", "begin Result := 1 <> 1.0 end.", "Boolean:True", nullptr},
    {"int_lt_real", "begin Result := 1 < 1.5 end.", "Boolean:True", nullptr},
    {"string_eq", "begin Result := 'a' = 'a' end.", "Boolean:True", nullptr},
    {"string_eq_number_false", "begin Result := '1' = 1 end.", "Boolean:False", nullptr},
    {"string_order", "begin Result := 'abc' < 'abd' end.", "Boolean:True", nullptr},
    {"le_with_blank", "begin Result := 3 < = 3 end.", "Boolean:True", nullptr},
    {"ge", "begin Result := 3 >= 4 end.", "Boolean:False", nullptr},
    {"ne_with_blank", "begin Result := 3 < > 4 end.", "Boolean:True", nullptr},
    // Literals.
    {"joined_strings", "begin Write('ab' \"cd\" #13#10) end.", nullptr, "abcd\r\n"},
    {"char_codes", "begin Write(#65#66) end.", nullptr, "AB"},
    {"char_code_low_byte", "begin Write(#321) end.", nullptr, "A"},
    {"doubled_quote_is_two_strings", "begin Write('it''s') end.", nullptr, "its"},
    {"string_spans_lines", "begin Write('a\r\nb') end.", nullptr, "a\r\nb"},
    {"hex_dollar", "begin Result := $0FF end.", "Integer:255", nullptr},
    {"hex_0x", "begin Result := 0XFF end.", "Integer:255", nullptr},
    {"hex_0x_lower", "begin Result := 0xff end.", "Integer:255", nullptr},
    {"hex_0x_invalid", "begin Result := 0XZZ end.", "Integer:0", nullptr},
    {"hex_all_bits", "begin Result := $0FFFFFFFF end.", "Integer:-1", nullptr},
    {"named_constant", "begin Result := TestFortyTwo + 1 end.", "Integer:43", nullptr},
    {"named_string_constant", "begin Write(TESTWORD) end.", nullptr, "mot"},
    {"true_false_nil", "begin Result := (True <> False) and (Nil = 0) end.", "Boolean:True", nullptr},
    // Comments.
    {"double_dash_comment", "var x: integer; begin x := 5--3\n; Result := x end.", "Integer:5", nullptr},
    {"tab_ends_line_comment", "begin // note\tResult := 1 end.", "Integer:1", nullptr},
    {"brace_comment", "begin { Result := 1; } Result := 2 end.", "Integer:2", nullptr},
    {"slash_star_comment", "begin /* Result := 1; */ Result := 2 end.", "Integer:2", nullptr},
    {"paren_star_ends_at_star_paren", "begin (* Result := 1; *) Result := 3; *( Result := 2 end.", "Integer:2", nullptr},
    // Arrays.
    {"array_constructor", "begin Result := [1, 'b', 2.5] end.", "Array[Integer:3|Integer:1|String:b|Double:2,5]", nullptr},
    {"empty_array", "begin Result := [] end.", "Array[Integer:0]", nullptr},
    {"array_param_without_brackets", "begin Result := TestSum(1, 2, 3) end.", "Integer:6", nullptr},
    {"array_param_with_brackets", "begin Result := TestSum([4, 5]) end.", "Integer:9", nullptr},
    {"brackets_as_call_parens", "begin Result := TestSum[4, 5] end.", "Integer:9", nullptr},
    // Variables and their defaults.
    {"unassigned_reads_zero", "var x: integer; begin Result := x end.", "Integer:0", nullptr},
    {"var_compared_with_nil", "var x: integer; begin Result := x = nil end.", "Boolean:True", nullptr},
    {"untyped_variables", "var x: integer; begin x := 'text'; Result := x end.", "String:text", nullptr},
    {"global_named_result", "var Result: integer; begin Result := 3 end.", "Empty:", nullptr},
    // Statements.
    {"if_else", "begin if 1 > 2 then Result := 1 else Result := 2 end.", "Integer:2", nullptr},
    {"if_integer_condition", "begin Result := 0; if 5 then Result := 1 end.", "Integer:1", nullptr},
    {"if_zero_condition", "begin Result := 0; if 0 then Result := 1 end.", "Integer:0", nullptr},
    {"while", "var i: integer; begin i := 0; while i < 5 do i := i + 2; Result := i end.", "Integer:6", nullptr},
    {"repeat", "var i: integer; begin i := 0; repeat i := i + 1 until i = 4; Result := i end.", "Integer:4", nullptr},
    {"repeat_if_semicolon", "var i: integer; begin i := 0; repeat if i = 2 then i := 10; i := i + 1 until i > 5; Result := i end.",
     "Integer:11", nullptr},
    {"for_to", "var i, s: integer; begin s := 0; for i := 1 to 10 do s := s + i; Result := s end.", "Integer:55", nullptr},
    {"for_downto", "var i, s: integer; begin s := 0; for i := 3 downto 1 do s := s * 10 + i; Result := s end.", "Integer:321", nullptr},
    {"for_no_pass_keeps_start", "var i: integer; begin for i := 5 to 1 do Result := 99; Result := i end.", "Integer:5", nullptr},
    {"for_final_read_each_pass",
     "var i, n, c: integer; begin n := 3; c := 0; for i := 1 to n do begin c := c + 1; if n < 6 then n := n + 1 end; Result := c end.",
     "Integer:6", nullptr},
    {"goto", "label L; begin Result := 1; goto L; Result := 2; L: end.", "Integer:1", nullptr},
    {"nested_compound", "begin begin Result := 1 end; begin end end.", "Integer:1", nullptr},
    {"end_alone", "end.", "Empty:", ""},
    {"begin_end", "begin end.", "Empty:", ""},
    {"text_after_end_ignored", "begin Write('x') end. this is ignored ! ?", nullptr, "x"},
    {"program_header", "program Demo; begin Result := 1 end.", "Integer:1", nullptr},
    {"unit_uses_interface", "unit U; uses A, B; interface implementation begin Result := 2 end.", "Integer:2", nullptr},
    {"case_insensitive_words", "BEGIN result := 1; IF RESULT = 1 THEN write('y') END.", "Integer:1", "y"},
    {"accented_identifier", "var \xE9t\xE9: integer; begin \xC9T\xC9 := 4; Result := \xE9t\xE9 end.", "Integer:4", nullptr},
    // Routines.
    {"function_call",
     "function Add(a, b: integer): integer; begin Result := a + b end; begin Result := Add(2, 3) * 2 end.",
     "Integer:10", nullptr},
    {"procedure_var_param",
     "procedure Twice(var x: integer); begin x := x * 2 end; var v: integer; begin v := 21; Twice(v); Result := v end.",
     "Integer:42", nullptr},
    {"procedure_const_param",
     "procedure Show(const s: string); begin Write(s) end; begin Show('a'); Show('b') end.", nullptr, "ab"},
    {"routine_without_params_as_statement",
     "var n: integer; procedure Inc1; begin n := n + 1 end; begin Inc1; Inc1; Result := n end.", "Integer:2", nullptr},
    {"nested_routine",
     "function Outer(x: integer): integer; function Inner(y: integer): integer; begin Result := y + 1 end; "
     "begin Result := Inner(x) * 10 end; begin Result := Outer(4) end.",
     "Integer:50", nullptr},
    {"forward_declaration",
     "procedure B; forward; procedure A; begin B end; procedure B; begin Write('b') end; begin A end.", nullptr, "b"},
    {"routine_sees_globals",
     "var g: integer; procedure SetG(v: integer); begin g := v end; begin SetG(7); Result := g end.", "Integer:7", nullptr},
    {"class_namespace",
     "type TFoo = class(TBase) n: integer; procedure Bump; end; procedure TFoo.Bump; begin n := n + 5 end; "
     "begin TFoo.Bump; TFoo.Bump; Result := TFoo.N end.",
     "Integer:10", nullptr},
    {"class_directives_and_visibility",
     "type TFoo = class private x: integer; public function Get: integer; virtual; abstract; end; "
     "function TFoo.Get; begin Result := 3 end; begin Result := 0; TFoo.Get end.",
     "Integer:0", nullptr},
    {"function_result_in_expression_via_call",
     "function Half(n: integer): integer; begin Result := n div 2 end; begin Result := Half(Half(20)) end.",
     "Integer:5", nullptr},
    // A call inside an expression never overwrites what the caller holds.
    {"call_inside_expression",
     "function F(a: integer): integer; begin Result := a * 2 end; var x, y: integer; "
     "begin x := 5; y := x + F(1) * 10 + x; Result := y end.",
     "Integer:30", nullptr},
    {"variables_declared_after_routine",
     "function Add(a, b: integer): integer; begin Result := a + b end;\nvar i, s: integer;\n"
     "begin s := 0; for i := 1 to 10 do s := Add(s, i); Result := s end.",
     "Integer:55", nullptr},
    {"nested_routine_inside_expression",
     "function F(x: integer): integer; function N(y: integer): integer; begin Result := y + 100 end; "
     "begin Result := x + N(x) * 2 + x end; begin Result := F(1) end.",
     "Integer:204", nullptr},
    {"forward_routine_inside_expression",
     "function B(n: integer): integer; forward; function A(n: integer): integer; begin Result := n + B(n) + n end; "
     "function B(n: integer); begin Result := n * 1000 end; begin Result := A(2) + A(3) end.",
     "Integer:5010", nullptr},
    {"chain_of_calls",
     "function C(n: integer): integer; begin Result := n + 1 end; "
     "function B(n: integer): integer; begin Result := n * 10 + C(n) * 100 + n end; "
     "function A(n: integer): integer; begin Result := n + B(n + 1) * 2 + n end; begin Result := A(1) + 1 end.",
     "Integer:647", nullptr},
    // Natives.
    {"native_by_reference",
     "var a, b: integer; begin a := 1; b := 2; TestSwap(a, b); Result := a * 10 + b end.", "Integer:21", nullptr},
    {"native_four_params", "begin Write(TestJoin4('a', 'b', 'c', 'd')) end.", nullptr, "abcd"},
    {"procedure_result_is_unassigned", "begin Result := 1; Write('x') end.", "Integer:1", "x"},
    // Host objects through a class.
    {"object_method_and_property",
     "var c: TTestCounter; begin c := TTestCounter.Create; c.Bump(3); c.Value := c.Value + 10; Result := c.Value; c.Free end.",
     "Integer:13", nullptr},
    {"object_indexed_property",
     "var c: TTestCounter; begin c := TTestCounter.Create; c.Cell(1, 2) := 5; Result := c.Cell(0, 1) end.",
     "Integer:1701", nullptr},
    {"object_parent_chain", "var c: TTestCounter; begin c := TTestCounter.Create; Result := c.Kind end.", "String:base",
     nullptr},
    // Output.
    {"write_number_to_numeric_output", "begin Write('12'); Write(5) end.", nullptr, "17"},
    {"write_number_to_text_output", "begin Write('a'); Write(5) end.", nullptr, "a"},
    {"write_number_to_empty_output", "begin Write(5) end.", nullptr, ""},
    {"writeln_text", "begin Writeln('a'); Writeln('b') end.", nullptr, "a\r\nb\r\n"},
    {"writeln_unassigned_appends_nothing", "begin Writeln(Result) end.", nullptr, ""},
    {"writehtml", "begin WriteHtml('<b>') end.", nullptr, "<<WEB($html:+)>><b><<WEB($html:-)>>"},
    {"writehtml_number_writes_nothing", "begin Write('1'); WriteHtml(2) end.", nullptr, "1"},
    {"get_set_result", "begin Write('abc'); set_result(get_result + 'd') end.", nullptr, "abcd"},
    {"numbers_as_text", "begin Write(TestStr(2.5)); Write(TestStr(3)) end.", nullptr, "2,53"},
};

// This fixture adds nothing; every instance takes its case from kCases.
class LanguageTest : public ::testing::TestWithParam<Case> {};

// Each instance compiles and runs one source, then checks only the fields its case gives.
TEST_P(LanguageTest, RunsAsSpecified) {
  const Case& c = GetParam();
  // RunSource hands back the compile or run error, the described Result and the written output as
  // strings, which are compared below.
  ScriptRunResult r = RunSource(c.source);
  // Every language case must run without error. The source is printed on failure so the failing
  // program is visible.
  EXPECT_EQ(r.error, "") << c.source;
  // A nullptr result means the case only checks output, as with the Write cases whose Result is
  // never assigned.
  if (c.result) {
    // The comparison is exact. In chain_of_calls, B(2) is 20 + 3 * 100 + 2 = 322 and A(1) is 1 +
    // 644 + 1 = 646, so Result is 647.
    EXPECT_EQ(r.result, c.result) << c.source;
  }
  // The output is compared exactly. In write_number_to_numeric_output, '12' is written first and
  // Write(5) then gives "17", while after the text 'a' the number leaves the output unchanged.
  if (c.output) {
    EXPECT_EQ(r.output, c.output) << c.source;
  }
}

// This generator names instances by case name, so a failure reads
// Cases/LanguageTest.RunsAsSpecified/<name>.
INSTANTIATE_TEST_SUITE_P(Cases, LanguageTest, ::testing::ValuesIn(kCases),
                         [](const ::testing::TestParamInfo<Case>& info) { return std::string(info.param.name); });

// Result lives with the host rather than with a program, so a second TRScript reads the value the
// first run left.
TEST(Language, HostResultIsSharedBetweenRunsAndPrograms) {
  // This first run leaves Integer 5 in the host's Result.
  RunSource("begin Result := 5 end.");
  TRScript other;
  // This separate script object adds 1 to whatever Result already holds. It never assigns Result
  // before reading it.
  other.SetSourceText("begin Result := Result + 1 end.");
  other.CompileAndRun();
  // A value of 6 shows the second program started from the first run's 5, not from an unassigned
  // Result.
  EXPECT_EQ(Describe(InternalResult()), "Integer:6");
}

// Inside a routine, Result is the routine's own value, and assigning it leaves the host Result
// alone.
TEST(Language, RoutineResultIsNotTheHostResult) {
  // F sets its own Result to 9, and calling it as a statement discards that value. The host's
  // Result goes from 1 to 2.
  ScriptRunResult r =
      RunSource("function F: integer; begin Result := 9 end; begin Result := 1; F; Result := Result + 1 end.");
  EXPECT_EQ(r.error, "");
  // A value of 2 rather than 10 shows that F's assignment never reached the host Result.
  EXPECT_EQ(r.result, "Integer:2");
}

}  // namespace
