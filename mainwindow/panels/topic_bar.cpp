// The current topic's bar above the editors: the properties picture, the
// title with its status colour, the status menu, the version, dates and
// history buttons; and beside the tree the exclusion from outputs and the
// table-of-contents command.
#include <QAction>
#include <QApplication>
#include <QCursor>
#include <QFrame>
#include <QHBoxLayout>
#include <QLineEdit>
#include <QMenu>
#include <QMouseEvent>
#include <QToolButton>
#include <QTreeWidget>
#include <algorithm>

#include "mainwindow/commands/vrn_macro.h"
#include "mainwindow/main_form.h"
#include "mainwindow/main_state.h"
#include "mainwindow/message_box_form.h"
#include "platform/scintilla/qscintilla.h"
#include "project/object/vr_project.h"
#include "project/store/outline.h"
#include "project/store/topic_store.h"
#include "services/messages/message_table.h"
#include "services/projects/topic_node_flags.h"
#include "services/text/qtext.h"
#include "services/text/string_routines.h"
#include "services/toolbox/object_properties.h"
#include "services/toolbox/output_formats.h"
#include "services/toolbox/topic_data.h"
#include "styles/templates/dialogs/template_saving.h"

// Makes the buttons with this window as owner of the status menu, then sends the title bar's
// resize events and the title field's focus events through eventFilter, which calls pnTitreResize
// and etitreEnter. The two direct calls below give the first layout and frame colour before any
// such event arrives.
void TMainForm::BuildTopicBar() {
  topicBar_.BuildButtons(this);
  topicBar_.pnTitre->installEventFilter(this);
  topicBar_.etitre->installEventFilter(this);
  etitreEnter();
  pnTitreResize();
  // Each status item passes its index, 0 to 4, as the status given to stat_4Click.
  for (int i = 0; i < 5; ++i)
    QObject::connect(topicBar_.stat[static_cast<std::size_t>(i)], &QAction::triggered, this,
                     [this, i] { stat_4Click(i); });
  // The checks are set each time the menu opens, so they follow the topic's stored status.
  QObject::connect(topicBar_.PopStatut, &QMenu::aboutToShow, this, [this] { PopStatutPopup(); });
  QObject::connect(topicBar_.Changerlescouleurs1, &QAction::triggered, this, [this] { Changerlescouleurs1Click(); });

  QObject::connect(topicBar_.Image7, &QToolButton::clicked, this, [this] {
    // With Ctrl: the properties of several topics, through the dispatcher.
    if (QApplication::keyboardModifiers() & Qt::ControlModifier) {
      if (IsProjectOpen()) Commands->Execute(39, std::string());
    } else {
      sbtModifClick();
    }
  });
  QObject::connect(topicBar_.Image13, &QToolButton::clicked, this, [this] {
    // The status menu opens at the pointer only when a project is open and a topic is current.
    if (IsProjectOpen() && !CurrentTopicTitle.empty()) topicBar_.PopStatut->popup(QCursor::pos());
  });
  QObject::connect(topicBar_.version, &QToolButton::clicked, this, [this] { versionClick(); });
  QObject::connect(topicBar_.eDates, &QToolButton::clicked, this, [this] { eDatesClick(); });
  QObject::connect(topicBar_.historique, &QToolButton::clicked, this, [this] { Historiquedelarubrique1Click(); });
  QObject::connect(tree_.btExclude, &QToolButton::clicked, this, [this] { ExcludeTopicClick(); });
  QObject::connect(ExcludeTopic, &QAction::triggered, this, [this] { ExcludeTopicClick(); });
  QObject::connect(tree_.sbtmodele, &QToolButton::clicked, this, [this] { sbtModeleClick(); });
}

void TMainForm::sbtModeleClick() {
  if (!IsProjectOpen() || CurrentTopicTitle.empty()) return;
  // The template holds what the editor shows, typed text included.
  SaveCurrentTopic();
  TTopicProperties props;
  GetCurrentTopicProperties(props);
  // Style 2 saves with the .MRP extension, and any other style with .MRS.
  SaveTopicTemplate(this, editorViews_.Page, props.Style == 2 ? ".MRP" : ".MRS");
}

void TMainForm::pnTitreResize() { topicBar_.Layout(); }

void TMainForm::etitreEnter() { topicBar_.ShowFocus(); }

void TMainForm::PopStatutPopup() {
  // Without a project the status reads as "0". With one, it is looked up by the title field's text
  // rather than by CurrentTopicTitle.
  const std::string status =
      Project ? Project->GetTopicStatus(QStringToAnsi(topicBar_.etitre->text())) : std::string("0");
  const int n = StrToIntDef(status, 0);
  // A non-number reads as 0, and any value outside 1 to 4 checks the "(sans)" item. For example,
  // "3" checks stat[3] and "7" checks stat[0].
  for (int i = 0; i < 5; ++i) topicBar_.stat[static_cast<std::size_t>(i)]->setChecked(i == (n >= 1 && n <= 4 ? n : 0));
}

