/*
 * Checks how the WinHelp, CHM and pdftk steps choose their program, build their call, and judge
 * whether a finished run succeeded. Paths and passwords holding blanks and quotes must stay single
 * arguments. The CHM and pdftk judges take a TConsoleOutcome, decide success from its lines, its
 * end state and the output file, and write Failure when they refuse. Two tests run real pdftk and
 * qpdf when present. Also covered are how a .hhp gets its compiled file name and how a configured
 * program name is matched on disk or on the PATH.
 */
#include <gtest/gtest.h>

#include <cstdlib>

#include "common/checkers.h"
#include "common/test_support.h"
#include "platform/external_check.h"
#include "publish/help/help_compilers.h"
#include "services/files/paths.h"

namespace {

// An outcome as if the program had started and exited normally with this code and these lines.
// ErrorMark is set from any ": error:" line, as a console run would set it.
TConsoleOutcome Ended(int code, std::vector<std::string> lines) {
  TConsoleOutcome o;
  o.End.Started = true;
  o.End.NormalExit = true;
  o.End.ExitCode = code;
  o.Lines = std::move(lines);
  for (const std::string& l : o.Lines)
    if (l.find(": error:") != std::string::npos) o.ErrorMark = true;
  return o;
}

}  // namespace

TEST(HelpCompilers, WinHelpCompilerPathsAndArguments) {
  TempDir dir;
  const std::string work = dir / "work/";
  WriteBytes(dir / "hcw/HCRTF.EXE", "x");
  struct Case {
    std::string configured, expected;
  } cases[] = {
      {dir / "hcw/HCW.EXE", dir / "hcw/HCRTF.EXE"},        // the workshop's compiler beside it
      {dir / "other/hcw.exe", work + "HCRTF.EXE"},         // none beside: the work folder's
      {"/usr/local/bin/hcrtf", "/usr/local/bin/hcrtf"},    // any other program as it is
  };
  for (const Case& c : cases) EXPECT_EQ(WinHelp32Compiler(c.configured, work), c.expected) << c.configured;
  WriteBytes(work + "HCP.EXE", "x");
  // HCP.EXE resolves to the work folder's copy because it exists there. Other names and full paths
  // are kept as given.
  EXPECT_EQ(WinHelp16Compiler("HCP.EXE", work), work + "HCP.EXE");
  EXPECT_EQ(WinHelp16Compiler("hcp16", work), "hcp16");
  EXPECT_EQ(WinHelp16Compiler("/opt/hcp", work), "/opt/hcp");

  // The blanks and quotes in the path must survive as one argument.
  const std::string project = "/mes projets/l'aide \"v2\"/HLP32/Demo.hpj";
  const TProgramCall a = WinHelp32Call("/c/hcrtf", true, project, "/mes projets/HLP32/");
  EXPECT_EQ(a.Arguments, std::vector<std::string>({"-xh", project}));
  EXPECT_EQ(a.Folder, "/mes projets/HLP32/");
  // The flag is -xh when the second argument is true and -x otherwise. The 16-bit compiler takes
  // only the project.
  EXPECT_EQ(WinHelp32Call("/c/hcrtf", false, project, "").Arguments, std::vector<std::string>({"-x", project}));
  EXPECT_EQ(WinHelp16Call("/c/hcp", project, "").Arguments, std::vector<std::string>({project}));
}

TEST(HelpCompilers, ChmCompilerProgramAndCall) {
  TempDir dir;
  WriteBytes(dir / "mychm", "#!/bin/sh\n");
  ASSERT_EQ(std::system(("chmod +x " + ShellQuote(dir / "mychm")).c_str()), 0);
  // An executable that exists is kept as given.
  EXPECT_EQ(ChmCompilerProgram(dir / "mychm"), dir / "mychm");
  const std::string fallback = ChmCompilerProgram("C:\\Program Files\\HTML Help Workshop\\hhw.exe");
  // A Windows path can only fall back to chmcmd when chmcmd is on the PATH, so the check is
  // skipped otherwise.
  if (std::system("command -v chmcmd >/dev/null 2>&1") == 0) {
    EXPECT_EQ(ExtractFileName(fallback), "chmcmd");
  }
  const TProgramCall call = ChmCompilerCall("/usr/bin/chmcmd", "/p/HTMLHELP/demo.hhp");
  EXPECT_EQ(call.Program, "/usr/bin/chmcmd");
  // The compiler gets only the project's file name and runs in the project's folder.
  EXPECT_EQ(call.Arguments, std::vector<std::string>({"demo.hhp"}));
  EXPECT_EQ(call.Folder, "/p/HTMLHELP/");
}

