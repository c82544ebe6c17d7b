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


namespace {
// The title field sits this far inside its frame, whose colour shows around it.
constexpr int kTitleInset = 2;
// Between the bar's buttons.
constexpr int kTitleBarSpacing = 2;
}  // namespace

void TMainForm::BuildTopicBar() {
  Image7 = MakeBarButton(pnTitre, "Image7", "\u2699", "Propriétés de la rubrique");
  Image13 = MakeBarButton(pnTitre, "Image13", "\u2691", "Statut de la rubrique");
  historique = MakeBarButton(pnTitre, "historique", "\u21BA",
                           "Historique de la rubrique, permet de revenir sur un ancien contenu");
  eDates = MakeBarButton(pnTitre, "eDates", "\u2637", "Dates de la rubrique");
  etitre->setToolTip(QString::fromUtf8("Titre de la rubrique active - pressez Entrée pour valider une modification"));
  // A white field without a frame of its own: its frame is `p_titre`.
  etitre->setFrame(false);
  QPalette field = etitre->palette();
  field.setColor(QPalette::Base, Qt::white);
  etitre->setPalette(field);
  p_titre->setAutoFillBackground(true);
  etitre->move(kTitleInset, kTitleInset);
  int height = etitre->sizeHint().height() + 2 * kTitleInset;
  for (QToolButton* button : {Image7, Image13, historique, eDates, version})
    height = std::max(height, button->sizeHint().height());
  pnTitre->setFixedHeight(height);
  pnTitre->setMinimumWidth(120);
  pnTitre->installEventFilter(this);
  etitre->installEventFilter(this);
  etitreEnter();
  pnTitreResize();

  PopStatut = new QMenu(this);
  PopStatut->setObjectName("PopStatut");
  const char* const kStatuses[] = {"(sans)", "A reformuler", "A compléter", "A mettre à jour", "A relire"};
  for (int i = 0; i < 5; ++i) {
    QAction* item = PopStatut->addAction(QString::fromUtf8(kStatuses[i]));
    item->setObjectName(QString("stat_%1").arg(i));
    item->setCheckable(true);
    SetTag(item, i);
    stat[static_cast<std::size_t>(i)] = item;
    QObject::connect(item, &QAction::triggered, this, [this, i] { stat_4Click(i); });
  }
  PopStatut->addSeparator();
  Changerlescouleurs1 = PopStatut->addAction(QString::fromUtf8("Changer les couleurs..."));
  Changerlescouleurs1->setObjectName("Changerlescouleurs1");
  QObject::connect(PopStatut, &QMenu::aboutToShow, this, [this] { PopStatutPopup(); });
  QObject::connect(Changerlescouleurs1, &QAction::triggered, this, [this] { Changerlescouleurs1Click(); });

  QObject::connect(Image7, &QToolButton::clicked, this, [this] {
    // With Ctrl: the properties of several topics, through the dispatcher.
    if (QApplication::keyboardModifiers() & Qt::ControlModifier) {
      if (IsProjectOpen()) Commands->Execute(39, std::string());
    } else {
      sbtModifClick();
    }
  });
  QObject::connect(Image13, &QToolButton::clicked, this, [this] {
    if (IsProjectOpen() && !CurrentTopicTitle.empty()) PopStatut->popup(QCursor::pos());
  });
  QObject::connect(version, &QToolButton::clicked, this, [this] { versionClick(); });
  QObject::connect(eDates, &QToolButton::clicked, this, [this] { eDatesClick(); });
  QObject::connect(historique, &QToolButton::clicked, this, [this] { Historiquedelarubrique1Click(); });
  QObject::connect(btExclude, &QToolButton::clicked, this, [this] { ExcludeTopicClick(); });
  QObject::connect(ExcludeTopic, &QAction::triggered, this, [this] { ExcludeTopicClick(); });
  QObject::connect(sbtmodele, &QToolButton::clicked, this, [this] { sbtModeleClick(); });
}

void TMainForm::sbtModeleClick() {
  if (!IsProjectOpen() || CurrentTopicTitle.empty()) return;
  // The template holds what the editor shows, typed text included.
  SaveCurrentTopic();
  TTopicProperties props;
  GetCurrentTopicProperties(props);
  SaveTopicTemplate(this, editorViews_.Page, props.Style == 2 ? ".MRP" : ".MRS");
}

