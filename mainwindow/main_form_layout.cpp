// The main window's panels, views and components, each named as the rest of
// the main window and the language file know it.
#include <QAction>
#include <QComboBox>
#include <QFrame>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QMenu>
#include <QMenuBar>
#include <QPlainTextEdit>
#include <QShortcut>
#include <QSpinBox>
#include <QStackedWidget>
#include <QStatusBar>
#include <QTabBar>
#include <QTabWidget>
#include <QTableWidget>
#include <QTimer>
#include <QToolBar>
#include <QToolButton>
#include <QTreeWidget>
#include <QVBoxLayout>

#include "mainwindow/main_form.h"
#include "mainwindow/topic_preview_pane.h"
#include "mainwindow/splitter.h"
#include "platform/scintilla/qscintilla.h"

namespace {

// Builds a W from the given constructor arguments with the parent passed last, so the parent owns
// it. It then sets the object name that the rest of the window and the language file use to look
// it up.
template <class W, class... Args>
W* Make(QWidget* parent, const char* name, Args&&... args) {
  auto* w = new W(std::forward<Args>(args)..., parent);
  w->setObjectName(name);
  return w;
}

// A QFrame with no border, used only as a plain container.
QFrame* Panel(QWidget* parent, const char* name) {
  auto* frame = Make<QFrame>(parent, name);
  frame->setFrameStyle(QFrame::NoFrame);
  return frame;
}

// Installs a vertical layout on w with the same margin on all four sides. Row below does the same
// with a horizontal layout.
QVBoxLayout* Column(QWidget* w, int margin = 0, int spacing = 0) {
  auto* layout = new QVBoxLayout(w);
  layout->setContentsMargins(margin, margin, margin, margin);
  layout->setSpacing(spacing);
  return layout;
}

QHBoxLayout* Row(QWidget* w, int margin = 0, int spacing = 0) {
  auto* layout = new QHBoxLayout(w);
  layout->setContentsMargins(margin, margin, margin, margin);
  layout->setSpacing(spacing);
  return layout;
}

// A flat, auto-raised tool button. The default empty hint leaves the button with no tooltip.
QToolButton* Button(QWidget* parent, const char* name, const QString& text, const QString& hint = QString()) {
  auto* button = Make<QToolButton>(parent, name);
  button->setText(text);
  button->setToolTip(hint);
  button->setAutoRaise(true);
  return button;
}

// The caption is read as UTF-8 so that accented captions keep their letters. The action gets the
// name the language file knows it by.
QAction* Item(QMenu* menu, const char* name, const char* caption) {
  QAction* action = menu->addAction(QString::fromUtf8(caption));
  action->setObjectName(name);
  return action;
}

}  // namespace

void TMainForm::BuildLayout() {
  setObjectName("MainForm");

  // The root panel becomes the central widget. Every later band is added to its vertical layout,
  // top to bottom, in the order of the calls.
  SuperPArent = Panel(this, "SuperPArent");
  setCentralWidget(SuperPArent);
  auto* superLayout = Column(SuperPArent);

  // ---- the ribbon's host, with three buttons at its right end
  ribbonHost_.Build(SuperPArent, superLayout);

  pn_Edition = Panel(SuperPArent, "pn_Edition");
  // Stretch factor 1 gives the editing band all the height that the ribbon host above and the
  // status bars below leave free.
  superLayout->addWidget(pn_Edition, 1);
  auto* editionLayout = Row(pn_Edition);

  // ---- the global view, the topic tree in it
  globalView_.Build(pn_Edition, editionLayout, tree_);
  BuildTreeBar();

  // ---- the editing area: the topic's caption over the views' tabs, the
  // title bar over the editors
  editorViews_.BuildFrame(pn_Edition, editionLayout);
  QFrame* pn_Editeur = editorViews_.pn_Editeur;
  // The topic caption button starts hidden. It is added to the editor column before
  // BuildTitleStrip runs, so it sits above the title strip, and topicBar_ is given the pointer.
  QToolButton* RoundedTopic = Button(pn_Editeur, "RoundedTopic", QString());
  RoundedTopic->setToolButtonStyle(Qt::ToolButtonTextOnly);
  RoundedTopic->hide();
  editorViews_.EditorColumn()->addWidget(RoundedTopic);
  topicBar_.RoundedTopic = RoundedTopic;
  editorViews_.BuildTitleStrip();

  // The topic bar needs Panel17 and the title strip's row, so this call must follow
  // BuildTitleStrip.
  topicBar_.Build(editorViews_.Panel17, editorViews_.TitleStripRow());
  editorViews_.BuildEditors(editorStrips_);

  // the "Html" and "PDF" tabs
  htmlView_.Build(editorViews_.Flatpage);
  pdfView_.Build(editorViews_.Flatpage);

  // ---- the bottom bars
  statusPanel_.Build(SuperPArent, superLayout);

  // ---- buttons kept hidden: the last used components and three tool buttons
  ribbonHost_.BuildHiddenButtons();

  // ---- the menu, never attached to the window
  MainMenu = Make<QMenuBar>(this, "MainMenu");
  // The menu bar is parented to the form but never installed as the window's menu bar, and it
  // stays hidden. Its actions still exist and carry their object names.
  MainMenu->hide();
  QMenu* editMenu = MainMenu->addMenu(QString::fromUtf8("Édition"));
  editMenu->setObjectName("mnEdition");
  tabulaire = Item(editMenu, "tabulaire", "Transformer données tabulaires en tableau");
  expand = Item(editMenu, "expand", "Boîte expansible...");
  collerimg = Item(editMenu, "collerimg", "Coller image direct");
  mnRedo = Item(editMenu, "mnRedo", "Annuler récupération");
  carSP = Item(editMenu, "carSP", "Caractères spéciaux...");
  QMenu* optionsMenu = MainMenu->addMenu(QString::fromUtf8("Options"));
  optionsMenu->setObjectName("mnOptions");
  cmdInfoBulles = Item(optionsMenu, "cmdInfoBulles", "Infobulles");
  // Both option entries are check items that hold an on/off state.
  cmdInfoBulles->setCheckable(true);
  AutoMenuObjet = Item(optionsMenu, "AutoMenuObjet", "Menu objets automatique");
  AutoMenuObjet->setCheckable(true);
  menucomposant = MainMenu->addMenu(QString::fromUtf8("Insérer composant"));
  menucomposant->setObjectName("menucomposant");

  // ---- context menus
  PopupEditeur = Make<QMenu>(this, "PopupEditeur");
  popredo = Item(PopupEditeur, "popredo", "Annuler récupération");
  tree_.PopupRubrique = Make<QMenu>(this, "PopupRubrique");
  PopupEdit = Make<QMenu>(this, "PopupEdit");
  editnote = Make<QMenu>(this, "editnote");

  // ---- timers and hot keys
  Timer1 = Make<QTimer>(this, "Timer1");
  ApercuTimer = Make<QTimer>(this, "ApercuTimer");
  // Single-shot: each start of the preview timer gives one timeout.
  ApercuTimer->setSingleShot(true);
  fisHotKey1 = new QShortcut(this);
  fisHotKey1->setObjectName("fisHotKey1");
  // This shortcut has no key sequence and starts disabled. FormActivate also disables it on every
  // activation.
  fisHotKey1->setEnabled(false);
  HotF1 = new QShortcut(QKeySequence(Qt::Key_F1), this);
  HotF1->setObjectName("HotF1");
  // F1 is caught in every window of the application, not only when the main form has focus.
  HotF1->setContext(Qt::ApplicationShortcut);
}