// Every case except "exit code" and the not-started one ends with exit code 0. Success also needs
// a non-empty CHM and no line that signals a failure. "Error:", the ": error:" mark, "Corrupt" and
// a warning that a file "does not exist" each fail the run. Other warnings, and "error" without
// its colon, pass.
TEST(HelpCompilers, ChmSuccessNeedsMoreThanTheExitCode) {
  TempDir dir;
  const std::string chm = dir / "demo.chm";
  struct Case {
    const char* name;
    TConsoleOutcome outcome;
    std::string chmBytes;  // "-" for no file
    bool ok;
  } cases[] = {
      {"clean", Ended(0, {"Compiling...", "Writing demo.chm"}), "ITSF", true},
      {"error line at exit 0", Ended(0, {"Error: topic missing"}), "ITSF", false},
      {"compiler's error mark", Ended(0, {"html/a.htm: error: bad tag"}), "ITSF", false},
      {"error word without its colon is fine", Ended(0, {"0 error found", "no errors"}), "ITSF", true},
      {"corrupt", Ended(0, {"Index is Corrupt"}), "ITSF", false},
      {"missing file", Ended(0, {"Warning: File \"html/x.htm\" does not exist"}), "ITSF", false},
      {"other warning", Ended(0, {"Warning: Title is empty"}), "ITSF", true},
      {"exit code", Ended(2, {}), "ITSF", false},
      {"empty chm", Ended(0, {}), "", false},
      {"no chm", Ended(0, {}), "-", false},
  };
  for (Case& c : cases) {
    // Removed first so that one case's file cannot decide the next case.
    DeleteFile(chm);
    if (c.chmBytes != "-") WriteBytes(chm, c.chmBytes);
    EXPECT_EQ(ChmCompileSucceeded(c.outcome, chm), c.ok) << c.name;
    // Failure is filled exactly when the judge refuses.
    EXPECT_EQ(c.outcome.Failure.empty(), c.ok) << c.name;
    if (c.chmBytes.empty()) {
      EXPECT_FALSE(FileExists(chm)) << c.name << ": an empty file is not left behind";
    }
  }
  // A default outcome never started, so a CHM already on disk does not make it pass.
  TConsoleOutcome notStarted;
  WriteBytes(chm, "ITSF");
  EXPECT_FALSE(ChmCompileSucceeded(notStarted, chm));
  EXPECT_FALSE(notStarted.Failure.empty());
}

TEST(HelpCompilers, PdftkArgumentsKeepBlanksAndQuotes) {
  const std::string pdf = "/mes docs/l'aide.pdf";
  TPdfPermissions all;
  all.All = true;
  // All wins: the expected list has only AllFeatures, without Printing.
  all.Printing = true;  // ignored when everything is allowed
  EXPECT_EQ(PdftkCall("pdftk", pdf, "mot de \"passe\"", all).Arguments,
            std::vector<std::string>({pdf, "output", pdf + ".sec.pdf", "owner_pw", "mot de \"passe\"", "allow",
                                      "AllFeatures"}));
  TPdfPermissions some;
  some.ModifyAnnotations = true;
  some.DegradedPrinting = true;
  some.CopyContents = true;
  // The flags come out in a fixed order (DegradedPrinting, CopyContents, ModifyAnnotations), not
  // in the order they were set.
  EXPECT_EQ(PdftkCall("pdftk", pdf, "x", some).Arguments,
            std::vector<std::string>({pdf, "output", pdf + ".sec.pdf", "owner_pw", "x", "allow", "DegradedPrinting",
                                      "CopyContents", "ModifyAnnotations"}));
}

