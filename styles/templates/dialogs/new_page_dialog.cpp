/*
 * Builds and runs the topic-properties dialog, used both to create topics and to change one.
 * RunNewPageDialog constructs it from a TNewPageInput, and FormCreate then fills the fixed lists
 * (media, index icons, windows, screens) and pushes a help topic. Fill copies the input into the
 * controls, and after exec returns 1, Result reads the controls back into a TNewPageResult. Fill
 * needs the lists that FormCreate made, so that order is required. The chooser callbacks are
 * function members set by the constructor; each medium's style sheet waits in staged_ while
 * another medium is shown, and Result returns only the sheets that differ from the topic's.
 */
#include "styles/templates/dialogs/new_page_dialog.h"

#include <QAction>
#include <QCheckBox>
#include <QComboBox>
#include <QCursor>
#include <QFormLayout>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QIcon>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QMenu>
#include <QMouseEvent>
#include <QPixmap>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QStackedWidget>
#include <QTabWidget>
#include <QTableWidget>
#include <QTimer>
#include <QToolButton>
#include <QVBoxLayout>
#include <algorithm>

#include "editor/dialogs/topic_choosers.h"
#include "mainwindow/message_box_form.h"
#include "platform/vcl/classes.h"
#include "platform/vcl/sysutils.h"
#include "services/dialogs/input_dialog.h"
#include "services/files/file_routines.h"
#include "services/text/qtext.h"
#include "services/text/text_conversions.h"
#include "services/toolbox/css_routines.h"
#include "services/toolbox/help_topics.h"
#include "services/windows/caption_bar.h"
#include "services/windows/message_box.h"
#include "services/windows/window_routines.h"
#include "topic/pictures/program_pictures.h"
#include "styles/templates/dialogs/new_page_form.h"
#include "styles/templates/dialogs/template_dialogs.h"
#include "styles/templates/engine/topic_templates.h"

namespace {

// Upper bound for each version field when it is stepped with the arrow keys; StepVersion clamps
// every step into 0..32700.
constexpr int kVersionMax = 32700;
constexpr int kStylePage = 4;  // the fifth page: a standard topic's own style sheet
// Prefix that marks a medium's sheet as a reference to another topic's sheet, the topic title
// following it. LoadMedium relies on its length of 7 when it tests and strips it.
constexpr const char* kTopicRef = "@topic:";

// Short conversions between the std::string data kept by the dialog and the QString text of its
// widgets.
QString Q(const std::string& s) { return AnsiToQString(s); }
std::string A(const QString& s) { return QStringToAnsi(s); }

// Auto-default is off, so a focused button never becomes the dialog's default and takes Return;
// keyPressEvent decides what Return does.
QPushButton* Button(QWidget* parent, const char* name, const QString& caption) {
  auto* b = new QPushButton(caption, parent);
  b->setObjectName(name);
  b->setAutoDefault(false);
  return b;
}

QCheckBox* Check(QWidget* parent, const char* name, const QString& caption) {
  auto* c = new QCheckBox(caption, parent);
  c->setObjectName(name);
  return c;
}

// A help picture: a "?" that shows a page of the program's help.
QToolButton* HelpPicture(QWidget* parent, const char* name, const char* page) {
  auto* b = new QToolButton(parent);
  b->setObjectName(name);
  b->setText("?");
  b->setToolTip("Aide");
  QObject::connect(b, &QToolButton::clicked, b, [page] { ShowHelpPage(page); });
  return b;
}

// Two-column name/value table with single whole-row selection. AddTableRow makes the name cells
// read-only, so names change only through RenameObject.
QTableWidget* ObjectTable(QWidget* parent, const char* name) {
  auto* t = new QTableWidget(0, 2, parent);
  t->setObjectName(name);
  t->setHorizontalHeaderLabels({"Objet", "Valeur"});
  t->horizontalHeader()->setStretchLastSection(true);
  t->verticalHeader()->hide();
  t->setSelectionBehavior(QAbstractItemView::SelectRows);
  t->setSelectionMode(QAbstractItemView::SingleSelection);
  return t;
}

// Reads every row as a (name, value) pair in row order; a cell without an item gives an empty
// string.
std::vector<std::pair<std::string, std::string>> TableObjects(const QTableWidget* t) {
  std::vector<std::pair<std::string, std::string>> objects;
  for (int r = 0; r < t->rowCount(); ++r) {
    const QTableWidgetItem* n = t->item(r, 0);
    const QTableWidgetItem* v = t->item(r, 1);
    objects.emplace_back(n != nullptr ? A(n->text()) : std::string(), v != nullptr ? A(v->text()) : std::string());
  }
  return objects;
}

void AddTableRow(QTableWidget* t, const std::string& name, const std::string& value) {
  const int r = t->rowCount();
  t->insertRow(r);
  auto* n = new QTableWidgetItem(Q(name));
  n->setFlags(n->flags() & ~Qt::ItemIsEditable);
  t->setItem(r, 0, n);
  t->setItem(r, 1, new QTableWidgetItem(Q(value)));
}

// Row of the first object whose name matches without regard to case, else -1. AddObject and
// RenameObject use it to refuse duplicates.
int FindObject(const QTableWidget* t, const std::string& name) {
  for (int r = 0; r < t->rowCount(); ++r)
    if (const QTableWidgetItem* n = t->item(r, 0); n != nullptr && AnsiSameText(A(n->text()), name)) return r;
  return -1;
}

// Keeps only the ASCII digits, in order; for example, "1a2.3" gives "123". Version fields pass
// through it both when filled and when read back.
std::string Digits(const QString& text) {
  std::string out;
  for (QChar c : text)
    if (c >= '0' && c <= '9') out += static_cast<char>(c.unicode());
  return out;
}

}  // namespace

// The constructor only installs the default choosers and builds the widgets; the input is not
// shown until FormCreate and Fill run.
TDlgNewPage::TDlgNewPage(QWidget* owner, const TNewPageInput& input) : QDialog(owner), in_(input) {
  setObjectName("DlgNewPage");
  setMinimumWidth(520);
  chooseTopic = [this](const std::vector<std::string>& titles) { return ChooseTopic(this, titles); };
  chooseColor = [](TColor& colour) { return ChooseColor(colour); };
  // The exclusion editor answers "!" to mean "no change"; ValueButtonClick leaves the value alone
  // on that answer.
  editExclusions = [this](const std::string&) {
    ShowUnavailable();
    return std::string("!");
  };
  selectTemplate = [this](const std::string& section, std::string& chosen) {
    return SelectTemplate(this, section, in_.projectFolder, in_.workFolder, in_.projectName, chosen);
  };
  // The name is emptied first, so a cancelled input leaves nothing; savemodeleClick also stops on
  // a blank answer.
  askPageTemplateName = [this](std::string& name) {
    name.clear();
    return InputTextDialog(this, "Mod\xE8le de page", "Nom du mod\xE8le", "", 0, name);
  };
  // Build must come before Connect, which wires signals of the widgets that Build creates.
  Build();
  Connect();
}

// Pops the help topic only when FormCreate pushed one, keeping the help stack balanced even if the
// dialog was never shown.
TDlgNewPage::~TDlgNewPage() {
  if (TkaskF1* help = HelpTopics(); help != nullptr && helpPushed_) help->PopTopic();
}

