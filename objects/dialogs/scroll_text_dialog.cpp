/*
 * Edits the special-text object in a modal dialog. The constructor lays out the "Général",
 * "Extensions" and "Aperçu" pages and a character grid beside them, and it wires each button to a
 * member callable. Load fills the controls from a TSpecialTextValues and Values reads them back;
 * Code and PreviewImage build the code from those values, and PreviewImage also draws it for the
 * preview page. The text colour and background are kept in members outside the controls, and
 * ownColour_ tells an own colour from a palette position. accept closes with 1 only when the code
 * builds; Annuler and Escape close with 2.
 */
#include "objects/dialogs/scroll_text_dialog.h"

#include <QCheckBox>
#include <QComboBox>
#include <QFileInfo>
#include <QFontDatabase>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QImage>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPainter>
#include <QPixmap>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QScreen>
#include <QScrollBar>
#include <QSpinBox>
#include <QTabWidget>
#include <QTableWidget>
#include <QTextCursor>
#include <QVBoxLayout>
#include <algorithm>

#include "editor/dialogs/macro_editor.h"
#include "mainwindow/palette/palette.h"
#include "objects/dialogs/button_dialog.h"
#include "platform/vcl/classes.h"
#include "platform/vcl/sysutils.h"
#include "services/dialogs/field_dialog.h"
#include "services/dialogs/picture_pickers.h"
#include "services/messages/translation.h"
#include "services/text/qtext.h"
#include "services/toolbox/css_routines.h"
#include "services/toolbox/field_codes.h"
#include "services/toolbox/help_topics.h"
#include "services/windows/main_window_commands.h"
#include "services/windows/message_box.h"
#include "services/windows/window_routines.h"
#include "topic/display/object_drawing.h"
#include "topic/display/object_params.h"
#include "topic/markup/screen_metrics.h"
#include "topic/markup/topic_context.h"

namespace {

constexpr const char* kHelpPage = "html/objets_textes.htm";
constexpr const char* kNoBitmap = "( vide )";
// The dialog's smallest width while the character grid is shown; ShowCharacters widens the dialog
// to at least this.
constexpr int kCharactersWidth = 576;
constexpr int kMaxText = 120;

// Reads the red, green and blue bytes of a TColor into an opaque QColor.
QColor ToQ(TColor color) { return QColor(GetRValue(color), GetGValue(color), GetBValue(color)); }

QRadioButton* Radio(const char* name, const QString& text, QWidget* parent) {
  auto* r = new QRadioButton(text, parent);
  r->setObjectName(QString::fromLatin1(name));
  return r;
}

QCheckBox* Check(const char* name, const QString& text, QWidget* parent) {
  auto* c = new QCheckBox(text, parent);
  c->setObjectName(QString::fromLatin1(name));
  return c;
}

QPushButton* Button(const char* name, const QString& text, QWidget* parent) {
  auto* b = new QPushButton(text, parent);
  b->setObjectName(QString::fromLatin1(name));
  return b;
}

QSpinBox* Spin(const char* name, int low, int high, int step, QWidget* parent) {
  auto* s = new QSpinBox(parent);
  s->setObjectName(QString::fromLatin1(name));
  s->setRange(low, high);
  s->setSingleStep(step);
  return s;
}

// A row of the 16 standard colours of the palette (positions 1..16); no
// entry chosen when the code gave none.
QComboBox* ColourRow(const char* name, QWidget* parent) {
  // Item i-1 holds palette position i. Load maps a value n in 1..16 to index n-1 and any other
  // value to -1, which selects no item; Values adds 1 back, so no item is written as 0.
  auto* combo = new QComboBox(parent);
  combo->setObjectName(QString::fromLatin1(name));
  for (int i = 1; i <= 16; ++i) {
    QPixmap swatch(24, 12);
    swatch.fill(ToQ(PaletteIndexToColor(i)));
    combo->addItem(QIcon(swatch), QString::number(i));
  }
  return combo;
}

}  // namespace

