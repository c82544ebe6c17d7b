/*
 * Keeps a designer's outline in a QTreeWidget: one top node carries the file's name, and the nodes
 * below it are the entries, each holding its caption as text and its link and icon as item data on
 * column 0. Load turns TObjectEntry trees into nodes, and Entries turns the nodes under the top
 * node back into entries. Add, Modify, Remove and Show work on the current node through the
 * caption and link boxes, and all of them refuse the top node. Drops go through an event filter on
 * the viewport to DropAt, which asks where the entry goes and then calls Move.
 */
#include "objects/dialogs/object_entry_tree.h"

#include <QBoxLayout>
#include <QCursor>
#include <QDialog>
#include <QDropEvent>
#include <QMenu>
#include <QObject>
#include <QDialogButtonBox>
#include <QFormLayout>
#include <QLineEdit>
#include <QPushButton>
#include <QTreeWidget>

#include "services/messages/message_table.h"
#include "services/text/qtext.h"
#include "services/toolbox/toolbox_project.h"

namespace {
// The entry's link and icon ride on the node.
constexpr int kLinkRole = Qt::UserRole;
constexpr int kIconRole = Qt::UserRole + 1;

std::string Caption(const QTreeWidgetItem* item) { return QStringToAnsi(item->text(0)); }

// Builds the node for an entry, then the nodes of all its sub-entries, depth first; EntryOf below
// reverses it, keeping the children's order.
QTreeWidgetItem* Node(const TObjectEntry& e) {
  auto* node = new QTreeWidgetItem({AnsiToQString(e.Caption)});
  node->setData(0, kLinkRole, AnsiToQString(e.Link));
  node->setData(0, kIconRole, AnsiToQString(e.Icon));
  for (const TObjectEntry& child : e.Children) node->addChild(Node(child));
  return node;
}

TObjectEntry EntryOf(const QTreeWidgetItem* node) {
  TObjectEntry e{Caption(node), QStringToAnsi(node->data(0, kLinkRole).toString()),
                 QStringToAnsi(node->data(0, kIconRole).toString()), {}};
  for (int i = 0; i < node->childCount(); ++i) e.Children.push_back(EntryOf(node->child(i)));
  return e;
}

// Searches the node and everything below it for `caption`, exact and case-sensitive; only the node
// `except` itself is skipped, so its children still count.
bool Holds(const QTreeWidgetItem* node, const std::string& caption, const QTreeWidgetItem* except) {
  if (node != except && Caption(node) == caption) return true;
  for (int i = 0; i < node->childCount(); ++i)
    if (Holds(node->child(i), caption, except)) return true;
  return false;
}
}  // namespace

// Takes the outline's drops so that the author chooses where the entry goes
// (Qt's own move would guess from the pointer's height in the row).
class TDropFilter : public QObject {
 public:
  TDropFilter(TObjectEntryTree* owner, QObject* parent) : QObject(parent), owner_(owner) {}

 protected:
  // The drop is accepted with no action and consumed here, so the view's own internal move never
  // runs and the entry moves only through DropAt and the chosen place.
  bool eventFilter(QObject* watched, QEvent* event) override {
    if (event->type() != QEvent::Drop) return QObject::eventFilter(watched, event);
    auto* drop = static_cast<QDropEvent*>(event);
    drop->setDropAction(Qt::IgnoreAction);
    drop->accept();
    owner_->DropAt(drop->position().toPoint());
    return true;
  }

 private:
  TObjectEntryTree* owner_;
};

// menu.exec returns null when the menu is dismissed; null matches none of the three actions and
// gives nullopt.
std::optional<TDropPlace> AskDropPlace(QWidget* parent) {
  QMenu menu(parent);
  QAction* after = menu.addAction(QString::fromUtf8("Insérer à la suite"));
  QAction* child = menu.addAction(QString::fromUtf8("Insérer en tant que sous-rubrique"));
  QAction* instead = menu.addAction(QString::fromUtf8("Insérer à la place"));
  QAction* chosen = menu.exec(QCursor::pos());
  if (chosen == after) return TDropPlace::After;
  if (chosen == child) return TDropPlace::Child;
  if (chosen == instead) return TDropPlace::Instead;
  return std::nullopt;
}

TObjectEntryTree::TObjectEntryTree(QTreeWidget* tree, QLineEdit* caption, QLineEdit* link,
                                   std::function<void(const std::string&)> inform)
    : tree_(tree), caption_(caption), link_(link), inform_(std::move(inform)) {}

void TObjectEntryTree::Load(const std::string& name, const std::vector<TObjectEntry>& entries) {
  tree_->clear();
  auto* top = new QTreeWidgetItem({AnsiToQString(name)});
  tree_->addTopLevelItem(top);
  for (const TObjectEntry& e : entries) top->addChild(Node(e));
  tree_->expandAll();
}

