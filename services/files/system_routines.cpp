/*
 * Wraps what the program needs from the desktop system: its own executable and per-user data
 * folder, starting files detached, writing and reading pictures, converting word-processor
 * documents to RTF through soffice, and appending to a log file. Every start goes through
 * ShellLauncher(), which answers an installed TShellLauncher or a static default, so ShellOpen and
 * ShellOpenProcess both end in TShellLauncher::Launch. Picture saves are encoded in memory first
 * and the bytes are handed to WriteFileAtomic. BitmapToPngHex passes its encoded bytes to
 * StreamToHexLines. The program's folder and name are both derived from ProgramFilePath, which
 * reads the /proc/self/exe link.
 */
#include "services/files/system_routines.h"

#include <QBuffer>
#include <QByteArray>
#include <QDir>
#include <QFileInfo>
#include <QImageReader>
#include <QProcess>
#include <QStandardPaths>
#include <QStringList>
#include <QTemporaryDir>
#include <QUrl>
#include <cstdio>
#include <cstdlib>
#include <filesystem>

#include "platform/process/process_runner.h"
#include "platform/vcl/sysutils.h"
#include "services/files/file_routines.h"
#include "services/files/paths.h"
#include "services/text/encoding.h"
#include "services/text/qtext.h"
#include "services/toolbox/picture_budget.h"
#include "services/toolbox/program_version.h"

bool RunningUnderWow64 = false;

namespace {
// Not owned. While it is null, ShellLauncher answers the built-in default.
TShellLauncher* installedLauncher = nullptr;
}  // namespace

std::int64_t TShellLauncher::Launch(const std::string& file, const std::string& parameters,
                                    const std::string& folder) {
  const std::filesystem::path target = FsPath(file);
  // The parameters are split with quoting rules but no shell runs: a "b c" gives two arguments, a
  // and b c.
  QStringList args = QProcess::splitCommand(AnsiToQString(parameters));
  QString program = QString::fromStdString(target.string());
  std::error_code ec;
  const auto status = std::filesystem::status(target, ec);
  // The target counts as a program only when it is a regular file with the owner's execute bit
  // set. A missing file sets ec and is not one.
  const bool executable = !ec && std::filesystem::is_regular_file(status) &&
                          (status.permissions() & std::filesystem::perms::owner_exec) != std::filesystem::perms::none;
  // A bare name with no '/' that the PATH search finds, such as sh, is started directly.
  const bool onPath = !executable && file.find('/') == std::string::npos &&
                      !QStandardPaths::findExecutable(program).isEmpty();
  // Example: report.pdf is neither kind, so the command becomes xdg-open report.pdf followed by
  // the split parameters.
  if (!executable && !onPath) {
    // A document: its program is the desktop's opener.
    args.prepend(program);
    program = QStringLiteral("xdg-open");
  }
  // An empty folder passes a null QString, so the child inherits this process's working directory.
  const QString dir = folder.empty() ? QString() : QString::fromStdString(FsPath(folder).string());
  qint64 pid = 0;
  // The pid is only filled on success. -1 is the failure answer callers test for.
  if (!QProcess::startDetached(program, args, dir, &pid)) return -1;
  RememberStartedProcess(pid, program);
  return pid;
}

// The default instance is built on the first call and lives for the whole run. An installed
// launcher takes precedence for as long as it is set.
TShellLauncher& ShellLauncher() {
  static TShellLauncher real;
  return installedLauncher != nullptr ? *installedLauncher : real;
}

void SetShellLauncher(TShellLauncher* launcher) { installedLauncher = launcher; }

std::string ProgramFilePath() {
  std::error_code ec;
  // On any error the answer is an empty string, and ProgramFolder and ProgramName then work from
  // that empty path.
  const std::filesystem::path exe = std::filesystem::read_symlink("/proc/self/exe", ec);
  return ec ? std::string() : AnsiPath(exe);
}

std::string ProgramFolder() { return ExtractFilePath(ProgramFilePath()); }

std::string ProgramName() { return ChangeFileExt(ExtractFileName(ProgramFilePath()), ""); }

std::string GetUserDataFolder(bool portable) {
  // Portable mode keeps data beside the executable.
  if (portable) return IncludeTrailingPathDelimiter(ProgramFolder());
  std::string base;
  // XDG_DATA_HOME is used only when it is absolute. A relative value such as data falls through to
  // HOME.
  if (const char* xdg = std::getenv("XDG_DATA_HOME"); xdg != nullptr && xdg[0] == '/') {
    base = Utf8ToAnsi(xdg);
  } else {
    const char* home = std::getenv("HOME");
    // Example: HOME=/home/u gives /home/u/.local/share. With HOME unset, the base is
    // /tmp/.local/share.
    base = Utf8ToAnsi(home != nullptr ? home : "/tmp") + "/.local/share";
  }
  return IncludeTrailingPathDelimiter(base) + "Varnel/";
}