TDlgScrol::TDlgScrol(QWidget* owner) : QDialog(owner) {
  setObjectName(QStringLiteral("DlgScrol"));
  setWindowTitle(QString::fromUtf8("Texte Spécial"));
  auto* outer = new QHBoxLayout(this);
  auto* left = new QVBoxLayout;
  outer->addLayout(left, 1);
  auto* banner = new QLabel(QStringLiteral("Optimisé pour des aides Hlp\nTransformé en image dans les autres supports"), this);
  banner->setObjectName(QStringLiteral("Bandeau"));
  left->addWidget(banner);
  Notebook = new QTabWidget(this);
  Notebook->setObjectName(QStringLiteral("Notebook"));
  left->addWidget(Notebook);

  // ---- "Général"
  auto* general = new QWidget(Notebook);
  general->setObjectName(QStringLiteral("General"));
  auto* g = new QGridLayout(general);
  auto* note1 = new QLabel(QString::fromUtf8("Extensions et Hauteur n'est accessible que pour les textes fixes ."), general);
  note1->setObjectName(QStringLiteral("Note1"));
  auto* note2 = new QLabel(QString::fromUtf8("Fixez la largeur à 0 pour qu'elle s'adapte à la résolution de l'écran."), general);
  note2->setObjectName(QStringLiteral("Note2"));
  g->addWidget(note1, 0, 0, 1, 4);
  g->addWidget(note2, 1, 0, 1, 4);
  // The width runs from 0 to 1024 in steps of 10; PreviewImage replaces 0 with the screen width.
  Largeur = Spin("Largeur", 0, 1024, 10, general);
  Largeur->setValue(100);
  Hauteur = Spin("Hauteur", 0, 1024, 1, general);
  g->addWidget(new QLabel(QStringLiteral("Largeur"), general), 2, 0);
  g->addWidget(Largeur, 2, 1);
  g->addWidget(new QLabel(QStringLiteral("Hauteur"), general), 2, 2);
  g->addWidget(Hauteur, 2, 3);
  g->addWidget(new QLabel(QStringLiteral("Texte "), general), 3, 0);
  Texte = new QPlainTextEdit(general);
  Texte->setObjectName(QStringLiteral("Texte"));
  Texte->setTabChangesFocus(true);
  Texte->setMaximumHeight(70);
  g->addWidget(Texte, 3, 1, 1, 3);
  Champ = Button("Champ", QStringLiteral("Champ..."), general);
  Caracteres = Button("Caracteres", QString::fromUtf8("Caractères"), general);
  Caracteres->setCheckable(true);
  g->addWidget(Champ, 4, 1);
  g->addWidget(Caracteres, 4, 2);
  CssClasse = new QComboBox(general);
  CssClasse->setObjectName(QStringLiteral("CssClasse"));
  CssClasse->setEditable(true);
  EditCss = Button("EditCss", QStringLiteral("Editer CSS..."), general);
  g->addWidget(new QLabel(QStringLiteral("Classe CSS"), general), 5, 0);
  g->addWidget(CssClasse, 5, 1, 1, 2);
  g->addWidget(EditCss, 5, 3);
  Police = new QComboBox(general);
  Police->setObjectName(QStringLiteral("Police"));
  const QStringList families = QFontDatabase::families();
  Police->addItems(families);
  // Selects Arial when this machine has it, otherwise the first family.
  const int arial = Police->findText(QStringLiteral("Arial"));
  Police->setCurrentIndex(arial >= 0 ? arial : 0);
  Taille = new QComboBox(general);
  Taille->setObjectName(QStringLiteral("Taille"));
  Taille->setEditable(true);
  for (const char* size : {"8", "9", "10", "11", "12", "14", "16", "18", "20", "22", "24", "26", "28", "36", "48", "72"})
    Taille->addItem(QString::fromLatin1(size));
  Taille->setCurrentIndex(0);
  g->addWidget(new QLabel(QStringLiteral("Police"), general), 6, 0);
  g->addWidget(Police, 6, 1, 1, 2);
  g->addWidget(Taille, 6, 3);

  auto* style = new QGroupBox(QStringLiteral("Style"), general);
  style->setObjectName(QStringLiteral("GroupeStyle"));
  auto* sl = new QVBoxLayout(style);
  Gras = Check("Gras", QStringLiteral("Gras"), style);
  Italique = Check("Italique", QStringLiteral("Italique"), style);
  Ombre = Check("Ombre", QString::fromUtf8("Ombré"), style);
  Deroulant = Check("Deroulant", QString::fromUtf8("Déroulant"), style);
  for (QWidget* w : {static_cast<QWidget*>(Gras), static_cast<QWidget*>(Italique), static_cast<QWidget*>(Ombre),
                     static_cast<QWidget*>(Deroulant)})
    sl->addWidget(w);
  g->addWidget(style, 7, 0);

  auto* colours = new QGroupBox(QStringLiteral("Couleurs"), general);
  colours->setObjectName(QStringLiteral("GroupeCouleurs"));
  auto* cl = new QGridLayout(colours);
  ColorPen = new TStandardColourGrid(colours);
  ColorPen->setObjectName(QStringLiteral("ColorPen"));
  cl->addWidget(ColorPen, 0, 0, 2, 1);
  Autre = Button("Autre", QStringLiteral("autre..."), colours);
  Fond = Button("Fond", QStringLiteral("Fond..."), colours);
  cl->addWidget(Autre, 0, 1);
  cl->addWidget(Fond, 1, 1);
  // The three radio buttons have the colour group box as their parent, which makes them exclusive
  // among themselves and separate from the placement, frame and bitmap choices.
  Unie = Radio("Unie", QStringLiteral("Unie"), colours);
  Degrade = Radio("Degrade", QString::fromUtf8("Dégradé"), colours);
  Degrade2 = Radio("Degrade2", QString::fromUtf8("Dégradé "), colours);
  Unie->setChecked(true);
  cl->addWidget(Unie, 2, 0);
  cl->addWidget(Degrade, 3, 0);
  cl->addWidget(Degrade2, 4, 0);
  g->addWidget(colours, 7, 1, 1, 2);

  auto* horizontal = new QGroupBox(QStringLiteral("Horizontal"), general);
  horizontal->setObjectName(QStringLiteral("GroupeHorizontal"));
  auto* hl = new QVBoxLayout(horizontal);
  Gauche = Radio("Gauche", QStringLiteral("Gauche"), horizontal);
  Centre = Radio("Centre", QString::fromUtf8("Centré"), horizontal);
  Droite = Radio("Droite", QStringLiteral("Droite"), horizontal);
  Gauche->setChecked(true);
  hl->addWidget(Gauche);
  hl->addWidget(Centre);
  hl->addWidget(Droite);
  auto* vertical = new QGroupBox(QStringLiteral("Vertical"), general);
  vertical->setObjectName(QStringLiteral("GroupeVertical"));
  auto* vl = new QVBoxLayout(vertical);
  DecPositif = Radio("DecPositif", QString::fromUtf8("Décalage positif"), vertical);
  DecNegatif = Radio("DecNegatif", QString::fromUtf8("Décalage négatif"), vertical);
  DecPositif->setChecked(true);
  // The offset runs from 0 to 127 in steps of 2; DecPositif or DecNegatif gives its direction in
  // the values.
  Decalage = Spin("Decalage", 0, 127, 2, vertical);
  vl->addWidget(DecPositif);
  vl->addWidget(DecNegatif);
  auto* de = new QHBoxLayout;
  de->addWidget(new QLabel(QStringLiteral("de :"), vertical));
  de->addWidget(Decalage);
  vl->addLayout(de);
  auto* placement = new QVBoxLayout;
  placement->addWidget(horizontal);
  placement->addWidget(vertical);
  g->addLayout(placement, 7, 3);
  Notebook->addTab(general, QString::fromUtf8("Général"));

  // ---- "Extensions"
  auto* extensions = new QWidget(Notebook);
  extensions->setObjectName(QStringLiteral("Extensions"));
  auto* el = new QVBoxLayout(extensions);
  auto* frame = new QGroupBox(QStringLiteral("Encadrement"), extensions);
  frame->setObjectName(QStringLiteral("Encadrement"));
  auto* fl = new QGridLayout(frame);
  Epaisseur = Spin("Epaisseur", 0, 20, 2, frame);
  fl->addWidget(new QLabel(QString::fromUtf8("Épaisseur"), frame), 0, 0);
  fl->addWidget(Epaisseur, 0, 1);
  CadreStandard = Radio("CadreStandard", QStringLiteral("Cadre standard"), frame);
  CadrePlein = Radio("CadrePlein", QStringLiteral("Cadre en plein "), frame);
  CadreCreux = Radio("CadreCreux", QStringLiteral("Cadre en creux"), frame);
  CadreStandard->setChecked(true);
  fl->addWidget(CadreStandard, 1, 0);
  fl->addWidget(CadrePlein, 1, 1);
  fl->addWidget(CadreCreux, 1, 2);
  // The edge colours and edge boxes share one panel, which FrameKindChanged shows only for the
  // standard frame.
  PanelCadre = new QWidget(frame);
  PanelCadre->setObjectName(QStringLiteral("PanelCadre"));
  auto* pl = new QGridLayout(PanelCadre);
  CouleurGH = ColourRow("CouleurGH", PanelCadre);
  CouleurDB = ColourRow("CouleurDB", PanelCadre);
  CouleurGH->setCurrentIndex(15);  // white
  CouleurDB->setCurrentIndex(8);   // silver
  pl->addWidget(new QLabel(QStringLiteral("Gauche - Haut"), PanelCadre), 0, 0);
  pl->addWidget(CouleurGH, 0, 1);
  pl->addWidget(new QLabel(QStringLiteral("Droite - Bas"), PanelCadre), 1, 0);
  pl->addWidget(CouleurDB, 1, 1);
  BordHaut = Check("BordHaut", QStringLiteral("Dessiner bord haut"), PanelCadre);
  BordBas = Check("BordBas", QStringLiteral("Dessiner bord bas"), PanelCadre);
  BordDroit = Check("BordDroit", QStringLiteral("Dessiner bord droit"), PanelCadre);
  BordGauche = Check("BordGauche", QStringLiteral("Dessiner bord gauche"), PanelCadre);
  for (QCheckBox* c : {BordHaut, BordBas, BordDroit, BordGauche}) c->setChecked(true);
  pl->addWidget(BordHaut, 2, 0);
  pl->addWidget(BordBas, 2, 1);
  pl->addWidget(BordDroit, 3, 0);
  pl->addWidget(BordGauche, 3, 1);
  fl->addWidget(PanelCadre, 2, 0, 1, 3);
  el->addWidget(frame);
  auto* hotspot = new QGroupBox(QStringLiteral("Hot Spot"), extensions);
  hotspot->setObjectName(QStringLiteral("HotSpot"));
  auto* hsl = new QHBoxLayout(hotspot);
  MacroCommandes = Button("MacroCommandes", QStringLiteral("Macro Commandes"), hotspot);
  Lien = new QLineEdit(hotspot);
  Lien->setObjectName(QStringLiteral("Lien"));
  hsl->addWidget(MacroCommandes);
  hsl->addWidget(Lien, 1);
  el->addWidget(hotspot);
  auto* bitmap = new QGroupBox(QStringLiteral("Bitmap"), extensions);
  bitmap->setObjectName(QStringLiteral("Bitmap"));
  auto* bl = new QGridLayout(bitmap);
  ListeBmp = new QComboBox(bitmap);
  ListeBmp->setObjectName(QStringLiteral("ListeBmp"));
  ListeBmp->addItem(QString::fromLatin1(kNoBitmap));
  // Reads the topic context's picture list up to the first empty name and keeps only .bmp files,
  // each once, as lower-cased file names without folder; item 0 stays the empty choice.
  for (int i = 0;; ++i) {
    const std::string file = DefaultTopicContext().PictureListFile(i);
    if (file.empty()) break;
    const QString name = QFileInfo(AnsiToQString(file)).fileName().toLower();
    if (name.endsWith(QStringLiteral(".bmp")) && ListeBmp->findText(name) < 0) ListeBmp->addItem(name);
  }
  AjoutBmp = Button("AjoutBmp", QStringLiteral("Ajouter un bitmap..."), bitmap);
  BmpCentre = Radio("BmpCentre", QString::fromUtf8("Centré"), bitmap);
  Mosaique = Radio("Mosaique", QStringLiteral("Mosaique"), bitmap);
  BmpCentre->setChecked(true);
  bl->addWidget(ListeBmp, 0, 0);
  bl->addWidget(AjoutBmp, 0, 1);
  bl->addWidget(BmpCentre, 1, 0);
  bl->addWidget(Mosaique, 1, 1);
  el->addWidget(bitmap);
  Notebook->addTab(extensions, QStringLiteral("Extensions"));

  // ---- "Aperçu"
  Apercu = new QLabel(Notebook);
  Apercu->setObjectName(QStringLiteral("Apercu"));
  Apercu->setAlignment(Qt::AlignCenter);
  Notebook->addTab(Apercu, QString::fromUtf8("Aperçu"));

  // The characters 32 to 255, 8 to a row.
  GrilleCar = new QTableWidget(28, 8, this);
  GrilleCar->setObjectName(QStringLiteral("GrilleCar"));
  GrilleCar->horizontalHeader()->hide();
  GrilleCar->verticalHeader()->hide();
  GrilleCar->horizontalHeader()->setMinimumSectionSize(10);
  GrilleCar->horizontalHeader()->setDefaultSectionSize(22);
  GrilleCar->horizontalHeader()->setSectionResizeMode(QHeaderView::Fixed);
  for (int column = 0; column < 8; ++column) GrilleCar->setColumnWidth(column, 22);
  GrilleCar->verticalHeader()->setDefaultSectionSize(20);
  GrilleCar->setEditTriggers(QAbstractItemView::NoEditTriggers);
  for (int code = 32; code < 256; ++code) {
    const char byte = static_cast<char>(code);
    auto* item = new QTableWidgetItem(AnsiToQString(std::string(1, byte)));
    item->setTextAlignment(Qt::AlignCenter);
    // Code 65 is 33 past 32, so it goes to row 4, column 1.
    GrilleCar->setItem((code - 32) / 8, (code - 32) % 8, item);
  }
  // Eight whole columns beside the vertical scroll bar, none cut off.
  GrilleCar->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
  GrilleCar->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
  // The width is eight 22-pixel columns plus the scroll bar and both frame edges.
  GrilleCar->setFixedWidth(8 * 22 + GrilleCar->verticalScrollBar()->sizeHint().width() + 2 * GrilleCar->frameWidth());
  GrilleCar->hide();
  outer->addWidget(GrilleCar);

  auto* buttons = new QHBoxLayout;
  Valider = Button("Valider", QStringLiteral("&Valider"), this);
  Annuler = Button("Annuler", QStringLiteral("&Annuler"), this);
  buttons->addStretch();
  buttons->addWidget(Valider);
  buttons->addWidget(Annuler);
  left->addLayout(buttons);

  // ---- handlers
  chooseColour = [](TColor& color) { return ChooseColor(color); };
  // Each action runs through a member callable, and every handler below checks the callable is set
  // before calling it.
  chooseField = [this](std::string& markup) { return ChooseFieldDialog(this, markup); };
  // EditMacro answers '' when nothing is kept, and the link is then left as it was.
  editMacro = [this](std::string& macro) {
    const std::string edited = EditMacro(this, macro);
    if (edited.empty()) return false;
    macro = edited;
    return true;
  };
  // The picked bitmap is copied into the project, its name lower-cased like the list's names, and
  // added to the topic context's picture list.
  addBitmap = [](std::string& name) {
    std::string chosen;
    if (!PickImageIntoProject(std::string(), "*.bmp", chosen, std::string())) return false;
    name = AnsiLowerCase(chosen);
    DefaultTopicContext().AddPictureToList(name);
    return true;
  };
  // Opens page 3 of the project options; the EditCss handler refills the class list afterwards,
  // whatever was changed there.
  editCss = [] { MainWindowCommands().ShowProjectOptions(3); };
  connect(Valider, &QPushButton::clicked, this, [this] { accept(); });
  // Annuler closes with 2, the cancelled result; Valider goes through accept, which checks the
  // code first.
  connect(Annuler, &QPushButton::clicked, this, [this] { done(2); });
  // The memo holds at most 120 characters, as the code's text field does.
  connect(Texte, &QPlainTextEdit::textChanged, this, [this] {
    // Setting the shortened text raises textChanged again, and that call finds 120 characters or
    // fewer and stops; the cursor is then put back at the end.
    const QString text = Texte->toPlainText();
    if (text.size() <= kMaxText) return;
    Texte->setPlainText(text.left(kMaxText));
    Texte->moveCursor(QTextCursor::End);
  });
  connect(Deroulant, &QCheckBox::toggled, this, [this] { ScrollingChanged(); });
  for (QRadioButton* r : {CadreStandard, CadrePlein, CadreCreux})
    connect(r, &QRadioButton::toggled, this, [this] { FrameKindChanged(); });
  connect(Caracteres, &QPushButton::toggled, this, [this](bool down) { ShowCharacters(down); });
  connect(GrilleCar, &QTableWidget::cellClicked, this, [this](int row, int column) {
    // A clicked character is inserted at the memo's cursor; the 120-character limit then cuts the
    // text from its end.
    if (QTableWidgetItem* item = GrilleCar->item(row, column)) Texte->insertPlainText(item->text());
  });
  connect(Champ, &QPushButton::clicked, this, [this] {
    std::string markup;
    if (chooseField && chooseField(markup) && !markup.empty()) Texte->insertPlainText(AnsiToQString(markup));
  });
  // The grid takes the chosen family, so it shows the characters as that font draws them.
  connect(Police, &QComboBox::currentTextChanged, this, [this](const QString& family) {
    QFont font = GrilleCar->font();
    font.setFamily(family);
    GrilleCar->setFont(font);
  });
  connect(Autre, &QPushButton::clicked, this, [this] {
    TColor color = textColour_;
    if (chooseColour && chooseColour(color)) SetTextColour(color);
  });
  connect(Fond, &QPushButton::clicked, this, [this] {
    TColor color = background_;
    if (chooseColour && chooseColour(color)) SetBackground(color);
  });
  connect(EditCss, &QPushButton::clicked, this, [this] {
    if (editCss) editCss();
    FillClasses();
  });
  connect(MacroCommandes, &QPushButton::clicked, this, [this] {
    std::string macro = QStringToAnsi(Lien->text());
    if (editMacro && editMacro(macro)) Lien->setText(AnsiToQString(macro));
  });
  connect(AjoutBmp, &QPushButton::clicked, this, [this] {
    std::string name;
    if (!addBitmap || !addBitmap(name) || name.empty()) return;
    const QString q = AnsiToQString(name);
    if (ListeBmp->findText(q) < 0) ListeBmp->addItem(q);
    ListeBmp->setCurrentIndex(ListeBmp->findText(q));
  });
  connect(Notebook, &QTabWidget::currentChanged, this, [this](int page) {
    // The preview is rebuilt only when its page is opened, not on each change.
    if (Notebook->widget(page) == Apercu) UpdatePreview();
  });

  // Sets the starting state: SetTextColour(0) styles the Autre button and then ownColour_ is
  // cleared, so a new text takes its colour from the palette grid; FrameKindChanged matches the
  // edge panel to the checked standard frame.
  FillClasses();
  SetBackground(background_);
  SetTextColour(0);
  ownColour_ = false;
  FrameKindChanged();
  // The destructor pops this page, and only when pushedHelp_ shows it was pushed.
  if (TkaskF1* help = HelpTopics()) {
    help->PushTopic(kHelpPage);
    pushedHelp_ = true;
  }
  TranslateForm(this);
  // Placed once its layout has given it its size, so that it opens wholly
  // inside the screen.
  adjustSize();
  CenterControlOnMouse(this);
}

