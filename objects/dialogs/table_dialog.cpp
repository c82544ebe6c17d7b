/*
 * Runs the table form, which edits a TTableGrid through a QTableWidget. Each cell item stores its
 * colour and class under ColorRole and ClassRole. Most commands follow one round trip: Grid()
 * reads the widgets into a fresh TTableGrid, a TTableGrid operation changes that grid, and
 * ShowGrid rebuilds the widgets from it. The syncing_ flag is set during these rebuilds so that
 * the spin-box, combo and header signals don't write back or recurse. Colour picking,
 * confirmation, messages, style and text editing go through replaceable std::function members.
 * EditTableObject and NewTableObject run the form and return the markup, saving the custom colours
 * only after an accepted, error-free run.
 */
#include "objects/dialogs/table_dialog.h"

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QFileDialog>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QImage>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPixmap>
#include <QPushButton>
#include <QScrollArea>
#include <QSpinBox>
#include <QTabWidget>
#include <QTableWidget>
#include <QVBoxLayout>
#include <algorithm>

#include "objects/dialogs/colour_dialog.h"
#include "objects/dialogs/scroll_text_dialog.h"
#include "platform/vcl/dialogs.h"
#include "platform/vcl/sysutils.h"
#include "services/files/paths.h"
#include "services/ini/app_ini.h"
#include "services/ini/ini_file.h"
#include "services/messages/translation.h"
#include "services/projects/topic_rendering.h"
#include "services/text/qtext.h"
#include "services/toolbox/css_routines.h"
#include "services/toolbox/file_values.h"
#include "services/toolbox/help_topics.h"
#include "services/windows/main_window_commands.h"
#include "services/windows/message_box.h"
#include "styles/templates/dialogs/markup_source_editor.h"

namespace {

// This help page is pushed on the help topics for as long as the form exists.
constexpr const char* kHelpPage = "html/tableau.htm";
// The section of the application INI holding the colour dialog's custom colours. It is read in the
// constructor and written only after a successful run.
constexpr const char* kPersonalColours = "Couleurs personnelles";
constexpr int kRowHeight = 40;

QColor ToQ(TColor color) { return QColor(GetRValue(color), GetGValue(color), GetBValue(color)); }

QPushButton* Button(const char* name, const QString& text, QWidget* parent) {
  auto* b = new QPushButton(text, parent);
  b->setObjectName(QString::fromLatin1(name));
  // Without auto-default, a focused button does not become the default, so Enter does not press
  // it.
  b->setAutoDefault(false);
  return b;
}

QCheckBox* Check(const char* name, const QString& text, QWidget* parent) {
  auto* c = new QCheckBox(text, parent);
  c->setObjectName(QString::fromLatin1(name));
  return c;
}

QSpinBox* Spin(const char* name, int low, int high, QWidget* parent) {
  auto* s = new QSpinBox(parent);
  s->setObjectName(QString::fromLatin1(name));
  s->setRange(low, high);
  return s;
}

// A cell text holds CR LF between lines; the grid shows LF.
QString CellToQ(const std::string& text) {
  std::string lf = text;
  // Erasing one character removes the CR and leaves the LF, and the next search starts at that LF:
  // "a\r\nb" becomes "a\nb".
  for (std::size_t at = lf.find("\r\n"); at != std::string::npos; at = lf.find("\r\n", at)) lf.erase(at, 1);
  return AnsiToQString(lf);
}

std::string QToCell(const QString& text) {
  const std::string plain = QStringToAnsi(text);
  std::string out;
  for (char c : plain) {
    // A CR is added only before a bare LF. "a\nb" becomes "a\r\nb" and "a\r\nb" stays as it is, so
    // CellToQ followed by QToCell keeps the text.
    if (c == '\n' && (out.empty() || out.back() != '\r')) out += '\r';
    out += c;
  }
  return out;
}

void WritePersonalColours(TStringList& colours) {
  TIniFile32* ini = GetAppIni();
  if (ini == nullptr) return;
  const bool autoSave = ini->AutoSave;
  // The section is written with saving held off. The file is updated only when the INI was
  // autosaving; otherwise its own save writes the colours.
  ini->AutoSave = false;
  WriteIniSectionValues(ini, kPersonalColours, &colours);
  ini->AutoSave = autoSave;
  if (autoSave) ini->UpdateFile();
}

}  // namespace

