#include "services/files/system_routines.h"

#include <QBuffer>
#include <QByteArray>
#include <QDir>
#include <QProcess>
#include <QStringList>
#include <cstdio>
#include <cstdlib>
#include <filesystem>

#include "services/files/file_routines.h"
#include "services/files/paths.h"
#include "services/text/encoding.h"
#include "services/text/qtext.h"

std::string ProgramFilePath() {
  std::error_code ec;
  const std::filesystem::path exe = std::filesystem::read_symlink("/proc/self/exe", ec);
  return ec ? std::string() : AnsiPath(exe);
}

std::string ProgramFolder() { return ExtractFilePath(ProgramFilePath()); }

std::string ProgramName() { return ChangeFileExt(ExtractFileName(ProgramFilePath()), ""); }

std::string GetUserDataFolder(bool portable) {
  if (portable) return IncludeTrailingPathDelimiter(ProgramFolder());
  std::string base;
  if (const char* xdg = std::getenv("XDG_DATA_HOME"); xdg != nullptr && xdg[0] == '/') {
    base = Utf8ToAnsi(xdg);
  } else {
    const char* home = std::getenv("HOME");
    base = Utf8ToAnsi(home != nullptr ? home : "/tmp") + "/.local/share";
  }
  return IncludeTrailingPathDelimiter(base) + "Varnel/";
}

bool IsVistaOrLater() { return true; }

std::int64_t ShellOpenProcess(const std::string& file, const std::string& parameters) {
  const std::filesystem::path target = FsPath(file);
  QStringList args = QProcess::splitCommand(AnsiToQString(parameters));
  QString program = QString::fromStdString(target.string());
  std::error_code ec;
  const auto status = std::filesystem::status(target, ec);
  const bool executable = !ec && std::filesystem::is_regular_file(status) &&
                          (status.permissions() & std::filesystem::perms::owner_exec) != std::filesystem::perms::none;
  if (!executable) {
    // A document: its program is the desktop's opener.
    args.prepend(program);
    program = QStringLiteral("xdg-open");
  }
  qint64 pid = 0;
  if (!QProcess::startDetached(program, args, QString(), &pid)) return -1;
  return pid;
}

bool SaveBitmapAsPng(const std::string& file, const QImage& bitmap, TColor transparent) {
  if (bitmap.isNull()) return false;
  ForceFolder(ExtractFilePath(file));
  QImage image = bitmap;
  if (image.width() < 64 && image.height() < 64 && transparent != clNone) {
    const TColor c = ColorToRGB(transparent);
    const QRgb key = qRgb(c & 0xFF, (c >> 8) & 0xFF, (c >> 16) & 0xFF);
    image = image.convertToFormat(QImage::Format_ARGB32);
    for (int y = 0; y < image.height(); ++y) {
      auto* line = reinterpret_cast<QRgb*>(image.scanLine(y));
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
  if (!buffer.open(QIODevice::WriteOnly) || !image.save(&buffer, format, quality)) return false;
  try {
    WriteFileAtomic(file, std::string_view(bytes.constData(), static_cast<std::size_t>(bytes.size())));
  } catch (const Exception&) {
    return false;  // the caller is told by the answer
  }
  return true;
}

void TACFileLog::SetFileName(const std::string& name) {
  fileName_ = name;
  if (DeleteOnChangeName && !name.empty()) DeleteFile(name);
}

void TACFileLog::SetLogText(const std::string& text) {
  if (fileName_.empty() || !Enabled) return;
  FILE* f = std::fopen(FsPath(fileName_).c_str(), "ab");
  if (f == nullptr) throw EFCreateError(FileCreateErrorText(fileName_));
  const std::string line = text + "\r\n";
  const bool ok = std::fwrite(line.data(), 1, line.size(), f) == line.size();
  std::fclose(f);
  if (!ok) throw EFCreateError(FileCreateErrorText(fileName_));
  logText_ = text;
}
