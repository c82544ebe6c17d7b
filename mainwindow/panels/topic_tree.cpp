// What the author does to the topic tree directly: dragging a topic onto
// another and choosing where it goes, the tree's keys, the alphabetical
// search, the four marks, and renaming in place or in the title field.
#include <QAction>
#include <QApplication>
#include <QDrag>
#include <QDragEnterEvent>
#include <QDropEvent>
#include <QKeyEvent>
#include <QLineEdit>
#include <QMenu>
#include <QMimeData>
#include <QMouseEvent>
#include <QScrollBar>
#include <QTabWidget>
#include <QTimer>
#include <QToolButton>
#include <QTreeWidget>
#include <algorithm>
#include <cstdlib>

#include "editor/dialogs/editing_dialogs.h"
#include "editor/dialogs/topic_choosers.h"
#include "mainwindow/application_events.h"
#include "mainwindow/code_at_caret.h"
#include "mainwindow/main_form.h"
#include "mainwindow/main_state.h"
#include "mainwindow/message_box_form.h"
#include "platform/scintilla/qscintilla.h"
#include "platform/vcl/sysutils.h"
#include "project/store/link_list.h"
#include "project/store/outline.h"
#include "project/store/store_host.h"
#include "project/store/store_invariants.h"
#include "project/store/store_view.h"
#include "project/store/topic_store.h"
#include "services/text/encoding.h"
#include "services/text/qtext.h"
#include "topic/markup/topic_context.h"

namespace {
// Drag payload type for topics. The data is the source line as decimal text, read back with toInt
// by drops on the tree and on the mark buttons.
constexpr const char* kTopicMime = "application/x-varnel-topic";
// A second click on the selected line within this time starts renaming it.
constexpr std::uint64_t kRenameClickMs = 750;
// The pointer must move this far from the press before a drag starts.
constexpr int kDragThreshold = 7;
// A drag this close to the tree's top is no drop.
constexpr int kDropTopMargin = 20;
}  // namespace

