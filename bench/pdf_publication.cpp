// A whole PDF publication through the publish command, one process per run:
// a project of N generated topics opened by the project object and published
// with the settings as they come (the page-frame script, the contents and the
// index pages), beside wkhtmltopdf (and LibreOffice) on the same content as
// one HTML page. bench/pdf_publication.sh runs each under GNU time and gates
// every output with qpdf --check.
//
//   pdf_publication --make N FOLDER   writes FOLDER/proj-N (the project), its
//                                     pictures and FOLDER/html-N/doc.html
//   pdf_publication --once N FOLDER   publishes FOLDER/proj-N as PDF
//                                     (FOLDER/proj-N/PDF/*.pdf)
//
// Each topic holds about three pages of text; every second topic a picture:
// JPEG, PNG and BMP in turn, 50 KB to 2 MB spread on a logarithmic scale, one
// in five wider than the body. At 1,000 topics that is about 3,000 pages and
// 500 pictures.
#include <QCoreApplication>
#include <QImage>
#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <random>
#include <string>

#include "app/composition_root.h"  // WireEngine
#include "bench_project.h"
#include "project/store/topic_creation.h"
#include "project/store/topic_store.h"
#include "publish/engine/publish_command.h"
#include "services/files/file_routines.h"
#include "services/files/paths.h"
#include "services/ini/app_ini.h"
#include "services/ini/ini_file.h"

namespace {

const char* const kWords[] = {"publication", "rubrique", "le", "texte", "de", "la", "page", "avec", "des",
                              "images", "et", "un", "sommaire", "pour", "chaque", "projet", "aide", "en",
                              "ligne", "document", "mise", "forme", "style", "lien"};

// A picture with gradients and noise, so that its files weigh what photographs do.
QImage MakePicture(int w, int h, unsigned seed) {
  QImage img(w, h, QImage::Format_RGB888);
  std::mt19937 rng(seed);
  std::uniform_int_distribution<int> noise(-40, 40);
  for (int y = 0; y < h; ++y) {
    uchar* p = img.scanLine(y);
    for (int x = 0; x < w; ++x, p += 3) {
      const int base = (x * 255 / w + y * 255 / h) / 2;
      p[0] = static_cast<uchar>(std::clamp(base + noise(rng), 0, 255));
      p[1] = static_cast<uchar>(std::clamp((x ^ y) % 256 + noise(rng) / 2, 0, 255));
      p[2] = static_cast<uchar>(std::clamp(255 - base + noise(rng), 0, 255));
    }
  }
  return img;
}

// Picture k of the project: its file name, written when missing.
std::string MakeProjectPicture(const std::string& folder, int k) {
  static const char* const kFormats[] = {"jpg", "png", "bmp"};
  static const double kBytesPerPixel[] = {0.9, 2.4, 3.0};  // of the pattern, measured
  const int format = k % 3;
  const std::string name = "img" + std::to_string(k) + "." + kFormats[format];
  const std::string path = folder + name;
  if (FileExists(path)) return name;
  // Sizes on a logarithmic scale from 50 KB to 2 MB, in the same mix at every scale.
  const double target = 50e3 * std::pow(40.0, static_cast<double>((k * 37) % 100) / 99.0);
  const double pixels = target / kBytesPerPixel[format];
  int width = static_cast<int>(std::sqrt(pixels * 4 / 3)), height = static_cast<int>(pixels / width);
  if (k % 5 == 0) {
    // Wider than the body (483 points): a panorama.
    width = std::max(width, 1400);
    height = std::max(40, static_cast<int>(pixels / width));
  }
  const QImage image = MakePicture(width, height, static_cast<unsigned>(k + 7));
  image.save(QString::fromStdString(path), kFormats[format], format == 0 ? 85 : -1);
  return name;
}

std::string Paragraph(std::mt19937& rng) {
  std::string line;
  while (line.size() < 300) line += std::string(kWords[rng() % std::size(kWords)]) + " ";
  return line;
}

bool Make(const std::string& root, int topics) {
  const std::string name = "proj-" + std::to_string(topics);
  const std::string folder = root + name + "/";
  const std::string pictures = folder + "IMAGES.VRN/";
  // A project made before is made again (its pictures kept): topics added
  // to it would pile up.
  std::error_code ignored;
  if (std::filesystem::exists(folder))
    for (const auto& entry : std::filesystem::directory_iterator(folder))
      if (entry.path().filename() != "IMAGES.VRN") std::filesystem::remove_all(entry.path(), ignored);
  ForceFolder(pictures);
  ForceFolder(root + "html-" + std::to_string(topics));
  std::string html =
      "<!DOCTYPE html><html><head><meta charset=\"windows-1252\"><title>Bench</title>"
      "<style>body{font-family:Helvetica,Arial,sans-serif;font-size:10pt} h1{page-break-before:always;"
      "font-size:14pt} img{max-width:100%}</style></head><body>\n";
  InitTopicStore();
  if (!OpenTopicStore(folder + name)) return false;
  std::mt19937 rng(1);
  for (int i = 1; i <= topics; ++i) {
    const std::string title = "Rubrique " + std::to_string(i);
    std::string text = "<<FNT(Arial,14,-,G:" + title + ")>>\r\n";
    html += "<h1>" + title + "</h1>\n";
    for (int p = 0; p < 40; ++p) {
      const std::string para = Paragraph(rng);
      text += para + "\r\n";
      html += "<p>" + para + "</p>\n";
      if (p == 20 && i % 2 == 0) {
        const std::string picture = MakeProjectPicture(pictures, i / 2);
        text += "<<BMP(C," + picture + ")>>\r\n";
        html += "<p><img src=\"../" + name + "/IMAGES.VRN/" + picture + "\"></p>\n";
      }
    }
    TStringList lines;
    lines.SetText(text);
    TNewTopic t;
    t.Lines = &lines;
    if (AddTopic(title, 1, "r" + std::to_string(i), t) < 0) return false;
  }
  CloseProjectStore();
  html += "</body></html>\n";
  WriteFileAtomic(root + "html-" + std::to_string(topics) + "/doc.html", html);
  return true;
}

bool Once(const std::string& root, int topics) {
  const std::string name = "proj-" + std::to_string(topics);
  std::unique_ptr<TkaskVrProject> object = MakeBenchProjectObject(root + "work/");
  if (!object->OpenProject(AnsiPath(FsPath(root + name + "/" + name + ".tbx")))) return false;
  TIniFile32* ini = GetAppIni();
  // The result is not opened in a viewer.
  ini->WriteBool(object->GetProjectName(), "Pdf_Run", false);
  PublishProject(1, otPdf, 0);
  const bool written = FileExists(object->ProjectFolder + "PDF/" + object->GetPublicationName() + ".pdf");
  object->CloseProject();
  return written;
}

}  // namespace

int main(int argc, char** argv) {
  QCoreApplication app(argc, argv);
  WireEngine();
  if (argc != 4) {
    std::fprintf(stderr, "pdf_publication --make|--once N FOLDER\n");
    return 2;
  }
  const int topics = std::atoi(argv[2]);
  const std::string root = IncludeTrailingPathDelimiter(argv[3]);
  ForceFolder(root);
  if (std::strcmp(argv[1], "--make") == 0) return Make(root, topics) ? 0 : 1;
  if (std::strcmp(argv[1], "--once") == 0) return Once(root, topics) ? 0 : 1;
  return 2;
}