void TDlgNewPage::Build() {
  auto* layout = new QVBoxLayout(this);
  const TCaptionBar bar = AddCaptionBar(this, layout, "SpeedButton1", 6);
  thecaption = bar.caption;
  SpeedButton1 = bar.close;

  auto* body = new QVBoxLayout();
  body->setContentsMargins(8, 4, 8, 0);
  layout->addLayout(body, 1);

  // Title, name and parent above the pages.
  auto* head = new QGridLayout();
  head->addWidget(new QLabel("Titre :", this), 0, 0);
  TitreModule = new QLineEdit(this);
  TitreModule->setObjectName("TitreModule");
  TitreModule->setMinimumWidth(360);
  head->addWidget(TitreModule, 0, 1);
  head->addWidget(new QLabel("Nom :", this), 1, 0);
  NomModule = new QLineEdit(this);
  NomModule->setObjectName("NomModule");
  head->addWidget(NomModule, 1, 1);
  LabelParent = new QLabel("Parent :", this);
  LabelParent->setObjectName("LabelParent");
  head->addWidget(LabelParent, 2, 0);
  ParentAide = new QLineEdit(this);
  ParentAide->setObjectName("ParentAide");
  // Read-only: the parent comes from the input and is only shown, in creation mode.
  ParentAide->setReadOnly(true);
  head->addWidget(ParentAide, 2, 1);
  body->addLayout(head);

  TabbedNotebook1 = new QTabWidget(this);
  TabbedNotebook1->setObjectName("TabbedNotebook1");
  body->addWidget(TabbedNotebook1, 1);

  // Page 1: kind, window, screen, options, template.
  auto* general = new QWidget();
  auto* g = new QGridLayout(general);
  auto* kindBox = new QGroupBox("Type de rubrique", general);
  auto* kindRow = new QHBoxLayout(kindBox);
  rbStandard = new QRadioButton("Standard", kindBox);
  rbStandard->setObjectName("rbStandard");
  rbPopup = new QRadioButton("Popup", kindBox);
  rbPopup->setObjectName("rbPopup");
  ckEntete = Check(kindBox, "ckEntete", QString::fromUtf8("En-tête"));
  kindRow->addWidget(rbStandard);
  kindRow->addWidget(rbPopup);
  kindRow->addWidget(ckEntete);
  g->addWidget(kindBox, 0, 0, 1, 3);
  g->addWidget(new QLabel(QString::fromUtf8("Fenêtre :"), general), 1, 0);
  ListWin = new QComboBox(general);
  ListWin->setObjectName("ListWin");
  g->addWidget(ListWin, 1, 1);
  addfen = Button(general, "addfen", QString::fromUtf8("Fenêtres..."));
  g->addWidget(addfen, 1, 2);
  g->addWidget(new QLabel(QString::fromUtf8("Fond d'écran :"), general), 2, 0);
  Listecran = new QComboBox(general);
  Listecran->setObjectName("Listecran");
  g->addWidget(Listecran, 2, 1);
  BitBtn3 = Button(general, "BitBtn3", QString::fromUtf8("Écrans..."));
  g->addWidget(BitBtn3, 2, 2);
  aide_fondecran = HelpPicture(general, "aide_fondecran", "html/fond_d_ecrans.htm");
  g->addWidget(aide_fondecran, 2, 3);
  Marge = Check(general, "Marge", "Marge");
  TableMatiere = Check(general, "TableMatiere", QString::fromUtf8("Dans la table des matières"));
  CompileRubri = Check(general, "CompileRubri", QString::fromUtf8("Compiler la rubrique"));
  ckKeyWord = Check(general, "ckKeyWord", QString::fromUtf8("Ajouter le titre aux mots clefs"));
  // The two propagation boxes are shown only when a topic is being changed, not created, as Fill
  // sets.
  repMat = Check(general, "repMat", QString::fromUtf8("Appliquer aux sous-rubriques"));
  repComp = Check(general, "repComp", QString::fromUtf8("Appliquer aux sous-rubriques"));
  g->addWidget(Marge, 3, 0, 1, 3);
  g->addWidget(TableMatiere, 4, 0, 1, 2);
  g->addWidget(repMat, 4, 2);
  g->addWidget(CompileRubri, 5, 0, 1, 2);
  g->addWidget(repComp, 5, 2);
  g->addWidget(ckKeyWord, 6, 0, 1, 2);
  Key = Button(general, "Key", "Mots clefs...");
  g->addWidget(Key, 6, 2);
  // The template row sits in its own widget so that Fill can hide the whole row when there is no
  // template or no creation.
  pmodele = new QWidget(general);
  pmodele->setObjectName("pmodele");
  auto* pm = new QGridLayout(pmodele);
  pm->setContentsMargins(0, 0, 0, 0);
  pm->addWidget(new QLabel(QString::fromUtf8("Modèle :"), pmodele), 0, 0);
  ed_modele = new QComboBox(pmodele);
  ed_modele->setObjectName("ed_modele");
  ed_modele->setEditable(true);
  pm->addWidget(ed_modele, 0, 1);
  bt_modele = Button(pmodele, "bt_modele", QString::fromUtf8("Bibliothèque..."));
  pm->addWidget(bt_modele, 0, 2);
  ed_fichier = new QLineEdit(pmodele);
  ed_fichier->setObjectName("ed_fichier");
  ed_fichier->setReadOnly(true);
  pm->addWidget(ed_fichier, 1, 1, 1, 2);
  g->addWidget(pmodele, 7, 0, 1, 3);
  g->setRowStretch(8, 1);
  TabbedNotebook1->addTab(general, QString::fromUtf8("Général"));

  // Page 2: macros, sequence, access key, index icon, version, output folder.
  auto* more = new QWidget();
  auto* f = new QGridLayout(more);
  f->addWidget(new QLabel(QString::fromUtf8("Macros d'entrée :"), more), 0, 0);
  Macro = new QLineEdit(more);
  Macro->setObjectName("Macro");
  f->addWidget(Macro, 0, 1, 1, 3);
  Btmacro = Button(more, "Btmacro", "...");
  f->addWidget(Btmacro, 0, 4);
  aide_macro = HelpPicture(more, "aide_macro", "html/les_macro_commandes.htm");
  f->addWidget(aide_macro, 0, 5);
  // The sequence row has its own container because KindClick hides it for popups.
  sequenceBox = new QWidget(more);
  auto* sq = new QHBoxLayout(sequenceBox);
  sq->setContentsMargins(0, 0, 0, 0);
  sq->addWidget(new QLabel(QString::fromUtf8("Séquence :"), sequenceBox));
  sequence = new QLineEdit(sequenceBox);
  sequence->setObjectName("sequence");
  sq->addWidget(sequence, 1);
  aide_seq = HelpPicture(sequenceBox, "aide_seq", "html/gestion_des_sequences.htm");
  sq->addWidget(aide_seq);
  f->addWidget(sequenceBox, 1, 0, 1, 5);
  f->addWidget(new QLabel(QString::fromUtf8("Touche d'accès :"), more), 2, 0);
  Lettre = new QLineEdit(more);
  Lettre->setObjectName("Lettre");
  Lettre->setMaxLength(1);
  Lettre->setMaximumWidth(40);
  f->addWidget(Lettre, 2, 1);
  f->addWidget(new QLabel(QString::fromUtf8("Icône d'index :"), more), 3, 0);
  chm_index = new QComboBox(more);
  chm_index->setObjectName("chm_index");
  f->addWidget(chm_index, 3, 1);
  chm_auto = Check(more, "chm_auto", "Automatique");
  f->addWidget(chm_auto, 3, 2, 1, 3);
  f->addWidget(new QLabel("Version :", more), 4, 0);
  majeure = new QLineEdit(more);
  majeure->setObjectName("majeure");
  mineure = new QLineEdit(more);
  mineure->setObjectName("mineure");
  revision = new QLineEdit(more);
  revision->setObjectName("revision");
  // Each version part takes at most 5 characters, enough for kVersionMax. The event filter catches
  // the Up and Down keys so that StepVersion can step the value.
  for (QLineEdit* e : {majeure, mineure, revision}) {
    e->setMaxLength(5);
    e->setMaximumWidth(60);
    e->installEventFilter(this);
  }
  f->addWidget(majeure, 4, 1);
  f->addWidget(mineure, 4, 2);
  f->addWidget(revision, 4, 3);
  f->addWidget(new QLabel("Dossier de sortie :", more), 5, 0);
  RepHtml = new QComboBox(more);
  RepHtml->setObjectName("RepHtml");
  RepHtml->setEditable(true);
  f->addWidget(RepHtml, 5, 1, 1, 4);
  f->setRowStretch(6, 1);
  f->setColumnStretch(3, 1);
  TabbedNotebook1->addTab(more, "Options");

  // Page 3: see-also list.
  auto* see = new QWidget();
  auto* s = new QHBoxLayout(see);
  Voiraussi = new QListWidget(see);
  Voiraussi->setObjectName("Voiraussi");
  s->addWidget(Voiraussi, 1);
  auto* sb = new QVBoxLayout();
  ajouter = Button(see, "ajouter", "Ajouter...");
  url = Button(see, "url", "Adresse...");
  edit = Button(see, "edit", "Modifier...");
  supprimer = Button(see, "supprimer", QString::fromUtf8("Supprimer les cochées"));
  cpUp = Button(see, "cpUp", "Monter");
  cpdown = Button(see, "cpdown", "Descendre");
  for (QPushButton* b : {ajouter, url, edit, supprimer, cpUp, cpdown}) sb->addWidget(b);
  aide_rubriques_liees =
      HelpPicture(see, "aide_rubriques_liees", "html/proprietes_de_la_rubrique.htm#RUBRIQUES_LIEES");
  sb->addWidget(aide_rubriques_liees);
  sb->addStretch();
  s->addLayout(sb);
  TabbedNotebook1->addTab(see, "Voir aussi");

  // Page 4: associated objects, of the topic and of the topics being created.
  auto* obj = new QWidget();
  auto* o = new QVBoxLayout(obj);
  Gobjets = new QGroupBox(QString::fromUtf8("Objets associés à la rubrique"), obj);
  auto* og = new QGridLayout(Gobjets);
  objets = ObjectTable(Gobjets, "objets");
  og->addWidget(objets, 0, 0, 1, 6);
  objname = new QComboBox(Gobjets);
  objname->setObjectName("objname");
  objname->setEditable(true);
  objname->setMinimumWidth(150);
  og->addWidget(objname, 1, 0);
  adddef = Button(Gobjets, "adddef", "Ajouter");
  moddef = Button(Gobjets, "moddef", "Renommer");
  deldef = Button(Gobjets, "deldef", "Supprimer");
  valeur = Button(Gobjets, "valeur", "Valeur...");
  og->addWidget(adddef, 1, 1);
  og->addWidget(moddef, 1, 2);
  og->addWidget(deldef, 1, 3);
  og->addWidget(valeur, 1, 4);
  aide_objet = HelpPicture(Gobjets, "aide_objet", "html/proprietes_de_la_rubrique.htm#OBJET_ASSOCIE");
  og->addWidget(aide_objet, 1, 5);
  o->addWidget(Gobjets);
  GAddobjets = new QGroupBox(QString::fromUtf8("Objets associés aux rubriques créées"), obj);
  GAddobjets->setObjectName("GAddobjets");
  auto* ag = new QGridLayout(GAddobjets);
  addobjets = ObjectTable(GAddobjets, "addobjets");
  ag->addWidget(addobjets, 0, 0, 1, 4);
  addobjname = new QComboBox(GAddobjets);
  addobjname->setObjectName("addobjname");
  addobjname->setEditable(true);
  addobjname->setMinimumWidth(150);
  ag->addWidget(addobjname, 1, 0);
  adddef1 = Button(GAddobjets, "adddef1", "Ajouter");
  moddef1 = Button(GAddobjets, "moddef1", "Renommer");
  deldef1 = Button(GAddobjets, "deldef1", "Supprimer");
  for (QPushButton* b : {adddef1, moddef1, deldef1}) b->setProperty("tag", 1);
  ag->addWidget(adddef1, 1, 1);
  ag->addWidget(moddef1, 1, 2);
  ag->addWidget(deldef1, 1, 3);
  o->addWidget(GAddobjets);
  TabbedNotebook1->addTab(obj, QString::fromUtf8("Objets associés"));

  // Menu of value kinds: ValueButtonClick pops it up at the mouse, and TypeEntryClick handles the
  // entry picked.
  types = new QMenu(this);
  types->setObjectName("types");
  auto entry = [this](const char* name, const QString& caption) {
    QAction* a = types->addAction(caption);
    a->setObjectName(name);
    return a;
  };
  Couleur1 = entry("Couleur1", "Couleur...");
  Date1 = entry("Date1", "Date...");
  Image2 = entry("Image2", "Image...");
  Images1 = entry("Images1", "Ajouter une image...");
  Macro1 = entry("Macro1", "Macro...");
  Rubrique1 = entry("Rubrique1", "Rubrique...");
  SourceVarnel1 = entry("SourceVarnel1", "Source...");
  Vrai1 = entry("Vrai1", "Vrai");
  Faux1 = entry("Faux1", "Faux");

  // Page 5: the topic's own style sheet, per medium.
  auto* css = new QWidget();
  auto* c = new QGridLayout(css);
  c->addWidget(new QLabel(QString::fromUtf8("Média :"), css), 0, 0);
  media = new QComboBox(css);
  media->setObjectName("media");
  c->addWidget(media, 0, 1);
  globalcss = Button(css, "globalcss", "Feuilles du projet...");
  c->addWidget(globalcss, 0, 3);
  csspropre = new QRadioButton("Feuille propre", css);
  csspropre->setObjectName("csspropre");
  cssTopic = new QRadioButton(QString::fromUtf8("Feuille d'une autre rubrique"), css);
  cssTopic->setObjectName("cssTopic");
  c->addWidget(csspropre, 1, 0, 1, 2);
  c->addWidget(cssTopic, 1, 2, 1, 2);
  cssrubrique = new QLineEdit(css);
  cssrubrique->setObjectName("cssrubrique");
  cssrubrique->setReadOnly(true);
  c->addWidget(cssrubrique, 2, 0, 1, 3);
  choixcss = new QToolButton(css);
  choixcss->setObjectName("choixcss");
  choixcss->setText("...");
  c->addWidget(choixcss, 2, 3);
  dcss = new QPlainTextEdit(css);
  dcss->setObjectName("dcss");
  c->addWidget(dcss, 3, 0, 1, 4);
  editcss = Button(css, "editcss", "Editer...");
  c->addWidget(editcss, 4, 3);
  aide_css = HelpPicture(css, "aide_css", "html/feuilles_de_style_css.htm");
  c->addWidget(aide_css, 4, 0);
  c->setRowStretch(3, 1);
  TabbedNotebook1->addTab(css, "Feuille de style");

  // Creation of several topics.
  mode = new QStackedWidget(this);
  mode->setObjectName("mode");
  auto* modification = new QWidget();
  mode->addWidget(modification);
  auto* creation = new QWidget();
  auto* cr = new QGridLayout(creation);
  cr->setContentsMargins(0, 0, 0, 0);
  cr->addWidget(new QLabel(QString::fromUtf8("Plusieurs rubriques (un titre par ligne) :"), creation), 0, 0, 1, 2);
  rubriques = new QPlainTextEdit(creation);
  rubriques->setObjectName("rubriques");
  rubriques->setMaximumHeight(90);
  cr->addWidget(rubriques, 1, 0, 2, 1);
  Button1 = Button(creation, "Button1", "Trier");
  utilisermodele = Button(creation, "utilisermodele", QString::fromUtf8("Créer ces rubriques"));
  cr->addWidget(Button1, 1, 1);
  cr->addWidget(utilisermodele, 2, 1);
  mode->addWidget(creation);
  body->addWidget(mode);

  auto* row = new QHBoxLayout();
  savemodele = Button(this, "savemodele", QString::fromUtf8("Enregistrer comme modèle de page..."));
  row->addWidget(savemodele);
  row->addStretch();
  okbtn = Button(this, "okbtn", "Ok");
  cancelbtn = Button(this, "cancelbtn", "Annuler");
  row->addWidget(okbtn);
  row->addWidget(cancelbtn);
  body->addLayout(row);
}