// Sends the tree, its viewport, the in-place editor and the editor's viewport through eventFilter.
// It also builds the move menu that a drop opens and wires the buttons, marks, lock and popup
// items. It calls BuildTopicBar too, so the topic bar is connected from here.
void TMainForm::ConnectTopicTree() {
  tree_.IndexRubrique->viewport()->installEventFilter(this);
  tree_.IndexRubrique->installEventFilter(this);
  // Drops are taken on the viewport, where eventFilter handles DragEnter, DragMove and Drop.
  tree_.IndexRubrique->viewport()->setAcceptDrops(true);
  tree_.InPlaceEdit->installEventFilter(this);
  editorViews_.Page->viewport()->installEventFilter(this);

  // DropTopic stores DragSource and DragTarget before it opens this menu, so its three items act
  // on that pair.
  tree_.PopupMove = new QMenu(this);
  tree_.PopupMove->setObjectName("PopupMove");
  tree_.Ajouterenfant = tree_.PopupMove->addAction(QString::fromUtf8("Insérer en tant que sous-rubrique"));
  tree_.Ajouterenfant->setObjectName("Ajouterenfant");
  tree_.insere = tree_.PopupMove->addAction(QString::fromUtf8("Insérer à la place"));
  tree_.insere->setObjectName("insere");
  tree_.Ajouter = tree_.PopupMove->addAction(QString::fromUtf8("Insérer à la fin"));
  tree_.Ajouter->setObjectName("Ajouter");
  QObject::connect(tree_.Ajouterenfant, &QAction::triggered, this, [this] { AjouterenfantClick(); });
  QObject::connect(tree_.insere, &QAction::triggered, this, [this] { insereClick(); });
  QObject::connect(tree_.Ajouter, &QAction::triggered, this, [this] { AjouterClick(); });

  QObject::connect(tree_.sbtChapitre, &QToolButton::clicked, this, [this] { cmdAjouterChapitreClick(); });
  BuildTopicBar();
  QObject::connect(tree_.sbtfind, &QToolButton::clicked, this, [this] { cmdfindClick(); });
  // These two buttons only get the filter: with Settings.AutoClick on, the pointer entering them
  // clicks them.
  tree_.sbtfirst->installEventFilter(this);
  tree_.sbtend->installEventFilter(this);
  // Stand-in: the associated-links window is not built yet; the author is told.
  QObject::connect(tree_.btlinktopic, &QToolButton::clicked, this, [] {
    if (IsProjectOpen()) ShowCommandUnavailable();
  });
  // Each mark button accepts topic drops and jumps to its topic when clicked, and i is its mark
  // index.
  for (int i = 0; i < TTopicMarks::kCount; ++i) {
    QToolButton* mark = tree_.btM[static_cast<std::size_t>(i)];
    mark->setAcceptDrops(true);
    mark->installEventFilter(this);
    QObject::connect(mark, &QToolButton::clicked, this, [this, i] { btM1Click(i); });
  }
  // The lock switches the current topic's protection.
  QObject::connect(tree_.btCadena, &QToolButton::clicked, this, [this] { SetTopicProtected(!mnProtege->isChecked()); });
  // The action has already flipped its check. Setting it back lets SetTopicProtected compare the
  // wanted state with the old one and set the check itself.
  QObject::connect(mnProtege, &QAction::triggered, this, [this](bool checked) {
    mnProtege->setChecked(!checked);
    SetTopicProtected(checked);
  });
  // Enter in the title field renames the selected topic to the field's text.
  QObject::connect(topicBar_.etitre, &QLineEdit::returnPressed, this,
                   [this] { RenameSelectedTopic(QStringToAnsi(topicBar_.etitre->text())); });
  QObject::connect(tree_.IndexRubrique, &QTreeWidget::itemDoubleClicked, this, [this] { StartInPlaceRename(); });
  // Folding or unfolding a branch moves the rows: a rename in progress is dropped.
  for (auto signal : {&QTreeWidget::itemCollapsed, &QTreeWidget::itemExpanded})
    QObject::connect(tree_.IndexRubrique, signal, this, [this] {
      if (!tree_.InPlaceEdit->isHidden()) tree_.InPlaceEdit->hide();
    });

  // Popup of the tree: the items that reach these commands.
  if (tree_.PopupRubrique != nullptr) {
    // Adds a named item to the tree's popup and connects its handler.
    auto add = [this](const char* name, const char* caption, auto handler) {
      QAction* a = tree_.PopupRubrique->addAction(QString::fromUtf8(caption));
      a->setObjectName(name);
      QObject::connect(a, &QAction::triggered, this, handler);
    };
    add("popAjouterRubrique", "Ajouter rubriques au niveau actuel", [this] { sbtPageClick(); });
    add("popAjouterChapitre", "Ajouter rubriques de premier niveau", [this] { cmdAjouterChapitreClick(); });
    add("popRenommer", "Renommer la rubrique", [this] { StartInPlaceRename(); });
    add("popModifier", "M&odifier les propriétés de la rubrique...", [this] { sbtModifClick(); });
    add("cmdMulti", "&Création Liens-Rubriques...", [this] { cmdMultiClick(); });
    tree_.TOC = tree_.PopupRubrique->addAction(QString::fromUtf8("Placer dans la Table des matières"));
    tree_.TOC->setObjectName("TOC");
    QObject::connect(tree_.TOC, &QAction::triggered, this, [this] { TOCClick(); });
    add("Fermer_Child_Arbre", "Fermer les sous-rubriques", [this] {
      // Folds the selected row's branch, and does nothing when the line has no tree item.
      if (QTreeWidgetItem* item = TreeItemAt(SelectedEntry())) item->setExpanded(false);
    });
    add("Ouvrir_Child_arbre", "Ouvrir les sous-rubriques", [this] {
      if (QTreeWidgetItem* item = TreeItemAt(SelectedEntry())) item->setExpanded(true);
    });
  }
}

