// Loading and painting a topic's screen background, and the holder's cache of
// background pictures.
#include "topic/display/backgrounds.h"

#include <QPaintDevice>
#include <QPainter>
#include <algorithm>
#include <cstdint>
#include <vector>

#include "platform/vcl/sysutils.h"
#include "topic/markup/image_topic.h"
#include "topic/markup/topic_context.h"

namespace {
// One margin for the whole program. It is 10 until a background or a topic's margin value sets it.
int pageLeftMargin = 10;

constexpr int kFirstRowLine = 2;  // lines 3 to 17 of a block are the picture rows

// The first comma field of a line, trimmed, as a whole number (0 when none).
int FirstFieldNumber(const std::string& line) {
  // For example, " 25 , x" gives 25. A line with no comma is read whole, and a first field that is
  // not a number gives 0.
  return StrToIntDef(Trim(line.substr(0, line.find(','))), 0);
}

// The entries of a row line, at most the grid's width.
std::vector<std::string> RowEntries(const std::string& line) {
  // The line is split on commas and stops after eight entries, so anything past the eighth is
  // dropped. An empty line would give one empty entry.
  std::vector<std::string> entries;
  std::size_t start = 0;
  while (entries.size() < kBackgroundColumns) {
    const std::size_t comma = line.find(',', start);
    entries.push_back(line.substr(start, comma == std::string::npos ? std::string::npos : comma - start));
    if (comma == std::string::npos) break;
    start = comma + 1;
  }
  return entries;
}

// A position moved on by `count` tiles of `size`, kept far from overflowing.
int Advance(int position, int count, int size) {
  // A negative count moves nothing, and the sum is capped at INT32_MAX / 2. For example, position
  // 100 with count 1000000 and size 5000 gives 1073741823 instead of wrapping.
  const std::int64_t moved = std::int64_t(position) + std::int64_t(std::max(0, count)) * size;
  return static_cast<int>(std::min<std::int64_t>(moved, INT32_MAX / 2));
}

}  // namespace

int PageLeftMargin() { return pageLeftMargin; }
void SetPageLeftMargin(int margin) { pageLeftMargin = margin; }

const TTopicBackground& TImageTopic::BackgroundState() const {
  // Creates an empty state on first use, so the caller gets a reference even before any load.
  if (!background_) const_cast<TImageTopic*>(this)->background_ = std::make_unique<TTopicBackground>();
  return *background_;
}

void TImageTopic::LoadBackground() { LoadBackgroundNumber(static_cast<std::uint8_t>(Background)); }

void TImageTopic::LoadBackgroundNumber(std::uint8_t number) {
  if (!background_) background_ = std::make_unique<TTopicBackground>();
  auto& grid = background_->Grid;
  // Only the first cell is cleared here. With number 0 or no definition, PaintBackground stops at
  // grid[0][0] and never reads the older cells.
  grid[0][0] = TBackgroundCell{};
  std::vector<std::string> lines;
  if (number == 0 || !context_->GetBackgroundDefinition(number, lines)) {
    SetPageLeftMargin(Margin == 1 ? 0 : 10);
    return;
  }
  lines.resize(17);
  SetPageLeftMargin(FirstFieldNumber(lines[1]));
  // The whole grid is cleared, so cells that no line names stay at -1.
  for (auto& row : grid) row.fill(TBackgroundCell{});
  for (int r = 0; r < kBackgroundRows; ++r) {
    const std::string& line = lines[kFirstRowLine + r];
    // The first empty row line ends the grid. That row's first cell stays -1, which also stops
    // painting there.
    if (line.empty()) break;
    const std::vector<std::string> entries = RowEntries(line);
    for (std::size_t c = 0; c < entries.size(); ++c) {
      const std::string& entry = entries[c];
      const std::size_t semicolon = entry.find(';');
      TBackgroundCell& cell = grid[r][c];
      // An entry reads "name;across;down". A missing or non-numeric count becomes 1, so
      // "tile.png;3" gives Across 3 and Down 1.
      cell.Picture = context_->FindPictureIndex(Trim(entry.substr(0, semicolon)));
      if (semicolon != std::string::npos) {
        const std::string counts = entry.substr(semicolon + 1);
        const std::size_t second = counts.find(';');
        cell.Across = StrToIntDef(Trim(counts.substr(0, second)), 1);
        cell.Down = second == std::string::npos ? 1 : StrToIntDef(Trim(counts.substr(second + 1)), 1);
      }
    }
  }
}

const QImage* TImageTopic::GetBackgroundPicture(const std::string& fileName) {
  // Pictures are cached by file name. When this returns null, PaintBackground loads the picture
  // itself for the cell.
  if (fileName.empty()) return nullptr;
  if (!background_) background_ = std::make_unique<TTopicBackground>();
  auto& pictures = background_->Pictures;
  if (const auto found = pictures.find(fileName); found != pictures.end()) return &found->second->Picture();
  auto picture = std::make_unique<TOPicture>(fileName);
  if (!picture->Loaded()) return nullptr;
  // The budget is checked after loading, so a picture refused here is loaded and then dropped.
  if (background_->BudgetUsed + kBackgroundPictureCost >= kBackgroundPictureBudget) return nullptr;
  background_->BudgetUsed += kBackgroundPictureCost;
  return &pictures.emplace(fileName, std::move(picture)).first->second->Picture();
}

void TImageTopic::PaintBackground(QPainter& canvas, int x, int y) {
  if (!background_) return;
  // Tiles beyond the canvas are not drawn, so absurd repeat counts cost nothing.
  const QPaintDevice* device = canvas.device();
  // Without a device the bounds are unlimited, so every repeat is drawn.
  const int right = device != nullptr ? device->width() : INT32_MAX;
  const int bottom = device != nullptr ? device->height() : INT32_MAX;
  const auto& grid = background_->Grid;
  for (int r = 0; r < kBackgroundRows && grid[r][0].Picture != -1; ++r) {
    int cx = x;
    int rowHeight = 0;
    for (int c = 0; c < kBackgroundColumns && grid[r][c].Picture != -1; ++c) {
      const TBackgroundCell& cell = grid[r][c];
      const std::string file = context_->PictureListFile(cell.Picture);
      // A picture index with no file stops the whole painting, not only this cell.
      if (file.empty()) return;
      QImage direct;
      const QImage* picture = GetBackgroundPicture(file);
      if (picture == nullptr) {
        // The picture is not in the cache, so it is loaded into a local image used for this cell
        // alone.
        direct = LoadPictureOrError(file);
        picture = &direct;
      }
      const int w = picture->width(), h = picture->height();
      if (w > 0 && h > 0) {
        for (int down = 0; down < cell.Down && y + down * h < bottom; ++down)
          for (int across = 0; across < cell.Across && cx + across * w < right; ++across)
            canvas.drawImage(cx + across * w, y + down * h, *picture);
      }
      // The pen moves by the full tiled width even when tiles were clipped, so width 40 with
      // Across 3 moves cx by 120. A zero-width picture moves it by nothing.
      cx = Advance(cx, cell.Across, w);
      rowHeight = std::max(rowHeight, Advance(0, cell.Down, h));
    }
    // The next row starts below the tallest repeated cell of this row.
    y = Advance(y, 1, rowHeight);
  }
}