void TDlgNewPage::Connect() {
  connect(TitreModule, &QLineEdit::textChanged, this, [this] { TitleEdited(); });
  connect(NomModule, &QLineEdit::textChanged, this, [this] { NameChanged(); });
  // The name box is watched so that a mouse click on it stops the name from following the title.
  NomModule->installEventFilter(this);
  connect(rbStandard, &QRadioButton::clicked, this, [this] { KindClick(true, true); });
  connect(rbPopup, &QRadioButton::clicked, this, [this] { KindClick(false, true); });
  connect(ckEntete, &QCheckBox::toggled, this, [this](bool on) { HeaderToggled(on); });
  connect(Listecran, &QComboBox::currentIndexChanged, this, [this](int i) { ScreenChanged(i); });
  connect(TabbedNotebook1, &QTabWidget::currentChanged, this, [this](int i) { TabChanged(i); });
  // These buttons only show the unavailable-command message.
  for (QPushButton* b : {addfen, BitBtn3, Btmacro, url, editcss, globalcss})
    connect(b, &QPushButton::clicked, this, [this] { ShowUnavailable(); });
  connect(Key, &QPushButton::clicked, this, [this] {
    // The keywords are a titled topic's: the first page comes up, then their dialog.
    if (TitreModule->text().isEmpty()) return;
    TabbedNotebook1->setCurrentIndex(0);
    ShowUnavailable();
  });
  connect(ed_modele, &QComboBox::currentTextChanged, this, [this] { ed_Modele0Change(); });
  connect(bt_modele, &QPushButton::clicked, this, [this] { bt_modeleClick(); });
  connect(ajouter, &QPushButton::clicked, this, [this] { AddSeeAlso(); });
  connect(edit, &QPushButton::clicked, this, [this] { EditSeeAlso(); });
  // Walks from the last row down, so that removing an item does not shift the rows still to be
  // checked.
  connect(supprimer, &QPushButton::clicked, this, [this] {
    for (int i = Voiraussi->count() - 1; i >= 0; --i)
      if (Voiraussi->item(i)->checkState() == Qt::Checked) delete Voiraussi->takeItem(i);
  });
  connect(cpUp, &QPushButton::clicked, this, [this] { MoveSeeAlso(-1); });
  connect(cpdown, &QPushButton::clicked, this, [this] { MoveSeeAlso(1); });
  connect(adddef, &QPushButton::clicked, this, [this] { AddObject(false); });
  connect(moddef, &QPushButton::clicked, this, [this] { RenameObject(false); });
  connect(deldef, &QPushButton::clicked, this, [this] { DeleteObject(false); });
  connect(adddef1, &QPushButton::clicked, this, [this] { AddObject(true); });
  connect(moddef1, &QPushButton::clicked, this, [this] { RenameObject(true); });
  connect(deldef1, &QPushButton::clicked, this, [this] { DeleteObject(true); });
  // Clicking a row copies its name into the name box, ready for Renommer or for comparison.
  connect(objets, &QTableWidget::cellClicked, this, [this](int r, int) {
    if (const QTableWidgetItem* n = objets->item(r, 0)) objname->setCurrentText(n->text());
  });
  connect(valeur, &QPushButton::clicked, this, [this] { ValueButtonClick(); });
  connect(types, &QMenu::triggered, this, [this](QAction* a) { TypeEntryClick(a); });
  connect(media, &QComboBox::currentIndexChanged, this, [this] { MediaChange(); });
  connect(csspropre, &QRadioButton::clicked, this, [this] { CssKindClick(); });
  connect(cssTopic, &QRadioButton::clicked, this, [this] { CssKindClick(); });
  connect(choixcss, &QToolButton::clicked, this, [this] {
    const std::string title = chooseTopic(in_.topicTitles);
    if (!title.empty()) cssrubrique->setText(Q(title));
  });
  for (QLineEdit* e : {majeure, mineure, revision}) {
    // On each edit, any non-digit is dropped and the caret moves back by the number removed. For
    // example, typing "a" into "12" at position 1 gives "1a2" with the caret at 2; this becomes
    // "12" with the caret at 1.
    connect(e, &QLineEdit::textEdited, this, [e](const QString& text) {
      // Only digits are taken; the caret stays after what was typed.
      const QString kept = Q(Digits(text));
      if (kept == text) return;
      const int caret = e->cursorPosition() - static_cast<int>(text.size() - kept.size());
      e->setText(kept);
      e->setCursorPosition(std::max(0, caret));
    });
  }
  // Choosing an icon by hand turns the automatic icon off.
  connect(chm_index, &QComboBox::activated, this, [this] { chm_auto->setChecked(false); });
  connect(Button1, &QPushButton::clicked, this, [this] { SortTitles(); });
  // Unlike Ok, this button makes Result create one topic per line of the titles box.
  connect(utilisermodele, &QPushButton::clicked, this, [this] {
    useTitles_ = true;
    done(1);
  });
  connect(savemodele, &QPushButton::clicked, this, [this] { savemodeleClick(); });
  // Result code 1 accepts and 2 cancels. RunNewPageDialog treats only 1 as accepted, both for Ok
  // and for the "create these topics" button.
  connect(okbtn, &QPushButton::clicked, this, [this] { done(1); });
  connect(cancelbtn, &QPushButton::clicked, this, [this] { done(2); });
  connect(SpeedButton1, &QToolButton::clicked, this, [this] { done(2); });
}