// Each branch either consumes the event by returning true or ends in the base filter. The tree's
// viewport handles clicks, drags and drops. The title bar, the title field and the editor's
// viewport are only notified and never consume their events.
bool TMainForm::eventFilter(QObject* watched, QEvent* event) {
  // viewport stays null before the tree exists, so it cannot match watched then.
  QWidget* viewport = tree_.IndexRubrique != nullptr ? tree_.IndexRubrique->viewport() : nullptr;
  if (watched == topicBar_.pnTitre && topicBar_.pnTitre != nullptr && event->type() == QEvent::Resize) {
    pnTitreResize();
    return QMainWindow::eventFilter(watched, event);
  }
  if (watched == topicBar_.etitre && topicBar_.etitre != nullptr &&
      (event->type() == QEvent::FocusIn || event->type() == QEvent::FocusOut)) {
    etitreEnter();
    return QMainWindow::eventFilter(watched, event);
  }
  if (editorViews_.Page != nullptr && watched == editorViews_.Page->viewport()) {
    if (event->type() == QEvent::MouseButtonRelease) {
      // After the editor has placed its caret for the click.
      const auto* mouse = static_cast<QMouseEvent*>(event);
      const Qt::MouseButton button = mouse->button();
      const Qt::KeyboardModifiers modifiers = mouse->modifiers();
      const QPoint at = mouse->globalPosition().toPoint();
      // The button, the modifiers and the position are copied into the lambda, because the event
      // no longer exists when the queued call runs.
      QTimer::singleShot(0, this, [this, button, modifiers, at] { PageMouseUp(button, modifiers, at); });
    }
    return QMainWindow::eventFilter(watched, event);
  }
  if (watched == viewport && viewport != nullptr) {
    switch (event->type()) {
      case QEvent::MouseButtonPress: {
        auto* e = static_cast<QMouseEvent*>(event);
        // The press point is kept as the drag origin for MouseMove.
        dragStart_ = e->position().toPoint();
        QTreeWidgetItem* item = tree_.IndexRubrique->itemAt(dragStart_);
        const int line = TreeLineOf(item);
        // The project's own line leads to the project's options.
        if (e->button() == Qt::LeftButton && line == 1 && IsProjectOpen()) {
          // Clearing the time stops the next press from counting as a second click.
          lastTreeClick_ = 0;
          // The call is queued so the options open after the press has been handled, and returning
          // true keeps the press from the tree.
          QTimer::singleShot(0, this, [this] { cmdConfigPrjClick(); });
          return true;
        }
        const std::uint64_t now = GetTickCount();
        // A second click on the selected line, soon after the first, renames it.
        if (e->button() == Qt::LeftButton && line >= 2 && line == SelectedEntry() && line == lastClickedLine_ &&
            now - lastTreeClick_ <= kRenameClickMs) {
          // Clearing the time stops a third quick click from starting another rename.
          lastTreeClick_ = 0;
          QTimer::singleShot(0, this, [this] { StartInPlaceRename(); });
        } else {
          lastTreeClick_ = now;
        }
        lastClickedLine_ = line;
        break;
      }
      case QEvent::MouseMove: {
        auto* e = static_cast<QMouseEvent*>(event);
        // No drag starts while one is running, without the left button, or when Flatpage is not on
        // its first page.
        if (Dragging || !(e->buttons() & Qt::LeftButton) || editorViews_.Flatpage->currentIndex() != 0) break;
        const QPoint p = e->position().toPoint();
        // Moves of at most 7 pixels on both axes stay a click. For example, from (10,10) to
        // (17,12) is a click, and (18,12) starts a drag.
        if (std::abs(p.x() - dragStart_.x()) <= kDragThreshold && std::abs(p.y() - dragStart_.y()) <= kDragThreshold)
          break;
        const int source = TreeLineOf(tree_.IndexRubrique->itemAt(dragStart_));
        // Only topic lines, from 2 on, can be dragged.
        if (source <= 1) break;
        DragSource = source;
        Dragging = true;
        auto* drag = new QDrag(tree_.IndexRubrique);
        auto* data = new QMimeData;
        // The line travels in the MIME data so that the mark buttons can read it as well.
        data->setData(kTopicMime, QByteArray::number(source));
        drag->setMimeData(data);
        // Once exec returns, Dragging is cleared and the in-place editor is enabled and hidden.
        // The move event is not passed on to the tree.
        drag->exec(Qt::MoveAction);
        Dragging = false;
        tree_.InPlaceEdit->setEnabled(true);
        tree_.InPlaceEdit->hide();
        return true;
      }
      case QEvent::DragEnter:
      case QEvent::DragMove: {
        auto* e = static_cast<QDragMoveEvent*>(event);
        // Drags of any other data fall through to the tree.
        if (!e->mimeData()->hasFormat(kTopicMime)) break;
        tree_.InPlaceEdit->hide();
        const QPoint p = e->position().toPoint();
        // The tree's top edge takes no drop.
        if (p.y() < kDropTopMargin) {
          e->ignore();
          return true;
        }
        QTreeWidgetItem* item = tree_.IndexRubrique->itemAt(p);
        const int line = TreeLineOf(item);
        if (line > 1) e->acceptProposedAction();
        else e->ignore();
        // On the second visible row the tree scrolls up by one row, on the
        // last but one down, while there are rows beyond.
        QTreeWidgetItem* top = tree_.IndexRubrique->itemAt(QPoint(1, 1));
        if (item != nullptr && top != nullptr) {
          // The row height comes from the hovered item and is at least 1, so neither division
          // below divides by zero. For example, with 18-pixel rows, an item 18 pixels under the
          // top row is at position 1. A 180-pixel viewport fits 10 rows, so position 8 scrolls
          // down.
          const int row = std::max(1, tree_.IndexRubrique->visualItemRect(item).height());
          const int position =
              (tree_.IndexRubrique->visualItemRect(item).top() - tree_.IndexRubrique->visualItemRect(top).top()) / row;
          const int visibleRows = viewport->height() / row;
          QScrollBar* bar = tree_.IndexRubrique->verticalScrollBar();
          if (position == 1 && line > 3) bar->setValue(bar->value() - 1);
          else if (position == visibleRows - 2 && line < Outline().ItemCount() - 2) bar->setValue(bar->value() + 1);
        }
        // Topic drags are always consumed here, accepted or not, so the tree's own drop handling
        // never sees them.
        return true;
      }
      case QEvent::Drop: {
        auto* e = static_cast<QDropEvent*>(event);
        if (!e->mimeData()->hasFormat(kTopicMime)) break;
        // The source line is read from the data, not from DragSource.
        const int source = e->mimeData()->data(kTopicMime).toInt();
        const QPoint p = e->position().toPoint();
        e->acceptProposedAction();
        // The menu opens once the drag has ended.
        const int target = TreeLineOf(tree_.IndexRubrique->itemAt(p));
        // Converted now, so the queued call gets the screen point where the move menu pops up.
        const QPoint global = viewport->mapToGlobal(p);
        QTimer::singleShot(0, this, [this, source, target, global] { DropTopic(source, target, global); });
        return true;
      }
      default:
        break;
    }
  } else if (event->type() == QEvent::Enter && Settings.AutoClick &&
             (watched == tree_.sbtfirst || watched == tree_.sbtend ||
              std::find(tree_.btM.begin(), tree_.btM.end(), watched) != tree_.btM.end())) {
    // With the automatic click on, passing over these buttons acts as a click.
    static_cast<QToolButton*>(watched)->click();
  } else if (watched == tree_.IndexRubrique && event->type() == QEvent::KeyRelease) {
    auto* e = static_cast<QKeyEvent*>(event);
    // Keys are acted on at release, after the tree has handled the press.
    IndexRubriqueKeyUp(e->key(), e->modifiers());
  } else if (watched == tree_.InPlaceEdit && event->type() == QEvent::KeyPress) {
    auto* e = static_cast<QKeyEvent*>(event);
    // Escape drops the typed title and Enter keeps it, and both keys are consumed so the editor
    // sees neither.
    if (e->key() == Qt::Key_Escape) {
      EndInPlaceRename(false);
      return true;
    }
    if (e->key() == Qt::Key_Return || e->key() == Qt::Key_Enter) {
      EndInPlaceRename(true);
      return true;
    }
  } else if (watched == tree_.InPlaceEdit && event->type() == QEvent::FocusOut) {
    // Leaving the editor any way but Escape keeps what was typed; the focus
    // stays where the author put it.
    EndInPlaceRename(true, false);
  } else {
    // A mark button accepts only topic drags, and a dropped topic line is offered to that mark.
    for (int i = 0; i < TTopicMarks::kCount; ++i) {
      if (watched != tree_.btM[static_cast<std::size_t>(i)]) continue;
      if (event->type() == QEvent::DragEnter) {
        auto* e = static_cast<QDragEnterEvent*>(event);
        if (e->mimeData()->hasFormat(kTopicMime)) e->acceptProposedAction();
        return true;
      }
      if (event->type() == QEvent::Drop) {
        auto* e = static_cast<QDropEvent*>(event);
        // Drops of any other data are consumed without action.
        if (!e->mimeData()->hasFormat(kTopicMime)) return true;
        e->acceptProposedAction();
        btM1DragDrop(i, e->mimeData()->data(kTopicMime).toInt());
        return true;
      }
    }
  }
  return QMainWindow::eventFilter(watched, event);
}