void TMainForm::pnTitreResize() {
  int x = 0;
  for (QToolButton* button : {Image7, Image13, historique, eDates, version}) {
    if (button->isHidden()) continue;
    const QSize size = button->sizeHint();
    button->setGeometry(x, (pnTitre->height() - size.height()) / 2, size.width(), size.height());
    x += size.width() + kTitleBarSpacing;
  }
  p_titre->setGeometry(x, 0, std::max(0, pnTitre->width() - x - 4), pnTitre->height());
  const int left = etitre->x();
  etitre->setGeometry(left, etitre->y(), std::max(0, p_titre->width() - 2 * left - 2),
                      p_titre->height() - 2 * etitre->y());
}

void TMainForm::etitreEnter() {
  // The focused colour is the selection's, the flat one a light 3D border.
  QPalette frame = p_titre->palette();
  frame.setColor(QPalette::Window, etitre->palette().color(etitre->hasFocus() ? QPalette::Highlight : QPalette::Mid));
  p_titre->setPalette(frame);
}

void TMainForm::PopStatutPopup() {
  const std::string status = Project ? Project->GetTopicStatus(QStringToAnsi(etitre->text())) : std::string("0");
  const int n = StrToIntDef(status, 0);
  for (int i = 0; i < 5; ++i) stat[static_cast<std::size_t>(i)]->setChecked(i == (n >= 1 && n <= 4 ? n : 0));
}

void TMainForm::stat_4Click(int status) {
  if (!Project || CurrentTopicTitle.empty()) return;
  const std::string wanted = IntToStr(status);
  // A second click on the status the topic has takes it away.
  const std::string now = Project->GetTopicStatus(CurrentTopicTitle);
  Project->SetTopicStatus(CurrentTopicTitle, now != wanted ? wanted : std::string("0"));
  UpdateTitleColor();
}

void TMainForm::Changerlescouleurs1Click() {
  if (Project && Project->EditStatusColors()) UpdateTitleColor();
}

void TMainForm::UpdateTitleColor() { RecolourTitle(); }

void TMainForm::versionClick() {
  if (!Project || CurrentTopicTitle.empty() || !Project->EditTopicVersion()) return;
  version->setToolTip(AnsiToQString(MsgVersionNumber() + " : " + GetTopicVersion(CurrentTopicTitle)));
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
  if (editorViews_.Page->isReadOnly()) {
    VrMessageBox().ShowInfo(MsgTopicProtectedHint());
    IndexRubrique->setFocus();
    return;
  }
  const std::string title = CurrentTopicTitle;
  std::string answer = "!";
  if (RunExcludeDialog) answer = RunExcludeDialog(ReadObjectProperty(title, "_NOCOMP_"));
  else ShowCommandUnavailable();
  if (answer == "!") return;
  // The formats as blank-separated tokens; "_CHILD_" asks for the sub-topics too.
  std::string tokens;
  bool children = false;
  std::size_t at = 0;
  while (at < answer.size()) {
    const std::size_t end = std::min(answer.find(' ', at), answer.size());
    const std::string token = answer.substr(at, end - at);
    if (token == "_CHILD_") children = true;
    else if (!token.empty()) tokens += (tokens.empty() ? "" : " ") + token;
    at = end + 1;
  }
  if (children) {
    TStringList below;
    ListDescendantTopics(title, below);
    WriteObjectPropertyForTopics(&below, "_NOCOMP_", tokens);
  }
  WriteObjectProperty(title, "_NOCOMP_", tokens);
  if (!tokens.empty()) {
    btExclude->setProperty("Picture", "page_exclude");
    btExclude->setToolTip(AnsiToQString(MsgTopicExcludedIn() + " " + DescribeOutputFormats(tokens)));
  } else {
    btExclude->setProperty("Picture", "page_include");
    btExclude->setToolTip(AnsiToQString(MsgTopicInAllFormats()));
  }
  IndexRubrique->setFocus();
}

void TMainForm::TOCClick() {
  const int line = SelectedEntry();
  if (!IsProjectOpen() || line < 2 || line > Outline().ItemCount()) return;
  TOutlineNode* node = Outline().Items(line);
  const bool inContents = (node->State & (1u << kNodeBitContents)) == 0;
  if (inContents) node->State |= static_cast<std::uint8_t>(1u << kNodeBitContents);
  else node->State &= static_cast<std::uint8_t>(~(1u << kNodeBitContents));
  IndexRubrique->viewport()->update();
  const std::string title = node->Text();
  // The topic on show keeps its typed text: it is saved before the flag is written.
  SaveCurrentTopic();
  SetTopicInToc(title, inContents);
  RefreshCurrentTopic();
}