TDlgTab::TDlgTab(QWidget* owner) : QDialog(owner) {
  setObjectName(QStringLiteral("DlgTab"));
  setWindowTitle(QString::fromUtf8("Création d'un tableau"));
  auto* layout = new QVBoxLayout(this);
  Pages = new QTabWidget(this);
  Pages->setObjectName(QStringLiteral("Pages"));
  layout->addWidget(Pages, 1);

  // ---- "Tableau"
  auto* page = new QWidget(Pages);
  page->setObjectName(QStringLiteral("PageTableau"));
  auto* pl = new QHBoxLayout(page);
  Table = new QTableWidget(page);
  Table->setObjectName(QStringLiteral("Table"));
  // Rows are tall enough for wrapped, multi-line cell text.
  Table->verticalHeader()->setDefaultSectionSize(kRowHeight);
  Table->horizontalHeader()->setDefaultSectionSize(TTableGrid::DefaultWidth);
  // Typing starts in-cell editing but a double-click does not, because a double-click opens the
  // markup editor through EditCell.
  Table->setEditTriggers(QAbstractItemView::EditKeyPressed | QAbstractItemView::AnyKeyPressed);
  Table->setWordWrap(true);
  pl->addWidget(Table, 1);
  auto* side = new QVBoxLayout;
  pl->addLayout(side);
  auto* sizes = new QGridLayout;
  Col = Spin("Col", 1, TTableGrid::MaxColumns, page);
  Lig = Spin("Lig", 1, TTableGrid::MaxRows, page);
  Largeur = Spin("Largeur", 1, 2000, page);
  // This range is only a placeholder: ShowGrid sets the maximum to the last column index.
  NumCol = Spin("NumCol", 0, 1, page);
  sizes->addWidget(new QLabel(QStringLiteral("Colonnes"), page), 0, 0);
  sizes->addWidget(Col, 0, 1);
  sizes->addWidget(new QLabel(QStringLiteral("Lignes"), page), 1, 0);
  sizes->addWidget(Lig, 1, 1);
  sizes->addWidget(new QLabel(QStringLiteral("Largeur"), page), 2, 0);
  sizes->addWidget(Largeur, 2, 1);
  sizes->addWidget(new QLabel(QStringLiteral("Colonne"), page), 3, 0);
  sizes->addWidget(NumCol, 3, 1);
  side->addLayout(sizes);
  MemeLargeur = Button("MemeLargeur", QString::fromUtf8("Même largeur"), page);
  side->addWidget(MemeLargeur);
  Cellule = new QGroupBox(QStringLiteral(" Cellule"), page);
  Cellule->setObjectName(QStringLiteral("Cellule"));
  auto* cl = new QVBoxLayout(Cellule);
  CellClasse = new QComboBox(Cellule);
  CellClasse->setObjectName(QStringLiteral("CellClasse"));
  CellClasse->setEditable(true);
  CouleurPage = Check("CouleurPage", QStringLiteral("Couleur de la page"), Cellule);
  CouleurCellule = Button("CouleurCellule", QStringLiteral("Autre..."), Cellule);
  cl->addWidget(CellClasse);
  cl->addWidget(CouleurPage);
  cl->addWidget(CouleurCellule);
  side->addWidget(Cellule);
  EditerContenu = Button("EditerContenu", QStringLiteral("Editer le contenu..."), page);
  InsLigne = Button("InsLigne", QString::fromUtf8("Insérer une ligne"), page);
  InsColonne = Button("InsColonne", QString::fromUtf8("Insérer une colonne"), page);
  EffLigne = Button("EffLigne", QStringLiteral("Effacer la ligne"), page);
  EffColonne = Button("EffColonne", QStringLiteral("Effacer la colonne"), page);
  Style = Button("Style", QStringLiteral("Style"), page);
  Grille = Button("Grille", QStringLiteral("Grille"), page);
  Ligne = Button("Ligne", QStringLiteral("Ligne"), page);
  Colonne = Button("Colonne", QStringLiteral("Colonne"), page);
  CopieCouleurLigne = Button("CopieCouleurLigne", QStringLiteral("copie couleur "), page);
  CopieCouleurColonne = Button("CopieCouleurColonne", QStringLiteral("copier couleur"), page);
  auto* commands = new QGridLayout;
  // The eleven buttons fill a two-column grid, button n going to row n/2 and column n%2.
  QPushButton* const all[] = {EditerContenu, InsLigne,          InsColonne,         EffLigne,
                              EffColonne,    Style,             Grille,             Ligne,
                              Colonne,       CopieCouleurLigne, CopieCouleurColonne};
  int n = 0;
  for (QPushButton* b : all) {
    commands->addWidget(b, n / 2, n % 2);
    ++n;
  }
  side->addLayout(commands);
  side->addStretch();
  Pages->addTab(page, QStringLiteral("Tableau"));

  // ---- "Html"
  auto* html = new QWidget(Pages);
  html->setObjectName(QStringLiteral("PageHtml"));
  auto* hl = new QGridLayout(html);
  Titre = new QLineEdit(html);
  Titre->setObjectName(QStringLiteral("Titre"));
  Resume = new QLineEdit(html);
  Resume->setObjectName(QStringLiteral("Resume"));
  hl->addWidget(new QLabel(QStringLiteral("Titre"), html), 0, 0);
  hl->addWidget(Titre, 0, 1, 1, 2);
  hl->addWidget(new QLabel(QString::fromUtf8("Résumé"), html), 1, 0);
  hl->addWidget(Resume, 1, 1, 1, 2);
  Bordure = Check("Bordure", QStringLiteral("Tableau avec bordures"), html);
  Entete = Check("Entete", QString::fromUtf8("La première ligne sert d'en-tête ( affichée en Gras )"), html);
  Pourcentage = Check("Pourcentage", QStringLiteral("Fixer un pourcentage d'occupation en largeur"), html);
  Pourcent = Spin("Pourcent", 0, 100, html);
  Pourcent->setSingleStep(10);
  // The percentage box shows only while Pourcentage is checked, through its toggled signal and
  // through Load.
  Pourcent->hide();
  hl->addWidget(Bordure, 2, 0, 1, 3);
  hl->addWidget(Entete, 3, 0, 1, 3);
  hl->addWidget(Pourcentage, 4, 0, 1, 2);
  hl->addWidget(Pourcent, 4, 2);
  AlignH = new QComboBox(html);
  AlignH->setObjectName(QStringLiteral("AlignH"));
  AlignH->addItems({QStringLiteral("Right"), QStringLiteral("Left"), QStringLiteral("Center")});
  // An index of -1 means no alignment chosen, and Grid() passes that -1 on in HAlign and VAlign.
  AlignH->setCurrentIndex(-1);
  AlignV = new QComboBox(html);
  AlignV->setObjectName(QStringLiteral("AlignV"));
  AlignV->addItems({QStringLiteral("Top"), QStringLiteral("Bottom"), QStringLiteral("Middle")});
  AlignV->setCurrentIndex(-1);
  hl->addWidget(new QLabel(QStringLiteral("Alignement"), html), 5, 0);
  hl->addWidget(AlignH, 5, 1);
  hl->addWidget(AlignV, 5, 2);
  CouleurHtml = Check("CouleurHtml", QStringLiteral("Couleur de la page HTML"), html);
  // Checked means the table takes the page colour. Choosing a colour with ChoixCouleur unchecks
  // it.
  CouleurHtml->setChecked(true);
  ChoixCouleur = Button("ChoixCouleur", QStringLiteral("Choix de la couleur"), html);
  hl->addWidget(CouleurHtml, 6, 0, 1, 2);
  hl->addWidget(ChoixCouleur, 6, 2);
  TabClasse = new QComboBox(html);
  TabClasse->setObjectName(QStringLiteral("TabClasse"));
  TabClasse->setEditable(true);
  EditerCss = Button("EditerCss", QStringLiteral("Editer les styles css"), html);
  hl->addWidget(new QLabel(QStringLiteral("Classe"), html), 7, 0);
  hl->addWidget(TabClasse, 7, 1);
  hl->addWidget(EditerCss, 7, 2);
  hl->setRowStretch(8, 1);
  Pages->addTab(html, QStringLiteral("Html"));

  // ---- "Base de données"
  auto* base = new QWidget(Pages);
  base->setObjectName(QStringLiteral("PageBase"));
  auto* bl = new QGridLayout(base);
  Fichier = new QLineEdit(base);
  Fichier->setObjectName(QStringLiteral("Fichier"));
  Parcourir = Button("Parcourir", QStringLiteral("Parcourir..."), base);
  Separateur = new QComboBox(base);
  Separateur->setObjectName(QStringLiteral("Separateur"));
  Separateur->setEditable(true);
  // The box is editable, so any typed text reaches ImportSeparator as well as these four choices.
  Separateur->addItems({QStringLiteral(";"), QStringLiteral(":"), QStringLiteral(","), QStringLiteral("TAB")});
  Importer = Button("Importer", QStringLiteral("Importer"), base);
  bl->addWidget(new QLabel(QStringLiteral("Fichier"), base), 0, 0);
  bl->addWidget(Fichier, 0, 1);
  bl->addWidget(Parcourir, 0, 2);
  bl->addWidget(new QLabel(QString::fromUtf8("Séparateur"), base), 1, 0);
  bl->addWidget(Separateur, 1, 1);
  bl->addWidget(Importer, 2, 2);
  bl->setRowStretch(3, 1);
  Pages->addTab(base, QString::fromUtf8("Base de données"));

  // ---- "Apercu"
  Apercu = new QScrollArea(Pages);
  Apercu->setObjectName(QStringLiteral("Apercu"));
  // The label gets no parent here; setWidget gives it to the scroll area.
  ApercuImage = new QLabel;
  ApercuImage->setObjectName(QStringLiteral("ApercuImage"));
  Apercu->setWidget(ApercuImage);
  Pages->addTab(Apercu, QStringLiteral("Apercu"));

  auto* buttons = new QHBoxLayout;
  Ok = Button("Ok", QStringLiteral("OK"), this);
  Annuler = Button("Annuler", QStringLiteral("Annuler"), this);
  buttons->addStretch();
  buttons->addWidget(Ok);
  buttons->addWidget(Annuler);
  layout->addLayout(buttons);

  // ---- what the commands open
  if (TIniFile32* ini = GetAppIni()) ini->ReadSectionValues(kPersonalColours, CustomColours);
  // These defaults are public members and can be replaced before exec; every caller tests the
  // function before calling it.
  chooseColour = [this](TColor& color) { return ExecuteStandardColorDialog(this, color, CustomColours); };
  confirm = [](const std::string& text) { return ShowMessageDlg(text, mtConfirmation, mbYesNo); };
  showMessage = [](const std::string& text) { ShowMessageDlg(text, mtError, mbOK); };
  // Stand-in: the object dispatcher that edits a code by its kind is not
  // built; the special text of the cell is given to its form here, as the
  // dispatcher does for kind 102, and the code it returns replaces it.
  styleText = [this](const std::string& text) -> std::string {
    // Only the first "<<SCR(" and the first ">>" after it are used. When either is missing, the
    // empty result makes StyleCell leave the cell unchanged.
    const std::size_t start = text.find("<<SCR(");
    const std::size_t end = start == std::string::npos ? start : text.find(">>", start);
    if (end == std::string::npos) return {};
    // The six characters of "<<SCR(" are skipped. For "a<<SCR(x,y)>>b" this takes "x,y)", and
    // dropping the final ")" leaves "x,y". The edited code then replaces "<<SCR(x,y)>>" between
    // "a" and "b".
    std::string params = TrimRight(text.substr(start + 6, end - start - 6));
    if (params.ends_with(')')) params.pop_back();
    const std::string code = EditSpecialText(this, params);
    if (code.empty()) return {};
    return text.substr(0, start) + code + text.substr(end + 2);
  };
  editCss = [] { MainWindowCommands().ShowProjectOptions(3); };
  // When editing is cancelled, false is returned and the text is left as it was.
  editText = [this](std::string& text) {
    std::string edited;
    if (!EditMarkupSource(this, text, edited, false)) return false;
    text = edited;
    return true;
  };

  // ---- handlers
  connect(Ok, &QPushButton::clicked, this, [this] { accept(); });
  connect(Annuler, &QPushButton::clicked, this, [this] { reject(); });
  connect(Col, &QSpinBox::valueChanged, this, [this](int count) { SetColumnCount(count); });
  connect(Lig, &QSpinBox::valueChanged, this, [this](int count) { SetRowCount(count); });
  connect(Table, &QTableWidget::currentCellChanged, this, [this](int row, int column) { CellSelected(row, column); });
  connect(Table->horizontalHeader(), &QHeaderView::sectionResized, this, [this] {
    // ShowGrid sets the widths itself and refreshes the headers afterwards, so resizes made while
    // syncing are ignored. A drag by the user updates the width labels and Largeur.
    if (syncing_) return;
    RefreshHeaders();
    CellSelected(Table->currentRow(), Table->currentColumn());
  });
  connect(Largeur, &QSpinBox::valueChanged, this, [this](int width) {
    if (syncing_ || Table->currentColumn() < 0) return;
    // Setting the width fires sectionResized, which refreshes the header labels.
    Table->setColumnWidth(Table->currentColumn(), width);
  });
  connect(NumCol, &QSpinBox::valueChanged, this, [this](int column) {
    if (syncing_) return;
    // The row is kept, or is 0 when nothing is selected, and the column is capped at the last one.
    Table->setCurrentCell(std::max(Table->currentRow(), 0), std::min(column, Table->columnCount() - 1));
  });
  connect(MemeLargeur, &QPushButton::clicked, this, [this] { SameWidth(); });
  connect(CouleurPage, &QCheckBox::toggled, this, [this](bool checked) {
    if (syncing_) return;
    // An empty ColorRole means the cell takes the page colour. Unchecking only shows the
    // "Autre..." button, and the cell stays uncoloured until a colour is chosen.
    if (QTableWidgetItem* item = CurrentItem(); item != nullptr && checked) {
      item->setData(ColorRole, QString());
      item->setBackground(QBrush());
    }
    CouleurCellule->setVisible(!checked);
  });
  connect(CouleurCellule, &QPushButton::clicked, this, [this] {
    QTableWidgetItem* item = CurrentItem();
    if (item == nullptr) return;
    // The dialog starts from the cell's stored colour, or from white when there is none or it is
    // not a number.
    TColor color = static_cast<TColor>(StrToIntDef(QStringToAnsi(item->data(ColorRole).toString()), 0xFFFFFF));
    if (!chooseColour || !chooseColour(color)) return;
    item->setData(ColorRole, QString::number(color));
    item->setBackground(ToQ(color));
    // Running CellSelected again repaints the "Autre..." button with the new colour.
    CellSelected(Table->currentRow(), Table->currentColumn());
  });
  // The class is stored trimmed; while CellSelected fills the combo, syncing_ keeps its own writes
  // out.
  connect(CellClasse, &QComboBox::currentTextChanged, this, [this](const QString& cls) {
    if (syncing_) return;
    if (QTableWidgetItem* item = CurrentItem()) item->setData(ClassRole, cls.trimmed());
  });
  connect(Table, &QTableWidget::cellDoubleClicked, this, [this] { EditCell(); });
  connect(EditerContenu, &QPushButton::clicked, this, [this] { EditCell(); });
  connect(InsLigne, &QPushButton::clicked, this, [this] { InsertRow(); });
  connect(InsColonne, &QPushButton::clicked, this, [this] { InsertColumn(); });
  connect(EffLigne, &QPushButton::clicked, this, [this] { DeleteRow(); });
  connect(EffColonne, &QPushButton::clicked, this, [this] { DeleteColumn(); });
  connect(Style, &QPushButton::clicked, this, [this] { StyleCell(); });
  connect(Grille, &QPushButton::clicked, this, [this] { CopyStyle(TTableGrid::TCopyScope::Grid); });
  connect(Ligne, &QPushButton::clicked, this, [this] { CopyStyle(TTableGrid::TCopyScope::Row); });
  connect(Colonne, &QPushButton::clicked, this, [this] { CopyStyle(TTableGrid::TCopyScope::Column); });
  connect(CopieCouleurLigne, &QPushButton::clicked, this, [this] { CopyColor(true); });
  connect(CopieCouleurColonne, &QPushButton::clicked, this, [this] { CopyColor(false); });
  connect(Pourcentage, &QCheckBox::toggled, Pourcent, &QWidget::setVisible);
  connect(ChoixCouleur, &QPushButton::clicked, this, [this] {
    // The dialog starts from the current table colour; cancelling keeps both the colour and the
    // checkbox.
    TColor color = tableColour_;
    if (!chooseColour || !chooseColour(color)) return;
    SetTableColour(color);
    CouleurHtml->setChecked(false);
  });
  connect(EditerCss, &QPushButton::clicked, this, [this] {
    if (editCss) editCss();
    // The class lists are rebuilt so that classes added while editing the CSS can be picked.
    FillClasses();
  });
  connect(Parcourir, &QPushButton::clicked, this, [this] {
    const QString file = QFileDialog::getOpenFileName(this, QString::fromUtf8("Base de données ASCII"), QString(),
                                                      QStringLiteral("Format ASCII (*.CSV *.csv)"));
    if (!file.isEmpty()) Fichier->setText(file);
  });
  connect(Importer, &QPushButton::clicked, this, [this] { Import(); });
  // The preview is rendered only when the Apercu tab is shown, each time it is shown.
  connect(Pages, &QTabWidget::currentChanged, this, [this](int index) {
    if (Pages->widget(index) == Apercu) ShowPreview();
  });

  // FillClasses and SetTableColour run first so that Load finds the combos filled and the button
  // painted. Loading a default grid gives NewTableObject its starting table.
  FillClasses();
  SetTableColour(tableColour_);
  Load(TTableGrid());
  // pushedHelp_ makes the destructor pop the topic only when one was pushed.
  if (TkaskF1* help = HelpTopics()) {
    help->PushTopic(kHelpPage);
    pushedHelp_ = true;
  }
  TranslateForm(this);
  resize(820, 520);
  CenterControlOnMouse(this);
}