TEST(HelpCompilers, PdftkSecuresAFileWhosePathAndPasswordHoldBlanksAndQuotes) {
  if (std::system("command -v pdftk >/dev/null 2>&1 && command -v qpdf >/dev/null 2>&1") != 0)
    VARNEL_CHECKER_MISSING() << "pdftk or qpdf missing";
  TempDir dir;
  // The folder and file names hold a blank, an apostrophe and double quotes.
  const std::string pdf = dir / "mes docs/l'aide \"finale\".pdf";
  // One blank page without a cross-reference table, which qpdf rebuilds.
  WriteBytes(dir / "raw.pdf",
             "%PDF-1.4\n1 0 obj<</Type/Catalog/Pages 2 0 R>>endobj\n2 0 obj<</Type/Pages/Kids[3 0 R]/Count 1>>endobj\n"
             "3 0 obj<</Type/Page/Parent 2 0 R/MediaBox[0 0 200 200]>>endobj\ntrailer<</Root 1 0 R>>\n%%EOF\n");
  // Creates the "mes docs" folder before qpdf writes into it.
  WriteBytes(pdf, "");
  const TCommandResult made = RunCapture("qpdf " + ShellQuote(dir / "raw.pdf") + " " + ShellQuote(pdf));
  ASSERT_TRUE(made.exitCode == 0 || made.exitCode == 3) << made.output;  // 3: repaired with warnings
  TPdfPermissions permissions;
  permissions.Printing = true;
  // The shell metacharacters in the password would break the run if any shell parsed the argument
  // list.
  const std::string password = "mot de \"passe\" ; rm -rf x";
  TConsoleOutcome outcome;
  const std::string secured = pdf + ".sec.pdf";
  // The judge checks the output named from the input path plus ".sec.pdf".
  const TConsoleJudge judge = [&secured](TConsoleOutcome& o) { return PdftkSucceeded(o, secured); };
  ASSERT_TRUE(RunConsoleProgram(PdftkCall(PdftkProgram(), pdf, password, permissions), outcome, kConsoleTimeLimitMs,
                                judge))
      << outcome.Failure;
  ASSERT_TRUE(FileExists(secured));
  const TCommandResult check = RunCapture("qpdf --show-encryption --password=" + ShellQuote(password) + " " +
                                          ShellQuote(secured));
  EXPECT_EQ(check.exitCode, 0) << check.output;
  // Only Printing was allowed. qpdf must report high-resolution printing as allowed and annotation
  // changes as not allowed.
  EXPECT_NE(check.output.find("print high resolution: allowed"), std::string::npos) << check.output;
  EXPECT_NE(check.output.find("modify annotations: not allowed"), std::string::npos) << check.output;

  // A file pdftk cannot read: it says so with an exit code, and nothing passes.
  WriteBytes(dir / "abime.pdf", "pas un PDF");
  TConsoleOutcome failed;
  const std::string none = dir / "abime.pdf.sec.pdf";
  // pdftk's exit code alone makes the run fail, and Failure says why.
  EXPECT_FALSE(RunConsoleProgram(PdftkCall(PdftkProgram(), dir / "abime.pdf", "x", permissions), failed,
                                 kConsoleTimeLimitMs, [&none](TConsoleOutcome& o) { return PdftkSucceeded(o, none); }));
  EXPECT_FALSE(failed.Failure.empty());
}

TEST(HelpCompilers, TheCompiledFileIsNamedWhenTheProjectDoesNot) {
  TempDir dir;
  const std::string hhp = dir / "demo.hhp";
  struct Case {
    const char* name;
    std::string before, after;
  } cases[] = {
      {"no name", "[MAP]\r\n[OPTIONS]\r\nFlat = no\r\n[FILES]\r\nhtml/a.htm\r\n",
       "[MAP]\r\n[OPTIONS]\r\nCompiled file=demo.chm\r\nFlat = no\r\n[FILES]\r\nhtml/a.htm\r\n"},
      {"named already", "[OPTIONS]\r\nCompiled file=autre.chm\r\n", "[OPTIONS]\r\nCompiled file=autre.chm\r\n"},
      {"options last, no line end", "[FILES]\r\na.htm\r\n[options]", "[FILES]\r\na.htm\r\n[options]\r\nCompiled file=demo.chm\r\n"},
      {"no options at all", "[FILES]\r\na.htm", "[FILES]\r\na.htm\r\n[OPTIONS]\r\nCompiled file=demo.chm\r\n"},
  };
  for (const Case& c : cases) {
    WriteBytes(hhp, c.before);
    NameCompiledFile(hhp, "demo.chm");
    EXPECT_EQ(ReadBytes(hhp), c.after) << c.name;
  }
  // A missing project file throws instead of being created.
  EXPECT_THROW(NameCompiledFile(dir / "absent.hhp", "demo.chm"), std::exception);
}

TEST(HelpCompilers, ConfiguredProgramByPathOrName) {
  TempDir dir;
  WriteBytes(dir / "Outils/Mon Compilateur", "#!/bin/sh\n");
  // The configured path is matched in any case, and the name returned is the one on disk.
  EXPECT_EQ(FindConfiguredProgram(dir / "outils/mon compilateur"), dir / "Outils/Mon Compilateur");  // case of the disk
  // Surrounding blanks are trimmed, and a bare name is looked up on the PATH.
  EXPECT_EQ(ExtractFileName(FindConfiguredProgram(" sh ")), "sh");  // a name the PATH finds
  EXPECT_EQ(FindConfiguredProgram(dir / "absent"), "");
  // A program that is neither on disk nor on the PATH gives an empty string, and so does a blank
  // setting.
  EXPECT_EQ(FindConfiguredProgram("HCRTF.EXE"), "");  // the Windows default names nothing here
  EXPECT_EQ(FindConfiguredProgram("  "), "");
}
