/*
 * Headless storage behind the view's bookmark and selection members: ten bookmark slots, each read
 * back only once set, and selection replacement done on the in-memory editor text.
 */
#include "project/store/store_view.h"

TTopicStoreView::TTopicStoreView() = default;

bool TTopicStoreView::GetBookmark(int i, int& x, int& y) {
  if (i < 0 || i >= 10 || !bookmarkSet_[static_cast<std::size_t>(i)]) return false;
  x = bookmarks_[static_cast<std::size_t>(i)].first;
  y = bookmarks_[static_cast<std::size_t>(i)].second;
  return true;
}

void TTopicStoreView::SetBookmark(int i, int x, int y) {
  if (i < 0 || i >= 10) return;
  bookmarks_[static_cast<std::size_t>(i)] = {x, y};
  bookmarkSet_[static_cast<std::size_t>(i)] = true;
}

void TTopicStoreView::ClearBookmarks() { bookmarkSet_.fill(false); }

void TTopicStoreView::ReplaceSelection(const std::string& text) {
  // An empty selection is never searched for; either way the new text becomes the selection.
  const std::size_t at = selection_.empty() ? std::string::npos : editorText_.find(selection_);
  if (at != std::string::npos) editorText_.replace(at, selection_.size(), text);
  selection_ = text;
}
