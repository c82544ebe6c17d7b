#pragma once
// The external programs of a publication, each as a program and an argument
// list: the WinHelp compilers (when the author configured one: none exists
// on Linux), the HTML Help compiler (chmcmd), the HTML Help workshop and
// pdftk. And the verdict on an HTML Help compile.
#include <string>
#include <vector>

#include "publish/help/console_run.h"

// A program the author configured: a path that exists (found whatever its
// letter case), or a bare name the PATH finds; empty when neither.
std::string FindConfiguredProgram(const std::string& program);

// ---------------------------------------------------------------- WinHelp
// The 32-bit compiler to run for the configured one: a path whose upper-cased
// text holds "HCW." names the workshop, whose compiler "HCRTF.EXE" lies in the
// same folder, else in the work folder.
std::string WinHelp32Compiler(const std::string& configured, const std::string& workFolder);
// The 16-bit compiler: a bare name is looked for in the work folder.
std::string WinHelp16Compiler(const std::string& configured, const std::string& workFolder);
// The 32-bit compiler's run: "-xh" (opens the help afterwards) or "-x", then
// the project file, in the WinHelp folder.
TProgramCall WinHelp32Call(const std::string& compiler, bool openAfter, const std::string& projectFile,
                           const std::string& folder);
TProgramCall WinHelp16Call(const std::string& compiler, const std::string& projectFile, const std::string& folder);

// ---------------------------------------------------------------- HTML Help
// The Debian package that brings chmcmd.
inline constexpr const char* kChmCompilerPackage = "fp-utils";
// The HTML Help compiler: the configured program (CONFIG "HHW") when that
// file exists and can be run, else "chmcmd" found on the path; empty when
// there is none.
std::string ChmCompilerProgram(const std::string& configured);
// chmcmd cannot name the compiled file by itself: a project without a
// "Compiled file=" option gets one in its [OPTIONS], naming `chmName` (the
// name the Microsoft compiler would have chosen). Raises the file layer's
// error when the project cannot be read or written.
void NameCompiledFile(const std::string& hhpPath, const std::string& chmName);
// The compiler run on the project `<pub>.hhp` in its own folder.
TProgramCall ChmCompilerCall(const std::string& program, const std::string& hhpPath);
// The success of an HTML Help compile. chmcmd's exit code alone proves
// nothing: the program must have started and ended with code 0, printed no
// line starting "Error:", no ": error:", nothing saying "corrupt" nor
// "Warning: File ... does not exist", and left a ".chm" larger than 0 bytes.
// An empty ".chm" is deleted. Fills outcome.Failure when it fails.
bool ChmCompileSucceeded(TConsoleOutcome& outcome, const std::string& chmPath);

// ---------------------------------------------------------------- pdftk
// The permissions of a secured PDF, as the publish command's boxes give them.
struct TPdfPermissions {
  bool All = false;  // "Tout autoriser"
  bool DegradedPrinting = false, Printing = false, CopyContents = false, ModifyContents = false,
       ModifyAnnotations = false;
};
// pdftk: "pdftk" beside the program when there is one, else on the path.
std::string PdftkProgram();
// Whether pdftk can be run, beside the program or on the path: the publish
// command offers the PDF protection only then.
bool PdftkAvailable();
// Writes `<pdf>.sec.pdf` with the owner password and the permissions.
TProgramCall PdftkCall(const std::string& program, const std::string& pdfPath, const std::string& password,
                       const TPdfPermissions& permissions);
// The success of pdftk: the console window's verdict, exit code 0 (pdftk
// reports its errors so) and the secured file written. Fills
// outcome.Failure when it fails.
bool PdftkSucceeded(TConsoleOutcome& outcome, const std::string& securedPath);
