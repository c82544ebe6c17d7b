#pragma once
// The system as the program meets it: where the user's work folder lies, the
// program's own file and folder, starting a file with its program, PNG files,
// and the small file logger of the project object.
#include <QImage>
#include <cstdint>
#include <functional>
#include <string>

#include "platform/vcl/graphics.h"

// The folder that holds the user's settings and data, ending with '/': the
// executable's folder in portable mode; otherwise "$XDG_DATA_HOME/Varnel/"
// ("~/.local/share/Varnel/" when the variable is unset or not absolute).
std::string GetUserDataFolder(bool portable);
// The running program's file and its folder (ending with '/').
std::string ProgramFilePath();
std::string ProgramFolder();
// The program file's name without folder and extension ("varnel").
std::string ProgramName();

// The system offers what the program needs of a recent desktop: always true here.
bool IsVistaOrLater();
// A 32-bit program on a 64-bit Windows: never the case here.
bool IsWow64();
// Set once at start-up from IsWow64; the main window reads it.
extern bool RunningUnderWow64;

// The text of a file's version resource at a value path such as
// "\StringFileInfo\040C04E4\FileVersion". Files here carry no such
// resource: the program's own file answers its compiled-in version for a
// "FileVersion" or "ProductVersion" path; every other file or path, empty.
std::string GetFileVersionValue(const std::string& file, const std::string& valuePath);

// Starts the file with the parameters (a program, or a document through the
// desktop's opener) detached from this process; its process id, or -1 when
// nothing could be started.
std::int64_t ShellOpenProcess(const std::string& file, const std::string& parameters);
// The same without an answer; `folder` (empty: the current one) is where the
// program starts. The show command is a Windows notion and is ignored.
void ShellOpen(const std::string& file, const std::string& parameters, const std::string& folder, int showCommand);
// What ShellOpenProcess and ShellOpen start through: the default starts the
// file for real; tests install one that records what would be started. It
// gets the file, the parameters and the folder and answers as
// ShellOpenProcess.
class TShellLauncher {
 public:
  virtual ~TShellLauncher() = default;
  virtual std::int64_t Launch(const std::string& file, const std::string& parameters, const std::string& folder);
};
TShellLauncher& ShellLauncher();
// Installs the launcher (nullptr puts the real one back); not owned.
void SetShellLauncher(TShellLauncher* launcher);

// Writes the picture as a PNG file at the highest compression, its folder
// made first; a picture smaller than 64 pixels both ways gets `transparent`
// as its transparent colour (clNone: none). False when it cannot be written.
bool SaveBitmapAsPng(const std::string& file, const QImage& bitmap, TColor transparent);
// Writes the picture whole in `format` (a Qt image format name, "PNG", "BMP")
// with the quality given (-1: the format's default), through the one atomic
// writer. False when it cannot be encoded or written.
bool SaveImageFile(const std::string& file, const QImage& image, const char* format, int quality = -1);

// Loads the PNG file into the picture: false when the file does not exist;
// EFOpenError when it is not a readable PNG.
bool LoadPngIntoBitmap(const std::string& file, QImage& bitmap);
// The picture as a PNG at the highest compression, written by StreamToHexLines
// (the form RTF embeds pictures in).
std::string BitmapToPngHex(const QImage& bitmap);
// " " CR LF, then the bytes as upper-case hexadecimal pairs, 32 bytes per line
// each ended by CR LF, then one blank; for no bytes at all (`bytes` null),
// " " CR LF " ".
std::string StreamToHexLines(const std::string* bytes);

// True when the upper-cased name holds ".DOC", ".WRI" or ".WPS" anywhere.
bool IsWordDocument(const std::string& fileName);
// Converts the word-processor document to RTF beside it (same name, ".rtf")
// with LibreOffice run headless under a temporary profile, without a shell,
// within `timeoutMs`. True only when the ".rtf" exists afterwards and was
// written by this conversion; false when LibreOffice is missing, cannot read
// the document or overruns the time, and then no partial ".rtf" is left
// (an older ".rtf" of the same name stays as it was).
bool ConvertToRtfWithWord(const std::string& fileName, int timeoutMs = 120000);
// The message a caller shows when that conversion fails.
std::string WordConversionFailedText(const std::string& fileName);
// The LibreOffice program ConvertToRtfWithWord runs: $VARNEL_SOFFICE when set
// (tests), else "soffice" found on the path; empty when there is none.
std::string LibreOfficeProgram();

// A text file that receives one line per LogText set.
class TACFileLog {
 public:
  bool DeleteOnChangeName = false;
  bool Enabled = true;
  const std::string& FileName() const { return fileName_; }
  // Stores the name; deletes the file of that name when DeleteOnChangeName.
  void SetFileName(const std::string& name);
  const std::string& LogText() const { return logText_; }
  // With a file name and Enabled: appends the text and CR LF to the file
  // (created when missing) and keeps the text; otherwise nothing happens.
  // File errors raise EFCreateError.
  void SetLogText(const std::string& text);

 private:
  std::string fileName_;
  std::string logText_;
};