TDlgTab::~TDlgTab() {
  if (TkaskF1* help = HelpTopics(); help != nullptr && pushedHelp_) help->PopTopic();
}

// A missing item is created so that callers can store data on it; the result is null only when no
// cell is current.
QTableWidgetItem* TDlgTab::CurrentItem() {
  const int row = Table->currentRow(), column = Table->currentColumn();
  if (row < 0 || column < 0) return nullptr;
  QTableWidgetItem* item = Table->item(row, column);
  if (item == nullptr) {
    item = new QTableWidgetItem;
    Table->setItem(row, column, item);
  }
  return item;
}

// Both combos get a blank first entry for "no class", then the sorted CSS class names. The text
// being typed is kept across the refill.
void TDlgTab::FillClasses() {
  TStringList names;
  GetCssClassNames(&names);
  QStringList list;
  for (int i = 0; i < names.Count(); ++i) list << AnsiToQString(names[i]);
  list.sort();
  for (QComboBox* combo : {TabClasse, CellClasse}) {
    // The previous syncing_ value is restored, not cleared, so a call made during a rebuild keeps
    // that rebuild guarded.
    const bool was = syncing_;
    syncing_ = true;
    const QString current = combo->currentText();
    combo->clear();
    combo->addItem(QString());
    combo->addItems(list);
    combo->setCurrentText(current);
    syncing_ = was;
  }
}