TDlgScrol::~TDlgScrol() {
  if (TkaskF1* help = HelpTopics(); help != nullptr && pushedHelp_) help->PopTopic();
}

void TDlgScrol::FillClasses() {
  // The typed class survives the refill. The names are sorted, and item 0 is empty so that no
  // class can be chosen.
  const QString current = CssClasse->currentText();
  TStringList names;
  GetCssClassNames(&names);
  QStringList list;
  for (int i = 0; i < names.Count(); ++i) list << AnsiToQString(names[i]);
  list.sort();
  CssClasse->clear();
  CssClasse->addItem(QString());
  CssClasse->addItems(list);
  CssClasse->setCurrentText(current);
}

void TDlgScrol::SetTextColour(TColor color) {
  // Keeps only the low 24 colour bits; any colour set here marks the text colour as the dialog's
  // own, which then takes precedence over the palette position.
  textColour_ = color & 0xFFFFFF;
  ownColour_ = true;
  const QColor c = ToQ(textColour_);
  Autre->setStyleSheet(QStringLiteral("QPushButton#Autre { color: %1; }").arg(c.name()));
}

void TDlgScrol::SetBackground(TColor color) {
  background_ = color & 0xFFFFFF;
  const QColor c = ToQ(background_);
  // The caption turns white on a dark background, with lightness under 128, and black otherwise.
  Fond->setStyleSheet(QStringLiteral("QPushButton#Fond { background: %1; color: %2; }")
                          .arg(c.name(), c.lightness() < 128 ? QStringLiteral("white") : QStringLiteral("black")));
}

