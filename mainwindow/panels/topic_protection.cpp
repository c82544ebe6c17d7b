// A protected topic is shown read-only: the editor and the title field take
// no input, the editor turns grey, and the flag is stored in the topic's
// record without touching its modification date.
#include <QAction>
#include <QFrame>
#include <QLabel>
#include "mainwindow/markup_lexer.h"
#include <QLineEdit>
#include <QTabBar>
#include <QToolButton>

#include "mainwindow/main_form.h"
#include "mainwindow/main_state.h"
#include "platform/scintilla/qscintilla.h"
#include "project/store/topic_store.h"
#include "services/messages/message_table.h"
#include "services/text/qtext.h"
#include "topic/display/object_drawing.h"

namespace {
// The editor's paper while it is read-only.
const QColor kReadOnlyPaper(0xC0, 0xC0, 0xC0);
}  // namespace

void TMainForm::SetTopicProtected(bool isProtected) {
  const bool heading = GetCurrentTopicStyle() == 3;
  const bool on = isProtected || heading;
  const bool changed = on != mnProtege->isChecked();
  mnProtege->setChecked(on);
  TopicProtected = on ? 1 : 0;
  tree_.btCadena->setProperty("ImageIndex", on ? 213 : 214);
  tree_.btCadena->setToolTip(AnsiToQString(on ? MsgTopicProtected() : MsgTopicNotProtected()));
  tree_.btCadena->setText(on ? QStringLiteral("P") : QStringLiteral("p"));
  if (on) editorStrips_.TabNoSource->setCurrentIndex(0);
  tree_.numrub->setEnabled(!on);
  tree_.btlinktopic->setEnabled(!on);

  const bool readOnly = on || CurrentTopicUnreadable();
  editorViews_.Page->setReadOnly(readOnly);
  const QColor paper = readOnly ? kReadOnlyPaper : ToQColor(StartEditorColor);
  editorViews_.Page->setPaper(paper);
  if (PageLexer != nullptr) PageLexer->setPaper(paper);
  topicBar_.etitre->setReadOnly(readOnly);
  // While a topic is being loaded the loading itself sets the commands last.
  if (TopicLoadReady) UpdateTopicCommands();

  // The record gets the flag when it does not hold it yet (a topic being
  // shown already does). The flag is written into the record itself, so that
  // switching it is no edit: the modification date stays; typed text not yet
  // saved is saved as any edit is.
  const std::string title = CurrentTopicTitle;
  if (changed && !heading && !title.empty() && GetCurrentTopicIndex() >= 0 && ::IsTopicProtected(title) != on) {
    SaveCurrentTopic();
    ::SetTopicProtected(title, on);
  }
  editorViews_.Panel17->setEnabled(!readOnly);
}
