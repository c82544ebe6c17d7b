/*
 * Picks the external programs a publication runs and builds each run as a TProgramCall of program,
 * arguments and working folder for the console runner. Program lookup tries a configured path
 * first, then the executable search path through QStandardPaths::findExecutable; the WinHelp
 * helpers fall back to the work folder instead. NameCompiledFile has to rewrite the project before
 * the chmcmd call so that the project names its output. ChmCompileSucceeded and PdftkSucceeded
 * judge a finished run and write the reason for a failure into outcome.Failure.
 */
#include "publish/help/help_compilers.h"

#include <QFileInfo>
#include <QStandardPaths>

#include "platform/vcl/sysutils.h"
#include "services/files/paths.h"
#include "services/files/system_routines.h"
#include "services/messages/message_table.h"
#include "services/text/qtext.h"

namespace {

// The path is checked as FsPath resolves it; a folder, or a file without execute permission, gives
// false.
bool Runnable(const std::string& path) {
  const QFileInfo info(QString::fromStdString(FsPath(path).string()));
  return info.isFile() && info.isExecutable();
}

// A case-sensitive prefix test: a text shorter than the prefix compares unequal and does not
// throw, and an empty prefix always matches.
bool StartsWith(const std::string& text, const std::string& prefix) { return text.compare(0, prefix.size(), prefix) == 0; }

}  // namespace

// The order matters: a name that exists as a file is taken before any PATH search. A name
// containing '/' that does not exist is never searched on the PATH, and a blank name gives empty.
std::string FindConfiguredProgram(const std::string& program) {
  const std::string name = Trim(program);
  if (name.empty()) return {};
  if (FileExists(name)) return AnsiPath(FsPath(name));
  if (name.find('/') != std::string::npos) return {};
  const QString found = QStandardPaths::findExecutable(AnsiToQString(name));
  return found.isEmpty() ? std::string() : QStringToAnsi(found);
}

// Any value not naming the workshop is returned unchanged. For "C:/Tools/hcw.exe" the first try is
// "C:/Tools/HCRTF.EXE"; when that is missing, the work folder's copy is returned without checking
// that it exists.
std::string WinHelp32Compiler(const std::string& configured, const std::string& workFolder) {
  if (UpperCase(configured).find("HCW.") == std::string::npos) return configured;
  const std::string beside = ExtractFilePath(NormalizeSeparators(configured)) + "HCRTF.EXE";
  return FileExists(beside) ? beside : workFolder + "HCRTF.EXE";
}

// A value that holds a separator after normalising is used as given. For "hc31.exe" with work
// folder "/w/", the result is "/w/hc31.exe" when that exists, else the bare "hc31.exe".
std::string WinHelp16Compiler(const std::string& configured, const std::string& workFolder) {
  const std::string path = NormalizeSeparators(configured);
  if (path.find('/') != std::string::npos) return path;
  // A bare name is the work folder's program when there is one there.
  return FileExists(workFolder + path) ? workFolder + path : path;
}

// openAfter picks "-xh" over "-x"; the project file goes in as one argument, so spaces in it need
// no quoting.
TProgramCall WinHelp32Call(const std::string& compiler, bool openAfter, const std::string& projectFile,
                           const std::string& folder) {
  return {compiler, {openAfter ? "-xh" : "-x", projectFile}, folder};
}

TProgramCall WinHelp16Call(const std::string& compiler, const std::string& projectFile, const std::string& folder) {
  return {compiler, {projectFile}, folder};
}

// A configured value counts only when it is non-blank and a runnable file; unlike
// FindConfiguredProgram, a bare name here is not looked up on the PATH.
std::string ChmCompilerProgram(const std::string& configured) {
  if (!Trim(configured).empty() && Runnable(configured)) return configured;
  const QString found = QStandardPaths::findExecutable(QStringLiteral("chmcmd"));
  return found.isEmpty() ? std::string() : QStringToAnsi(found);
}