// Runs queued after a drop. It stores the source and target for the move menu, then opens the menu
// at the drop point.
void TMainForm::DropTopic(int source, int target, const QPoint& at) {
  DragSource = source;
  DragTarget = target;
  Dragging = false;
  // Link drawing, the project's row or a drop on itself leaves the tree unchanged. For example,
  // source 5 on target 5 returns here.
  if (LinkDrawingMode || source <= 1 || target <= 1 || source == target) return;
  if (source > Outline().ItemCount() || target > Outline().ItemCount()) return;
  // Flatpage is switched back to its first page before the menu shows.
  if (editorViews_.Flatpage->currentIndex() != 0) editorViews_.Flatpage->setCurrentIndex(0);
  tree_.PopupMove->popup(at);
}

// Moves DragSource relative to DragTarget at place and returns MoveTopic's result, or 0 when a
// line is out of range. After a Before move, that result is the line that gets selected.
int TMainForm::MoveDraggedTopic(TOutline::TMovePlace place) {
  tree_.InPlaceEdit->hide();
  const int source = DragSource, target = DragTarget;
  // The source is checked against tslindex's count and the target against the outline's count.
  if (source <= 1 || source > TopicStore().tslindex.ItemCount() || target <= 1 || target > Outline().ItemCount()) return 0;
  // The tree must not react to the selection changes of the move, and no idle
  // work runs in the middle of it.
  const bool attached = treeClickAttached_;
  treeClickAttached_ = false;
  // Held for the rest of the function, so the pause lasts through the move on every exit.
  const TIdlePause idlePause;
  int moved = 0;
  try {
    const std::string title = Outline().Items(source)->Text();
    if (Settings.AutoRestorePoints)
      TopicStoreHost().MakeRestorePoint("D\xE9placement rubrique \"" + title + "\"");
    tree_.InPlaceEdit->setEnabled(false);
    const int selected = SelectedEntry();
    // The selected row's record, or -1 when no topic line is selected, is kept so it can be found
    // again after the rebuild.
    const std::intptr_t selectedRecord = selected >= 2 ? Outline().Items(selected)->Data : -1;
    // The current topic saved, the move and the project file written: one
    // edit of the store, undone whole when any of it fails.
    moved = TopicStore().MoveTopic(source, target, place);
    if (moved > 0) {
      CheckStoreInvariants();
      RebuildTree();
      if (place == TOutline::TMovePlace::Before) {
        // After a Before move the returned line is selected, and the topic on show is refreshed
        // further down.
        SelectEntry(moved);
      } else if (selectedRecord >= 0) {
        // The same topic stays selected wherever it now is.
        for (int i = 2; i <= Outline().ItemCount(); ++i)
          if (Outline().Items(i)->Data == selectedRecord) SelectEntry(i);
      }
      LastShownLine = SelectedEntry();
    }
  } catch (...) {
    // On failure the editor, the tree and the click handling are put back before the exception
    // goes on.
    tree_.InPlaceEdit->setEnabled(true);
    tree_.IndexRubrique->setEnabled(true);
    treeClickAttached_ = attached;
    throw;
  }
  tree_.InPlaceEdit->setEnabled(true);
  treeClickAttached_ = attached;
  // This runs after treeClickAttached_ is restored, so the refresh happens with the tree's click
  // handling back.
  if (moved > 0 && place == TOutline::TMovePlace::Before) RefreshCurrentTopic();
  // The lock, exclusion and link buttons follow the selected row to its new place.
  if (moved > 0) PlaceTreeOverlayButtons();
  // The mark buttons are refreshed on every call, whether anything moved or not.
  RefreshMarks();
  return moved;
}