void TDlgTab::SetTableColour(TColor color) {
  // Only the low 24 bits are kept. The button text is white on a dark colour (lightness below 128)
  // and black otherwise.
  tableColour_ = color & 0xFFFFFF;
  const QColor c = ToQ(tableColour_);
  ChoixCouleur->setStyleSheet(QStringLiteral("QPushButton#ChoixCouleur { background: %1; color: %2; }")
                                  .arg(c.name(), c.lightness() < 128 ? QStringLiteral("white") : QStringLiteral("black")));
}

void TDlgTab::RefreshHeaders() {
  QStringList labels;
  // Each header shows the column's pixel width, e.g. " L = 80".
  for (int c = 0; c < Table->columnCount(); ++c) labels << QStringLiteral(" L = %1").arg(Table->columnWidth(c));
  Table->setHorizontalHeaderLabels(labels);
}

void TDlgTab::ShowGrid(const TTableGrid& grid, int row, int column) {
  // Setting Col and Lig below fires their valueChanged signals, and syncing_ stops those from
  // reentering SetColumnCount and SetRowCount.
  syncing_ = true;
  Table->clear();
  Table->setColumnCount(grid.ColumnCount());
  Table->setRowCount(grid.RowCount());
  for (int c = 0; c < grid.ColumnCount(); ++c) Table->setColumnWidth(c, grid.Widths[c]);
  for (int r = 0; r < grid.RowCount(); ++r)
    for (int c = 0; c < grid.ColumnCount(); ++c) {
      const TTableCell& cell = grid.Cell(r, c);
      auto* item = new QTableWidgetItem(CellToQ(cell.Text));
      item->setData(ColorRole, AnsiToQString(cell.Color));
      item->setData(ClassRole, AnsiToQString(cell.Class));
      // The colour text is parsed as an integer; an empty text leaves the cell on the page colour
      // with no brush.
      if (!cell.Color.empty()) item->setBackground(ToQ(static_cast<TColor>(StrToIntDef(cell.Color, 0))));
      Table->setItem(r, c, item);
    }
  Col->setValue(grid.ColumnCount());
  Lig->setValue(grid.RowCount());
  NumCol->setMaximum(grid.ColumnCount() - 1);
  RefreshHeaders();
  syncing_ = false;
  // The selection is clamped into the new grid. CellSelected is called explicitly because
  // currentCellChanged is not emitted when the current cell does not move.
  Table->setCurrentCell(std::clamp(row, 0, grid.RowCount() - 1), std::clamp(column, 0, grid.ColumnCount() - 1));
  CellSelected(Table->currentRow(), Table->currentColumn());
}

