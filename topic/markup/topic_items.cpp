#include "topic/markup/topic_items.h"

#include <sys/mman.h>

#include <algorithm>
#include <cstdlib>
#include <new>

#include "platform/vcl/sysutils.h"
#include "services/text/encoding.h"

namespace {

constexpr std::size_t kBlockItems = 64;
constexpr std::size_t kKeptBlocks = 256;
// A large topic's items past the first small blocks go into blocks of one
// huge page: a new page costs a fault and a clearing each, and with small
// pages a topic of megabytes spent more time in faults than in parsing.
constexpr std::size_t kSmallBlocks = 64;
constexpr std::size_t kLargeBlockBytes = std::size_t{2} << 20;
constexpr std::size_t kLargeBlockItems = kLargeBlockBytes / sizeof(TVrnObjet);

// Blocks of topics that were cleared, kept for the next ones: topics are
// parsed one after another, and memory already touched comes back faster
// than new pages.
std::vector<void*>& FreeBlocks() {
  thread_local struct Cache {
    std::vector<void*> blocks;
    ~Cache() {
      for (void* b : blocks) ::operator delete(b);
    }
  } cache;
  return cache.blocks;
}

void* TakeBlock() {
  std::vector<void*>& free = FreeBlocks();
  if (free.empty()) return ::operator new(kBlockItems * sizeof(TVrnObjet));
  void* block = free.back();
  free.pop_back();
  return block;
}

void GiveBlock(void* block) {
  std::vector<void*>& free = FreeBlocks();
  if (free.size() < kKeptBlocks) {
    free.push_back(block);
  } else {
    ::operator delete(block);
  }
}

// Large blocks of cleared topics are kept too, up to a bound: giving them
// back to the system and taking them again cost an unmapping, then a fault
// and a clearing per page, more than parsing the items that fill them.
constexpr std::size_t kKeptLargeBlocks = 16;

std::vector<void*>& FreeLargeBlocks() {
  thread_local struct Cache {
    std::vector<void*> blocks;
    ~Cache() {
      for (void* b : blocks) std::free(b);
    }
  } cache;
  return cache.blocks;
}

void* TakeLargeBlock() {
  std::vector<void*>& free = FreeLargeBlocks();
  if (!free.empty()) {
    void* block = free.back();
    free.pop_back();
    return block;
  }
  void* block = std::aligned_alloc(kLargeBlockBytes, kLargeBlockBytes);
  if (block == nullptr) throw std::bad_alloc();
  madvise(block, kLargeBlockBytes, MADV_HUGEPAGE);  // a hint: small pages work too
  return block;
}

void GiveLargeBlock(void* block) {
  std::vector<void*>& free = FreeLargeBlocks();
  if (free.size() < kKeptLargeBlocks) {
    free.push_back(block);
  } else {
    std::free(block);
  }
}

}  // namespace

TItemStore::~TItemStore() { Clear(); }

TVrnObjet* TItemStore::New() {
  if (blocks_.empty() || blocks_.back().used == blocks_.back().capacity) {
    if (blocks_.size() < kSmallBlocks) {
      blocks_.push_back({static_cast<TVrnObjet*>(TakeBlock()), 0, kBlockItems});
    } else {
      blocks_.push_back({static_cast<TVrnObjet*>(TakeLargeBlock()), 0, kLargeBlockItems});
    }
  }
  Block& block = blocks_.back();
  // Every member has its own initializer: default-initializing gives the same
  // item as value-initializing, without clearing the whole record first.
  return new (block.items + block.used++) TVrnObjet;
}

void TItemStore::MoveGap(std::size_t to) {
  const std::size_t gap = gapEnd_ - gapStart_;
  if (to < gapStart_) {
    std::move_backward(slots_.begin() + static_cast<std::ptrdiff_t>(to),
                       slots_.begin() + static_cast<std::ptrdiff_t>(gapStart_),
                       slots_.begin() + static_cast<std::ptrdiff_t>(gapEnd_));
  } else if (to > gapStart_) {
    std::move(slots_.begin() + static_cast<std::ptrdiff_t>(gapEnd_),
              slots_.begin() + static_cast<std::ptrdiff_t>(to + gap),
              slots_.begin() + static_cast<std::ptrdiff_t>(gapStart_));
  }
  gapStart_ = to;
  gapEnd_ = to + gap;
}

