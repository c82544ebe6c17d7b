// Text widths of items and the joining of neighbouring text runs, shared by
// layout and by the markup writer.
#include "services/text/string_routines.h"
#include "topic/markup/image_topic.h"
#include "topic/markup/markup_grammar.h"
#include "topic/markup/topic_context.h"

namespace {

constexpr int kTabStop = 50;

std::string_view InlineText(const TVrnObjet& item) {
  if (item.Kind != mk::FNT) return item.Content;
  const std::size_t colon = item.Content.find(':');
  return colon == std::string::npos ? std::string_view() : std::string_view(item.Content).substr(colon + 1);
}

std::string_view SpecOf(const TVrnObjet& item) {
  return std::string_view(item.Content).substr(0, item.Content.find(':'));
}

// Whether B joins A: two text runs, or two font runs of one specification,
// on the same line, with the same link and from the same place of the text.
// Runs standing for an entity, made for a code, or brought by an alias keep
// their own items, as they are written back on their own.
bool Joins(const TVrnObjet& a, const TVrnObjet& b) {
  if (a.Y != b.Y || a.Kind != b.Kind || (a.Kind != mk::Text && a.Kind != mk::FNT)) return false;
  if (!a.Entity.empty() || !b.Entity.empty() || a.Generated || b.Generated) return false;
  if (!a.Alias.empty() || !b.Alias.empty()) return false;
  if (a.LinkTarget != b.LinkTarget || a.InNoteZone != b.InNoteZone || a.InInclude != b.InInclude ||
      a.CommentSerial != b.CommentSerial)
    return false;
  if (a.Content == "li" || b.Content == "li") return false;
  if (a.Kind == mk::FNT && SpecOf(a) != SpecOf(b)) return false;
  return true;
}

void Absorb(TVrnObjet& a, const TVrnObjet& b) {
  a.Content.append(InlineText(b));
  a.Width += b.Width;
  a.HasField = a.HasField || b.HasField;
  a.HasTab = a.HasTab || b.HasTab;
}

}  // namespace

int TImageTopic::TabbedTextWidth(const TTopicFont& font, std::string_view text) {
  const std::string shown = context_->SubstituteFields(text);
  int x = 0;
  std::size_t start = 0;
  while (true) {
    const std::size_t tab = shown.find('\t', start);
    x += measurer_->TextWidth(font, std::string_view(shown).substr(start, tab == std::string::npos ? std::string::npos : tab - start));
    if (tab == std::string::npos) break;
    x = (x / kTabStop + 1) * kTabStop;
    start = tab + 1;
  }
  return x;
}

int TImageTopic::ItemTextWidth(const TVrnObjet& item) {
  const TTopicFont font = FontOf(item.FontIndex);
  const std::string_view text = InlineText(item);
  if (!PdfOutput && text.find('\t') != std::string_view::npos) return TabbedTextWidth(font, text);
  // Only a text holding a field has anything to replace.
  if (text.find("[#") == std::string_view::npos) return measurer_->TextWidth(font, text);
  return measurer_->TextWidth(font, context_->SubstituteFields(text));
}

void TImageTopic::JoinTextRuns(int index) {
  if (index < 0 || index >= GetItemCount()) return;
  int start = index;
  while (start > 1 && items_[start - 1]->Kind == items_[index]->Kind) --start;
  for (int i = start; i + 1 < GetItemCount();) {
    TVrnObjet& a = *items_[i];
    const TVrnObjet& b = *items_[i + 1];
    if (Joins(a, b)) {
      Absorb(a, b);
      if (lastReal_ == &b) lastReal_ = &a;
      if (swallowOwner_ == &b) swallowOwner_ = nullptr;
      items_.Erase(i + 1);
    } else {
      ++i;
    }
  }
}

void TImageTopic::JoinAllTextRuns() {
  // One pass that keeps each item or folds it into the last kept one.
  std::vector<TVrnObjet*>& items = items_.Flatten();
  std::size_t kept = 0;
  for (std::size_t i = 0; i < items.size(); ++i) {
    if (kept > 0 && Joins(*items[kept - 1], *items[i])) {
      if (lastReal_ == items[i]) lastReal_ = items[kept - 1];
      if (swallowOwner_ == items[i]) swallowOwner_ = nullptr;
      Absorb(*items[kept - 1], *items[i]);
      continue;
    }
    items[kept++] = items[i];
  }
  items.resize(kept);
}