// Reads only the children of the first top-level node, which is the file's name and not an entry
// itself; an empty tree gives no entries.
std::vector<TObjectEntry> TObjectEntryTree::Entries() const {
  std::vector<TObjectEntry> entries;
  if (tree_->topLevelItemCount() == 0) return entries;
  const QTreeWidgetItem* top = tree_->topLevelItem(0);
  for (int i = 0; i < top->childCount(); ++i) entries.push_back(EntryOf(top->child(i)));
  return entries;
}

// Every top-level node is searched, the top node included, so a caption equal to the file's name
// also counts as taken.
bool TObjectEntryTree::CaptionTaken(const std::string& caption, const QTreeWidgetItem* except) const {
  for (int i = 0; i < tree_->topLevelItemCount(); ++i)
    if (Holds(tree_->topLevelItem(i), caption, except)) return true;
  return false;
}

bool TObjectEntryTree::Add(const std::string& icon) {
  const std::string caption = QStringToAnsi(caption_->text());
  // An empty caption, or an outline never loaded, adds nothing and tells the author nothing.
  if (caption.empty() || tree_->topLevelItemCount() == 0) return false;
  if (CaptionTaken(caption, nullptr)) {
    inform_(MsgCaptionExists());
    return false;
  }
  // With nothing selected the entry goes under the top node; with an entry selected it becomes
  // that entry's last child, so selecting a leaf nests the new entry under it.
  QTreeWidgetItem* parent = tree_->currentItem() != nullptr ? tree_->currentItem() : tree_->topLevelItem(0);
  parent->addChild(Node({caption, QStringToAnsi(link_->text()), icon, {}}));
  parent->setExpanded(true);
  return true;
}

bool TObjectEntryTree::Modify(const std::string& icon) {
  QTreeWidgetItem* item = tree_->currentItem();
  const std::string caption = QStringToAnsi(caption_->text());
  if (caption.empty() || item == nullptr || item->parent() == nullptr) return false;
  // The entry being modified is excused, so it may keep its own caption; only another entry with
  // the same caption refuses the change.
  if (CaptionTaken(caption, item)) {
    inform_(MsgCaptionExists());
    return false;
  }
  item->setText(0, AnsiToQString(caption));
  item->setData(0, kLinkRole, link_->text());
  item->setData(0, kIconRole, AnsiToQString(icon));
  return true;
}

void TObjectEntryTree::Remove() {
  QTreeWidgetItem* item = tree_->currentItem();
  if (item == nullptr || item->parent() == nullptr) return;
  // Deleting the item detaches it from its parent and deletes its sub-entries with it.
  delete item;
}

void TObjectEntryTree::Show(QTreeWidgetItem* item) {
  if (item == nullptr || item->parent() == nullptr) return;
  caption_->setText(item->text(0));
  link_->setText(item->data(0, kLinkRole).toString());
}

bool TObjectEntryTree::Move(QTreeWidgetItem* dragged, QTreeWidgetItem* target, TDropPlace place) {
  if (dragged == nullptr || target == nullptr || dragged == target) return false;
  if (dragged->parent() == nullptr || target->parent() == nullptr) return false;
  // An entry cannot go inside itself: it would leave the outline.
  for (const QTreeWidgetItem* up = target->parent(); up != nullptr; up = up->parent())
    if (up == dragged) return false;
  // takeChild detaches the dragged entry with its sub-entries still under it. The index for
  // Instead is read after the take: siblings A, B, C with A dropped Instead on C leave B, C, where
  // C has index 1, and the result is B, A, C.
  QTreeWidgetItem* from = dragged->parent();
  from->takeChild(from->indexOfChild(dragged));
  QTreeWidgetItem* parent = place == TDropPlace::Child ? target : target->parent();
  // After appends to the target's parent, so the entry lands at the end of the target's siblings,
  // not right behind the target.
  switch (place) {
    case TDropPlace::After:
    case TDropPlace::Child:
      parent->addChild(dragged);
      break;
    case TDropPlace::Instead:
      parent->insertChild(parent->indexOfChild(target), dragged);
      break;
  }
  parent->setExpanded(true);
  tree_->setCurrentItem(dragged);
  return true;
}

void TObjectEntryTree::EnableDragAndDrop(std::function<std::optional<TDropPlace>()> choose) {
  choose_ = std::move(choose);
  tree_->setDragEnabled(true);
  tree_->setAcceptDrops(true);
  tree_->setDragDropMode(QAbstractItemView::InternalMove);
  tree_->setAutoScroll(true);
  // The filter is created only once; a later call only replaces `choose`. It sits on the viewport
  // because the view takes its drops there, and as a child of the tree it is deleted with it.
  if (filter_ == nullptr) {
    filter_ = new TDropFilter(this, tree_);
    tree_->viewport()->installEventFilter(filter_);
  }
}