void TDlgTab::Load(const TTableGrid& grid) {
  ShowGrid(grid, 0, 0);
  TabClasse->setCurrentText(AnsiToQString(grid.TableClass));
  Titre->setText(AnsiToQString(grid.Title));
  Resume->setText(AnsiToQString(grid.Summary));
  Bordure->setChecked(grid.Border);
  Entete->setChecked(grid.HeaderRow);
  Pourcentage->setChecked(grid.WidthFlag);
  Pourcent->setVisible(grid.WidthFlag);
  Pourcent->setValue(grid.WidthPercent);
  // The indexes follow the combo order: Right, Left, Center and Top, Bottom, Middle.
  AlignH->setCurrentIndex(grid.HAlign);
  AlignV->setCurrentIndex(grid.VAlign);
  CouleurHtml->setChecked(grid.PageColor);
  // With the page colour in use, tableColour_ keeps its previous value.
  if (!grid.PageColor) SetTableColour(grid.Color);
}

TTableGrid TDlgTab::Grid() const {
  TTableGrid grid;
  grid.Resize(Table->columnCount(), Table->rowCount());
  for (int c = 0; c < grid.ColumnCount(); ++c) grid.Widths[c] = Table->columnWidth(c);
  for (int r = 0; r < grid.RowCount(); ++r)
    for (int c = 0; c < grid.ColumnCount(); ++c) {
      const QTableWidgetItem* item = Table->item(r, c);
      // A cell with no item keeps the default values of a new grid.
      if (item == nullptr) continue;
      TTableCell& cell = grid.Cell(r, c);
      cell.Text = QToCell(item->text());
      cell.Color = QStringToAnsi(item->data(ColorRole).toString());
      cell.Class = Trim(QStringToAnsi(item->data(ClassRole).toString()));
    }
  grid.TableClass = Trim(QStringToAnsi(TabClasse->currentText()));
  grid.Title = QStringToAnsi(Titre->text());
  grid.Summary = QStringToAnsi(Resume->text());
  grid.Border = Bordure->isChecked();
  grid.HeaderRow = Entete->isChecked();
  grid.WidthFlag = Pourcentage->isChecked();
  grid.WidthPercent = Pourcent->value();
  grid.HAlign = AlignH->currentIndex();
  grid.VAlign = AlignV->currentIndex();
  grid.PageColor = CouleurHtml->isChecked();
  grid.Color = tableColour_;
  return grid;
}

