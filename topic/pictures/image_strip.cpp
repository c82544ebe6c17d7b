/*
 * Builds the small pictures, labels and text-variable names for the image strip, and caches the
 * cell pictures. A listed name is first mapped to the file that actually exists, that file is
 * reduced with libvips or the fallback loader, and the result is centred on a black 120 x 106
 * cell. The cache pairs a most-recent-first list with a map of list iterators keyed by the
 * requested path, and each entry records the file's size and modification time. Request runs the
 * libvips-only step on the global thread pool, then queues Finish onto the thread that owns home_.
 * Finish runs the fallback, stores the result, clears pending_ and calls the listeners.
 */
#include "topic/pictures/image_strip.h"

#include <QCoreApplication>
#include <QFileInfo>
#include <QImageReader>
#include <QObject>
#include <QPainter>
#include <QThreadPool>
#include <condition_variable>
#include <utility>

#include "services/files/paths.h"
#include "services/text/qtext.h"
#include "services/toolbox/image_resampling.h"

namespace {
std::string Upper(const std::string& text) { return QStringToAnsi(AnsiToQString(text).toUpper()); }
std::string Lower(const std::string& text) { return QStringToAnsi(AnsiToQString(text).toLower()); }
std::string FileNameOf(const std::string& path) {
  const std::size_t slash = path.find_last_of("/\\");
  return slash == std::string::npos ? path : path.substr(slash + 1);
}
// A dot before the last slash belongs to a folder, so the extension is appended: "a.d/pic" with
// ".BMP" gives "a.d/pic.BMP".
std::string WithExtension(const std::string& path, const std::string& extension) {
  const std::size_t slash = path.find_last_of("/\\");
  const std::size_t dot = path.find_last_of('.');
  if (dot == std::string::npos || (slash != std::string::npos && dot < slash)) return path + extension;
  return path.substr(0, dot) + extension;
}
std::string Trim(const std::string& text) {
  const std::size_t first = text.find_first_not_of(" \t\r\n");
  if (first == std::string::npos) return {};
  const std::size_t last = text.find_last_not_of(" \t\r\n");
  return text.substr(first, last - first + 1);
}
// A missing file reports -1 for both values, so a cached entry made while the file was missing
// still matches as long as it stays missing.
bool FileFacts(const std::string& path, std::int64_t& size, std::int64_t& modified) {
  const QFileInfo info(AnsiToQString(path));
  if (!info.isFile()) {
    size = modified = -1;
    return false;
  }
  size = info.size();
  modified = info.lastModified().toMSecsSinceEpoch();
  return true;
}

// Workers still running, so that a cache is never freed under one.
struct TWorkers {
  std::mutex mutex;
  std::condition_variable done;
  // Counts pool tasks started by any cache and not yet done, since the counter is shared by all
  // caches.
  int running = 0;
};
TWorkers& Workers() {
  static TWorkers workers;
  return workers;
}
}  // namespace

std::string CellPictureFile(const std::string& path) {
  const std::string upper = Upper(path);
  std::string file = path;
  if (upper.size() >= 4 && upper.compare(upper.size() - 4, 4, ".SHG") == 0) {
    file = WithExtension(path, ".BMP");
  } else {
    bool known = false;
    // Each extension is searched for anywhere in the upper-cased path, so ".JP" covers both ".JPG"
    // and ".JPEG".
    for (const char* extension : {".GIF", ".BMP", ".JP", ".PNG", ".WMF", ".EMF"})
      if (upper.find(extension) != std::string::npos) known = true;
    if (!known) file = WithExtension(path, ".BMP");
  }
  // Names are matched without case, as the pictures' names always were.
  return FileExists(file) ? AnsiPath(FsPath(file)) : std::string();
}

void CellPictureSize(int sourceWidth, int sourceHeight, int& width, int& height) {
  // The sides are clamped separately: 200 x 50 gives 111 x 50, and 114 x 103 is kept as it is.
  width = sourceWidth < 115 ? sourceWidth : 111;
  height = sourceHeight < 104 ? sourceHeight : 100;
}