// Space opens the properties. Delete calls cmdSPageClick only on a topic line without children.
// Keypad + adds a topic, a first-level one with Ctrl. Shift+F2 folds and Shift+F3 unfolds the
// selected branch.
void TMainForm::IndexRubriqueKeyUp(int key, Qt::KeyboardModifiers modifiers) {
  if (!IsProjectOpen()) return;
  const int line = SelectedEntry();
  if (key == Qt::Key_Space) {
    sbtModifClick();
  } else if (key == Qt::Key_Delete) {
    if (line >= 2 && line <= Outline().ItemCount() && !Outline().Items(line)->HasItems()) cmdSPageClick();
  } else if (key == Qt::Key_Plus && (modifiers & Qt::KeypadModifier)) {
    if (modifiers & Qt::ControlModifier) cmdAjouterChapitreClick();
    else sbtPageClick();
  } else if (key == Qt::Key_F2 && (modifiers & Qt::ShiftModifier)) {
    if (QTreeWidgetItem* item = TreeItemAt(line)) item->setExpanded(false);
  } else if (key == Qt::Key_F3 && (modifiers & Qt::ShiftModifier)) {
    if (QTreeWidgetItem* item = TreeItemAt(line)) item->setExpanded(true);
  } else if (key == Qt::Key_F2) {
    StartInPlaceRename();
  }
}