void TItemStore::Insert(int index, TVrnObjet* item) {
  const std::size_t at = static_cast<std::size_t>(index);
  if (gapStart_ == gapEnd_) {
    // No room left: grow, leaving the room at the insertion place.
    const std::size_t count = slots_.size();
    const std::size_t room = count < 16 ? 16 : count;
    std::vector<TVrnObjet*> grown(count + room, nullptr);
    std::copy(slots_.begin(), slots_.begin() + static_cast<std::ptrdiff_t>(at), grown.begin());
    std::copy(slots_.begin() + static_cast<std::ptrdiff_t>(at), slots_.end(),
              grown.begin() + static_cast<std::ptrdiff_t>(at + room));
    slots_.swap(grown);
    gapStart_ = at;
    gapEnd_ = at + room;
  } else if (at != gapStart_) {
    MoveGap(at);
  }
  slots_[gapStart_++] = item;
}

void TItemStore::Erase(int index) {
  MoveGap(static_cast<std::size_t>(index));
  slots_[gapEnd_++] = nullptr;
}

void TItemStore::Clear() {
  for (Block& block : blocks_) {
    for (std::size_t i = 0; i < block.used; ++i) block.items[i].~TVrnObjet();
    if (block.capacity == kBlockItems) {
      GiveBlock(block.items);
    } else {
      GiveLargeBlock(block.items);
    }
  }
  blocks_.clear();
  slots_.clear();
  gapStart_ = gapEnd_ = 0;
}

std::vector<TVrnObjet*>& TItemStore::Flatten() {
  MoveGap(Count());
  slots_.resize(gapStart_);
  gapEnd_ = gapStart_;
  return slots_;
}

std::string TParagraphe::AlignmentName() const {
  switch (Alignment) {
    case 0: return "Gauche";
    case 1: return "Centré"_a;
    case 2: return "Droite";
    default: return "Justifié"_a;
  }
}

std::string TParagraphe::FrameName() const {
  switch (Frame) {
    case 0: return "Sans";
    case 1: return "Boite";
    case 2: return "Haut";
    case 3: return "Bas";
    case 4: return "Gauche";
    default: return "Droite";
  }
}

std::string TParagraphe::RuleName() const {
  switch (Rule) {
    case 0: return "Normale";
    case 1: return "Double";
    case 2: return "Epaisse";
    case 3: return "Ombrée"_a;
    default: return "Pointillée"_a;
  }
}

std::string TParagraphe::Markup() const {
  std::string out = "<<ALIGNE :";
  if (!Class.empty()) out += Class + ",";
  out += AlignmentName() + ">>";
  auto newLine = [&out] {
    if (out.empty() || out.back() != '\n') out += "\r\n";
  };
  if (Frame != 0) {
    newLine();
    out += "<<CADRE :" + FrameName() + "," + RuleName() + ">>";
  }
  if (!NoSpacing) {
    newLine();
    out += "<<ESPACE :" + Spacing[0] + "," + Spacing[1] + "," + Spacing[2] + ">>";
  }
  if (!NoIndent) {
    newLine();
    out += "<<RETRAIT :" + Indent[0] + "," + Indent[1] + "," + Indent[2] + ">>";
  }
  if (!NotIntact) {
    newLine();
    out += "<<INTACT>>\r\n";
  }
  return out;
}

int TParagraphe::IndentPixels(int n, int pixelsPerInch) const {
  if (n < 0 || n > 2 || Indent[n].empty()) return 0;
  const double cm = StrToFloatDef(Indent[n], 0.0, '.');
  const double pixels = cm * 567.0 / (1440.0 / pixelsPerInch);
  // A damaged or absurd indent ("1e80") is held to what a page can show.
  if (!(pixels > -100000.0)) return pixels != pixels ? 0 : -100000;
  return pixels < 100000.0 ? static_cast<int>(pixels) : 100000;
}

int TParagraphe::SpacingValue(int n) const {
  if (n < 0 || n > 2) return 0;
  return StrToIntDef(Spacing[n], 0);
}