void TDlgScrol::ScrollingChanged() {
  const bool scrolling = Deroulant->isChecked();
  // A scrolling text resets the alignment to left, the offset to positive 0, the height to 0 and
  // the colour to palette position 1; unchecking only enables the controls again and keeps those
  // values.
  if (scrolling) {
    Gauche->setChecked(true);
    DecPositif->setChecked(true);
    Decalage->setValue(0);
    Hauteur->setValue(0);
    ColorPen->SetPosition(1);
    ownColour_ = false;
  }
  for (QWidget* w : {static_cast<QWidget*>(Centre), static_cast<QWidget*>(Droite), static_cast<QWidget*>(DecPositif),
                     static_cast<QWidget*>(DecNegatif), static_cast<QWidget*>(Decalage),
                     static_cast<QWidget*>(Hauteur), static_cast<QWidget*>(Autre), static_cast<QWidget*>(Epaisseur),
                     static_cast<QWidget*>(Lien), static_cast<QWidget*>(PanelCadre),
                     static_cast<QWidget*>(MacroCommandes)})
    w->setEnabled(!scrolling);
}

void TDlgScrol::FrameKindChanged() { PanelCadre->setVisible(CadreStandard->isChecked()); }

void TDlgScrol::ShowCharacters(bool shown) {
  if (shown) {
    normalWidth_ = width();
    GrilleCar->show();
    // The width from before is remembered, the dialog widens to at least 576, and hiding the grid
    // restores the remembered width; either way the dialog is recentred horizontally on its screen
    // with its vertical position kept.
    resize(std::max(kCharactersWidth, normalWidth_), height());
  } else {
    GrilleCar->hide();
    if (normalWidth_ > 0) resize(normalWidth_, height());
  }
  if (QScreen* screen = this->screen()) move(screen->availableGeometry().center().x() - width() / 2, y());
}