void TDlgNewPage::FormCreate() {
  TabbedNotebook1->setCurrentIndex(0);
  lastTab_ = 0;
  // The help topic is pushed once at most; the destructor pops it under the same flag.
  if (TkaskF1* help = HelpTopics(); help != nullptr && !helpPushed_) {
    help->PushTopic("html/rubriques.htm#ARCHITECTURE");
    helpPushed_ = true;
  }
  TStringList mediaTypes;
  FillCssMediaTypes(&mediaTypes);
  {
    // Blocked so that filling the list does not run MediaChange before staged_ holds the topic's
    // sheets.
    const QSignalBlocker block(media);
    media->clear();
    for (int i = 0; i < mediaTypes.Count(); ++i) media->addItem(Q(mediaTypes[i]));
    // Selects "screen" when it is listed; otherwise findText gives -1 and the first medium is
    // selected.
    media->setCurrentIndex(std::max(0, media->findText("screen")));
  }
  shownMedium_ = A(media->currentText());
  // The staged sheets start as the topic's own; Result later compares against in_.topicCss to find
  // what changed.
  staged_ = in_.topicCss;
  LoadMedium(shownMedium_);
  chm_index->clear();
  chm_index->setIconSize(QSize(16, 16));
  // Each index icon appears with its number as text, so the combo index equals the icon number.
  for (int i = 0; i < kIndexIconCount; ++i) chm_index->addItem(QIcon(QPixmap::fromImage(IndexIconImage(i))), QString::number(i));
  ListWin->clear();
  for (const std::string& w : in_.windows) ListWin->addItem(Q(w));
  Listecran->clear();
  Listecran->addItem(QString::fromUtf8("Fond standard"));
  // Each screen is shown by its text up to the first comma. "Fond standard" occupies index 0, so a
  // screen index k names in_.screens[k-1], and 0 means the standard background.
  for (const std::string& screen : in_.screens) Listecran->addItem(Q(screen.substr(0, screen.find(','))));
  Listecran->setCurrentIndex(0);
  CenterControlOnMouse(this);
}