bool IsVistaOrLater() { return true; }

bool IsWow64() { return false; }

std::string GetFileVersionValue(const std::string& file, const std::string& valuePath) {
  if (file.empty()) return {};
  std::error_code ec;
  // Any file other than the running executable answers empty. So does a file that does not exist,
  // because that sets ec.
  const bool same = std::filesystem::equivalent(FsPath(file), FsPath(ProgramFilePath()), ec);
  if (ec || !same) return {};
  std::string name = valuePath;
  // Only the last component counts, with either slash as the separator, and it is upper-cased. A
  // path ending in \FileVersion therefore reduces to FILEVERSION.
  const std::size_t slash = name.find_last_of("\\/");
  if (slash != std::string::npos) name.erase(0, slash + 1);
  name = UpperCase(name);
  return name == "FILEVERSION" || name == "PRODUCTVERSION" ? ProgramFileVersion() : std::string();
}

std::int64_t ShellOpenProcess(const std::string& file, const std::string& parameters) {
  return ShellLauncher().Launch(file, parameters, "");
}

void ShellOpen(const std::string& file, const std::string& parameters, const std::string& folder, int) {
  // This is the same launch as ShellOpenProcess, except that the start folder is passed on and the
  // pid is dropped.
  ShellLauncher().Launch(file, parameters, folder);
}


bool SaveBitmapAsPng(const std::string& file, const QImage& bitmap, TColor transparent) {
  if (bitmap.isNull()) return false;
  ForceFolder(ExtractFilePath(file));
  QImage image = bitmap;
  // Keying applies only when both sides are under 64 pixels, so a 64x10 picture keeps all its
  // colours.
  if (image.width() < 64 && image.height() < 64 && transparent != clNone) {
    const TColor c = ColorToRGB(transparent);
    // TColor keeps red in the low byte and blue in the third byte. So 0x0000FF keys pure red,
    // qRgb(255,0,0).
    const QRgb key = qRgb(c & 0xFF, (c >> 8) & 0xFF, (c >> 16) & 0xFF);
    // ARGB32 gives 32-bit pixels that a QRgb pointer can address directly, whatever format the
    // source had.
    image = image.convertToFormat(QImage::Format_ARGB32);
    for (int y = 0; y < image.height(); ++y) {
      auto* line = reinterpret_cast<QRgb*>(image.scanLine(y));
      // Alpha is ignored in the match. Each matching pixel becomes 0, fully transparent.
      for (int x = 0; x < image.width(); ++x)
        if ((line[x] & 0xFFFFFF) == (key & 0xFFFFFF)) line[x] = 0;
    }
  }
  // Quality 0 is the PNG writer's highest compression.
  return SaveImageFile(file, image, "PNG", 0);
}

bool SaveImageFile(const std::string& file, const QImage& image, const char* format, int quality) {
  QByteArray bytes;
  QBuffer buffer(&bytes);
  // Because the picture is encoded into memory first, a failed encode leaves any file on disk
  // untouched.
  if (!buffer.open(QIODevice::WriteOnly) || !image.save(&buffer, format, quality)) return false;
  try {
    // A failure raised by the writer is turned into a false answer here.
    WriteFileAtomic(file, std::string_view(bytes.constData(), static_cast<std::size_t>(bytes.size())));
  } catch (const Exception&) {
    return false;  // the caller is told by the answer
  }
  return true;
}

bool LoadPngIntoBitmap(const std::string& file, QImage& bitmap) {
  // A missing file is the only case that answers false instead of raising.
  if (!FileExists(file)) return false;
  QImageReader reader(QString::fromStdString(FsPath(file).string()), "PNG");
  // The header's size, checked before the reader allocates the picture.
  if (const QSize size = reader.size(); size.isValid() && !WithinPixelBudget(size.width(), size.height()))
    throw EFOpenError(PictureTooLargeText(file, size.width(), size.height()));
  // When the header size is invalid, the budget check is skipped and a non-PNG file then fails
  // here as a null image.
  QImage image = reader.read();
  if (image.isNull()) throw EFOpenError("Image PNG illisible : " + file);
  bitmap = image;
  return true;
}

std::string StreamToHexLines(const std::string* bytes) {
  // A null pointer gives the same text that an empty string gets through the loop: a blank, CR LF,
  // a blank.
  if (bytes == nullptr) return " \r\n ";
  static const char kDigits[] = "0123456789ABCDEF";
  std::string out = " \r\n";
  // The reserve is an estimate: two digits per byte plus room for the line breaks.
  out.reserve(out.size() + bytes->size() * 2 + bytes->size() / 16 + 4);
  for (std::size_t i = 0; i < bytes->size(); ++i) {
    const auto b = static_cast<unsigned char>((*bytes)[i]);
    out += kDigits[b >> 4];
    out += kDigits[b & 15];
    // Example: bytes 01 AB FF give a blank, CR LF, 01ABFF, CR LF, a blank. 64 bytes give two full
    // lines of 64 digits each.
    if (i % 32 == 31 || i + 1 == bytes->size()) out += "\r\n";
  }
  out += ' ';
  return out;
}