void TDlgScrol::Load(const TSpecialTextValues& v) {
  CssClasse->setCurrentText(AnsiToQString(v.CssClass));
  Largeur->setValue(v.Width);
  QStringList lines;
  for (const std::string& line : v.Lines) lines << AnsiToQString(line);
  Texte->setPlainText(lines.join(QLatin1Char('\n')));
  // An empty bitmap name selects item 0 directly, without a search.
  const int bitmap = v.Bitmap.empty() ? 0 : ListeBmp->findText(AnsiToQString(v.Bitmap));
  ListeBmp->setCurrentIndex(bitmap < 0 ? 0 : bitmap);  // a picture missing from the list: "( vide )"
  (v.NegativeOffset ? DecNegatif : DecPositif)->setChecked(true);
  Decalage->setValue(v.Offset);
  // A font this machine lacks is kept: the code names it for the reader's.
  int font = Police->findText(AnsiToQString(v.FontName), Qt::MatchFixedString);
  if (font < 0 && !v.FontName.empty()) {
    Police->addItem(AnsiToQString(v.FontName));
    font = Police->count() - 1;
  }
  if (font >= 0) Police->setCurrentIndex(font);
  Taille->setCurrentText(AnsiToQString(v.FontSize));
  Gras->setChecked(v.Bold);
  Italique->setChecked(v.Italic);
  Ombre->setChecked(v.Shadow);
  (v.BackgroundStyle == 1 ? Degrade : v.BackgroundStyle == 2 ? Degrade2 : Unie)->setChecked(true);
  (v.Tiled ? Mosaique : BmpCentre)->setChecked(true);
  // setChecked emits toggled only on a change, so ScrollingChanged is also called directly. It
  // runs before the height, placement and colour are set, because it would otherwise reset them.
  Deroulant->setChecked(v.Scrolling);
  ScrollingChanged();
  // A scrolling text keeps the height 0 and the left placement that ScrollingChanged gave it.
  if (!v.Scrolling) {
    Hauteur->setValue(v.Height);
    (v.Placement == 3 ? Droite : v.Placement == 2 ? Centre : Gauche)->setChecked(true);
  }
  SetBackground(v.Background);
  // Runs after ScrollingChanged, so the stored colour wins over its reset to position 1; an own
  // colour leaves the palette grid where it was.
  if (v.OwnColor) {
    SetTextColour(v.TextColor);
  } else {
    ColorPen->SetPosition(v.PaletteIndex);
    ownColour_ = false;
  }
  Lien->setText(AnsiToQString(v.Link));
  Epaisseur->setValue(v.FrameThickness);
  (v.FrameKind == 1 ? CadrePlein : v.FrameKind == 2 ? CadreCreux : CadreStandard)->setChecked(true);
  // Values outside 1..16 select no item, and Values then writes 0.
  CouleurGH->setCurrentIndex(v.LeftTopColor >= 1 && v.LeftTopColor <= 16 ? v.LeftTopColor - 1 : -1);
  CouleurDB->setCurrentIndex(v.RightBottomColor >= 1 && v.RightBottomColor <= 16 ? v.RightBottomColor - 1 : -1);
  BordHaut->setChecked(v.DrawTop);
  BordBas->setChecked(v.DrawBottom);
  BordDroit->setChecked(v.DrawRight);
  BordGauche->setChecked(v.DrawLeft);
  // Called directly because setChecked on a button that is already checked emits no toggled
  // signal.
  FrameKindChanged();
}