QImage MakeCellPicture(const std::string& path, const std::function<QImage(const std::string&)>& fallback) {
  const std::string file = CellPictureFile(path);
  if (file.empty()) return {};
  QImage reduced;
  QImageReader reader(AnsiToQString(file));
  const QSize size = reader.size();
  int width = 0, height = 0;
  // The reader only reads the header here; an invalid size means Qt cannot read the format, and
  // the fallback path is taken instead.
  if (size.isValid()) {
    CellPictureSize(size.width(), size.height(), width, height);
    if (width > 0 && height > 0) {
      try {
        reduced = ThumbnailFileForced(file, width, height);
      } catch (const std::exception&) {
        reduced = QImage();  // no libvips: the fallback loader reads it
      }
    }
  }
  if (reduced.isNull()) {
    if (!fallback) return {};
    const QImage whole = fallback(file);
    if (whole.isNull() || whole.width() <= 0 || whole.height() <= 0) return {};
    CellPictureSize(whole.width(), whole.height(), width, height);
    // Scaling is skipped when the picture already has the cell size, so small pictures keep their
    // exact pixels.
    reduced = whole.size() == QSize(width, height)
                  ? whole
                  : whole.scaled(width, height, Qt::IgnoreAspectRatio, Qt::SmoothTransformation);
  }
  QImage cell(kCellPictureWidth, kCellPictureHeight, QImage::Format_RGB32);
  cell.fill(Qt::black);
  // Integer halves as the strip always placed them: a narrow picture centred
  // in 111 pixels from x = 3, a low one in 100 pixels from y = 3.
  const int x = reduced.width() < 111 ? (111 - reduced.width()) / 2 + 3 : 3;
  const int y = reduced.height() < 100 ? (100 - reduced.height()) / 2 + 3 : 3;
  QPainter painter(&cell);
  painter.drawImage(x, y, reduced);
  painter.end();
  return cell;
}

std::string CellLabel(const std::string& path) {
  const QString name = AnsiToQString(Lower(FileNameOf(path)));
  // The length is counted in QString characters: a 25-character name becomes its first 17
  // characters plus "...", 20 in all.
  if (name.size() > 20) return QStringToAnsi(name.left(17)) + "...";
  return QStringToAnsi(name);
}

std::vector<std::string> SplitKeywordBox(const std::string& box) {
  std::vector<std::string> pieces;
  std::size_t start = 0;
  // The `<=` lets a trailing comma produce a final empty piece, which is dropped, so "a," gives
  // just "a" and an empty box gives no pieces.
  while (start <= box.size()) {
    const std::size_t comma = box.find(',', start);
    const std::string piece = Trim(box.substr(start, comma == std::string::npos ? std::string::npos : comma - start));
    // "a , , b": the blank piece is nobody's keyword, but "b" is still one.
    if (!piece.empty()) pieces.push_back(piece);
    if (comma == std::string::npos) break;
    start = comma + 1;
  }
  return pieces;
}

std::string ImageTextVariable(const std::string& prefix, const std::string& languageCode, const std::string& path) {
  // For example, "IMG_ALT", "EN" and "pics/cat.png" give "IMG_ALT-EN.CAT.PNG".
  return prefix + (languageCode.empty() ? std::string() : "-" + languageCode) + "." + Upper(FileNameOf(path));
}

// ---------------------------------------------------------------- cache

TCellPictureCache::TCellPictureCache(std::size_t budgetBytes)
    : budget_(budgetBytes), home_(std::make_unique<QObject>()), alive_(std::make_shared<int>(0)) {
  // The count of workers is made before the cache, so that it outlives a
  // cache of static life that waits on it when the program ends.
  Workers();
}

TCellPictureCache::~TCellPictureCache() { WaitForWorkers(); }

bool TCellPictureCache::Find(const std::string& path, QImage& picture) {
  std::int64_t size = 0, modified = 0;
  // The key is the path as asked, but the size and date come from the resolved picture file when
  // there is one.
  FileFacts(CellPictureFile(path).empty() ? path : CellPictureFile(path), size, modified);
  // The file facts are read before taking the lock, so disk access stays outside the critical
  // section.
  std::lock_guard<std::mutex> lock(mutex_);
  const auto found = index_.find(path);
  if (found == index_.end()) return false;
  // A stale entry is removed and its bytes subtracted, so the caller builds the picture again.
  if (found->second->size != size || found->second->modified != modified) {
    // Changed on disk since: made again.
    bytes_ -= static_cast<std::size_t>(found->second->picture.sizeInBytes());
    order_.erase(found->second);
    index_.erase(found);
    return false;
  }
  // Splicing moves the entry to the front without invalidating the iterator held in index_.
  order_.splice(order_.begin(), order_, found->second);
  picture = found->second->picture;
  return true;
}

void TCellPictureCache::Store(const std::string& path, std::int64_t size, std::int64_t modified,
                              const QImage& picture) {
  std::lock_guard<std::mutex> lock(mutex_);
  if (const auto found = index_.find(path); found != index_.end()) {
    bytes_ -= static_cast<std::size_t>(found->second->picture.sizeInBytes());
    order_.erase(found->second);
    index_.erase(found);
  }
  order_.push_front(TEntry{path, size, modified, picture});
  index_[path] = order_.begin();
  bytes_ += static_cast<std::size_t>(picture.sizeInBytes());
  // Eviction stops at one entry, so the newest picture stays cached even when it alone exceeds the
  // budget.
  while (bytes_ > budget_ && order_.size() > 1) {
    bytes_ -= static_cast<std::size_t>(order_.back().picture.sizeInBytes());
    index_.erase(order_.back().path);
    order_.pop_back();
  }
}