void TMainForm::StartInPlaceRename() {
  const int line = SelectedEntry();
  QTreeWidgetItem* item = TreeItemAt(line);
  // Nothing happens on the project's row, or while a move has disabled the in-place editor.
  if (line < 2 || item == nullptr || !tree_.InPlaceEdit->isEnabled()) return;
  if (editorViews_.Page->isReadOnly()) {
    ShowProtectedTopicNotice();
    return;
  }
  const QRect row = tree_.IndexRubrique->visualItemRect(item);
  // The editor covers the row with one extra pixel above and below it.
  tree_.InPlaceEdit->setGeometry(row.adjusted(0, -1, 0, 1));
  // The line is stored so that EndInPlaceRename can tell whether the selection has moved since.
  tree_.InPlaceEdit->setProperty("Line", line);
  tree_.InPlaceEdit->setText(AnsiToQString(Outline().Items(line)->Text()));
  tree_.InPlaceEdit->selectAll();
  tree_.InPlaceEdit->show();
  tree_.InPlaceEdit->setFocus();
}

void TMainForm::EndInPlaceRename(bool keep, bool focusTree) {
  // Hiding the focused editor sends a focus-out that calls this again, and this check stops that
  // second call.
  if (tree_.InPlaceEdit->isHidden()) return;
  tree_.InPlaceEdit->hide();
  const int line = tree_.InPlaceEdit->property("Line").toInt();
  if (keep && line == SelectedEntry()) RenameSelectedTopic(QStringToAnsi(tree_.InPlaceEdit->text()));
  if (focusTree) tree_.IndexRubrique->setFocus();
}

void TMainForm::cmdfindClick() {
  if (!IsProjectOpen()) return;
  // In outline order: the alphabetical chooser sorts them itself and shows
  // this order again when its sorting is unticked.
  std::vector<std::string> titles;
  for (int i = 2; i <= Outline().ItemCount(); ++i) titles.push_back(Outline().Items(i)->Text());
  // ChooseTopicTitle, when set, replaces the built-in chooser.
  const std::string chosen = ChooseTopicTitle ? ChooseTopicTitle(titles) : ChooseTopic(this, titles);
  if (chosen.empty()) return;
  // The line is found by its title, so the outline's lookup decides the line when titles are
  // duplicated.
  const int line = Outline().GetTextItem(chosen);
  if (line < 2) return;
  // Every branch is unfolded so the chosen line has a visible row.
  Outline().FullExpand();
  RebuildTree();
  SelectTreeLine(line);
}

void TMainForm::btM1DragDrop(int mark, int line) {
  // When Set returns false, the marks and commands stay as they were.
  if (!Marks.Set(mark, Outline(), line)) return;
  RefreshMarks();
  UpdateTopicCommands();
}

void TMainForm::btM1Click(int mark) {
  const int line = Marks.Line(mark, Outline());
  // The buttons are refreshed before the jump, even when the mark has no line of 2 or more.
  RefreshMarks();
  if (line < 2) return;
  // With link drawing on and text selected in an editable topic, a mark on another topic inserts a
  // link to it instead of jumping.
  if (TopicProtected == 0 && !CurrentTopicUnreadable() && editorViews_.Page->hasSelectedText() && LinkDrawingMode &&
      SelectedEntry() != line) {
    if (const TStoreResult linked = InsertTopicLink(line); !linked.Message.empty())
      AskUser(linked.Message, mtInformation, mbOK);
    return;
  }
  // Every ancestor is unfolded before the rebuild so the marked line has a visible row.
  for (TOutlineNode* parent = Outline().Items(line)->Parent(); parent != nullptr; parent = parent->Parent())
    parent->Expanded = true;
  RebuildTree();
  SelectTreeLine(line);
}