TSpecialTextValues TDlgScrol::Values() const {
  TSpecialTextValues v;
  v.Width = Largeur->value();
  v.Scrolling = Deroulant->isChecked();
  // A scrolling text always writes height 0, whatever the disabled box holds.
  v.Height = v.Scrolling ? 0 : Hauteur->value();
  v.Lines.clear();
  // An empty memo gives one empty line.
  for (const QString& line : Texte->toPlainText().split(QLatin1Char('\n'))) v.Lines.push_back(QStringToAnsi(line));
  // Item 0, the empty choice, writes no bitmap.
  v.Bitmap = ListeBmp->currentIndex() > 0 ? QStringToAnsi(ListeBmp->currentText()) : std::string();
  v.CssClass = Trim(QStringToAnsi(CssClasse->currentText()));
  v.FontName = QStringToAnsi(Police->currentText());
  v.FontSize = QStringToAnsi(Taille->currentText());
  v.NegativeOffset = DecNegatif->isChecked();
  v.Offset = Decalage->value();
  v.Bold = Gras->isChecked();
  v.Italic = Italique->isChecked();
  v.Shadow = Ombre->isChecked();
  // Left is written as 0; Load reads every value except 2 and 3 as left.
  v.Placement = Droite->isChecked() ? 3 : Centre->isChecked() ? 2 : 0;
  v.Tiled = Mosaique->isChecked();
  // Both the own colour and the palette position are written; OwnColor tells which one applies.
  v.OwnColor = ownColour_;
  v.TextColor = textColour_;
  v.PaletteIndex = ColorPen->Position();
  v.BackgroundStyle = Degrade->isChecked() ? 1 : Degrade2->isChecked() ? 2 : 0;
  v.Background = background_;
  v.FrameThickness = Epaisseur->value();
  v.FrameKind = CadrePlein->isChecked() ? 1 : CadreCreux->isChecked() ? 2 : 0;
  v.LeftTopColor = CouleurGH->currentIndex() + 1;
  v.RightBottomColor = CouleurDB->currentIndex() + 1;
  v.DrawTop = BordHaut->isChecked();
  v.DrawBottom = BordBas->isChecked();
  v.DrawRight = BordDroit->isChecked();
  v.DrawLeft = BordGauche->isChecked();
  v.Link = QStringToAnsi(Lien->text());
  return v;
}

