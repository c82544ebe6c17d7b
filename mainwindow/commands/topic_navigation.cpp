// Topic selection and the navigation history of the main window: when the
// tree's selected line changes, what belonged to the previous topic is closed,
// the new topic is shown and the previous one recorded; "Rubrique
// précédente" walks the record back.
#include <QAction>
#include <QApplication>
#include <QPalette>
#include <QTreeWidget>
#include <QLineEdit>
#include <QToolButton>

#include "mainwindow/main_form.h"
#include "mainwindow/main_state.h"
#include "mainwindow/splitter.h"
#include "platform/scintilla/qscintilla.h"
#include "project/store/outline.h"
#include "project/store/topic_store.h"
#include "services/messages/message_table.h"
#include "services/text/qtext.h"
#include "services/text/string_routines.h"
#include "topic/markup/image_topic.h"

namespace {
// Restores a flag when the routine ends, also on failure.
class TFlagGuard {
 public:
  TFlagGuard(bool& flag, bool value) : flag_(flag), old_(flag) { flag_ = value; }
  ~TFlagGuard() { flag_ = old_; }
  TFlagGuard(const TFlagGuard&) = delete;
  TFlagGuard& operator=(const TFlagGuard&) = delete;

 private:
  bool& flag_;
  bool old_;
};
}  // namespace

void TMainForm::ShowSelectedTopic() {
  if (showingTopic_) return;
  TFlagGuard running(showingTopic_, true);
  TFlagGuard detached(treeClickAttached_, false);
  struct TReady {
    TMainForm* form;
    ~TReady() {
      form->TopicLoadReady = true;
      form->TreePanel().sbtfirst->setEnabled(form->ProjectIsOpen);
      form->TreePanel().sbtend->setEnabled(form->ProjectIsOpen);
    }
  } ready{this};

  // 2. What belonged to the previous topic.
  tree_.InPlaceEdit->hide();
  SaveFootnotes();
  editorViews_.rxsplit->setFixedWidth(0);
  editorViews_.rxsplit->hide();
  editorViews_.pn_inspecteur->hide();

  // 3. Loading.
  TopicLoadReady = false;
  editorViews_.Page->viewport()->setCursor(Qt::IBeamCursor);
  if (MainTopic != nullptr) MainTopic->Reset();

  // 4. The project line shows the first topic.
  int line = SelectedEntry();
  bool redirected = false;
  if (line <= 1 && Outline().ItemCount() >= 2) {
    line = 2;
    SelectEntry(line);
    redirected = true;
  }
  if (line < 1) return;

  // The line shown last counts as this one only while it still holds the
  // topic shown: after topics were added, moved or deleted the same line
  // number holds another topic, which must be shown.
  const bool sameTopic = line == LastShownLine && Outline().Items(line)->Text() == CurrentTopicTitle;
  if (!sameTopic) {
    // 5. The topic shown before goes into the history, unless the history's
    //    own step back is selecting this line.
    if (!GoingBack && LastShownLine > 1 && LastShownLine <= Outline().ItemCount() && LastShownLine != line) {
      VisitedTopics.Add(IntToStr(LastShownLine));
      tree_.sbtback->setEnabled(true);
      cmdBack->setEnabled(true);
      tree_.sbtback->setToolTip(AnsiToQString(Outline().Items(LastShownLine)->Text()));
    }
    GoingBack = false;
    LastShownLine = line;
    const QColor normal = palette().color(QPalette::ButtonText);
    // The colour the marks take when they hold a topic: the selection's, which
    // reads on the bar (the selection's text colour is white on white there).
    const QColor marked = palette().color(QPalette::Highlight);
    bool markFound = false;
    for (QToolButton* mark : tree_.btM) {
      QPalette p = mark->palette();
      const bool isMark = !markFound && TagOf(mark) == line;
      markFound = markFound || isMark;
      p.setColor(QPalette::ButtonText, isMark ? marked : normal);
      mark->setPalette(p);
    }
    RefreshCurrentTopic();
    editorViews_.Page->setModified(false);
  } else if (!redirected) {
    // 6. A second click on the topic shown: the tree's mouse handling starts
    //    renaming it in place when the click came soon after the first.
  }
  FlushProjectCompileIni();
}

void TMainForm::GoBackInHistory() {
  tree_.sbtback->setEnabled(false);
  cmdBack->setEnabled(false);
  tree_.sbtback->setToolTip(QString());
  if (VisitedTopics.Count() == 0) return;
  GoingBack = true;
  const int line = StrToIntZero(VisitedTopics[VisitedTopics.Count() - 1]);
  VisitedTopics.Delete(VisitedTopics.Count() - 1);
  if (VisitedTopics.Count() > 0) {
    tree_.sbtback->setEnabled(true);
    cmdBack->setEnabled(true);
    const int previous = StrToIntZero(VisitedTopics[VisitedTopics.Count() - 1]);
    const std::string title =
        previous >= 1 && previous <= Outline().ItemCount() ? Outline().Items(previous)->Text() : std::string();
    tree_.sbtback->setToolTip(AnsiToQString(MsgPreviousTopic() + title));
  }
  if (line < 1 || line > Outline().ItemCount()) {
    GoingBack = false;
    return;
  }
  // The line's parents opened, then the line selected, which shows its topic
  // without recording it.
  for (TOutlineNode* parent = Outline().Items(line)->Parent(); parent != nullptr; parent = parent->Parent()) {
    parent->Expanded = true;
    if (QTreeWidgetItem* item = TreeItemAt(parent->Index())) item->setExpanded(true);
  }
  SelectEntry(line);
  ShowSelectedTopic();
  GoingBack = false;
}

void TMainForm::ApplyFlagsToSubtree(int contents, int compile, const std::string& title) {
  TOutline& outline = Outline();
  const int line = outline.GetTextItem(title);
  if (line < 1) return;
  QApplication::setOverrideCursor(Qt::WaitCursor);
  struct TCursor {
    ~TCursor() { QApplication::restoreOverrideCursor(); }
  } cursor;
  // Every descendant, in tree order, without recursion.
  TOutlineNode* node = outline.Items(line);
  const int count = node->DescendantCount();
  std::vector<std::string> titles;
  titles.reserve(static_cast<std::size_t>(count));
  for (int i = line + 1; i <= line + count && i <= outline.ItemCount(); ++i) titles.push_back(outline.Items(i)->Text());
  for (const std::string& child : titles) SetTopicFlags(child, contents, compile);
}
