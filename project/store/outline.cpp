/*
 * Implements the outline tree. TOutline owns the top-level items and each item owns its children,
 * while items point back to their owner and parent. order_ caches the tree order together with
 * each item's 1-based index_. Inserts and deletes keep that cache current while it is valid,
 * whereas MoveItem marks it dirty so that Renumber rebuilds it on the next index query. byText_
 * indexes items by text through every add, rename and delete, and each change bumps changes_ and
 * asks for a repaint, which BeginUpdate/EndUpdate can hold back.
 */
#include "project/store/outline.h"

#include <algorithm>

#include "platform/vcl/classes.h"

void TOutlineNode::SetText(std::string_view text) {
  // Setting the same text changes nothing and counts no change.
  if (text == text_) return;
  // The item must leave its old text's set before text_ changes, because byText_ is keyed by that
  // text.
  if (owner_ != nullptr) owner_->Unmap(this);
  text_.assign(text);
  if (owner_ != nullptr) {
    ++owner_->changes_;
    owner_->byText_[text_].insert(this);
    owner_->Repaint();
  }
}

int TOutlineNode::Index() const {
  // Index may rebuild the owner's order, so even a const query can cost a full walk after a move.
  if (owner_ != nullptr) owner_->Renumber();
  return index_;
}

int TOutlineNode::Level() const {
  int level = 1;
  // Counts the ancestors, so an item under two parents is at level 3.
  for (const TOutlineNode* p = parent_; p != nullptr; p = p->parent_) ++level;
  return level;
}

int TOutlineNode::DescendantCount() const {
  int n = 0;
  std::vector<const TOutlineNode*> stack{this};
  while (!stack.empty()) {
    const TOutlineNode* node = stack.back();
    stack.pop_back();
    for (const auto& c : node->children_) {
      ++n;
      stack.push_back(c.get());
    }
  }
  return n;
}

TOutlineNode::~TOutlineNode() {
  std::vector<std::unique_ptr<TOutlineNode>> pending;
  // Children are moved out before each node dies, so every destructor finds an empty children_ and
  // recursion never goes deeper than one level.
  for (auto& c : children_) pending.push_back(std::move(c));
  children_.clear();
  while (!pending.empty()) {
    std::unique_ptr<TOutlineNode> node = std::move(pending.back());
    pending.pop_back();
    for (auto& c : node->children_) pending.push_back(std::move(c));
    node->children_.clear();
  }
}

TOutline::TOutline() = default;
TOutline::~TOutline() = default;

void TOutline::Renumber() const {
  if (!dirty_) return;
  order_.clear();
  order_.reserve(static_cast<std::size_t>(count_));
  // Iterative walk: deep outlines must not exhaust the stack.
  std::vector<std::pair<const std::vector<std::unique_ptr<TOutlineNode>>*, std::size_t>> stack;
  // Each stack frame holds a sibling list and the next position to visit, giving a pre-order walk.
  // A parent therefore gets its index before its children, and a subtree occupies one contiguous
  // run of order_.
  stack.emplace_back(&roots_, 0);
  while (!stack.empty()) {
    auto& [list, i] = stack.back();
    if (i >= list->size()) {
      stack.pop_back();
      continue;
    }
    TOutlineNode* node = (*list)[i++].get();
    order_.push_back(node);
    node->index_ = static_cast<int>(order_.size());
    if (!node->children_.empty()) stack.emplace_back(&node->children_, 0);
  }
  dirty_ = false;
}

TOutlineNode* TOutline::Items(int index) const {
  // The range check comes before Renumber, so a bad index throws without walking the tree.
  if (index < 1 || index > count_) throw EOutlineError(Format("Index de liste hors limites (%d)", index));
  Renumber();
  return order_[static_cast<std::size_t>(index - 1)];
}

int TOutline::SelectedItem() const { return selected_ != nullptr ? selected_->Index() : 0; }

void TOutline::SetSelectedItem(int index) { selected_ = index >= 1 && index <= count_ ? Items(index) : nullptr; }

int TOutline::GetTextItem(std::string_view text) const {
  const auto it = byText_.find(std::string(text));
  if (it == byText_.end()) return 0;
  int best = 0;
  for (const TOutlineNode* node : it->second) {
    const int i = node->Index();
    // Items sharing a text are unordered in their set, so the smallest index is the first in tree
    // order.
    if (best == 0 || i < best) best = i;
  }
  return best;
}