std::string TDlgScrol::Code(std::string& error) const {
  std::string code;
  // BuildSpecialTextCode returns an error message, or '' when the code was built.
  error = BuildSpecialTextCode(Values(), code);
  return code;
}

QImage TDlgScrol::PreviewImage(std::string* error) const {
  TSpecialTextValues v = Values();
  std::string text;
  // The lines are joined with '~' into one, and fields are replaced by their values before the
  // code is built, so the preview draws substituted text.
  for (std::size_t i = 0; i < v.Lines.size(); ++i) text += (i > 0 ? "~" : "") + v.Lines[i];
  v.Lines = {SubstituteFields(text)};
  std::string code;
  const std::string message = BuildSpecialTextCode(v, code);
  if (!message.empty()) {
    if (error != nullptr) *error = message;
    return {};
  }
  // The decoder gets the code without its first six and last three characters. A width of 0
  // becomes the screen's, and both sides are then held to 1..4096, so a height of 0 gives an image
  // one pixel high.
  TScrollTextParams p = DecodeScrollTextParams(code.substr(6, code.size() - 9), 1, DefaultTopicContext());
  if (p.Width <= 0) p.Width = ScreenMetrics().ScreenWidth();
  p.Width = std::clamp(p.Width, 1, 4096);
  p.Height = std::clamp(p.Height, 1, 4096);
  QImage image(p.Width, p.Height, QImage::Format_RGB32);
  image.fill(Qt::white);
  QPainter painter(&image);
  DrawScrollText(painter, 0, 0, p);
  return image;
}

