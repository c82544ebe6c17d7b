// Side by side: the PDF writer, libharu (a direct PDF writer, the main peer)
// and cairo's PDF surface on the same document, pages of text with JPEG
// pictures between them.
//
//   taskset -c 2 pdf_writer [--pages N] [--images M] [--rounds R] [--dir FOLDER]
//
// What every writer does: 3,000 pages (by default) of 54 lines of about 90
// characters in Helvetica 10 (a standard font, not embedded, WinAnsiEncoding),
// the page contents deflated, and 500 JPEG pictures of 50 KB to 2 MB read from
// their files and written as they are (DCTDecode, never decoded). The engine
// and libharu do exactly that; cairo also embeds a subset of the font it finds
// for Helvetica and makes a pixel surface per picture, so it does more work and
// is shown for reference only.
//
// Each writer runs in a child process of its own, so that its peak memory
// (maximum resident set) is its own; the order of the writers turns round from
// one round to the next, and the figures are medians over the rounds. Time is
// wall-clock time of the whole document, the file's writing included. FOLDER
// defaults to /dev/shm (tmpfs), so that no disk enters the figures.
#include <cairo-pdf.h>
#include <cairo.h>
#include <hpdf.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <QImage>
#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <random>
#include <string>
#include <vector>

#include "publish/pdf/pdf_jpeg.h"
#include "publish/pdf/pdf_writer.h"
#include "services/files/file_routines.h"
#include "services/files/paths.h"

