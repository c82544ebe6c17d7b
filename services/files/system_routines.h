#pragma once
// The system as the program meets it: where the user's work folder lies, the
// program's own file and folder, starting a file with its program, PNG files,
// and the small file logger of the project object.
#include <QImage>
#include <cstdint>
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

// Starts the file with the parameters (a program, or a document through the
// desktop's opener) detached from this process; its process id, or -1 when
// nothing could be started.
std::int64_t ShellOpenProcess(const std::string& file, const std::string& parameters);

// Writes the picture as a PNG file at the highest compression, its folder
// made first; a picture smaller than 64 pixels both ways gets `transparent`
// as its transparent colour (clNone: none). False when it cannot be written.
bool SaveBitmapAsPng(const std::string& file, const QImage& bitmap, TColor transparent);
// Writes the picture whole in `format` (a Qt image format name, "PNG", "BMP")
// with the quality given (-1: the format's default), through the one atomic
// writer. False when it cannot be encoded or written.
bool SaveImageFile(const std::string& file, const QImage& image, const char* format, int quality = -1);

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
