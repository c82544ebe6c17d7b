#pragma once
// What the image manager's strip needs below the user interface: the small
// picture of one cell, its label, the keyword box's pieces, the names of a
// picture's description variables, and a cache of cell pictures shared by
// every opening of the manager, filled on worker threads.
#include <QImage>
#include <cstddef>
#include <cstdint>
#include <functional>
#include <list>
#include <map>
#include <memory>
#include <mutex>
#include <set>
#include <string>
#include <vector>

class QObject;

// A cell of the strip is a square of this side.
inline constexpr int kImageCellSide = 136;
// The cell picture's size: the picture sits on black in (0,0)-(117,106).
inline constexpr int kCellPictureWidth = 120;
inline constexpr int kCellPictureHeight = 106;

// The file a cell draws for a listed name: a ".SHG" hot-spot picture is drawn
// from its ".BMP" companion; a name without a picture extension is tried as
// a ".BMP". Empty when that file does not exist.
std::string CellPictureFile(const std::string& path);
// The size the picture takes in its cell: a side under 115 (width) or 104
// (height) pixels is kept, a larger one becomes 111 or 100; the two sides
// are treated apart.
void CellPictureSize(int sourceWidth, int sourceHeight, int& width, int& height);
// The 120 x 106 cell picture of a file: the picture, reduced by the rule
// above, centred on black. Pictures libvips reads are decoded with
// shrink-on-load; others (metafiles, SHG companions) go through
// `fallback` when given. A null picture when nothing can read the file.
QImage MakeCellPicture(const std::string& path, const std::function<QImage(const std::string&)>& fallback);
// The label under a cell: the lower-cased file name, cut to 17 characters
// and "..." when longer than 20.
std::string CellLabel(const std::string& path);

// The pieces of a keyword box, split at ",", each trimmed; an empty piece is
// skipped, the pieces after it are kept.
std::vector<std::string> SplitKeywordBox(const std::string& box);
// "IMG_ALT" / "IMG_LONGDESC" + "-" + language code (when not the first
// language) + "." + upper-cased file name.
std::string ImageTextVariable(const std::string& prefix, const std::string& languageCode, const std::string& path);

// Cell pictures by path, checked against the file's size and date, the
// least recently used dropped past a byte budget. Pictures are made on the
// global thread pool; `Listen` callbacks run on the thread that made the
// cache (the user interface's), once per picture made.
class TCellPictureCache {
 public:
  explicit TCellPictureCache(std::size_t budgetBytes);
  ~TCellPictureCache();
  TCellPictureCache(const TCellPictureCache&) = delete;
  TCellPictureCache& operator=(const TCellPictureCache&) = delete;

  // True, with the picture, when it is cached and the file unchanged since.
  // An unreadable picture is cached as a null picture (true, null).
  bool Find(const std::string& path, QImage& picture);
  // Makes the picture on a worker unless cached or already asked for.
  void Request(const std::string& path);
  // Makes the picture now, on this thread, and caches it.
  QImage Get(const std::string& path);
  // Picture loader for files libvips cannot read; runs on the cache's thread.
  void SetFallback(std::function<QImage(const std::string&)> fallback);
  int Listen(std::function<void(const std::string&)> ready);
  void Unlisten(int token);
  // Waits for every worker asked for so far (tests, benchmarks).
  void WaitForWorkers();
  void Clear();
  std::size_t Count();
  std::size_t Bytes();

 private:
  struct TEntry {
    std::string path;
    std::int64_t size = 0;
    std::int64_t modified = 0;
    QImage picture;
  };
  void Store(const std::string& path, std::int64_t size, std::int64_t modified, const QImage& picture);
  void Finish(const std::string& path, std::int64_t size, std::int64_t modified, QImage picture, bool needsFallback);

  std::mutex mutex_;
  std::size_t budget_;
  std::size_t bytes_ = 0;
  std::list<TEntry> order_;  // most recently used first
  std::map<std::string, std::list<TEntry>::iterator> index_;
  std::set<std::string> pending_;
  std::map<int, std::function<void(const std::string&)>> listeners_;
  int nextToken_ = 1;
  std::function<QImage(const std::string&)> fallback_;
  std::unique_ptr<QObject> home_;  // queued results are delivered through it
  std::shared_ptr<int> alive_;
};
// The program's cache (128 MiB of cell pictures, some 2,600 pictures).
TCellPictureCache& CellPictureCache();