bool TObjectEntryTree::DropAt(const QPoint& point) {
  QTreeWidgetItem* dragged = tree_->currentItem();
  QTreeWidgetItem* target = tree_->itemAt(point);
  if (dragged == nullptr || target == nullptr || dragged == target) return false;
  // Move's refusals are checked before the menu opens, so a drop on the top node or on the entry
  // itself asks nothing; a drop inside the dragged entry is refused by Move only after the menu.
  if (dragged->parent() == nullptr || target->parent() == nullptr || !choose_) return false;
  const std::optional<TDropPlace> place = choose_();
  return place.has_value() && Move(dragged, target, *place);
}

QPushButton* DesignButton(QWidget* parent, const std::string& text, const char* name) {
  auto* button = new QPushButton(AnsiToQString(text), parent);
  button->setObjectName(name);
  // With autoDefault off, Enter in one of the dialog's boxes does not press this button.
  button->setAutoDefault(false);
  return button;
}

std::vector<std::string> OutlineTopicTitles() {
  std::vector<std::string> titles;
  TToolboxProject& project = ToolboxProject();
  for (int line = 2; line <= project.OutlineCount(); ++line) titles.push_back(project.OutlineTitle(line));
  return titles;
}

std::string TopicTitleOfLink(const std::string& link) {
  if (link.size() < 2 || link[0] != '@') return {};
  // The digits run from after '@' to the first '>', or to the end: for "@123>top" the '>' is at 4,
  // so the length is 3 and the digits are "123".
  const std::string digits = link.substr(1, link.find('>') == std::string::npos ? std::string::npos : link.find('>') - 1);
  // With at most nine digits std::stoi cannot overflow an int; an empty record or one with a
  // non-digit gives ''.
  if (digits.empty() || digits.size() > 9 || digits.find_first_not_of("0123456789") != std::string::npos) return {};
  const int record = std::stoi(digits);
  TToolboxProject& project = ToolboxProject();
  // The first title whose record matches wins, found by a linear scan of the outline.
  for (int line = 2; line <= project.OutlineCount(); ++line) {
    const std::string title = project.OutlineTitle(line);
    if (project.TopicRecord(title) == record) return title;
  }
  return {};
}

TEntryControls AddEntryControls(QWidget* parent, QFormLayout* form, const std::string& captionLabel) {
  TEntryControls c{new QLineEdit(parent),
                   new QHBoxLayout,
                   new QLineEdit(parent),
                   DesignButton(parent, "...", "PickTopic"),
                   DesignButton(parent, "Ajouter", "Add"),
                   DesignButton(parent, "Modifier", "Modify"),
                   DesignButton(parent, "Supprimer", "Remove")};
  c.Caption->setObjectName("Caption");
  c.Link->setObjectName("Link");
  c.PickTopic->setToolTip(QString::fromUtf8("Sélectionner la rubrique cible du lien"));
  c.CaptionRow->addWidget(c.Caption, 1);
  // CaptionRow goes back to the caller, who can add widgets beside the caption box after the row
  // is in the form.
  form->addRow(AnsiToQString(captionLabel), c.CaptionRow);
  auto* link = new QHBoxLayout;
  link->addWidget(c.Link, 1);
  link->addWidget(c.PickTopic);
  form->addRow("Lien", link);
  auto* buttons = new QHBoxLayout;
  buttons->addWidget(c.Add);
  buttons->addWidget(c.Modify);
  buttons->addWidget(c.Remove);
  form->addRow(buttons);
  return c;
}

QPushButton* AddConfirmButtons(QDialog* dialog, QBoxLayout* layout) {
  auto* box = new QDialogButtonBox(dialog);
  QPushButton* ok = DesignButton(dialog, "Valider", "Ok");
  QPushButton* cancel = DesignButton(dialog, "Annuler", "Cancel");
  // Only Annuler is connected here; Valider is returned unconnected, so the caller decides when
  // the dialog is accepted.
  box->addButton(ok, QDialogButtonBox::AcceptRole);
  box->addButton(cancel, QDialogButtonBox::RejectRole);
  layout->addWidget(box);
  QObject::connect(cancel, &QPushButton::clicked, dialog, &QDialog::reject);
  return ok;
}

bool LoadDesignedFile(TxdataDocument& document, const std::string& path, const std::string& rootName,
                      const std::function<void(const std::string&)>& inform, TObjectFileLoad& load) {
  // A read that throws shows the exception's message and returns false, and `load` keeps its
  // earlier value.
  try {
    load = LoadObjectFile(document, path, rootName);
  } catch (const std::exception& e) {
    inform(e.what());
    return false;
  }
  // Every result but WrongRoot counts as success; the caller reads `load` to tell them apart.
  if (load != TObjectFileLoad::WrongRoot) return true;
  inform(NotAnObjectFileMessage(path));
  return false;
}
