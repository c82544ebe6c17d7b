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

template <class W, class... Args>
W* Make(QWidget* parent, const char* name, Args&&... args) {
  auto* w = new W(std::forward<Args>(args)..., parent);
  w->setObjectName(name);
  return w;
}

QFrame* Panel(QWidget* parent, const char* name) {
  auto* frame = Make<QFrame>(parent, name);
  frame->setFrameStyle(QFrame::NoFrame);
  return frame;
}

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

// A title strip over a side panel (the rounded title panels of the window).
QLabel* Title(QWidget* parent, const char* name, const char* text) {
  auto* label = Make<QLabel>(parent, name, QString::fromUtf8(text));
  label->setFrameStyle(QFrame::Box | QFrame::Plain);
  label->setContentsMargins(4, 1, 4, 1);
  return label;
}

QToolButton* Button(QWidget* parent, const char* name, const QString& text, const QString& hint = QString()) {
  auto* button = Make<QToolButton>(parent, name);
  button->setText(text);
  button->setToolTip(hint);
  button->setAutoRaise(true);
  return button;
}

// A tab control over its notebook: the tab widget carries the tab control's
// name and its page stack the notebook's.
QTabWidget* Tabs(QWidget* parent, const char* name, const char* notebook, QStackedWidget*& stack) {
  auto* tabs = Make<QTabWidget>(parent, name);
  tabs->setDocumentMode(true);
  stack = tabs->findChild<QStackedWidget*>();
  if (stack != nullptr) stack->setObjectName(notebook);
  return tabs;
}

QWidget* AddPage(QTabWidget* tabs, const char* name, const char* caption) {
  auto* page = new QWidget();
  page->setObjectName(name);
  tabs->addTab(page, QString::fromUtf8(caption));
  return page;
}

QAction* Item(QMenu* menu, const char* name, const char* caption) {
  QAction* action = menu->addAction(QString::fromUtf8(caption));
  action->setObjectName(name);
  return action;
}

}  // namespace