namespace {

struct Picture {
  std::string path;
  int width = 0;
  int height = 0;
};

// A picture with gradients and noise, so that JPEG sizes look like photographs'.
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

std::vector<Picture> PreparePictures(const std::string& dir, int count) {
  ForceFolder(dir);
  // Bytes per pixel of the pattern at the quality used.
  std::string sample;
  EncodeJpeg(MakePicture(256, 256, 1), 85, sample);
  const double bytesPerPixel = static_cast<double>(sample.size()) / (256.0 * 256.0);
  std::vector<Picture> pictures;
  for (int i = 0; i < count; ++i) {
    // Sizes spread evenly on a logarithmic scale from 50 KB to 2 MB.
    const double target = 50e3 * std::pow(40.0, count > 1 ? static_cast<double>(i) / (count - 1) : 0.0);
    const int side = static_cast<int>(std::sqrt(target / bytesPerPixel));
    Picture p;
    p.path = dir + "img" + std::to_string(i) + ".jpg";
    p.width = side * 4 / 3;
    p.height = side * 3 / 4;
    TJpegInfo info;
    if (!(FileExists(p.path) && ReadJpegInfo(ReadFileBytes(p.path), info) && info.Width == p.width)) {
      std::string data;
      EncodeJpeg(MakePicture(p.width, p.height, static_cast<unsigned>(i + 7)), 85, data);
      WriteFileAtomic(p.path, data);
    }
    pictures.push_back(p);
  }
  return pictures;
}

const char* const kWords[] = {"publication", "rubrique", "le", "texte", "de", "la", "page", "avec", "des",
                              "images", "et", "un", "sommaire", "pour", "chaque", "projet", "aide", "en",
                              "ligne", "document", "mise", "forme", "style", "lien"};

// 54 lines of about 90 characters per page, the same for both writers.
std::vector<std::string> PageLines(int page) {
  std::vector<std::string> lines;
  std::mt19937 rng(static_cast<unsigned>(page));
  for (int l = 0; l < 54; ++l) {
    std::string line;
    while (line.size() < 90) line += std::string(kWords[rng() % std::size(kWords)]) + " ";
    lines.push_back(line);
  }
  return lines;
}

// Picture k goes on every pages/images-th page, fitted in 500 x 300 points.
void FitPicture(const Picture& p, int& w, int& h) {
  w = 500;
  h = p.height * 500 / p.width;
  if (h > 300) {
    h = 300;
    w = p.width * 300 / p.height;
  }
}

void RunVarnel(const std::string& file, int pages, const std::vector<Picture>& pictures) {
  TPdf pdf;
  pdf.BeginDocument(file);
  pdf.WriteHeader();
  const int every = pictures.empty() ? 0 : std::max(1, pages / static_cast<int>(pictures.size()));
  std::size_t next = 0;
  for (int page = 0; page < pages; ++page) {
    pdf.NewPage("Page " + std::to_string(page + 1), false);
    pdf.BeginText();
    pdf.SetFont("arial", "", 10);
    pdf.SetTextColor(clBlack);
    int y = 20;
    const bool withPicture = every > 0 && page % every == 0 && next < pictures.size();
    const auto lines = PageLines(page);
    for (std::size_t l = 0; l < lines.size() && (!withPicture || l < 20); ++l, y += 13)
      pdf.TextLineAt(lines[l], 40, 0, y);
    pdf.EndText();
    if (withPicture) {
      int w = 0, h = 0;
      FitPicture(pictures[next], w, h);
      pdf.DrawImage(pictures[next].path, 40, h, w, y + 10 + h);
      ++next;
    }
    pdf.MergeDrawing();
    pdf.EndPage();
  }
  pdf.Save();
}

void ReleaseBytes(void* data) { delete static_cast<std::string*>(data); }

void RunCairo(const std::string& file, int pages, const std::vector<Picture>& pictures) {
  cairo_surface_t* surface = cairo_pdf_surface_create(file.c_str(), 612, 792);
  cairo_t* cr = cairo_create(surface);
  // One pixel buffer for every picture: with JPEG source data cairo writes
  // the JPEG and never reads the pixels of an opaque surface.
  int maxW = 1, maxH = 1;
  for (const Picture& p : pictures) {
    maxW = std::max(maxW, p.width);
    maxH = std::max(maxH, p.height);
  }
  const int stride = cairo_format_stride_for_width(CAIRO_FORMAT_RGB24, maxW);
  std::vector<unsigned char> pixels(static_cast<std::size_t>(stride) * static_cast<std::size_t>(maxH));
  const int every = pictures.empty() ? 0 : std::max(1, pages / static_cast<int>(pictures.size()));
  std::size_t next = 0;
  for (int page = 0; page < pages; ++page) {
    cairo_select_font_face(cr, "Helvetica", CAIRO_FONT_SLANT_NORMAL, CAIRO_FONT_WEIGHT_NORMAL);
    cairo_set_font_size(cr, 10);
    cairo_set_source_rgb(cr, 0, 0, 0);
    int y = 30;
    const bool withPicture = every > 0 && page % every == 0 && next < pictures.size();
    const auto lines = PageLines(page);
    for (std::size_t l = 0; l < lines.size() && (!withPicture || l < 20); ++l, y += 13) {
      cairo_move_to(cr, 40, y);
      cairo_show_text(cr, lines[l].c_str());
    }
    if (withPicture) {
      const Picture& p = pictures[next++];
      auto* bytes = new std::string(ReadFileBytes(p.path));
      cairo_surface_t* image =
          cairo_image_surface_create_for_data(pixels.data(), CAIRO_FORMAT_RGB24, p.width, p.height, stride);
      cairo_surface_set_mime_data(image, CAIRO_MIME_TYPE_JPEG, reinterpret_cast<const unsigned char*>(bytes->data()),
                                  bytes->size(), ReleaseBytes, bytes);
      int w = 0, h = 0;
      FitPicture(p, w, h);
      cairo_save(cr);
      cairo_translate(cr, 40, y);
      cairo_scale(cr, static_cast<double>(w) / p.width, static_cast<double>(h) / p.height);
      cairo_set_source_surface(cr, image, 0, 0);
      cairo_paint(cr);
      cairo_restore(cr);
      cairo_surface_destroy(image);
    }
    cairo_show_page(cr);
  }
  cairo_destroy(cr);
  cairo_surface_finish(surface);
  if (cairo_surface_status(surface) != CAIRO_STATUS_SUCCESS)
    std::fprintf(stderr, "cairo: %s\n", cairo_status_to_string(cairo_surface_status(surface)));
  cairo_surface_destroy(surface);
}

void RunHaru(const std::string& file, int pages, const std::vector<Picture>& pictures) {
  HPDF_Doc pdf = HPDF_New(nullptr, nullptr);
  if (pdf == nullptr) return;
  HPDF_SetCompressionMode(pdf, HPDF_COMP_TEXT);
  HPDF_Font font = HPDF_GetFont(pdf, "Helvetica", "WinAnsiEncoding");
  const int every = pictures.empty() ? 0 : std::max(1, pages / static_cast<int>(pictures.size()));
  std::size_t next = 0;
  for (int page = 0; page < pages; ++page) {
    HPDF_Page p = HPDF_AddPage(pdf);
    HPDF_Page_SetWidth(p, 612);
    HPDF_Page_SetHeight(p, 792);
    HPDF_Page_BeginText(p);
    HPDF_Page_SetFontAndSize(p, font, 10);
    HPDF_Page_SetRGBFill(p, 0, 0, 0);
    int y = 20;
    const bool withPicture = every > 0 && page % every == 0 && next < pictures.size();
    const auto lines = PageLines(page);
    for (std::size_t l = 0; l < lines.size() && (!withPicture || l < 20); ++l, y += 13)
      HPDF_Page_TextOut(p, 40, static_cast<HPDF_REAL>(792 - y), lines[l].c_str());
    HPDF_Page_EndText(p);
    if (withPicture) {
      const Picture& picture = pictures[next++];
      HPDF_Image image = HPDF_LoadJpegImageFromFile(pdf, picture.path.c_str());
      int w = 0, h = 0;
      FitPicture(picture, w, h);
      if (image != nullptr)
        HPDF_Page_DrawImage(p, image, 40, static_cast<HPDF_REAL>(792 - (y + 10 + h)), static_cast<HPDF_REAL>(w),
                            static_cast<HPDF_REAL>(h));
    }
  }
  if (HPDF_SaveToFile(pdf, file.c_str()) != HPDF_OK) std::fprintf(stderr, "libharu: error %lx\n", HPDF_GetError(pdf));
  HPDF_Free(pdf);
}

enum class Writer { Varnel, Haru, Cairo };

struct Run {
  double seconds = 0;
  long peakKb = 0;
  long long bytes = 0;
};

Run Measure(Writer writer, const std::string& file, int pages, const std::vector<Picture>& pictures) {
  int fds[2];
  if (pipe(fds) != 0) return {};
  const pid_t pid = fork();
  if (pid == 0) {
    close(fds[0]);
    const auto t0 = std::chrono::steady_clock::now();
    if (writer == Writer::Cairo) RunCairo(file, pages, pictures);
    else if (writer == Writer::Haru) RunHaru(file, pages, pictures);
    else RunVarnel(file, pages, pictures);
    const double s = std::chrono::duration<double>(std::chrono::steady_clock::now() - t0).count();
    if (write(fds[1], &s, sizeof s) != sizeof s) _exit(2);
    _exit(0);
  }
  close(fds[1]);
  Run r;
  if (read(fds[0], &r.seconds, sizeof r.seconds) != sizeof r.seconds) r.seconds = -1;
  close(fds[0]);
  int status = 0;
  struct rusage usage {};
  wait4(pid, &status, 0, &usage);
  r.peakKb = usage.ru_maxrss;
  r.bytes = FileSizeOf(file);
  return r;
}

}  // namespace