// Scans the trimmed lines: any line starting "Compiled file" leaves the file untouched. options
// keeps the offset just after the last "[OPTIONS]" header line, so the entry becomes the first
// line of that section.
void NameCompiledFile(const std::string& hhpPath, const std::string& chmName) {
  const std::string text = ReadFileBytes(hhpPath);
  std::size_t options = std::string::npos;
  for (std::size_t at = 0; at < text.size();) {
    std::size_t end = text.find('\n', at);
    if (end == std::string::npos) end = text.size();
    const std::string line = Trim(text.substr(at, end - at));
    if (StartsText("Compiled file", line)) return;
    if (SameText(line, "[OPTIONS]")) options = end == text.size() ? end : end + 1;
    at = end + 1;
  }
  const std::string entry = "Compiled file=" + chmName + "\r\n";
  // Without an [OPTIONS] section, one is appended after closing an unterminated last line:
  // "[FILES]\r\na.htm" becomes "[FILES]\r\na.htm\r\n[OPTIONS]\r\nCompiled file=x.chm\r\n".
  if (options == std::string::npos) {
    std::string closed = text;
    if (!closed.empty() && closed.back() != '\n') closed += "\r\n";
    WriteFileAtomic(hhpPath, closed + "[OPTIONS]\r\n" + entry);
    return;
  }
  std::string named = text;
  // When "[OPTIONS]" is the unterminated last line, options equals the text size; a line break
  // goes in first so that the entry does not join the header.
  if (options == named.size() && !named.empty() && named.back() != '\n') named += "\r\n", options = named.size();
  named.insert(options, entry);
  WriteFileAtomic(hhpPath, named);
}

TProgramCall ChmCompilerCall(const std::string& program, const std::string& hhpPath) {
  // The project's names are relative to its folder, where the compiler runs.
  return {program, {ExtractFileName(hhpPath)}, ExtractFilePath(hhpPath)};
}

// ok starts from the console judge and exit code 0, and the scan of printed lines stops at the
// first failure. A line fails when it starts "Error:", contains "corrupt" in any case, or starts
// "Warning: File" and contains "does not exist".
bool ChmCompileSucceeded(TConsoleOutcome& outcome, const std::string& chmPath) {
  bool ok = DefaultConsoleJudge(outcome) && outcome.End.ExitCode == 0;
  for (const std::string& line : outcome.Lines) {
    if (!ok) break;
    const std::string lower = AnsiLowerCase(line);
    const bool missingFile = StartsWith(line, "Warning: File") && line.find("does not exist") != std::string::npos;
    if (StartsWith(line, "Error:") || lower.find("corrupt") != std::string::npos || missingFile) ok = false;
  }
  // An empty .chm is deleted even when the log looked clean, and a size of 0 or less fails the
  // run.
  const std::int64_t size = FileSizeOf(chmPath);
  if (size == 0) DeleteFile(chmPath);
  if (ok && size <= 0) ok = false;
  if (!ok) {
    // What failed first, then why the program ended, when it says more.
    std::string why = size > 0 ? MsgChmCompileFailed() : MsgChmNotCreated();
    // A failure text that the console judge already wrote is kept after the compile message;
    // otherwise ConsoleEndText describes how the program ended.
    const std::string end = outcome.Failure.empty() ? ConsoleEndText(outcome) : outcome.Failure;
    if (!end.empty()) why += " " + end;
    outcome.Failure = why;
  }
  return ok;
}

// Only a runnable pdftk in the program folder is returned as a path; otherwise the bare name is
// left for the process starter to find, with no check that it exists.
std::string PdftkProgram() {
  const std::string beside = ProgramFolder() + "pdftk";
  if (Runnable(beside)) return beside;
  return "pdftk";
}

bool PdftkAvailable() {
  return Runnable(ProgramFolder() + "pdftk") || !QStandardPaths::findExecutable(QStringLiteral("pdftk")).isEmpty();
}

// The checks stop at the first failure, so only one reason is written: first the console judge
// (which may set its own Failure), then a nonzero exit code, then a missing or empty secured file.
bool PdftkSucceeded(TConsoleOutcome& outcome, const std::string& securedPath) {
  if (!DefaultConsoleJudge(outcome)) return false;
  if (outcome.End.ExitCode != 0) {
    outcome.Failure = ConsoleEndText(outcome);
    return false;
  }
  if (FileSizeOf(securedPath) <= 0) {
    outcome.Failure = MsgSecuredPdfMissing() + " " + securedPath;
    return false;
  }
  return true;
}

// The output is always pdfPath + ".sec.pdf", the file that PdftkSucceeded must be given to check.
// "allow" is always present, and All adds only "AllFeatures", ignoring the other flags.
TProgramCall PdftkCall(const std::string& program, const std::string& pdfPath, const std::string& password,
                       const TPdfPermissions& permissions) {
  TProgramCall call{program, {pdfPath, "output", pdfPath + ".sec.pdf", "owner_pw", password, "allow"}, {}};
  if (permissions.All) {
    call.Arguments.push_back("AllFeatures");
    return call;
  }
  const std::pair<bool, const char*> words[] = {{permissions.DegradedPrinting, "DegradedPrinting"},
                                                {permissions.Printing, "Printing"},
                                                {permissions.CopyContents, "CopyContents"},
                                                {permissions.ModifyContents, "ModifyContents"},
                                                {permissions.ModifyAnnotations, "ModifyAnnotations"}};
  for (const auto& [checked, word] : words)
    if (checked) call.Arguments.push_back(word);
  return call;
}