void TDlgScrol::UpdatePreview() {
  std::string error;
  const QImage image = PreviewImage(&error);
  // A null image carries the code's error, which is shown as the page's text.
  if (image.isNull()) {
    Apercu->setText(AnsiToQString(error));
    return;
  }
  Apercu->setPixmap(QPixmap::fromImage(image));
  // Centred in the box, against the left or top edge where it is larger.
  Qt::Alignment align = {};
  // A preview wider than the box starts at the box's left edge, and one taller starts at its top,
  // so its top-left corner stays visible.
  align |= image.width() > Apercu->width() ? Qt::AlignLeft : Qt::AlignHCenter;
  align |= image.height() > Apercu->height() ? Qt::AlignTop : Qt::AlignVCenter;
  Apercu->setAlignment(align);
}

void TDlgScrol::accept() {
  std::string error;
  // The code is built here only to check it, and the dialog stays open on an error;
  // EditSpecialText builds it again after exec.
  Code(error);
  if (!error.empty()) {
    ShowMessageDlg(error, mtError, mbOK);
    return;
  }
  done(1);
}

void TDlgScrol::keyReleaseEvent(QKeyEvent* event) {
  if (event->key() == Qt::Key_Escape) {
    // Escape closes with 2, like Annuler.
    done(2);
    return;
  }
  // Enter closes the form, except in the memo where it starts a line.
  if ((event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter) && !Texte->hasFocus()) {
    accept();
    return;
  }
  QDialog::keyReleaseEvent(event);
}

std::string EditSpecialText(QWidget* owner, const std::string& oldParams) {
  TDlgScrol form(owner);
  // Without old parameters the form keeps the constructor's defaults; otherwise they are read with
  // the current screen width and loaded.
  if (!oldParams.empty())
    form.Load(ReadSpecialTextParams(oldParams, ScreenMetrics().ScreenWidth(), DefaultTopicContext()));
  // Any result but 1 gives ''. After OK, accept has already checked the code, so the error is not
  // read again.
  if (form.exec() != 1) return {};
  std::string error;
  return form.Code(error);
}
