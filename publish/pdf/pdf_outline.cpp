/*
 * Builds the bookmark tree. Each node owns its children through unique_ptr and keeps a raw pointer
 * to its parent, which AddChild sets; roots have no parent. Items and DeleteTagged walk the tree
 * with an explicit stack instead of recursion.
 */
#include "publish/pdf/pdf_outline.h"

int TPdfOutlineNode::Level() const {
  int level = 1;
  // Counts the steps up to a root. Example: a child of a root passes one parent and gives 2.
  for (const TPdfOutlineNode* p = parent_; p != nullptr; p = p->parent_) ++level;
  return level;
}

TPdfOutlineNode* TPdfOutlineNode::AddChild(std::string text) {
  children_.push_back(std::make_unique<TPdfOutlineNode>(std::move(text), this));
  return children_.back().get();
}

void TPdfOutlineNode::DeleteChild(int i) { children_.erase(children_.begin() + i); }

TPdfOutlineNode* TPdfOutlineTree::AddRoot(std::string text) {
  roots_.push_back(std::make_unique<TPdfOutlineNode>(std::move(text)));
  return roots_.back().get();
}

std::vector<TPdfOutlineNode*> TPdfOutlineTree::Items() const {
  std::vector<TPdfOutlineNode*> items;
  // An explicit stack: outlines can be deep, and recursion depth would follow them.
  std::vector<TPdfOutlineNode*> stack;
  for (auto it = roots_.rbegin(); it != roots_.rend(); ++it) stack.push_back(it->get());
  while (!stack.empty()) {
    TPdfOutlineNode* n = stack.back();
    stack.pop_back();
    items.push_back(n);
    // Children are pushed last-first, so the first child is popped next; this gives the tree order
    // a node, its subtree, then its next sibling.
    for (int i = n->Count() - 1; i >= 0; --i) stack.push_back(n->Child(i));
  }
  return items;
}

void TPdfOutlineTree::DeleteTagged(int tag) {
  // Walking backward keeps the indices of the roots not yet checked valid after an erase.
  for (std::size_t i = roots_.size(); i-- > 0;)
    if (roots_[i]->Tag == tag) roots_.erase(roots_.begin() + static_cast<std::ptrdiff_t>(i));
  std::vector<TPdfOutlineNode*> stack;
  for (auto& r : roots_) stack.push_back(r.get());
  while (!stack.empty()) {
    TPdfOutlineNode* n = stack.back();
    stack.pop_back();
    for (int i = n->Count() - 1; i >= 0; --i) {
      // Deleting a tagged child removes its whole subtree. The children that remain are pushed
      // below, so tags are checked at every depth.
      if (n->Child(i)->Tag == tag) n->DeleteChild(i);
    }
    for (int i = 0; i < n->Count(); ++i) stack.push_back(n->Child(i));
  }
}