// Copies the input into the controls; it must run after FormCreate, because it selects entries in
// the lists made there.
void TDlgNewPage::Fill() {
  const bool creation = in_.creation;
  mode->setCurrentIndex(creation ? 1 : 0);
  // The modification page holds nothing: it takes no room.
  mode->setVisible(creation);
  thecaption->setText(Q(std::string(creation ? "Cr\xE9" "ation" : "Modification") +
                        (in_.kind == 3 ? " d'un en-t\xEAte" : " des propri\xE9t\xE9s de la rubrique")));
  // When creating, the name follows the title until the author clicks into the name box, as set by
  // eventFilter.
  nameFollows_ = creation;
  {
    // Blocked so that TitleEdited does not copy the title over the name before the input's own
    // name is set just below.
    const QSignalBlocker b1(TitreModule);
    TitreModule->setText(Q(in_.title));
  }
  NomModule->setText(Q(in_.name));
  // An empty name on creation starts as the title, which then goes through NameChanged's cleaning.
  if (creation && in_.name.empty()) NomModule->setText(Q(in_.title));
  ParentAide->setText(Q(in_.parent));
  // The parent row is shown only when creating, and not when the parent is given as "$".
  const bool parentShown = creation && in_.parent != "$";
  LabelParent->setVisible(parentShown);
  ParentAide->setVisible(parentShown);
  pmodele->setVisible(creation && !in_.templateNames.empty());
  ckKeyWord->setVisible(creation && in_.keywordVisible);
  Key->setVisible(creation);
  repMat->setVisible(!creation);
  repComp->setVisible(!creation);
  Gobjets->setVisible(!creation);
  GAddobjets->setVisible(creation);
  savemodele->setVisible(creation);

  // An out-of-range window falls back to the first window, or to no selection when the list is
  // empty.
  ListWin->setCurrentIndex(in_.window >= 0 && in_.window < ListWin->count() ? in_.window : (ListWin->count() > 0 ? 0 : -1));
  Listecran->setCurrentIndex(in_.screen >= 0 && in_.screen < Listecran->count() ? in_.screen : 0);
  // A background screen forces the margin; setting the screen above has already checked and
  // disabled the margin through ScreenChanged.
  Marge->setChecked(in_.margin || Listecran->currentIndex() > 0);
  TableMatiere->setChecked(in_.contents);
  CompileRubri->setChecked(in_.compile);
  ckKeyWord->setChecked(in_.keyword);
  Macro->setText(Q(in_.macros));
  // Kind 2 is a popup and kind 3 a header. Kind 0 shows as standard with the Standard button
  // disabled, and Result maps that back to 0; kind 1 maps back to 1.
  if (in_.kind == 2) {
    rbPopup->setChecked(true);
    KindClick(false, false);
  } else {
    rbStandard->setChecked(true);
    rbStandard->setEnabled(in_.kind != 0);
    KindClick(true, false);
  }
  // Set after KindClick so that, for a header, HeaderToggled applies its forced checks last.
  ckEntete->setChecked(in_.kind == 3);
  sequence->setText(Q(in_.sequence));
  Lettre->setText(Q(in_.accessKey));
  // A negative index icon means automatic; the combo then shows icon 0.
  chm_auto->setChecked(in_.indexIcon < 0);
  chm_index->setCurrentIndex(in_.indexIcon >= 0 && in_.indexIcon < chm_index->count() ? in_.indexIcon : 0);
  Voiraussi->clear();
  for (const std::string& entry : in_.seeAlso) {
    auto* item = new QListWidgetItem(Q(entry), Voiraussi);
    item->setFlags(item->flags() | Qt::ItemIsUserCheckable);
    item->setCheckState(Qt::Unchecked);
  }
  QTableWidget* table = creation ? addobjets : objets;
  table->setRowCount(0);
  for (const auto& [name, value] : in_.objects) AddTableRow(table, name, value);
  for (QComboBox* names : {objname, addobjname}) {
    names->clear();
    for (const std::string& n : in_.objectNames) names->addItem(Q(n));
    names->setCurrentText("");
  }
  // Splits the version at its dots into the three fields, keeping digits only. For example,
  // "2.10.x5" gives 2, 10 and 5, while "3" gives 3 and two empty fields.
  std::string version = in_.version;
  QLineEdit* fields[] = {majeure, mineure, revision};
  for (QLineEdit* field : fields) {
    const std::size_t dot = version.find('.');
    field->setText(Q(Digits(Q(version.substr(0, dot)))));
    version = dot == std::string::npos ? std::string() : version.substr(dot + 1);
  }
  RepHtml->clear();
  for (const std::string& folder : in_.outputFolders) RepHtml->addItem(Q(folder));
  RepHtml->setCurrentText(Q(in_.outputFolder));
  {
    // Blocked so that showing the input's template name does not apply that template over the
    // input's values.
    const QSignalBlocker block(ed_modele);
    ed_modele->clear();
    for (const std::string& name : in_.templateNames) ed_modele->addItem(Q(name));
    ed_modele->setCurrentText(Q(in_.templateName));
  }
  rubriques->clear();
  // Ok becomes enabled only if both the name and the title have at least two characters.
  UpdateOk();
}

bool TDlgNewPage::IsStandard() const { return rbStandard->isChecked(); }

void TDlgNewPage::TitleEdited() {
  // While the name follows, each title change copies the title into the name box, which triggers
  // NameChanged's cleaning.
  if (nameFollows_) NomModule->setText(TitreModule->text());
  UpdateOk();
}

// Cleans the typed name by trimming leading blanks, masking markup delimiters, and prefixing "0"
// to a leading digit 1 to 9. The caret moves by the change in length; for example, typing "3" at
// caret 1 gives "03" with the caret at 2. The signal is blocked during setText to avoid running
// again.
void TDlgNewPage::NameChanged() {
  const QString typed = NomModule->text();
  std::string name = MaskMarkupDelimiters(TrimLeft(A(typed)));
  // A name may not start with a digit 1 to 9 (it would read as a number).
  if (!name.empty() && name[0] >= '1' && name[0] <= '9') name.insert(0, 1, '0');
  const QString cleaned = Q(name);
  if (cleaned != typed) {
    const int caret = NomModule->cursorPosition() + static_cast<int>(cleaned.size() - typed.size());
    const QSignalBlocker block(NomModule);
    NomModule->setText(cleaned);
    NomModule->setCursorPosition(std::clamp(caret, 0, static_cast<int>(cleaned.size())));
  }
  UpdateOk();
}