template <typename T>
T Median(std::vector<T> v) {
  std::sort(v.begin(), v.end());
  return v.empty() ? T() : v[v.size() / 2];
}

int main(int argc, char** argv) {
  int pages = 3000, images = 500, rounds = 5;
  std::string dir = "/dev/shm/varnel-pdf-bench/";
  for (int i = 1; i + 1 < argc; i += 2) {
    if (!std::strcmp(argv[i], "--pages")) pages = std::atoi(argv[i + 1]);
    else if (!std::strcmp(argv[i], "--images")) images = std::atoi(argv[i + 1]);
    else if (!std::strcmp(argv[i], "--rounds")) rounds = std::max(1, std::atoi(argv[i + 1]));
    else if (!std::strcmp(argv[i], "--dir")) dir = IncludeTrailingPathDelimiter(argv[i + 1]);
  }
  std::printf("Preparing %d pictures in %s ...\n", images, dir.c_str());
  std::fflush(stdout);
  const std::vector<Picture> pictures = PreparePictures(dir + "pictures/", images);
  long long pictureBytes = 0;
  for (const Picture& p : pictures) pictureBytes += FileSizeOf(p.path);
  std::printf("%d pages, %d pictures, %.1f MB of JPEG data, %d rounds\n\n", pages, images, pictureBytes / 1e6, rounds);

  // Baseline: the memory of a child that only starts (libraries loaded).
  const Run idle = Measure(Writer::Varnel, dir + "idle.pdf", 0, {});
  const Writer writers[] = {Writer::Varnel, Writer::Haru, Writer::Cairo};
  const char* const names[] = {"varnel", "libharu", "cairo"};
  const char* const files[] = {"varnel.pdf", "libharu.pdf", "cairo.pdf"};
  std::vector<double> seconds[3];
  std::vector<long> peak[3];
  long long bytes[3] = {};
  for (int r = 0; r < rounds; ++r) {
    for (int k = 0; k < 3; ++k) {
      const int w = (r + k) % 3;  // each round starts with the next writer
      const Run run = Measure(writers[w], dir + files[w], pages, pictures);
      seconds[w].push_back(run.seconds);
      peak[w].push_back(run.peakKb);
      bytes[w] = run.bytes;
      DeleteFile(dir + files[w]);
    }
  }
  std::printf("%-8s %10s %14s %14s\n", "writer", "time (s)", "peak RSS (MB)", "file (MB)");
  double time[3];
  long memory[3];
  for (int w = 0; w < 3; ++w) {
    time[w] = Median(seconds[w]);
    memory[w] = Median(peak[w]);
    std::printf("%-8s %10.3f %14.1f %14.1f\n", names[w], time[w], memory[w] / 1024.0, bytes[w] / 1e6);
  }
  std::printf("(medians of %d rounds; a child that writes nothing: %.1f MB)\n\n", rounds, idle.peakKb / 1024.0);
  for (int w = 1; w < 3; ++w)
    std::printf("ratios varnel / %s: time %.2f, peak memory %.2f, file size %.2f\n", names[w], time[0] / time[w],
                static_cast<double>(memory[0]) / static_cast<double>(memory[w]),
                static_cast<double>(bytes[0]) / static_cast<double>(bytes[w]));
  return 0;
}