std::string TDlgTab::Markup(std::string& error) const {
  std::string markup;
  // BuildTableMarkup returns the error text; it is empty on success.
  error = BuildTableMarkup(Grid(), markup);
  return markup;
}

void TDlgTab::SetColumnCount(int count) {
  // The Col spin box fires this during ShowGrid, and syncing_ makes that call do nothing.
  if (syncing_) return;
  TTableGrid grid = Grid();
  grid.Resize(count, grid.RowCount());
  // After a resize the selection moves to the last column, which is the new one when columns were
  // added.
  ShowGrid(grid, Table->currentRow(), grid.ColumnCount() - 1);
}

void TDlgTab::SetRowCount(int count) {
  if (syncing_) return;
  TTableGrid grid = Grid();
  grid.Resize(grid.ColumnCount(), count);
  ShowGrid(grid, Table->currentRow(), Table->currentColumn());
  // The table scrolls to the last row so that added rows can be seen.
  Table->scrollToItem(Table->item(Table->rowCount() - 1, 0));
}

void TDlgTab::CellSelected(int row, int column) {
  if (syncing_ || row < 0 || column < 0) return;
  // syncing_ keeps the Largeur, NumCol, CellClasse and CouleurPage updates from resizing columns,
  // moving the selection or writing back into the cell.
  syncing_ = true;
  Largeur->setValue(Table->columnWidth(column));
  NumCol->setValue(column);
  // The title names the column before the row: column 2 of row 5 gives " Cellule 2-5 ".
  Cellule->setTitle(QStringLiteral(" ") + AnsiToQString(TranslateConstant("Cellule")) + QStringLiteral(" %1-%2 ").arg(column).arg(row));
  const QTableWidgetItem* item = Table->item(row, column);
  const QString colour = item != nullptr ? item->data(ColorRole).toString() : QString();
  CellClasse->setCurrentText(item != nullptr ? item->data(ClassRole).toString() : QString());
  CouleurPage->setChecked(colour.isEmpty());
  CouleurCellule->setVisible(!colour.isEmpty());
  if (!colour.isEmpty()) {
    const QColor c = ToQ(static_cast<TColor>(colour.toLongLong()));
    CouleurCellule->setStyleSheet(QStringLiteral("QPushButton#CouleurCellule { background: %1; }").arg(c.name()));
  }
  syncing_ = false;
}