// The status is the item's index, so index 0 stores "0" in either branch below.
void TMainForm::stat_4Click(int status) {
  if (!Project || CurrentTopicTitle.empty()) return;
  const std::string wanted = IntToStr(status);
  // A second click on the status the topic has takes it away.
  const std::string now = Project->GetTopicStatus(CurrentTopicTitle);
  Project->SetTopicStatus(CurrentTopicTitle, now != wanted ? wanted : std::string("0"));
  UpdateTitleColor();
}

void TMainForm::Changerlescouleurs1Click() {
  // The title is recoloured only when the colours dialog returns true.
  if (Project && Project->EditStatusColors()) UpdateTitleColor();
}

void TMainForm::UpdateTitleColor() { RecolourTitle(); }

void TMainForm::versionClick() {
  if (!Project || CurrentTopicTitle.empty() || !Project->EditTopicVersion()) return;
  // The tooltip becomes the version message, " : " and the topic's stored version, and it is
  // updated only when the version editor returned true.
  topicBar_.version->setToolTip(AnsiToQString(MsgVersionNumber() + " : " + GetTopicVersion(CurrentTopicTitle)));
}

// Stand-in: the topic dates and history dialogs are not built yet; the
// author is told.
void TMainForm::eDatesClick() {
  if (Project && !CurrentTopicTitle.empty()) ShowCommandUnavailable();
}

void TMainForm::Historiquedelarubrique1Click() {
  if (Project && !CurrentTopicTitle.empty()) ShowCommandUnavailable();
}

void TMainForm::ExcludeTopicClick() {
  if (!IsProjectOpen() || CurrentTopicTitle.empty()) return;
  // A read-only editor stops the change with a hint and gives the focus back to the tree.
  if (editorViews_.Page->isReadOnly()) {
    VrMessageBox().ShowInfo(MsgTopicProtectedHint());
    tree_.IndexRubrique->setFocus();
    return;
  }
  const std::string title = CurrentTopicTitle;
  // "!" means nothing is written. It stays the answer when RunExcludeDialog is unset, and the
  // dialog may also return it.
  std::string answer = "!";
  // The dialog starts from the topic's current _NOCOMP_ value.
  if (RunExcludeDialog) answer = RunExcludeDialog(ReadObjectProperty(title, "_NOCOMP_"));
  else ShowCommandUnavailable();
  if (answer == "!") return;
  // The formats as blank-separated tokens; "_CHILD_" asks for the sub-topics too.
  std::string tokens;
  bool children = false;
  std::size_t at = 0;
  while (at < answer.size()) {
    // find returns npos for the last token, and min clamps it to the length. For example, "html
    // _CHILD_ pdf" gives the tokens "html pdf" and sets children, while doubled spaces give empty
    // tokens that are dropped.
    const std::size_t end = std::min(answer.find(' ', at), answer.size());
    const std::string token = answer.substr(at, end - at);
    if (token == "_CHILD_") children = true;
    else if (!token.empty()) tokens += (tokens.empty() ? "" : " ") + token;
    at = end + 1;
  }
  if (children) {
    TStringList below;
    ListDescendantTopics(title, below);
    // The descendants get the same list as the topic, and they are written before the topic
    // itself.
    WriteObjectPropertyForTopics(&below, "_NOCOMP_", tokens);
  }
  // An empty list clears the topic's exclusion.
  WriteObjectProperty(title, "_NOCOMP_", tokens);
  // The button's picture and tooltip follow the list just written.
  if (!tokens.empty()) {
    tree_.btExclude->setProperty("Picture", "page_exclude");
    tree_.btExclude->setToolTip(AnsiToQString(MsgTopicExcludedIn() + " " + DescribeOutputFormats(tokens)));
  } else {
    tree_.btExclude->setProperty("Picture", "page_include");
    tree_.btExclude->setToolTip(AnsiToQString(MsgTopicInAllFormats()));
  }
  tree_.IndexRubrique->setFocus();
}

void TMainForm::TOCClick() {
  const int line = SelectedEntry();
  if (!IsProjectOpen() || line < 2 || line > Outline().ItemCount()) return;
  TOutlineNode* node = Outline().Items(line);
  // inContents is the new state: it is true when the bit was clear and is set now, and false when
  // the bit is cleared.
  const bool inContents = (node->State & (1u << kNodeBitContents)) == 0;
  if (inContents) node->State |= static_cast<std::uint8_t>(1u << kNodeBitContents);
  else node->State &= static_cast<std::uint8_t>(~(1u << kNodeBitContents));
  // Repaints the rows so that the changed flag shows at once.
  tree_.IndexRubrique->viewport()->update();
  const std::string title = node->Text();
  // The topic on show keeps its typed text: it is saved before the flag is written.
  SaveCurrentTopic();
  SetTopicInToc(title, inContents);
  RefreshCurrentTopic();
}