void TDlgNewPage::UpdateOk() {
  okbtn->setEnabled(A(NomModule->text()).size() >= 2 && A(TitreModule->text()).size() >= 2);
}

void TDlgNewPage::KindClick(bool standard, bool byUser) {
  // A kind chosen by the user clears the chosen template, since bt_modeleClick offers Standard and
  // Popup templates separately.
  if (byUser) {
    const QSignalBlocker block(ed_modele);
    ed_modele->setCurrentText("");
    ed_fichier->clear();
  }
  sequenceBox->setVisible(standard);
  const bool header = ckEntete->isChecked();
  if (standard) {
    for (QWidget* w : {static_cast<QWidget*>(Listecran), static_cast<QWidget*>(ListWin), static_cast<QWidget*>(Macro),
                       static_cast<QWidget*>(Btmacro)})
      w->setEnabled(true);
    // A header keeps its forced contents entry, so the box stays disabled.
    TableMatiere->setEnabled(!header);
  } else {
    TableMatiere->setChecked(false);
    TableMatiere->setEnabled(false);
    // A popup uses the first window and the standard background. When the user makes the change,
    // "main" is selected if listed; otherwise findText's -1 leaves no window selected.
    ListWin->setCurrentIndex(ListWin->count() > 0 ? 0 : -1);
    Listecran->setCurrentIndex(0);
    for (QWidget* w : {static_cast<QWidget*>(Listecran), static_cast<QWidget*>(ListWin), static_cast<QWidget*>(Macro),
                       static_cast<QWidget*>(Btmacro)})
      w->setEnabled(false);
    if (byUser) ListWin->setCurrentIndex(ListWin->findText("main"));
    // The style-sheet page belongs to standard topics, so a popup leaves it.
    if (TabbedNotebook1->currentIndex() == kStylePage) TabbedNotebook1->setCurrentIndex(0);
  }
}

// A header is always in the contents and compiled, and never added to the keywords; the three
// boxes stay locked while the header box is on.
void TDlgNewPage::HeaderToggled(bool on) {
  if (on) {
    TableMatiere->setChecked(true);
    CompileRubri->setChecked(true);
    ckKeyWord->setChecked(false);
  }
  TableMatiere->setEnabled(!on && IsStandard());
  CompileRubri->setEnabled(!on);
  ckKeyWord->setEnabled(!on);
}

// Index 0 is the standard background, where the margin is free to change; any other screen keeps
// the margin checked and disabled.
void TDlgNewPage::ScreenChanged(int index) {
  if (index > 0) Marge->setChecked(true);
  Marge->setEnabled(index <= 0);
}

void TDlgNewPage::TabChanged(int index) {
  // A header's pages cannot be changed; the style-sheet page is a standard topic's.
  if ((ckEntete->isChecked() && index != lastTab_) || (index == kStylePage && !IsStandard())) {
    const QSignalBlocker block(TabbedNotebook1);
    TabbedNotebook1->setCurrentIndex(lastTab_);
    return;
  }
  lastTab_ = index;
}

void TDlgNewPage::ed_Modele0Change() {
  const std::string name = A(ed_modele->currentText());
  // Acts only when the text matches a listed template exactly, with case, so a partly typed name
  // applies nothing.
  if (name.empty() || ed_modele->findText(Q(name), Qt::MatchFixedString | Qt::MatchCaseSensitive) < 0) return;
  if (!in_.readTemplate) return;
  TTopicBlock block;
  // Fails quietly when the caller gave no reader or the template's lines do not form a topic
  // block.
  if (!ReadTopicBlock(SplitTemplateLines(in_.readTemplate(name)), block)) return;
  if (in_.creation) {
    // The template's objects replace the table only on creation.
    addobjets->setRowCount(0);
    for (const auto& [objectName, value] : block.objects) AddTableRow(addobjets, objectName, value);
  }
  if (block.macro) Macro->setText(Q(*block.macro));
  // A style value that was not a number is converted again to obtain the conversion error's
  // message. The style, window, screen and flags of the block are then left unapplied.
  if (block.styleError) {
    // The author hears why the rest of the block was not applied.
    try {
      StrToInt(Trim(block.styleText));
    } catch (const EConvertError& e) {
      ShowMessageDlg(e.Message(), mtError, mbOK);
    }
    return;
  }
  if (block.style) {
    // Style 3 makes a header, 2 a popup, and any other value a standard topic.
    if (*block.style == 3) {
      ckEntete->setChecked(true);
    } else {
      const bool standard = *block.style != 2;
      (standard ? rbStandard : rbPopup)->setChecked(true);
      ckEntete->setChecked(false);
      KindClick(standard, false);
    }
  }
  if (block.window) {
    // Searches the first windows of the input by exact text; if several match, the last one wins.
    for (int i = 0; i < std::min<int>(11, static_cast<int>(in_.windows.size())); ++i)
      if (in_.windows[i] == *block.window) ListWin->setCurrentIndex(i);
  }
  if (block.screen) {
    // Starts at 1 to skip the standard background entry.
    for (int i = 1; i < Listecran->count(); ++i)
      if (A(Listecran->itemText(i)) == *block.screen) Listecran->setCurrentIndex(i);
  }
  if (block.margin) Marge->setChecked(*block.margin);
  if (block.contents) TableMatiere->setChecked(*block.contents);
  if (block.compile) CompileRubri->setChecked(*block.compile);
  if (block.keyword) ckKeyWord->setChecked(*block.keyword);
}

void TDlgNewPage::bt_modeleClick() {
  const bool standard = IsStandard();
  std::string chosen;
  if (!selectTemplate || !selectTemplate(standard ? "Standard" : "Popup", chosen) || chosen.empty()) return;
  const QSignalBlocker block(ed_modele);
  // A ".tvr" choice is a file shown by its name. Any other choice is a library entry whose file is
  // <workFolder>/MODELES.VRN/<name>.MRS for a standard topic, or .MRP for a popup.
  if (chosen.find(".tvr") != std::string::npos) {
    ed_modele->setCurrentText(Q(ExtractFileName(chosen)));
    ed_fichier->setText(Q(chosen));
  } else {
    ed_modele->setCurrentText(Q(GetTemplateCaption(in_.workFolder, chosen, standard ? "Standard" : "Popup", in_.projectName)));
    ed_fichier->setText(Q(JoinPath(JoinPath(in_.workFolder, "MODELES.VRN"), chosen + (standard ? ".MRS" : ".MRP"))));
  }
  // Applied explicitly because the blocker suppressed the change signal; as always, it acts only
  // if the shown name is a listed template.
  ed_Modele0Change();
}

void TDlgNewPage::AddSeeAlso() {
  const std::string title = chooseTopic(in_.topicTitles);
  // Refuses an empty choice, the topic's own title, and a title already listed (exact,
  // case-sensitive match).
  if (title.empty() || title == A(TitreModule->text()) || !Voiraussi->findItems(Q(title), Qt::MatchExactly).isEmpty()) return;
  auto* item = new QListWidgetItem(Q(title), Voiraussi);
  item->setFlags(item->flags() | Qt::ItemIsUserCheckable);
  item->setCheckState(Qt::Unchecked);
}