void TCellPictureCache::Finish(const std::string& path, std::int64_t size, std::int64_t modified, QImage picture,
                               bool needsFallback) {
  // The fallback loader runs here, on the thread that owns home_, rather than on a worker.
  if (needsFallback) picture = MakeCellPicture(path, fallback_);
  Store(path, size, modified, picture);
  {
    std::lock_guard<std::mutex> lock(mutex_);
    pending_.erase(path);
  }
  // Iterating over a copy lets a callback call Listen or Unlisten without breaking the loop.
  const auto listeners = listeners_;
  for (const auto& [token, ready] : listeners) ready(path);
}

void TCellPictureCache::Request(const std::string& path) {
  QImage cached;
  if (Find(path, cached)) return;
  {
    std::lock_guard<std::mutex> lock(mutex_);
    // A path already being made is not queued twice; Finish removes it from pending_.
    if (!pending_.insert(path).second) return;
  }
  {
    std::lock_guard<std::mutex> lock(Workers().mutex);
    // The counter is raised before the task starts, so WaitForWorkers cannot miss a task that has
    // not begun.
    ++Workers().running;
  }
  QObject* home = home_.get();
  std::weak_ptr<int> alive = alive_;
  // A queued invokeMethod on home_ runs Finish on home_'s thread, which is the thread that built
  // the cache.
  QThreadPool::globalInstance()->start([this, path, home, alive] {
    std::int64_t size = 0, modified = 0;
    const std::string file = CellPictureFile(path);
    FileFacts(file.empty() ? path : file, size, modified);
    // Only libvips here: the topic display's loader keeps a program-wide
    // cache of its own and is called on the cache's thread.
    QImage picture = MakeCellPicture(path, nullptr);
    // The fallback is asked for only when a picture file exists; a missing file is stored as a
    // null picture.
    const bool needsFallback = picture.isNull() && !file.empty();
    if (!alive.expired())
      QMetaObject::invokeMethod(
          home, [this, path, size, modified, picture, needsFallback] { Finish(path, size, modified, picture, needsFallback); },
          Qt::QueuedConnection);
    std::lock_guard<std::mutex> lock(Workers().mutex);
    --Workers().running;
    // Notifying under the lock wakes WaitForWorkers only after running has been updated.
    Workers().done.notify_all();
  });
}

QImage TCellPictureCache::Get(const std::string& path) {
  QImage picture;
  if (Find(path, picture)) return picture;
  std::int64_t size = 0, modified = 0;
  const std::string file = CellPictureFile(path);
  FileFacts(file.empty() ? path : file, size, modified);
  picture = MakeCellPicture(path, fallback_);
  Store(path, size, modified, picture);
  return picture;
}

void TCellPictureCache::SetFallback(std::function<QImage(const std::string&)> fallback) {
  fallback_ = std::move(fallback);
}

int TCellPictureCache::Listen(std::function<void(const std::string&)> ready) {
  listeners_[nextToken_] = std::move(ready);
  // Tokens start at 1 and are never reused within a cache.
  return nextToken_++;
}

void TCellPictureCache::Unlisten(int token) { listeners_.erase(token); }

void TCellPictureCache::WaitForWorkers() {
  {
    std::unique_lock<std::mutex> lock(Workers().mutex);
    // This waits for the workers of every cache, because the counter is shared.
    Workers().done.wait(lock, [] { return Workers().running == 0; });
  }
  // Then the queued Finish calls posted to home_ are delivered, so their pictures are stored and
  // listeners told before this returns.
  if (QCoreApplication::instance() != nullptr) QCoreApplication::sendPostedEvents(home_.get(), QEvent::MetaCall);
}

void TCellPictureCache::Clear() {
  std::lock_guard<std::mutex> lock(mutex_);
  // pending_ and the listeners are left untouched, so Finish calls still in flight refill the
  // cache.
  order_.clear();
  index_.clear();
  bytes_ = 0;
}

std::size_t TCellPictureCache::Count() {
  std::lock_guard<std::mutex> lock(mutex_);
  return order_.size();
}

std::size_t TCellPictureCache::Bytes() {
  std::lock_guard<std::mutex> lock(mutex_);
  return bytes_;
}

TCellPictureCache& CellPictureCache() {
  static TCellPictureCache cache(128u * 1024u * 1024u);
  return cache;
}
