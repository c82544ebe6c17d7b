/*
 * Runs real programs through RunConsoleProgram and checks the TConsoleOutcome it fills: the output
 * lines as the author sees them, the error mark, the failure text and the end state. The result of
 * the call is the console window's verdict. That verdict depends on the output and on whether the
 * program could start and finish in time, not on the exit code. Each case starts from a fresh
 * outcome.
 */
#include <gtest/gtest.h>

#include "publish/help/console_run.h"

namespace {
// Runs a script through /bin/sh -c, with the third member of the call left empty.
TProgramCall Shell(const std::string& script) { return {"/bin/sh", {"-c", script}, {}}; }
}  // namespace

// Leading and trailing blanks, tabs and the carriage return are trimmed. The last line, which
// holds only non-printing bytes and a blank, comes out empty rather than being dropped.
TEST(ConsoleRun, LinesInTheSystemCodePageTrimmed) {
  TConsoleOutcome o;
  // UTF-8 from the program; Windows-1252 for the author, "?" for what it lacks.
  EXPECT_TRUE(RunConsoleProgram(
      Shell("printf '  Caf\\303\\251 cr\\303\\250me \\t\\r\\n\\342\\202\\254uro\\n\\346\\227\\245\\n\\001\\002 \\n'"), o));
  EXPECT_EQ(o.Lines, std::vector<std::string>({"Caf\xE9 cr\xE8me", "\x80uro", "?", ""}));
  EXPECT_FALSE(o.ErrorMark);
  EXPECT_TRUE(o.Failure.empty());
}

TEST(ConsoleRun, VerdictOfTheConsoleWindow) {
  struct Case {
    const char* name;
    std::string script;
    bool ok, mark;
  } cases[] = {
      {"clean", "echo Compilation terminee", true, false},
      {"file then error mark", "echo 'html/page.htm: error: balise inconnue'", false, true},
      {"error without colon and blank", "echo 'error in 0 files'; echo 'Error:x'", true, false},
      {"mark in the middle of the output", "echo a; echo 'x.htm: error: y'; echo b", false, true},
      {"exit code alone does not fail the window", "exit 4", true, false},
  };
  for (const Case& c : cases) {
    TConsoleOutcome o;
    // An error line such as "x.htm: error: y" fails the run even with other lines around it.
    // "error in 0 files" and "Error:x" neither fail the run nor set the mark.
    EXPECT_EQ(RunConsoleProgram(Shell(c.script), o), c.ok) << c.name;
    EXPECT_EQ(o.ErrorMark, c.mark) << c.name;
  }
  TConsoleOutcome missing;
  EXPECT_FALSE(RunConsoleProgram({"/nonexistent/prog", {}, {}}, missing));
  EXPECT_NE(missing.Failure.find("Impossible de lancer le programme /nonexistent/prog"), std::string::npos)
      << missing.Failure;
  TConsoleOutcome late;
  // A 200 ms limit against a 30 s sleep: the program is stopped, End.TimedOut is set and the call
  // returns false.
  EXPECT_FALSE(RunConsoleProgram(Shell("sleep 30"), late, 200));
  EXPECT_TRUE(late.End.TimedOut);
  EXPECT_EQ(late.Failure, "Temps d\xE9pass\xE9 : le programme a \xE9t\xE9 arr\xEAt\xE9.");
  TConsoleOutcome none;
  // An empty program name is a caller error and throws, unlike a missing program, which only
  // returns false with a message.
  EXPECT_THROW(RunConsoleProgram({"", {}, {}}, none), EConsoleError);
}

TEST(ConsoleRun, ArgumentsReachTheProgramAsTheyAre) {
  TConsoleOutcome o;
  const std::string tricky = "l'aide \"v2\" ; $HOME `id` *";
  // "sh" fills $0, so the tricky string arrives as $1. Getting it back unchanged shows that its
  // quotes, semicolon, $HOME, backticks and star reached the program as one argument, with no
  // shell parsing them.
  ASSERT_TRUE(RunConsoleProgram({"/bin/sh", {"-c", "printf '%s\\n' \"$1\"", "sh", tricky}, {}}, o));
  EXPECT_EQ(o.Lines, std::vector<std::string>({tricky}));
}