void TDlgTab::InsertRow() {
  TTableGrid grid = Grid();
  // The row goes in at the current row, or at 0 with none selected. The table is rebuilt only when
  // InsertRow reports success.
  const int row = std::max(Table->currentRow(), 0);
  if (grid.InsertRow(row)) ShowGrid(grid, row, Table->currentColumn());
}

void TDlgTab::InsertColumn() {
  TTableGrid grid = Grid();
  const int column = std::max(Table->currentColumn(), 0);
  if (grid.InsertColumn(column)) ShowGrid(grid, Table->currentRow(), column);
}

void TDlgTab::DeleteRow() {
  TTableGrid grid = Grid();
  // A table never loses its last row. Without a confirm function, no merging is done.
  if (grid.RowCount() <= 1) return;
  // The literal is split so that the hex escape ends before the letters that follow it.
  const bool merge = confirm && confirm("Voulez-vous fusionner les donn\xE9" "es ?") == mrYes;
  int selection = 0;
  // DeleteRow reports which row to select after the deletion.
  if (grid.DeleteRow(std::max(Table->currentRow(), 0), merge, selection))
    ShowGrid(grid, selection, Table->currentColumn());
}

void TDlgTab::DeleteColumn() {
  TTableGrid grid = Grid();
  // A table never loses its last column; the merge question and the selection work as in
  // DeleteRow.
  if (grid.ColumnCount() <= 1) return;
  const bool merge = confirm && confirm("Voulez-vous fusionner les donn\xE9" "es ?") == mrYes;
  int selection = 0;
  if (grid.DeleteColumn(std::max(Table->currentColumn(), 0), merge, selection))
    ShowGrid(grid, Table->currentRow(), selection);
}

void TDlgTab::StyleCell() {
  const int row = Table->currentRow(), column = Table->currentColumn();
  if (row < 0 || column < 0 || !styleText) return;
  const TTableGrid grid = Grid();
  // The cell's text with its style markup comes from the grid; an empty result from styleText
  // leaves the cell unchanged.
  const std::string styled = styleText(grid.StyledCellText(row, column));
  if (!styled.empty()) CurrentItem()->setText(CellToQ(styled));
}

void TDlgTab::CopyStyle(TTableGrid::TCopyScope scope) {
  const int row = Table->currentRow(), column = Table->currentColumn();
  if (row < 0 || column < 0) return;
  TTableGrid grid = Grid();
  if (grid.CopyStyle(row, column, scope)) ShowGrid(grid, row, column);
}