void TMainForm::RefreshMarks() {
  const QColor normal = palette().color(QPalette::ButtonText);
  const QColor marked = palette().color(QPalette::Highlight);
  for (int i = 0; i < TTopicMarks::kCount; ++i) {
    QToolButton* button = tree_.btM[static_cast<std::size_t>(i)];
    const int line = Marks.Line(i, Outline());
    SetTag(button, line);
    button->setToolTip(line >= 2 ? AnsiToQString(Marks.Title(i)) : QString());
    QPalette p = button->palette();
    p.setColor(QPalette::ButtonText, line >= 2 ? marked : normal);
    button->setPalette(p);
  }
}

// Returns the kind of code at the caret. For a link or macro link it opens the properties dialog
// at once and returns PlainText, whatever the answer.
int TMainForm::CodeKindAtCaret() {
  QsciScintilla* page = editorViews_.Page;
  // Without a project or on an empty page, the result is BeforeClosing.
  if (!IsProjectOpen() || page->length() == 0) return caret_kind::BeforeClosing;
  // The callback treats a name as an alias when the default context gives it non-empty alias
  // markup.
  const TCodeAtCaret code = SelectCodeAtCaret(page, [](std::string_view name) {
    return !DefaultTopicContext().GetAliasMarkup(Utf8ToAnsi(std::string(name))).empty();
  });
  auto select = [page](std::size_t a, std::size_t b) {
    page->SendScintilla(QsciScintillaBase::SCI_SETSEL, static_cast<unsigned long>(a), static_cast<long>(b));
  };
  if (code.Kind != caret_kind::JumpLink && code.Kind != caret_kind::MacroLink) return code.Kind;

  // A link or macro link: its properties dialog at once; an empty answer
  // turns the link into its caption (and back).
  const std::string old = QStringToAnsi(page->selectedText());
  const std::string updated = code.Kind == caret_kind::JumpLink ? EditingDialogs().EditLinkProperties(old)
                                                                : EditingDialogs().EditMacroLinkProperties(old);
  if (updated.empty()) {
    UnlinkSelection();
  } else if (updated != old) {
    page->replaceSelectedText(AnsiToQString(updated));
    // After the replacement the caret sits at the end of the new text, so Start to the caret
    // covers the whole new code. For example, a code at 10 replaced by 25 characters selects 10 to
    // 35.
    const long end = page->SendScintilla(QsciScintillaBase::SCI_GETCURRENTPOS);
    select(code.Start, static_cast<std::size_t>(end));
  }
  return caret_kind::PlainText;
}

// Link drawing turns on when an editable topic has a non-blank selection that is plain text
// without "<<" or ">>", or whose code kind is FNT or BMP. Otherwise SetLinkMode(false) turns it
// off.
void TMainForm::UpdateLinkDrawingMode(bool controlHeld) {
  const bool editable = TopicProtected == 0 && !CurrentTopicUnreadable() && !editorViews_.Page->isReadOnly();
  // With Ctrl held, the caret counts as plain text and no dialog runs. On a page that is not
  // editable, CurrentObjectCode keeps its last value.
  if (editable) CurrentObjectCode = controlHeld ? caret_kind::PlainText : CodeKindAtCaret();
  const std::string selection =
      editorViews_.Page->hasSelectedText() ? QStringToAnsi(editorViews_.Page->selectedText()) : std::string();
  // Plain text holds no code: a selection that takes in whole codes is no
  // link caption.
  const bool plain = CurrentObjectCode == caret_kind::PlainText && selection.find("<<") == std::string::npos &&
                     selection.find(">>") == std::string::npos;
  // A selection of only blanks trims to empty, which keeps the mode off.
  const bool on = editable && !Trim(selection).empty() &&
                  (plain || CurrentObjectCode == mk::FNT || CurrentObjectCode == mk::BMP);
  if (!on) {
    SetLinkMode(false);
    return;
  }
  // The mode is set directly here, while the off path goes through SetLinkMode.
  LinkDrawingMode = true;
  // The tree and the adding buttons show that a click there makes a link.
  for (QWidget* w : std::initializer_list<QWidget*>{tree_.IndexRubrique, tree_.sbtChapitre, tree_.sbtpage})
    w->setCursor(Qt::PointingHandCursor);
}