int TOutline::GetDataItem(std::intptr_t data) const {
  Renumber();
  for (std::size_t i = 0; i < order_.size(); ++i)
    if (order_[i]->Data == data) return static_cast<int>(i + 1);
  return 0;
}

TOutlineNode* TOutline::NewNode(TOutlineNode* parent, std::size_t at, std::string_view text, std::intptr_t data) {
  auto node = std::make_unique<TOutlineNode>();
  node->owner_ = this;
  node->parent_ = parent;
  node->text_.assign(text);
  node->Data = data;
  TOutlineNode* raw = node.get();
  auto& list = parent != nullptr ? parent->children_ : roots_;
  // A position past the end appends.
  at = std::min(at, list.size());
  if (!dirty_) {
    // Keep the tree order up to date: the new item goes before its next
    // sibling, else after the last item below its previous sibling, else right
    // after its parent. Building an outline in order then costs no renumbering.
    std::size_t pos;
    // A worked case: if the next sibling has index 7, the new item takes position 6 and index 7,
    // and every later item shifts up by one. An only child of the item at index 3 goes to position
    // 3 and becomes item 4.
    if (at < list.size()) {
      pos = static_cast<std::size_t>(list[at]->index_ - 1);
    } else if (at > 0) {
      const TOutlineNode* last = list[at - 1].get();
      while (!last->children_.empty()) last = last->children_.back().get();
      pos = static_cast<std::size_t>(last->index_);
    } else {
      pos = parent != nullptr ? static_cast<std::size_t>(parent->index_) : 0;
    }
    order_.insert(order_.begin() + static_cast<std::ptrdiff_t>(pos), raw);
    // Every item from the insertion point on is renumbered, so inserting near the top costs a pass
    // over the rest.
    for (std::size_t i = pos; i < order_.size(); ++i) order_[i]->index_ = static_cast<int>(i + 1);
  }
  list.insert(list.begin() + static_cast<std::ptrdiff_t>(at), std::move(node));
  byText_[raw->text_].insert(raw);
  ++count_;
  ++changes_;
  Repaint();
  return raw;
}

std::vector<std::unique_ptr<TOutlineNode>>& TOutline::SiblingsOf(TOutlineNode* node) {
  return node->parent_ != nullptr ? node->parent_->children_ : roots_;
}

int TOutline::Add(int index, std::string_view text, std::intptr_t data) {
  // Add uses the parent of item index, so the new item becomes that item's last sibling.
  TOutlineNode* parent = index > 0 ? Items(index)->parent_ : nullptr;
  auto& list = parent != nullptr ? parent->children_ : roots_;
  return NewNode(parent, list.size(), text, data)->Index();
}

int TOutline::AddChild(int index, std::string_view text, std::intptr_t data) {
  TOutlineNode* parent = index > 0 ? Items(index) : nullptr;
  auto& list = parent != nullptr ? parent->children_ : roots_;
  return NewNode(parent, list.size(), text, data)->Index();
}

int TOutline::Insert(int index, std::string_view text, std::intptr_t data) {
  // A non-positive index appends at top level instead of inserting.
  if (index <= 0) return NewNode(nullptr, roots_.size(), text, data)->Index();
  TOutlineNode* before = Items(index);
  auto& list = SiblingsOf(before);
  const auto it = std::find_if(list.begin(), list.end(), [&](const auto& p) { return p.get() == before; });
  return NewNode(before->parent_, static_cast<std::size_t>(it - list.begin()), text, data)->Index();
}

void TOutline::Unmap(TOutlineNode* node) {
  const auto it = byText_.find(node->text_);
  if (it == byText_.end()) return;
  it->second.erase(node);
  if (it->second.empty()) byText_.erase(it);
}