void TDlgTab::CopyColor(bool alongRow) {
  const int row = Table->currentRow(), column = Table->currentColumn();
  if (row < 0 || column < 0) return;
  TTableGrid grid = Grid();
  // The current cell's colour is copied along its row when alongRow is true and along its column
  // otherwise; the table is rebuilt in either case.
  grid.CopyColor(row, column, alongRow);
  ShowGrid(grid, row, column);
}

void TDlgTab::SameWidth() {
  const int column = Table->currentColumn();
  if (column < 0) return;
  TTableGrid grid = Grid();
  // The grid gives its columns the current column's width.
  grid.SameWidthFrom(column);
  ShowGrid(grid, Table->currentRow(), column);
}

void TDlgTab::EditCell() {
  QTableWidgetItem* item = CurrentItem();
  if (item == nullptr || !editText) return;
  // The editor receives CR LF line breaks and its result is turned back into LF for the grid.
  std::string text = QToCell(item->text());
  if (editText(text)) item->setText(CellToQ(text));
}

void TDlgTab::Import() {
  const std::string path = QStringToAnsi(Fichier->text());
  if (path.empty() || !FileExists(path)) return;
  const std::string bytes = ReadFileBytes(path);
  std::vector<std::string> lines;
  std::size_t start = 0;
  // The file is split on LF, and a trailing CR is dropped from each line. A final line break adds
  // no empty line: "a;b\r\nc;d\r\n" gives two lines, while empty lines in the middle are kept.
  while (start < bytes.size()) {
    std::size_t end = bytes.find('\n', start);
    if (end == std::string::npos) end = bytes.size();
    std::string line = bytes.substr(start, end - start);
    if (!line.empty() && line.back() == '\r') line.pop_back();
    lines.push_back(std::move(line));
    start = end + 1;
  }
  QApplication::setOverrideCursor(Qt::WaitCursor);
  TTableGrid grid = Grid();
  // ImportDelimited returns an error message, which is empty on success; only then is the table
  // rebuilt and the first cell selected.
  const std::string message = grid.ImportDelimited(lines, ImportSeparator(QStringToAnsi(Separateur->currentText())));
  if (message.empty()) ShowGrid(grid, 0, 0);
  QApplication::restoreOverrideCursor();
  // The message is shown after the wait cursor has been restored.
  if (!message.empty() && showMessage) showMessage(message);
}

void TDlgTab::ShowPreview() {
  std::string error;
  const std::string markup = Markup(error);
  QImage bitmap;
  // On a markup error the label shows that error. When only the rendering fails, the label's text
  // is emptied.
  if (!error.empty() || !RenderTopicToBitmapEx(markup, bitmap, true)) {
    ApercuImage->setText(AnsiToQString(error));
    ApercuImage->adjustSize();
    return;
  }
  ApercuImage->setPixmap(QPixmap::fromImage(bitmap));
  ApercuImage->resize(bitmap.size());
}

// OK closes the form only when the markup builds; otherwise the error is shown and the form stays
// open.
void TDlgTab::accept() {
  std::string error;
  Markup(error);
  if (!error.empty()) {
    if (showMessage) showMessage(error);
    return;
  }
  done(QDialog::Accepted);
}

void TDlgTab::keyPressEvent(QKeyEvent* event) {
  // Enter does not close this form: it is typed into the cells.
  if (event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter) {
    // With no modifiers and the class box focused, Enter stores the box's trimmed text on the
    // current cell. In every case Enter goes no further, so it never accepts the form.
    if (event->modifiers() == Qt::NoModifier && CellClasse->hasFocus() && CurrentItem() != nullptr)
      CurrentItem()->setData(ClassRole, CellClasse->currentText().trimmed());
    return;
  }
  QDialog::keyPressEvent(event);
}

namespace {

void RunTableForm(TDlgTab& form, std::string& result) {
  // result is left untouched when the form is cancelled or the markup fails.
  if (form.exec() != QDialog::Accepted) return;
  std::string error;
  const std::string markup = form.Markup(error);
  if (!error.empty()) return;
  result = markup;
  // The custom colours are saved only after a successful, accepted run.
  WritePersonalColours(form.CustomColours);
}

}  // namespace

void EditTableObject(QWidget* owner, const std::string& markup, std::string& result) {
  TDlgTab form(owner);
  TTableGrid grid;
  // The grid is read before Load, so the form opens on the table parsed from the markup.
  ReadTableMarkup(markup, grid);  // no table in it: the defaults
  form.Load(grid);
  RunTableForm(form, result);
}

void NewTableObject(QWidget* owner, std::string& result) {
  // The constructor has already loaded a default grid, so the form opens on a new table.
  TDlgTab form(owner);
  RunTableForm(form, result);
}