void TDlgNewPage::EditSeeAlso() {
  QListWidgetItem* item = Voiraussi->currentItem();
  if (item == nullptr) return;
  // Address entries starting with "url:" are not edited through the topic chooser.
  if (StartsText("url:", A(item->text()))) {
    ShowUnavailable();
    return;
  }
  const std::string title = chooseTopic(in_.topicTitles);
  if (title.empty() || title == A(TitreModule->text()) || !Voiraussi->findItems(Q(title), Qt::MatchExactly).isEmpty()) return;
  item->setText(Q(title));
}

void TDlgNewPage::MoveSeeAlso(int by) {
  const int row = Voiraussi->currentRow();
  const int to = row + by;
  // Does nothing without a current row, or when the move would go past either end.
  if (row < 0 || to < 0 || to >= Voiraussi->count()) return;
  QListWidgetItem* item = Voiraussi->takeItem(row);
  Voiraussi->insertItem(to, item);
  Voiraussi->setCurrentRow(to);
}

void TDlgNewPage::AddObject(bool creation) {
  QTableWidget* table = creation ? addobjets : objets;
  QComboBox* names = creation ? addobjname : objname;
  const std::string name = Trim(A(names->currentText()));
  // A name already there, whatever its letter case, is not added twice.
  if (name.empty() || FindObject(table, name) >= 0) return;
  AddTableRow(table, name, "");
  table->setCurrentCell(table->rowCount() - 1, 1);
  // The name list gains the name unless a case-insensitive match is already listed.
  if (names->findText(Q(name), Qt::MatchFixedString) < 0) names->addItem(Q(name));
}

void TDlgNewPage::RenameObject(bool creation) {
  QTableWidget* table = creation ? addobjets : objets;
  QComboBox* names = creation ? addobjname : objname;
  const int row = table->currentRow();
  const std::string name = Trim(A(names->currentText()));
  // Refused when the new name is in the table in any case; so renaming "abc" to "ABC" is refused
  // too.
  if (row < 0 || name.empty() || FindObject(table, name) >= 0) return;
  table->item(row, 0)->setText(Q(name));
  if (names->findText(Q(name), Qt::MatchFixedString) < 0) names->addItem(Q(name));
}

void TDlgNewPage::DeleteObject(bool creation) {
  QTableWidget* table = creation ? addobjets : objets;
  const int row = table->currentRow();
  if (row >= 0) table->removeRow(row);
}

// Works on the topic's own object table; an empty value stands for a cancelled choice and changes
// nothing.
void TDlgNewPage::SetSelectedValue(const std::string& value) {
  const int row = objets->currentRow();
  if (row < 0 || value.empty()) return;
  objets->item(row, 1)->setText(Q(value));
}

void TDlgNewPage::ValueButtonClick() {
  const int row = objets->currentRow();
  if (row < 0) return;
  const std::string name = A(objets->item(row, 0)->text());
  const std::string value = A(objets->item(row, 1)->text());
  // The object named "_NOCOMP_" goes to the exclusion editor instead of the kinds menu.
  if (name == "_NOCOMP_") {
    const std::string edited = editExclusions(value);
    if (edited != "!") SetSelectedValue(edited);
    return;
  }
  // A value that is already a hex colour code opens the colour chooser directly.
  if (IsHexColorCode(value)) {
    TypeEntryClick(Couleur1);
    return;
  }
  types->popup(QCursor::pos());
}

void TDlgNewPage::TypeEntryClick(QAction* entry) {
  const int row = objets->currentRow();
  if (row < 0 || entry == nullptr) return;
  const std::string value = A(objets->item(row, 1)->text());
  std::string result;
  if (entry == Couleur1) {
    // An unreadable value starts the chooser at 0.
    TColor colour = StrToIntDef(Trim(value), 0);
    if (chooseColor && chooseColor(colour)) {
      // "$" and the colour's bytes blue, green, red, as the stored colours are.
      result = "$" + IntToHex(static_cast<std::uint32_t>(ColorToRGB(colour)) & 0xFFFFFFu, 6);
    }
  } else if (entry == Rubrique1) {
    result = chooseTopic(in_.topicTitles);
  } else if (entry == Vrai1) {
    result = "true";
  } else if (entry == Faux1) {
    result = "false";
  } else {
    // The remaining kinds only show the unavailable-command message and leave the result empty, so
    // the value stays as it was.
    ShowUnavailable();
  }
  SetSelectedValue(result);
}

std::string TDlgNewPage::StagedCss(const std::string& medium) const {
  const auto it = staged_.find(medium);
  return it == staged_.end() ? std::string() : it->second;
}

void TDlgNewPage::LoadMedium(const std::string& medium) {
  const std::string value = StagedCss(medium);
  // A value is a reference when it starts with the seven-character prefix; the rest after it is
  // the referenced topic's title.
  const bool reference = value.compare(0, 7, kTopicRef) == 0;
  cssTopic->setChecked(reference);
  csspropre->setChecked(!reference);
  dcss->setPlainText(reference ? QString() : Q(value));
  cssrubrique->setText(reference ? Q(value.substr(7)) : QString());
  // Run to show the editor or the topic chooser that matches the radio button just set.
  CssKindClick();
}

void TDlgNewPage::StoreMedium() {
  // An own sheet is stored even when empty; a reference is stored only when it names a topic.
  if (shownMedium_.empty()) return;
  if (csspropre->isChecked()) {
    staged_[shownMedium_] = A(dcss->toPlainText());
  } else if (!cssrubrique->text().isEmpty()) {
    staged_[shownMedium_] = kTopicRef + A(cssrubrique->text());
  }
  // A reference to no topic is not a value: what was stored stays.
}

void TDlgNewPage::CssKindClick() {
  const bool own = csspropre->isChecked();
  dcss->setVisible(own);
  editcss->setVisible(own);
  cssrubrique->setVisible(!own);
  choixcss->setVisible(!own);
}

void TDlgNewPage::MediaChange() {
  // The shown medium is stored before shownMedium_ changes; otherwise the edits would be filed
  // under the new medium.
  StoreMedium();
  shownMedium_ = A(media->currentText());
  LoadMedium(shownMedium_);
}

void TDlgNewPage::SortTitles() {
  // Stable, case-insensitive sort of the lines; empty lines sort first.
  QStringList lines = rubriques->toPlainText().split('\n');
  std::stable_sort(lines.begin(), lines.end(),
                   [](const QString& a, const QString& b) { return AnsiCompareText(A(a), A(b)) < 0; });
  rubriques->setPlainText(lines.join('\n'));
}

void TDlgNewPage::StepVersion(QLineEdit* field, int by) {
  // Steps the digits and clamps the result to 0..kVersionMax. For example, "7" plus 1 gives 8, an
  // empty field minus 1 gives 0, and 32700 plus 1 stays 32700.
  const int value = std::clamp(StrToIntDef(Digits(field->text()), 0) + by, 0, kVersionMax);
  field->setText(QString::number(value));
}

void TDlgNewPage::ShowUnavailable() { ShowCommandUnavailable(); }