void TOutline::Delete(int index) {
  TOutlineNode* node = Items(index);
  // Since a subtree is contiguous in tree order, the item and its descendants fill exactly removed
  // entries starting at its index. For example, deleting item 2 with 3 descendants erases items 2
  // to 5, and the next item becomes 2.
  const int removed = 1 + node->DescendantCount();
  // Forget every item of the subtree before it goes; a selection inside it goes too.
  std::vector<TOutlineNode*> stack{node};
  while (!stack.empty()) {
    TOutlineNode* n = stack.back();
    stack.pop_back();
    Unmap(n);
    if (n == selected_) selected_ = nullptr;
    for (auto& c : n->children_) stack.push_back(c.get());
  }
  if (!dirty_) {
    // Only a valid order_ is patched; a dirty one is rebuilt whole on the next query.
    const auto first = order_.begin() + (node->index_ - 1);
    order_.erase(first, first + removed);
    for (std::size_t i = static_cast<std::size_t>(node->index_ - 1); i < order_.size(); ++i)
      order_[i]->index_ = static_cast<int>(i + 1);
  }
  auto& list = SiblingsOf(node);
  // The unique_ptr leaves its sibling list last, which destroys the whole subtree after its items
  // were unmapped.
  list.erase(std::find_if(list.begin(), list.end(), [&](const auto& p) { return p.get() == node; }));
  count_ -= removed;
  ++changes_;
  Repaint();
}

int TOutline::MoveItem(int source, int target, TMovePlace place) {
  if (source < 1 || source > count_ || target < 1 || target > count_) return 0;
  TOutlineNode* node = Items(source);
  TOutlineNode* dest = Items(target);
  for (const TOutlineNode* p = dest; p != nullptr; p = p->parent_)
    if (p == node) return 0;
  auto& from = SiblingsOf(node);
  const auto it = std::find_if(from.begin(), from.end(), [&](const auto& p) { return p.get() == node; });
  // The item is taken out of its list before dest's list is searched, so a move among siblings
  // counts positions without it.
  std::unique_ptr<TOutlineNode> held = std::move(*it);
  from.erase(it);
  TOutlineNode* parent = place == TMovePlace::LastChild ? dest : dest->parent_;
  auto& to = parent != nullptr ? parent->children_ : roots_;
  std::size_t at = to.size();
  if (place == TMovePlace::Before)
    at = static_cast<std::size_t>(
        std::find_if(to.begin(), to.end(), [&](const auto& p) { return p.get() == dest; }) - to.begin());
  node->parent_ = parent;
  to.insert(to.begin() + static_cast<std::ptrdiff_t>(at), std::move(held));
  // Positions of a moved subtree are not patched; the whole order is rebuilt on the next index
  // query.
  dirty_ = true;
  ++changes_;
  Repaint();
  return node->Index();
}

void TOutline::Clear() {
  roots_.clear();
  order_.clear();
  byText_.clear();
  selected_ = nullptr;
  count_ = 0;
  ++changes_;
  // An empty order is valid, so items added afterwards are placed incrementally.
  dirty_ = false;
  Repaint();
}

void TOutline::FullExpand() {
  Renumber();
  for (TOutlineNode* n : order_) n->Expanded = true;
  Repaint();
}

void TOutline::FullCollapse() {
  Renumber();
  for (TOutlineNode* n : order_) n->Expanded = false;
  Repaint();
}

void TOutline::EndUpdate() {
  if (updates_ > 0) --updates_;
  Repaint();
}

std::string TOutline::GetText() const {
  Renumber();
  std::string out;
  for (const TOutlineNode* n : order_) {
    out.append(static_cast<std::size_t>(n->Level() - 1), '\t');
    out += n->text_;
    // Data slots are not written, and SetText reads every item back with data 0.
    out += kCRLF;
  }
  return out;
}

void TOutline::SetText(std::string_view text) {
  BeginUpdate();
  Clear();
  TStringList lines;
  lines.SetText(text);
  // Each line's level is clamped to one below the deepest open item. For example, A followed by a
  // line with three tabs puts B under A and leaves open as [A, B].
  std::vector<TOutlineNode*> open;  // open[k]: the last item seen at level k+1
  for (int i = 0; i < lines.Count(); ++i) {
    const std::string& line = lines[i];
    std::size_t tabs = 0;
    while (tabs < line.size() && line[tabs] == '\t') ++tabs;
    const std::size_t level = std::min(tabs, open.size());
    TOutlineNode* parent = level > 0 ? open[level - 1] : nullptr;
    auto& list = parent != nullptr ? parent->children_ : roots_;
    TOutlineNode* node = NewNode(parent, list.size(), std::string_view(line).substr(tabs), 0);
    // Dropping deeper levels keeps a later shallower line from attaching to a closed branch.
    open.resize(level);
    open.push_back(node);
  }
  // Clear and every NewNode ran inside the update, so the only repaint is this one.
  EndUpdate();
}