std::string BitmapToPngHex(const QImage& bitmap) {
  QByteArray png;
  QBuffer buffer(&png);
  buffer.open(QIODevice::WriteOnly);
  // A null picture or a failed encode gives the empty form rather than an error.
  if (bitmap.isNull() || !bitmap.save(&buffer, "PNG", 0)) return StreamToHexLines(nullptr);
  const std::string bytes(png.constData(), static_cast<std::size_t>(png.size()));
  return StreamToHexLines(&bytes);
}

bool IsWordDocument(const std::string& fileName) {
  // The match is a substring anywhere in the upper-cased name, so X.DOCX counts, and so does a
  // folder named A.WRI in the path.
  const std::string name = UpperCase(fileName);
  return name.find(".DOC") != std::string::npos || name.find(".WRI") != std::string::npos ||
         name.find(".WPS") != std::string::npos;
}

std::string LibreOfficeProgram() {
  // The environment variable wins even over a soffice found on the PATH.
  if (const char* forced = std::getenv("VARNEL_SOFFICE"); forced != nullptr) return forced;
  return QStandardPaths::findExecutable(QStringLiteral("soffice")).toStdString();
}

std::string WordConversionFailedText(const std::string& fileName) {
  return "Le document " + fileName +
         " n'a pas pu \xEAtre converti en RTF : LibreOffice (soffice) est absent, ne sait pas lire ce document "
         "ou n'a pas r\xE9pondu \xE0 temps.";
}

bool ConvertToRtfWithWord(const std::string& fileName, int timeoutMs) {
  const std::string program = LibreOfficeProgram();
  // A missing converter or source answers false before anything on disk changes.
  if (program.empty() || !FileExists(fileName)) return false;
  const std::string target = ChangeFileExt(fileName, ".rtf");
  // A source that already ends in .rtf, compared without regard to case, would be its own target,
  // so it is refused.
  if (SameText(target, fileName)) return false;
  // The throwaway profile folder is removed when profile goes out of scope. It keeps this run
  // apart from the user's own profile.
  QTemporaryDir profile;
  if (!profile.isValid()) return false;
  // An older RTF of the same name steps aside while LibreOffice writes, so
  // that a failed conversion leaves it as it was and a file found afterwards
  // is surely the new one.
  const std::string kept = target + ".vrn-old";
  const bool hadOld = FileExists(target);
  // If the old RTF cannot be moved aside, nothing is converted.
  if (hadOld && !RenameFile(target, kept)) return false;
  const QString source = QString::fromStdString(FsPath(fileName).string());
  // The profile must be given as a file URL. --outdir is the source's own folder, so the output
  // lands at the path computed as target.
  const QStringList args = {QStringLiteral("--headless"),
                            QStringLiteral("--norestore"),
                            QStringLiteral("-env:UserInstallation=") +
                                QUrl::fromLocalFile(profile.path()).toString(QUrl::FullyEncoded),
                            QStringLiteral("--convert-to"),
                            QStringLiteral("rtf"),
                            QStringLiteral("--outdir"),
                            QFileInfo(source).absolutePath(),
                            source};
  int status = -1;
  // Success needs the program to start, with started equal to 0, and to exit with status 0 within
  // timeoutMs. A zero-byte result counts as failure too.
  const int started = WaitForProgram(QString::fromStdString(program), args, timeoutMs, &status);
  const bool ok = started == 0 && status == 0 && FileExists(target) && GetFileSizeOf(target) > 0;
  if (!ok) {
    if (FileExists(target)) DeleteFile(target);  // a half-written file is no result
    if (hadOld) RenameFile(kept, target);
    return false;
  }
  // The set-aside copy is discarded only after a successful conversion.
  if (hadOld) DeleteFile(kept);
  return true;
}

// Deleting on a name change lets a log start empty. An empty name deletes nothing.
void TACFileLog::SetFileName(const std::string& name) {
  fileName_ = name;
  if (DeleteOnChangeName && !name.empty()) DeleteFile(name);
}

void TACFileLog::SetLogText(const std::string& text) {
  if (fileName_.empty() || !Enabled) return;
  // The file is opened for appending on every call and closed before returning, so each line is on
  // disk when the call ends and no handle stays open.
  FILE* f = std::fopen(FsPath(fileName_).c_str(), "ab");
  if (f == nullptr) throw EFCreateError(FileCreateErrorText(fileName_));
  const std::string line = text + "\r\n";
  const bool ok = std::fwrite(line.data(), 1, line.size(), f) == line.size();
  std::fclose(f);
  if (!ok) throw EFCreateError(FileCreateErrorText(fileName_));
  // LogText changes only after the whole line was written. A failed write raises and keeps the
  // previous text.
  logText_ = text;
}