void TMainForm::BuildLayout() {
  setObjectName("MainForm");

  SuperPArent = Panel(this, "SuperPArent");
  setCentralWidget(SuperPArent);
  auto* superLayout = Column(SuperPArent);

  // ---- the ribbon's host, with three buttons at its right end
  pnribbon = Panel(SuperPArent, "pnribbon");
  pnribbon->setFixedHeight(26);
  superLayout->addWidget(pnribbon);
  sbtViewHelp = Button(pnribbon, "sbtViewHelp", "Hlp", "Tester le fichier HLP");
  btscript = Button(pnribbon, "btscript", "Script");
  dbt = Button(pnribbon, "dbt", "Dbt");
  for (QToolButton* b : {sbtViewHelp, btscript, dbt}) b->hide();

  pn_Edition = Panel(SuperPArent, "pn_Edition");
  superLayout->addWidget(pn_Edition, 1);
  auto* editionLayout = Row(pn_Edition);

  // ---- the global view, the topic tree in it
  globalView_.Build(pn_Edition, editionLayout, tree_);
  BuildTreeBar();

  // ---- the editing area
  BoxRubrique = Panel(pn_Edition, "BoxRubrique");
  editionLayout->addWidget(BoxRubrique, 1);
  pn_Editeur = Panel(BoxRubrique, "pn_Editeur");
  Column(BoxRubrique)->addWidget(pn_Editeur);
  auto* editorLayout = Column(pn_Editeur);
  RoundedTopic = Button(pn_Editeur, "RoundedTopic", QString());
  RoundedTopic->setToolButtonStyle(Qt::ToolButtonTextOnly);
  RoundedTopic->hide();
  editorLayout->addWidget(RoundedTopic);
  Flatpage = Tabs(pn_Editeur, "Flatpage", "bookpage", bookpage);
  editorLayout->addWidget(Flatpage, 1);

  // page "source"
  QWidget* source = AddPage(Flatpage, "source", "Édition");
  auto* sourceLayout = Column(source);
  Panel6 = Panel(source, "Panel6");
  sourceLayout->addWidget(Panel6, 1);
  auto* panel6Layout = Column(Panel6);

  Panel17 = Panel(Panel6, "Panel17");
  auto* barLayout = Row(Panel17, 2, 4);
  topicBar_.Build(Panel17, barLayout);
  panel6Layout->addWidget(Panel17);

  auto* editRow = new QWidget(Panel6);
  auto* editRowLayout = Row(editRow);
  panel6Layout->addWidget(editRow, 1);
  auto* editColumn = new QWidget(editRow);
  auto* editColumnLayout = Column(editColumn);
  editRowLayout->addWidget(editColumn, 1);

  TabEdition = Tabs(editColumn, "TabEdition", "BookEdition", BookEdition);
  Visuel = Panel(nullptr, "Visuel");
  TabEdition->addTab(Visuel, "Visuelle");
  auto* sourcePage = new QWidget();
  sourcePage->setObjectName("Source");
  Page = Make<QsciScintilla>(sourcePage, "Page");
  Page->setUtf8(true);
  Page->setWrapMode(QsciScintilla::WrapWord);
  Page->setMarginWidth(1, 0);
  Column(sourcePage)->addWidget(Page);
  TabEdition->addTab(sourcePage, "Source");
  TabEdition->setCurrentIndex(1);
  editColumnLayout->addWidget(TabEdition, 1);

  // the footnotes, the components without content, the to-do list and the translation aid
  SplitterNotes = new TSplitter(editColumn, Qt::Horizontal, nullptr, false);
  SplitterNotes->setObjectName("SplitterNotes");
  editColumnLayout->addWidget(SplitterNotes);
  pNotes = Panel(editColumn, "pNotes");
  SplitterNotes->SetTarget(pNotes);
  auto* notesLayout = Column(pNotes);
  pcnotes = Title(pNotes, "pcnotes", "Notes de bas de page");
  gridNBas = Make<QTableWidget>(pNotes, "gridNBas");
  gridNBas->setColumnCount(2);
  gridNBas->verticalHeader()->hide();
  gridNBas->horizontalHeader()->setStretchLastSection(true);
  notesLayout->addWidget(pcnotes);
  notesLayout->addWidget(gridNBas, 1);
  pNotes->setFixedHeight(120);
  editColumnLayout->addWidget(pNotes);

  Splittercomposants = new TSplitter(editColumn, Qt::Horizontal, nullptr, false);
  Splittercomposants->setObjectName("Splittercomposants");
  editColumnLayout->addWidget(Splittercomposants);
  pcomposants = Panel(editColumn, "pcomposants");
  Splittercomposants->SetTarget(pcomposants);
  auto* componentsLayout = Column(pcomposants);
  TitreNoSource = Title(pcomposants, "TitreNoSource", "Composants sans contenu");
  TabNoSource = Make<QTabBar>(pcomposants, "TabNoSource");
  TabNoSource->addTab("Projet");
  TabNoSource->addTab("Rubrique");
  barre_nosource = Make<QToolBar>(pcomposants, "barre_nosource");
  componentsLayout->addWidget(TitreNoSource);
  componentsLayout->addWidget(TabNoSource);
  componentsLayout->addWidget(barre_nosource);
  pcomposants->setFixedHeight(80);
  editColumnLayout->addWidget(pcomposants);

  todopanel = Panel(editColumn, "todopanel");
  auto* todoLayout = Column(todopanel);
  pnafaire = Title(todopanel, "pnafaire", "A faire");
  todoLayout->addWidget(pnafaire);
  editColumnLayout->addWidget(todopanel);

  Splitter3 = new TSplitter(editColumn, Qt::Horizontal, nullptr, false);
  Splitter3->setObjectName("Splitter3");
  editColumnLayout->addWidget(Splitter3);
  Panel30 = Panel(editColumn, "Panel30");
  Splitter3->SetTarget(Panel30);
  pn_aide_traduction = Panel(Panel30, "pn_aide_traduction");
  memoTrad = Make<QPlainTextEdit>(pn_aide_traduction, "memoTrad");
  Column(pn_aide_traduction)->addWidget(memoTrad);
  Column(Panel30)->addWidget(pn_aide_traduction);
  editColumnLayout->addWidget(Panel30);

  // the HTML tag inspector on the right of the editors
  rxsplit = new TSplitter(editRow, Qt::Vertical, nullptr, false);
  rxsplit->setObjectName("rxsplit");
  editRowLayout->addWidget(rxsplit);
  pn_inspecteur = Panel(editRow, "pn_inspecteur");
  rxsplit->SetTarget(pn_inspecteur);
  auto* inspectorLayout = Column(pn_inspecteur);
  tagname = Title(pn_inspecteur, "tagname", "");
  inspectorLayout->addWidget(tagname);
  inspectorLayout->addStretch();
  pn_inspecteur->setFixedWidth(200);
  editRowLayout->addWidget(pn_inspecteur);
  pn_inspecteur->hide();
  rxsplit->hide();

  // the bookmark bar, at the bottom of the source page
  pn_source_bar = Panel(Panel6, "pn_source_bar");
  auto* sourceBarLayout = Row(pn_source_bar, 2, 4);
  pn_bookmark = Panel(pn_source_bar, "pn_bookmark");
  bookmark_list = Make<QComboBox>(pn_bookmark, "bookmark_list");
  Row(pn_bookmark)->addWidget(bookmark_list);
  pn_bookmark->hide();
  sourceBarLayout->addWidget(pn_bookmark);
  sourceBarLayout->addStretch();
  panel6Layout->addWidget(pn_source_bar);

  // page "apercu"
  apercu = Make<TTopicPreviewPane>(nullptr, "apercu");
  Flatpage->addTab(apercu, "A");

  // page "html"
  QWidget* html = AddPage(Flatpage, "html", "Html");
  auto* htmlLayout = Column(html);
  Panel8 = Panel(html, "Panel8");
  auto* panel8Layout = Row(Panel8, 2, 4);
  BackHtmlVue = Button(Panel8, "BackHtmlVue", QString::fromUtf8("\u25C0"), QString::fromUtf8("Précédent"));
  pn_ListUrl = Panel(Panel8, "pn_ListUrl");
  ListUrl = Make<QComboBox>(pn_ListUrl, "ListUrl");
  ListUrl->setEditable(true);
  Row(pn_ListUrl)->addWidget(ListUrl);
  StatusHtml = Make<QLabel>(Panel8, "StatusHtml");
  NextHtmlVue = Button(Panel8, "NextHtmlVue", QString::fromUtf8("\u25B6"), QString::fromUtf8("Suivant"));
  VoirSourceHtml = Button(Panel8, "VoirSourceHtml", QString::fromUtf8("Source"), QString::fromUtf8("Source"));
  VoirSourceHtml->setCheckable(true);
  label_moteur = Make<QLabel>(Panel8, "label_moteur", QString("Affichage"));
  moteur = Make<QComboBox>(Panel8, "moteur");
  moteur->addItems({"IE", "FireFox"});
  panel8Layout->addWidget(BackHtmlVue);
  panel8Layout->addWidget(NextHtmlVue);
  panel8Layout->addWidget(pn_ListUrl, 1);
  panel8Layout->addWidget(VoirSourceHtml);
  panel8Layout->addWidget(StatusHtml);
  panel8Layout->addWidget(label_moteur);
  panel8Layout->addWidget(moteur);
  htmlLayout->addWidget(Panel8);
  QStackedWidget* classHtmlPages = nullptr;
  classHtml = Tabs(html, "classHtml", "classHtmlPages", classHtmlPages);
  QWidget* htmlView = AddPage(classHtml, "vueHtml", "vue Html");
  pn_WebBrowser = Panel(htmlView, "pn_WebBrowser");
  Column(htmlView)->addWidget(pn_WebBrowser);
  QWidget* htmlSource = AddPage(classHtml, "sourceHtml", "source Html");
  sourcehtml = Make<QsciScintilla>(htmlSource, "sourcehtml");
  sourcehtml->setReadOnly(true);
  Column(htmlSource)->addWidget(sourcehtml);
  QWidget* tidyPage = AddPage(classHtml, "tidy", "Tidy");
  Roundedtidy = Panel(tidyPage, "Roundedtidy");
  tidymemo = Make<QPlainTextEdit>(Roundedtidy, "tidymemo");
  auto* verdict = new QHBoxLayout();
  tidy_img = Make<QLabel>(Roundedtidy, "tidy_img");
  tidy_info = Make<QLabel>(Roundedtidy, "tidy_info");
  verdict->addWidget(tidy_img);
  verdict->addWidget(tidy_info, 1);
  auto* tidyColumn = Column(Roundedtidy);
  tidyColumn->addLayout(verdict);
  tidyColumn->addWidget(tidymemo);
  Column(tidyPage)->addWidget(Roundedtidy);
  htmlLayout->addWidget(classHtml, 1);

  // page "Pdf"
  QWidget* pdf = AddPage(Flatpage, "Pdf", "PDF");
  pn_pdf = Panel(pdf, "pn_pdf");
  Column(pdf)->addWidget(pn_pdf);

  // ---- the bottom bars
  pnLog = Panel(SuperPArent, "pnLog");
  pnLog->hide();
  superLayout->addWidget(pnLog);
  PanelRubriques = Panel(SuperPArent, "PanelRubriques");
  auto* statusLayout = Row(PanelRubriques);
  BarreEtat = Make<QStatusBar>(PanelRubriques, "BarreEtat");
  RActuel = Make<QLabel>(BarreEtat, "RActuel");
  BarreEtat->addWidget(RActuel, 1);
  statusLayout->addWidget(BarreEtat);
  superLayout->addWidget(PanelRubriques);

  // ---- buttons kept hidden: the last used components and three tool buttons
  for (int i = 0; i < 5; ++i) {
    const std::string name = "compo_" + std::to_string(i + 1);
    compo[static_cast<std::size_t>(i)] = Button(pnribbon, name.c_str(), QString());
    compo[static_cast<std::size_t>(i)]->hide();
  }
  BoutonRemplacer = Button(pnribbon, "BoutonRemplacer", "Remplacer");
  BoutonChercher = Button(pnribbon, "BoutonChercher", "Chercher");
  sbtcouper = Button(pnribbon, "sbtcouper", "Couper");

  // ---- the menu, never attached to the window
  MainMenu = Make<QMenuBar>(this, "MainMenu");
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
  ApercuTimer->setSingleShot(true);
  fisHotKey1 = new QShortcut(this);
  fisHotKey1->setObjectName("fisHotKey1");
  fisHotKey1->setEnabled(false);
  HotF1 = new QShortcut(QKeySequence(Qt::Key_F1), this);
  HotF1->setObjectName("HotF1");
  HotF1->setContext(Qt::ApplicationShortcut);
}