void TDlgNewPage::savemodeleClick() {
  std::string name;
  // Stops when there is no name asker, or when the answer is cancelled or blank.
  if (!askPageTemplateName || !askPageTemplateName(name) || Trim(name).empty()) return;
  TPageTemplate page;
  page.propagateContents = repMat->isChecked();
  page.propagateCompile = repComp->isChecked();
  page.compile = CompileRubri->isChecked();
  page.indexIcon = chm_auto->isChecked() ? -1 : chm_index->currentIndex();
  page.templateFile = A(ed_fichier->text());
  page.macro = A(Macro->text());
  page.contents = TableMatiere->isChecked();
  page.screen = std::max(0, Listecran->currentIndex());
  // Keywords count only while their box is shown, that is, when creating with the keyword option
  // offered.
  page.keyword = ckKeyWord->isVisibleTo(this) && ckKeyWord->isChecked();
  page.margin = Marge->isChecked() ? 1 : 0;
  page.window = std::max(0, ListWin->currentIndex());
  page.header = ckEntete->isChecked();
  page.popup = !IsStandard();
  page.standardEnabled = rbStandard->isEnabled();
  for (int i = 0; i < objname->count(); ++i) page.objectNames.push_back(A(objname->itemText(i)));
  page.objects = TableObjects(in_.creation ? addobjets : objets);
  // Write errors are shown to the author instead of leaving the dialog.
  try {
    WritePageTemplate(in_.projectFolder, Trim(name), page);
  } catch (const Exception& e) {
    ShowMessageDlg(e.Message(), mtError, mbOK);
  }
}

TNewPageResult TDlgNewPage::Result() const {
  TNewPageResult r;
  r.name = Trim(A(NomModule->text()));
  r.title = A(TitreModule->text());
  r.templateName = A(ed_modele->currentText());
  r.templateFile = A(ed_fichier->text());
  // Joined from the three digit fields; empty fields stay empty, so "1", "" and "3" give "1..3".
  r.version = Digits(majeure->text()) + "." + Digits(mineure->text()) + "." + Digits(revision->text());
  r.outputFolder = A(RepHtml->currentText());
  r.macros = A(Macro->text());
  r.contents = TableMatiere->isChecked();
  r.screen = std::max(0, Listecran->currentIndex());
  r.compile = CompileRubri->isChecked();
  r.margin = Marge->isChecked() ? 1 : 0;
  r.keyword = ckKeyWord->isVisibleTo(this) && ckKeyWord->isChecked();
  r.propagateContents = repMat->isChecked();
  r.propagateCompile = repComp->isChecked();
  if (ckEntete->isChecked()) {
    r.kind = 3;
    r.window = std::max(0, ListWin->currentIndex());
  } else if (rbStandard->isChecked()) {
    // A standard topic whose Standard button was disabled returns kind 0, the same kind Fill
    // received.
    r.kind = rbStandard->isEnabled() ? 1 : 0;
    r.window = std::max(0, ListWin->currentIndex());
  } else {
    // A popup always uses window 0 and is neither in the contents nor among the keywords.
    r.kind = 2;
    r.window = 0;
    r.keyword = false;
    r.contents = false;
  }
  r.sequence = A(sequence->text());
  r.indexIcon = chm_auto->isChecked() ? -1 : chm_index->currentIndex();
  r.accessKey = A(Lettre->text());
  for (int i = 0; i < Voiraussi->count(); ++i) r.seeAlso.push_back(A(Voiraussi->item(i)->text()));
  r.objects = TableObjects(in_.creation ? addobjets : objets);
  for (int i = 0; i < objname->count(); ++i) r.objectNames.push_back(A(objname->itemText(i)));
  // In creation the topics to make: the lines of `rubriques` when they were
  // confirmed with `utilisermodele`, else the one title.
  if (in_.creation && useTitles_) {
    for (const QString& line : rubriques->toPlainText().split('\n')) {
      const std::string title = Trim(A(line));
      if (!title.empty()) r.titles.push_back(title);
    }
  } else if (in_.creation && !r.title.empty()) {
    r.titles.push_back(r.title);
  }
  // The style sheets: the shown medium's as it stands, with those staged
  // when the medium changed; only what differs from the topic's is given back.
  std::map<std::string, std::string> sheets = staged_;
  if (!shownMedium_.empty()) {
    if (csspropre->isChecked())
      sheets[shownMedium_] = A(dcss->toPlainText());
    else if (!cssrubrique->text().isEmpty())
      sheets[shownMedium_] = kTopicRef + A(cssrubrique->text());
  }
  for (const auto& [medium, value] : sheets) {
    const auto old = in_.topicCss.find(medium);
    if (old == in_.topicCss.end() ? !value.empty() : old->second != value) r.topicCss[medium] = value;
  }
  return r;
}

void TDlgNewPage::keyPressEvent(QKeyEvent* event) {
  const int key = event->key();
  // Return is ignored while Ok is disabled, so the dialog cannot be accepted with a too-short name
  // or title.
  if ((key == Qt::Key_Return || key == Qt::Key_Enter) && !okbtn->isEnabled()) return;
  if (CloseDialogOnEnterOrEscape(this, event)) return;
  QDialog::keyPressEvent(event);
}

bool TDlgNewPage::eventFilter(QObject* watched, QEvent* event) {
  // A mouse press in the name box, or focus from the mouse, stops the name from following the
  // title; focus from the keyboard leaves it following.
  if (watched == NomModule && (event->type() == QEvent::MouseButtonPress || event->type() == QEvent::FocusIn) &&
      (event->type() != QEvent::FocusIn || static_cast<QFocusEvent*>(event)->reason() == Qt::MouseFocusReason)) {
    nameFollows_ = false;  // the author takes the name in hand
  }
  // In a version field, Up or keypad Plus adds one and Down or keypad Minus takes one away; the
  // key is consumed.
  if (event->type() == QEvent::KeyPress && (watched == majeure || watched == mineure || watched == revision)) {
    auto* key = static_cast<QKeyEvent*>(event);
    const bool keypad = key->modifiers() & Qt::KeypadModifier;
    if (key->key() == Qt::Key_Up || (keypad && key->key() == Qt::Key_Plus)) {
      StepVersion(static_cast<QLineEdit*>(watched), 1);
      return true;
    }
    if (key->key() == Qt::Key_Down || (keypad && key->key() == Qt::Key_Minus)) {
      StepVersion(static_cast<QLineEdit*>(watched), -1);
      return true;
    }
  }
  return QDialog::eventFilter(watched, event);
}

void TDlgNewPage::mousePressEvent(QMouseEvent* event) {
  drag_.Press(this, event);
  QDialog::mousePressEvent(event);
}

void TDlgNewPage::mouseMoveEvent(QMouseEvent* event) {
  drag_.Move(this, event);
  QDialog::mouseMoveEvent(event);
}

// Focus is set only on the first show: the titles box when creating, otherwise the title.
void TDlgNewPage::showEvent(QShowEvent* event) {
  QDialog::showEvent(event);
  if (focusedOnce_) return;
  focusedOnce_ = true;
  QWidget* first = in_.creation ? static_cast<QWidget*>(rubriques) : static_cast<QWidget*>(TitreModule);
  activateWindow();
  first->setFocus(Qt::ActiveWindowFocusReason);
}

bool RunNewPageDialog(QWidget* owner, const TNewPageInput& in, TNewPageResult& out) {
  // The dialog is filled in a fixed order: construction, then FormCreate for the lists, then Fill
  // for the input. The result is read only when exec returns 1.
  TDlgNewPage dialog(owner, in);
  dialog.FormCreate();
  dialog.Fill();
  if (dialog.exec() != 1) return false;
  out = dialog.Result();
  out.accepted = true;
  return true;
}
