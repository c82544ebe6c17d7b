/*
 * Builds the publication's output-format dialog: one tab per target (WinHelp, web site, HTML Help,
 * printed documentation, PDF) with a filter bar below. It copies a TOutputTypeSettings into and
 * out of the controls. Load fills every control and keeps a copy of the settings in kept_; Read
 * starts from that copy, so fields that have no control survive the round trip. The loading_ and
 * showingBackground_ flags mute the signal handlers while code rather than the author changes
 * controls; the PDF page-size, orientation and background-thumbnail handlers all update one
 * another. TDlgWebSepare edits the single-page separator. TDialogPublishCommandView runs this
 * dialog and the language chooser for the publish command, and its Autofill hooks, when set,
 * replace the modal run.
 */
#include "publish/dialogs/output_type_dialog.h"

#include <QApplication>
#include <QButtonGroup>
#include <QCheckBox>
#include <QComboBox>
#include <QDoubleSpinBox>
#include <QFileDialog>
#include <QFontDatabase>
#include <QPainter>
#include <QPainterPath>
#include <QFormLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMouseEvent>
#include <QPixmap>
#include <QPushButton>
#include <QRadioButton>
#include <QSpinBox>
#include <QTabWidget>
#include <QVBoxLayout>
#include <algorithm>
#include <cmath>

#include "project/object/vr_project.h"
#include "script/library/insert_script_dialog.h"
#include "services/dialogs/language_chooser.h"
#include "services/files/file_routines.h"
#include "services/files/paths.h"
#include "services/files/work_folder.h"
#include "services/text/string_routines.h"
#include "services/messages/message_table.h"
#include "services/text/qtext.h"
#include "services/toolbox/image_routines.h"
#include "services/windows/message_box.h"

namespace {

// Sets the Qt object name and returns the same pointer with its own type, so a widget can be
// created, named and assigned in one expression.
template <class W>
W* Named(W* widget, const char* name) {
  widget->setObjectName(QString::fromLatin1(name));
  return widget;
}

// Creates a named check box under parent and appends it to layout in one step.
QCheckBox* Box(QWidget* parent, QLayout* layout, const char* name, const QString& caption) {
  auto* box = Named(new QCheckBox(caption, parent), name);
  layout->addWidget(box);
  return box;
}

// Spin box for a length in centimetres with two decimals, from 0 to maximum. Its value reaches the
// settings as hundredths through Hundredths.
QDoubleSpinBox* Centimetres(const char* name, double maximum) {
  auto* spin = Named(new QDoubleSpinBox, name);
  spin->setDecimals(2);
  spin->setSingleStep(0.1);
  spin->setRange(0, maximum);
  return spin;
}

QSpinBox* Whole(const char* name, int minimum, int maximum, int step) {
  auto* spin = Named(new QSpinBox, name);
  spin->setRange(minimum, maximum);
  spin->setSingleStep(step);
  return spin;
}

// Rounds to the nearest integer, so a product a hair below a whole number, such as 2969.9999,
// still gives 2970 where a plain cast would give 2969.
int Hundredths(const QDoubleSpinBox* spin) { return static_cast<int>(std::lround(spin->value() * 100)); }

}  // namespace

// Builds all five tabs and the bottom bar, wires the signals and installs the default hooks. It
// then shows the first compression preview, sets the publish icon for the current tab and lists
// the background thumbnails. The controls hold no settings until Load is called.
TDlgHyperType::TDlgHyperType(QWidget* parent) : QDialog(parent) {
  setObjectName("DlgHyperType");
  setWindowTitle(QStringLiteral(" Format de l'hypertexte"));
  auto* main = new QVBoxLayout(this);
  auto* caption = Named(new QLabel(QStringLiteral(" Format de l'hypertexte")), "lbCaption");
  caption->setStyleSheet("background: rgb(0,45,93); color: white; font-weight: bold; padding: 4px;");
  main->addWidget(caption);
  Pages = Named(new QTabWidget, "Pages");
  main->addWidget(Pages);

  // WinHelp.
  {
    auto* page = Named(new QWidget, "tsHlp");
    auto* l = new QVBoxLayout(page);
    cbW95 = Box(page, l, "cbW95", QStringLiteral("Créer un HLP au format Windows 95 ( décochez pour HLP W3.x )"));
    cbRunHlp = Box(page, l, "cbRunHlp", QStringLiteral("Lancer le fichier HLP après sa compilation"));
    cbCnt = Box(page, l, "cbCnt", QStringLiteral("Créer le sommaire ( fichier .CNT )"));
    cbNoDll = Box(page, l, "cbNoDll", QStringLiteral("Ne pas utiliser la dll d'extensions d'Varnel"));
    cbVista = Box(page, l, "cbVista", QStringLiteral("HLP compatible VISTA"));
    auto* advanced = Named(new QGroupBox, "pnHlpAdvanced");
    auto* al = new QVBoxLayout(advanced);
    cbHpj = Box(advanced, al, "cbHpj", QStringLiteral("Ne pas reconstruire le fichier HPJ"));
    cbRtf = Box(advanced, al, "cbRtf", QStringLiteral("Ne pas reconstruire le fichier RTF"));
    cbMaj = Box(advanced, al, "cbMaj", QStringLiteral("Mise à jour des HelpContext de votre programme"));
    // The advanced group is built but hidden. Its three boxes are still loaded and read, so their
    // values pass through unchanged.
    advanced->hide();
    l->addWidget(advanced);
    l->addStretch();
    Pages->addTab(page, QStringLiteral("Hlp"));
    // clicked fires only on user action, not on setChecked, which is why Load calls Win95Clicked
    // itself.
    connect(cbW95, &QCheckBox::clicked, this, [this] { Win95Clicked(); });
  }
  // Web site.
  {
    auto* page = Named(new QWidget, "tsHtml");
    auto* l = new QVBoxLayout(page);
    auto* form = new QFormLayout;
    edStartPage = Named(new QLineEdit, "edStartPage");
    // Start page names are limited to eight characters and forced to lower case as they are typed.
    edStartPage->setMaxLength(8);
    edStartPage->setToolTip(QStringLiteral("Nom de la page d'accueil "));
    // textEdited fires only for user edits, so the setText below does not trigger it again.
    // Restoring the cursor keeps the typing position after the whole text is replaced.
    connect(edStartPage, &QLineEdit::textEdited, this, [this](const QString& t) {
      const int at = edStartPage->cursorPosition();
      edStartPage->setText(t.toLower());
      edStartPage->setCursorPosition(at);
    });
    form->addRow(QStringLiteral("Accueil"), edStartPage);
    cbDocType = Named(new QComboBox, "cbDocType");
    // The item order gives the DocType values 0 to 3 that Load and Read use.
    cbDocType->addItems({QStringLiteral("XHTML 1.0 Transitionnal"), QStringLiteral("XHTML 1.0 Strict"),
                         QStringLiteral("XHTML 1.0 Frameset"), QStringLiteral("HTML 5")});
    form->addRow(QStringLiteral("Type de document"), cbDocType);
    l->addLayout(form);
    auto* levels = new QHBoxLayout;
    rbHtml2 = Named(new QRadioButton(QStringLiteral("HTML &2")), "rbHtml2");
    rbHtml4 = Named(new QRadioButton(QStringLiteral("HTML 4.0")), "rbHtml4");
    rbNetscape = Named(new QRadioButton(QStringLiteral("&Netscape")), "rbNetscape");
    // Hidden, and never checked by Load, which always checks HTML 4.0. Read still maps it to level
    // 0.
    rbNetscape->hide();
    levels->addWidget(rbHtml2);
    levels->addWidget(rbHtml4);
    levels->addWidget(rbNetscape);
    l->addLayout(levels);
    cbTestAfter = Box(page, l, "cbTestAfter", QStringLiteral("Tester une fois compilé"));
    cbTidy = Box(page, l, "cbTidy", QStringLiteral("Valider avec Html Tidy"));
    cbXml = Box(page, l, "cbXml", QStringLiteral("Insérer le prologue xml"));
    auto* links = Named(new QGroupBox(QStringLiteral(" Liens automatiques vers ")), "gbLinks");
    auto* ll = new QVBoxLayout(links);
    cbWebContents = Box(links, ll, "cbWebContents", QStringLiteral("La table des matières"));
    cbWebIndex = Box(links, ll, "cbWebIndex", QStringLiteral("L'index"));
    l->addWidget(links);
    cbMaxRendering = Box(page, l, "cbMaxRendering",
                         QStringLiteral("Rendu maximum ( java pour les objets animés, bitmap pour les autres )"));
    cbSinglePage = Box(page, l, "cbSinglePage", QStringLiteral("Grouper le projet dans un seul fichier "));
    // Web help: the site and, around it, the pages that let a reader find a
    // topic (contents, index, search).
    cbWebHelp = Box(page, l, "cbWebHelp", QStringLiteral("Aide web : sommaire, index et pages de recherche"));
    btSeparator = Named(new QPushButton(QStringLiteral("Définir séparation entre rubriques")), "btSeparator");
    l->addWidget(btSeparator);
    l->addStretch();
    Pages->addTab(page, QStringLiteral("Html"));
    // The separator button only matters when the whole project goes into one file, so its
    // visibility follows the single-page box.
    connect(cbSinglePage, &QCheckBox::toggled, btSeparator, &QWidget::setVisible);
    // The separator is edited straight into kept_, which Read copies into the settings.
    // ShowOutputTypeDialog reads even after a refusal, so an edited separator is kept either way.
    connect(btSeparator, &QPushButton::clicked, this, [this] { EditWebSeparator(this, kept_.WebSeparator); });
  }
  // HTML Help.
  {
    auto* page = Named(new QWidget, "tsHtmlHelp");
    auto* l = new QVBoxLayout(page);
    cbRunChm = Box(page, l, "cbRunChm", QStringLiteral("Lancer le fichier CHM après sa compilation"));
    cbHhContents = Box(page, l, "cbHhContents", QStringLiteral("Création du sommaire ( *.hhc )"));
    cbHhIndex = Box(page, l, "cbHhIndex", QStringLiteral("Création de l'index ( *.hhk )"));
    cbHhFull = Box(page, l, "cbHhFull", QStringLiteral("Permettre la recherche intégrale"));
    cbHhNonScroll = Box(page, l, "cbHhNonScroll", QStringLiteral("Zone Fixe toujours visible comme dans HLP"));
    auto* fonts = new QHBoxLayout;
    lbTocFont = Named(new QLabel(QStringLiteral("Fonte du sommaire ")), "lbTocFont");
    cbTocFont = Named(new QComboBox, "cbTocFont");
    // Every installed font family is offered. Load adds a stored name that is not installed.
    cbTocFont->addItems(QFontDatabase::families());
    lbTocSize = Named(new QLabel(QStringLiteral("taille")), "lbTocSize");
    // The contents font size runs from 0 to 100 in steps of 4.
    seTocSize = Whole("seTocSize", 0, 100, 4);
    fonts->addWidget(lbTocFont);
    fonts->addWidget(cbTocFont, 1);
    fonts->addWidget(lbTocSize);
    fonts->addWidget(seTocSize);
    l->addLayout(fonts);
    // The HTML Help workshop's path: hidden, as "Parcourir..." is.
    auto* workshop = new QHBoxLayout;
    edHhw = Named(new QLineEdit, "hhw");
    btHhwBrowse = Named(new QPushButton(QStringLiteral("Parcourir...")), "btHhwBrowse");
    btHhwBrowse->setAutoDefault(false);
    workshop->addWidget(edHhw, 1);
    workshop->addWidget(btHhwBrowse);
    l->addLayout(workshop);
    edHhw->hide();
    btHhwBrowse->hide();
    connect(btHhwBrowse, &QPushButton::clicked, this, [this] { BrowseClicked(); });
    l->addStretch();
    Pages->addTab(page, QStringLiteral("HtmlHelp (chm)"));
  }
  // Printed documentation.
  {
    auto* page = Named(new QWidget, "tsDoc");
    auto* l = new QVBoxLayout(page);
    rbRtf = Named(new QRadioButton(QStringLiteral("RTF ")), "rbRtf");
    rbTxt = Named(new QRadioButton(QStringLiteral("TXT sans enrichissement")), "rbTxt");
    l->addWidget(rbRtf);
    l->addWidget(rbTxt);
    cbDocFixed = Box(page, l, "cbDocFixed",
                     QStringLiteral("Ne pas exporter la zone fixe, utiliser le nom des rubriques comme titre"));
    cbDocNum = Box(page, l, "cbDocNum", QStringLiteral("Numéroter les titres"));
    cbOpenDoc = Box(page, l, "cbOpenDoc", QStringLiteral("Ouvrir le document créé"));
    auto* note = new QLabel(QStringLiteral(
        "Les fichiers sont placés dans les sous répertoires RTF et TXT du projet.\n"
        "Si vous gardez la zone fixe,  placez [#+] devant le texte servant de titre à la rubrique"));
    note->setWordWrap(true);
    l->addWidget(note);
    l->addStretch();
    Pages->addTab(page, QStringLiteral("Documentation papier"));
  }
  // PDF.
  {
    auto* page = Named(new QWidget, "tsPdf");
    auto* l = new QVBoxLayout(page);
    PdfTabs = Named(new QTabWidget, "PdfTabs");
    l->addWidget(PdfTabs);
    // Page.
    auto* pg = Named(new QWidget, "tsPdfPage");
    auto* pf = new QFormLayout(pg);
    cbPageSize = Named(new QComboBox, "cbPageSize");
    // The entries follow the order of PageSizeItems, so an index here is an index into that table;
    // PageSizeChanged relies on this.
    for (const TPageSizeItem& item : PageSizeItems()) cbPageSize->addItem(AnsiToQString(item.Caption));
    pf->addRow(QStringLiteral("Taille (cm)"), cbPageSize);
    seWidth = Centimetres("seWidth", 200);
    seHeight = Centimetres("seHeight", 200);
    pf->addRow(QStringLiteral("Largeur :"), seWidth);
    pf->addRow(QStringLiteral("Hauteur :"), seHeight);
    rbPortrait = Named(new QRadioButton(QStringLiteral("Portrait")), "rbPortrait");
    rbLandscape = Named(new QRadioButton(QStringLiteral("Paysage")), "rbLandscape");
    auto* orientation = new QHBoxLayout;
    orientation->addWidget(rbPortrait);
    orientation->addWidget(rbLandscape);
    imOrientation = Named(new QLabel, "imOrientation");
    // The dialog opens on the portrait picture; OrientationClicked replaces it.
    imOrientation->setPixmap(OrientationPicture(false));
    orientation->addWidget(imOrientation);
    pf->addRow(QStringLiteral("Orientation"), orientation);
    seTop = Centimetres("seTop", 50);
    seBottom = Centimetres("seBottom", 50);
    seLeft = Centimetres("seLeft", 50);
    seRight = Centimetres("seRight", 50);
    pf->addRow(QStringLiteral("&Haut:"), seTop);
    pf->addRow(QStringLiteral("&Bas:"), seBottom);
    pf->addRow(QStringLiteral("&Gauche:"), seLeft);
    pf->addRow(QStringLiteral("&Droite:"), seRight);
    auto* background = new QHBoxLayout;
    auto* backgroundGroup = new QButtonGroup(pg);
    rbBlank = Named(new QRadioButton(QStringLiteral("Vierge")), "rbBlank");
    rbTopics = Named(new QRadioButton(QStringLiteral("Reprendre celui des rubriques")), "rbTopics");
    rbScript = Named(new QRadioButton(QStringLiteral("Script")), "rbScript");
    // The background choices get their own group so that they stay exclusive among themselves,
    // apart from the orientation buttons that share the same page.
    for (QRadioButton* r : {rbBlank, rbTopics, rbScript}) {
      backgroundGroup->addButton(r);
      background->addWidget(r);
    }
    pf->addRow(QStringLiteral("Fond"), background);
    edBackground = Named(new QLineEdit, "edBackground");
    // Filtered so that Enter in this field is swallowed (see eventFilter).
    edBackground->installEventFilter(this);
    btBackground = Named(new QPushButton(QStringLiteral("...")), "btBackground");
    auto* backgroundScript = new QHBoxLayout;
    backgroundScript->addWidget(edBackground, 1);
    backgroundScript->addWidget(btBackground);
    pf->addRow(QStringLiteral("Script"), backgroundScript);
    auto* thumbnail = new QHBoxLayout;
    btPrevBackground = Named(new QPushButton(QStringLiteral("<")), "btPrevBackground");
    btNextBackground = Named(new QPushButton(QStringLiteral(">")), "btNextBackground");
    imBackground = Named(new QLabel, "imBackground");
    // The thumbnail is drawn at a fixed 96 x 128, whatever the bitmap's size.
    imBackground->setFixedSize(96, 128);
    imBackground->setScaledContents(true);
    imBackground->setFrameShape(QFrame::Box);
    // Filtered so that a press on the thumbnail opens the script chooser.
    imBackground->installEventFilter(this);
    thumbnail->addWidget(btPrevBackground);
    thumbnail->addWidget(imBackground);
    thumbnail->addWidget(btNextBackground);
    thumbnail->addStretch();
    pf->addRow(thumbnail);
    lbBackgroundHint = Named(new QLabel(QStringLiteral("Clic sur le visuel pour paramètrer")), "lbBackgroundHint");
    pf->addRow(lbBackgroundHint);
    // Without auto-default these buttons would not take Enter away from Publier..., the dialog's
    // default button.
    for (QPushButton* b : {btPrevBackground, btNextBackground, btBackground}) b->setAutoDefault(false);
    connect(btPrevBackground, &QPushButton::clicked, this, [this] {
      // Wraps from index 0 to the last thumbnail, e.g. 0 to 3 with four. ShowBackgroundPreview
      // also clamps, so an empty list still lands on 0.
      ShowBackgroundPreview(shown_ > 0 ? shown_ - 1 : static_cast<int>(thumbnails_.size()) - 1);
    });
    connect(btNextBackground, &QPushButton::clicked, this, [this] {
      // Past the last thumbnail the next press returns to 0, the blank page.
      ShowBackgroundPreview(shown_ + 1 < static_cast<int>(thumbnails_.size()) ? shown_ + 1 : 0);
    });
    connect(btBackground, &QPushButton::clicked, this, [this] {
      // The chooser may rewrite the field; the thumbnail then follows the chosen script's name.
      ChooseScript(edBackground, "pdf*Fond.spr");
      SelectBackgroundByScript(QStringToAnsi(edBackground->text()));
    });
    connect(rbBlank, &QRadioButton::toggled, this, [this](bool on) {
      // Checking Vierge by hand shows the blank thumbnail. The flags keep this from running while
      // Load or ShowBackgroundPreview itself checks the button.
      if (on && !loading_ && !showingBackground_ && !thumbnails_.empty()) ShowBackgroundPreview(0);
    });
    connect(rbScript, &QRadioButton::toggled, this, [this](bool on) {
      // Checking Script by hand shows the thumbnail named after the script in the field, under the
      // same guards.
      if (on && !loading_ && !showingBackground_) SelectBackgroundByScript(QStringToAnsi(edBackground->text()));
    });
    PdfTabs->addTab(pg, QStringLiteral("Page"));
    // Pictures.
    auto* im = Named(new QWidget, "tsPdfImages");
    auto* imf = new QFormLayout(im);
    // Rates run from 0 to 90 in steps of 5. The threshold in kilobytes separates the files that
    // get the first rate from those that get the second.
    seRate1 = Whole("seRate1", 0, 90, 5);
    seThreshold = Whole("seThreshold", 0, 99999, 10);
    seRate2 = Whole("seRate2", 0, 90, 5);
    seZoom = Whole("seZoom", 1, 1000, 5);
    imf->addRow(QStringLiteral("Taux de compression (> à, Ko.)"), seRate1);
    imf->addRow(QStringLiteral("Ko."), seThreshold);
    imf->addRow(QStringLiteral("Taux de compression  pour les autres fichiers."), seRate2);
    imf->addRow(QStringLiteral("Afficher l'image à (% de sa taille d'origine)"), seZoom);
    auto* fitGroup = new QButtonGroup(im);
    rbShrink = Named(new QRadioButton(QStringLiteral("Réduire à la place disponible")), "rbShrink");
    rbCut = Named(new QRadioButton(QStringLiteral("Tronquer à droite")), "rbCut");
    rbReframe = Named(new QRadioButton(QStringLiteral("Recadrer")), "rbReframe");
    for (QRadioButton* r : {rbShrink, rbCut, rbReframe}) {
      fitGroup->addButton(r);
      imf->addRow(r);
    }
    cbGrey = Named(new QCheckBox(QStringLiteral("Incorporer les images en niveau de gris")), "cbGrey");
    imf->addRow(cbGrey);
    // The sample picture as a rate leaves it, and the rate under it.
    imCompression = Named(new QLabel, "imCompression");
    // Two pixels larger than the sample, to leave room for the frame.
    imCompression->setFixedSize(CompressionSample().size() + QSize(2, 2));
    imCompression->setFrameShape(QFrame::Box);
    lbCompression = Named(new QLabel, "lbCompression");
    imf->addRow(imCompression);
    imf->addRow(lbCompression);
    // The preview follows the first rate while it is edited, and the second rate whenever the
    // second rate or the zoom changes. The zoom value itself does not enter the preview.
    connect(seRate1, &QSpinBox::valueChanged, this, [this](int rate) { ShowCompressionPreview(rate); });
    for (QSpinBox* field : {seRate2, seZoom})
      connect(field, &QSpinBox::valueChanged, this, [this] { ShowCompressionPreview(seRate2->value()); });
    PdfTabs->addTab(im, QStringLiteral("Images"));
    // Contents and index.
    auto* ti = Named(new QWidget, "tsPdfTables");
    auto* tf = new QFormLayout(ti);
    edContents = Named(new QLineEdit, "edContents");
    edIndex = Named(new QLineEdit, "edIndex");
    edGlossary = Named(new QLineEdit, "edGlossary");
    btContents = Named(new QPushButton(QStringLiteral("...")), "btContents");
    btIndex = Named(new QPushButton(QStringLiteral("...")), "btIndex");
    btGlossary = Named(new QPushButton(QStringLiteral("...")), "btGlossary");
    const std::pair<QString, std::pair<QLineEdit*, QPushButton*>> tables[] = {
        {QStringLiteral("Table des matières"), {edContents, btContents}},
        {QStringLiteral("Index"), {edIndex, btIndex}},
        {QStringLiteral("Glossaire"), {edGlossary, btGlossary}}};
    // Each row puts the field and its "..." button side by side.
    for (const auto& [label, row] : tables) {
      auto* line = new QHBoxLayout;
      line->addWidget(row.first, 1);
      line->addWidget(row.second);
      row.second->setAutoDefault(false);
      tf->addRow(label, line);
      QLineEdit* field = row.first;
      // The field is captured by value for each row, so each button fills its own field. The empty
      // name filter puts no name filter on the chooser.
      connect(row.second, &QPushButton::clicked, this, [this, field] { ChooseScript(field, {}); });
    }
    PdfTabs->addTab(ti, QStringLiteral("Table et Index"));
    // Protection.
    auto* pr = Named(new QWidget, "tsPdfProtection");
    auto* prl = new QFormLayout(pr);
    edPassword = Named(new QLineEdit, "edPassword");
    edPassword->setEchoMode(QLineEdit::Password);
    prl->addRow(QStringLiteral("Mot de passe"), edPassword);
    cbAllowAll = Named(new QCheckBox(QStringLiteral("Tout autoriser")), "cbAllowAll");
    cbPrintHigh = Named(new QCheckBox(QStringLiteral("Impression haute qualité")), "cbPrintHigh");
    cbPrintLow = Named(new QCheckBox(QStringLiteral("Impression basse qualité")), "cbPrintLow");
    cbCopy = Named(new QCheckBox(QStringLiteral("Copie du contenu")), "cbCopy");
    cbModify = Named(new QCheckBox(QStringLiteral("Modification du contenu")), "cbModify");
    cbAnnotate = Named(new QCheckBox(QStringLiteral("Modification des annotations")), "cbAnnotate");
    for (QCheckBox* b : {cbAllowAll, cbPrintHigh, cbPrintLow, cbCopy, cbModify, cbAnnotate}) prl->addRow(b);
    for (QCheckBox* b : {cbPrintHigh, cbPrintLow, cbCopy, cbModify, cbAnnotate})
      connect(b, &QCheckBox::clicked, this, [this] { PermissionClicked(); });
    PdfTabs->addTab(pr, QStringLiteral("Protection"));
    // These two boxes sit on the outer PDF tab, below the sub-tabs.
    cbCompress = Box(page, l, "cbCompress", QStringLiteral("Compresser le texte"));
    cbRunPdf = Box(page, l, "cbRunPdf", QStringLiteral("Lancer le fichier Pdf après sa compilation"));
    Pages->addTab(page, QStringLiteral("Pdf"));
    // Connected only now, because these handlers touch controls from several sub-tabs, which must
    // all exist first.
    connect(cbPageSize, &QComboBox::currentIndexChanged, this, [this](int i) { PageSizeChanged(i); });
    for (QDoubleSpinBox* s : {seWidth, seHeight})
      connect(s, &QDoubleSpinBox::valueChanged, this, [this] { SizeEdited(); });
    for (QRadioButton* r : {rbPortrait, rbLandscape})
      connect(r, &QRadioButton::toggled, this, [this] { OrientationClicked(); });
  }
  // Below the pages.
  auto* bottom = new QHBoxLayout;
  cbUseFilter = Named(new QCheckBox(QStringLiteral("Utiliser le filtre")), "cbUseFilter");
  cbFilter = Named(new QComboBox, "cbFilter");
  btFilter = Named(new QPushButton(QStringLiteral("Filtrer...")), "btFilter");
  btFilter->setToolTip(QStringLiteral("Gestion des filtres de rubriques"));
  btFilter->setAutoDefault(false);
  btPublish = Named(new QPushButton(QStringLiteral("Publier...")), "btPublish");
  btPublish->setDefault(true);
  btPublish->setIconSize(QSize(32, 32));
  bottom->addWidget(cbUseFilter);
  bottom->addWidget(cbFilter, 1);
  bottom->addWidget(btFilter);
  bottom->addStretch();
  bottom->addWidget(btPublish);
  main->addLayout(bottom);
  connect(btPublish, &QPushButton::clicked, this, &QDialog::accept);
  connect(btFilter, &QPushButton::clicked, this, [this] { FilterClicked(); });
  connect(Pages, &QTabWidget::currentChanged, this, [this](int page) { PageChanging(page); });
  // Default hooks. Each one is a member that can be replaced, and the handlers that call them
  // return early when it is empty.
  InsertScript = [](const std::string& script, const std::string& parameters, const std::string& filter) {
    return ShowInsertScriptDialog(script, parameters, filter);
  };
  // Opens the project's filter editor on the current filter and returns the filter names
  // afterwards. With no project the list is empty and nothing is edited.
  EditFilters = [](const std::string& filter) {
    std::vector<std::string> names;
    TkaskVrProject* project = VrProject();
    if (project == nullptr) return names;
    project->EditFilter(filter);
    TStringList list;
    project->GetCompileFilterNames(&list);
    for (int i = 0; i < list.Count(); ++i) names.push_back(list[i]);
    return names;
  };
  // getOpenFileName returns an empty string on cancel, which BrowseClicked treats as keeping the
  // current path.
  BrowseWorkshop = [this](const std::string& current) {
    const QString file = QFileDialog::getOpenFileName(
        this, QString(), AnsiToQString(current),
        QStringLiteral("compilateur HtmlHelp (hhw.exe);;Acrobat Reader (acrord32.exe)"));
    return QStringToAnsi(file);
  };
  ShowCompressionPreview(seRate1->value());
  PageChanging(Pages->currentIndex());
  // Thumbnails come from the SYSTEM.VRN/SCRIPT subfolder of the work folder. With no work folder
  // the empty path leaves the list empty.
  ListThumbnails(WorkFolder().empty() ? std::string() : IncludeTrailingPathDelimiter(WorkFolder()) + "SYSTEM.VRN/SCRIPT/");
}

// Rebuilds the thumbnail list from the folder's visu-pdf*.bmp files, sorted by path, and shows the
// first one. A missing folder gives an empty list and an empty preview.
void TDlgHyperType::ListThumbnails(const std::string& folder) {
  thumbnails_.clear();
  if (!folder.empty() && DirectoryExists(folder)) {
    TStringList found;
    ListAllFilesMask(IncludeTrailingPathDelimiter(folder), "visu-pdf*.bmp", found);
    for (int i = 0; i < found.Count(); ++i) thumbnails_.push_back(found[i]);
    std::sort(thumbnails_.begin(), thumbnails_.end());
    // The blank page comes first, wherever the listing put it.
    const auto blank = std::find_if(thumbnails_.begin(), thumbnails_.end(), [](const std::string& path) {
      return LowerCase(ExtractFileName(path)) == "visu-pdfvierge.bmp";
    });
    // rotate moves the blank entry to index 0 and shifts the entries before it down one place in
    // sorted order: [a, b, vierge, c] becomes [vierge, a, b, c].
    if (blank != thumbnails_.end()) std::rotate(thumbnails_.begin(), blank, blank + 1);
  }
  ShowBackgroundPreview(0);
}

// Clamps n into the list: 7 with three thumbnails shows index 2, and -1 shows 0. Index 0 counts as
// the blank page; any later index stands for a background script, whose name is written into
// edBackground.
void TDlgHyperType::ShowBackgroundPreview(int n) {
  const int last = static_cast<int>(thumbnails_.size()) - 1;
  shown_ = std::max(0, std::min(n, last));
  imBackground->clear();
  if (last >= 0) imBackground->setPixmap(QPixmap(AnsiToQString(thumbnails_[shown_])));
  // Each arrow is hidden at its end of the list, and both are hidden when the list has at most one
  // entry.
  btPrevBackground->setVisible(shown_ > 0);
  btNextBackground->setVisible(shown_ < last);
  const bool script = shown_ > 0;
  imBackground->setCursor(script ? Qt::PointingHandCursor : Qt::ArrowCursor);
  lbBackgroundHint->setVisible(script);
  if (last < 0) return;
  // Set so that the radio-button handlers ignore the checks made below.
  showingBackground_ = true;
  if (script) {
    // "visu-pdfClassicFond.bmp" shows the script "pdfClassicFond.spr".
    std::string name = ChangeFileExt(ExtractFileName(thumbnails_[shown_]), ".spr");
    // The prefix test ignores case, and exactly the five characters of "visu-" are removed.
    if (LowerCase(name).rfind("visu-", 0) == 0) name.erase(0, 5);
    const std::string field = QStringToAnsi(edBackground->text());
    const std::size_t colon = field.find(':');
    // Keeps the parameters after the first colon. With the field "pdfOld.spr:blue" and the
    // thumbnail visu-pdfNew.bmp, the field becomes "pdfNew.spr:blue". A colon at the very end is
    // dropped.
    if (colon != std::string::npos && colon + 1 < field.size()) name += field.substr(colon);
    edBackground->setText(AnsiToQString(name));
    // During Load the radio buttons are set from the settings instead.
    if (!loading_) rbScript->setChecked(true);
  } else if (!loading_) {
    rbBlank->setChecked(true);
  }
  showingBackground_ = false;
}

// Looks for the thumbnail named after the script part of text, before any colon. For example "
// pdfClassicFond.spr:x" looks for "visu-pdfclassicfond.bmp" anywhere in each lowercased path.
// Every match is shown in turn, so the last one wins. An empty script leaves the preview alone.
void TDlgHyperType::SelectBackgroundByScript(const std::string& text) {
  const std::string script = Trim(text.substr(0, text.find(':')));
  if (script.empty()) return;
  const std::string wanted = LowerCase("visu-" + ChangeFileExt(script, ".bmp"));
  for (int i = 0; i < static_cast<int>(thumbnails_.size()); ++i)
    if (LowerCase(thumbnails_[i]).find(wanted) != std::string::npos) ShowBackgroundPreview(i);
}

// Calls the insert-script hook with the field's script and parameters, split at the first colon,
// and writes back the script the hook returns inside a reference.
void TDlgHyperType::ChooseScript(QLineEdit* field, const std::string& nameFilter) {
  if (!InsertScript) return;
  const std::string text = QStringToAnsi(field->text());
  const std::size_t colon = text.find(':');
  const std::string markup = InsertScript(text.substr(0, colon),
                                          colon == std::string::npos ? std::string() : text.substr(colon + 1), nameFilter);
  // "<<REF(" script ")>>": the field keeps what lies between.
  if (markup.size() < 9 || markup.compare(0, 6, "<<REF(") != 0 || markup.compare(markup.size() - 3, 3, ")>>") != 0)
    return;
  field->setText(AnsiToQString(markup.substr(6, markup.size() - 9)));
}

// Fills every control from s with loading_ raised, so that the handlers reacting to programmatic
// changes stay quiet, and keeps s in kept_ for Read.
void TDlgHyperType::Load(const TOutputTypeSettings& s) {
  loading_ = true;
  kept_ = s;
  cbW95->setChecked(s.Win95);
  cbRunHlp->setChecked(s.RunHlp);
  cbCnt->setChecked(s.MakeCnt);
  cbNoDll->setChecked(s.NoExtensionDll);
  cbVista->setChecked(s.VistaCompatible);
  cbHpj->setChecked(s.KeepHpj);
  cbRtf->setChecked(s.KeepRtf);
  cbMaj->setChecked(s.UpdateHelpContext);
  // setChecked does not emit clicked, so the WinHelp visibility rules are applied here by hand.
  Win95Clicked();

  // Lowered and cut to eight characters, as the typing rules do.
  edStartPage->setText(AnsiToQString(s.StartPage).toLower().left(8));
  // A DocType outside 0 to 3 shows the first document type.
  cbDocType->setCurrentIndex(s.DocType >= 0 && s.DocType <= 3 ? s.DocType : 0);
  rbHtml4->setChecked(true);  // always opens on "HTML 4.0"
  cbTestAfter->setChecked(s.TestAfter);
  cbTidy->setChecked(s.Tidy);
  cbXml->setChecked(s.XmlProlog);
  cbWebContents->setChecked(s.WebContents);
  cbWebIndex->setChecked(s.WebIndex);
  cbMaxRendering->setChecked(s.MaxRendering);
  cbSinglePage->setChecked(s.SinglePage);
  btSeparator->setVisible(s.SinglePage);
  cbWebHelp->setChecked(s.WebHelp);

  cbRunChm->setChecked(s.RunChm);
  // The run-after-compile box is hidden when HhwWorkshop is set.
  cbRunChm->setVisible(!s.HhwWorkshop);
  cbHhContents->setChecked(s.HhContents);
  cbHhIndex->setChecked(s.HhIndex);
  cbHhFull->setChecked(s.HhFullText);
  cbHhNonScroll->setChecked(s.HhNonScroll);
  const QString font = AnsiToQString(s.TocFontName);
  // A stored font that is not installed is added to the list, so it is still shown and saved back.
  // An empty name is not added.
  if (cbTocFont->findText(font) < 0 && !font.isEmpty()) cbTocFont->addItem(font);
  cbTocFont->setCurrentText(font);
  bool number = false;
  const int size = QString::fromStdString(s.TocFontSize).trimmed().toInt(&number);
  // A size that is not a number shows as 0.
  seTocSize->setValue(number ? size : 0);
  // The contents font controls are hidden in profile mode.
  for (QWidget* w : std::initializer_list<QWidget*>{lbTocFont, cbTocFont, lbTocSize, seTocSize})
    w->setVisible(!s.ProfileMode);
  // The workshop's path is shown only when that program is there.
  edHhw->setText(!s.HhwPath.empty() && FileExists(s.HhwPath) ? AnsiToQString(s.HhwPath) : QString());

  rbRtf->setChecked(s.DocRtf);
  rbTxt->setChecked(!s.DocRtf);
  cbDocFixed->setChecked(s.DocNoFixedZone);
  cbDocNum->setChecked(s.DocNumbered);
  cbOpenDoc->setChecked(s.OpenDoc);

  // The stored size is the portrait one; landscape shows it turned.
  landscapeTag_ = false;
  rbPortrait->setChecked(true);
  // Smaller side as width, larger as height: a stored 2970 x 2100 shows as 21.00 x 29.70.
  seWidth->setValue(std::min(s.PdfWidth, s.PdfHeight) / 100.0);
  seHeight->setValue(std::max(s.PdfWidth, s.PdfHeight) / 100.0);
  // Selects the matching preset without letting PageSizeChanged write the sizes back.
  SelectPageSizeItem(s.PdfWidth, s.PdfHeight);
  loading_ = false;
  // With PdfLandscape this check runs OrientationClicked, which swaps the fields, so 21.00 x 29.70
  // shows as 29.70 x 21.00 and landscapeTag_ becomes true.
  if (s.PdfLandscape) rbLandscape->setChecked(true);
  loading_ = true;
  seTop->setValue(s.PdfTop / 100.0);
  seBottom->setValue(s.PdfBottom / 100.0);
  seLeft->setValue(s.PdfLeft / 100.0);
  seRight->setValue(s.PdfRight / 100.0);
  (s.PdfBackgroundChoice == 0 ? rbBlank : s.PdfBackgroundChoice == 1 ? rbTopics : rbScript)->setChecked(true);
  edBackground->setText(AnsiToQString(s.PdfBackgroundScript));
  // Shows the blank thumbnail first, then, for a script background, the thumbnail named after the
  // stored script. With loading_ raised neither call touches the radio buttons.
  ShowBackgroundPreview(0);
  if (s.PdfBackgroundChoice == 2) SelectBackgroundByScript(s.PdfBackgroundScript);
  seRate1->setValue(s.PdfRate1);
  seThreshold->setValue(s.PdfThreshold);
  seRate2->setValue(s.PdfRate2);
  seZoom->setValue(s.PdfZoom);
  (s.PdfImageFit == 0 ? rbShrink : s.PdfImageFit == 2 ? rbReframe : rbCut)->setChecked(true);
  cbGrey->setChecked(s.PdfGrey);
  edContents->setText(AnsiToQString(s.PdfContents));
  edIndex->setText(AnsiToQString(s.PdfIndex));
  edGlossary->setText(AnsiToQString(s.PdfGlossary));
  edPassword->setText(AnsiToQString(s.PdfPassword));
  cbAllowAll->setChecked(s.PdfAllowAll);
  cbPrintHigh->setChecked(s.PdfPrintHigh);
  cbPrintLow->setChecked(s.PdfPrintLow);
  cbCopy->setChecked(s.PdfCopy);
  cbModify->setChecked(s.PdfModify);
  cbAnnotate->setChecked(s.PdfAnnotate);
  cbCompress->setChecked(s.PdfCompress);
  cbRunPdf->setChecked(s.PdfRun);
  // Tab 3 is Protection, by the order in which the PDF sub-tabs are added.
  PdfTabs->setTabVisible(3, s.PdfProtectionTab);

  cbFilter->clear();
  for (const std::string& f : s.Filters) cbFilter->addItem(AnsiToQString(f));
  const int filter = cbFilter->findText(AnsiToQString(s.Filter));
  // A stored filter that is not in the list selects the first entry.
  cbFilter->setCurrentIndex(filter >= 0 ? filter : 0);
  profileMode_ = s.ProfileMode;
  if (s.ProfileMode) {
    // In profile mode the button saves the profile, so it shows the save text and the disk
    // picture.
    btPublish->setText(AnsiToQString(MsgSave()));
    btPublish->setIcon(ProfilePicture());
  }
  // currentChanged fires only if the index changes, so PageChanging is called again explicitly to
  // set the icon.
  Pages->setCurrentIndex(s.Page);
  PageChanging(Pages->currentIndex());
  ShowCompressionPreview(seRate1->value());
  loading_ = false;
}

// Starts from kept_, so settings with no control, and the separator edited into kept_, pass
// through. Each field with a control is then overwritten from it.
void TDlgHyperType::Read(TOutputTypeSettings& s) const {
  s = kept_;
  s.Page = Pages->currentIndex();
  s.Win95 = cbW95->isChecked();
  s.RunHlp = cbRunHlp->isChecked();
  // The contents file is only requested for the Windows 95 format, whatever the box says.
  s.MakeCnt = cbW95->isChecked() && cbCnt->isChecked();
  s.NoExtensionDll = cbNoDll->isChecked();
  s.VistaCompatible = cbVista->isChecked();
  s.KeepHpj = cbHpj->isChecked();
  s.KeepRtf = cbRtf->isChecked();
  s.UpdateHelpContext = cbMaj->isChecked();

  s.StartPage = QStringToAnsi(edStartPage->text().toLower().left(8));
  s.DocType = std::max(cbDocType->currentIndex(), 0);
  // Netscape gives 0, HTML 4.0 gives 3, and anything else, HTML 2 included, gives 1.
  s.HtmlLevelChoice = rbNetscape->isChecked() ? 0 : rbHtml4->isChecked() ? 3 : 1;
  s.TestAfter = cbTestAfter->isChecked();
  s.Tidy = cbTidy->isChecked();
  s.XmlProlog = cbXml->isChecked();
  s.WebContents = cbWebContents->isChecked();
  s.WebIndex = cbWebIndex->isChecked();
  s.MaxRendering = cbMaxRendering->isChecked();
  s.SinglePage = cbSinglePage->isChecked();
  s.WebHelp = cbWebHelp->isChecked();

  s.RunChm = cbRunChm->isChecked();
  s.HhContents = cbHhContents->isChecked();
  s.HhIndex = cbHhIndex->isChecked();
  s.HhFullText = cbHhFull->isChecked();
  s.HhNonScroll = cbHhNonScroll->isChecked();
  s.TocFontName = QStringToAnsi(cbTocFont->currentText());
  // Written as a decimal string, e.g. 12 becomes "12".
  s.TocFontSize = std::to_string(seTocSize->value());
  // A path the field does not show (its program is not there) is kept as stored.
  if (!edHhw->text().isEmpty()) s.HhwPath = QStringToAnsi(edHhw->text());

  s.DocRtf = rbRtf->isChecked();
  s.DocNoFixedZone = cbDocFixed->isChecked();
  s.DocNumbered = cbDocNum->isChecked();
  s.OpenDoc = cbOpenDoc->isChecked();

  // Without a selected entry (-1) the page size is stored as 0.
  s.PdfPageSize = std::max(cbPageSize->currentIndex(), 0);
  s.PdfLandscape = rbLandscape->isChecked();
  // Kept as the portrait width and height, whatever the orientation shows.
  const int w = Hundredths(seWidth), h = Hundredths(seHeight);
  // A landscape 29.70 x 21.00 is stored as width 2100 and height 2970, with PdfLandscape telling
  // the orientation.
  s.PdfWidth = std::min(w, h);
  s.PdfHeight = std::max(w, h);
  s.PdfTop = Hundredths(seTop);
  s.PdfBottom = Hundredths(seBottom);
  s.PdfLeft = Hundredths(seLeft);
  s.PdfRight = Hundredths(seRight);
  s.PdfBackgroundChoice = rbBlank->isChecked() ? 0 : rbTopics->isChecked() ? 1 : 2;
  // PdfBlank repeats the blank choice as a separate flag.
  s.PdfBlank = s.PdfBackgroundChoice == 0;
  s.PdfBackgroundScript = QStringToAnsi(edBackground->text());
  s.PdfRate1 = seRate1->value();
  s.PdfThreshold = seThreshold->value();
  s.PdfRate2 = seRate2->value();
  s.PdfZoom = seZoom->value();
  s.PdfImageFit = rbShrink->isChecked() ? 0 : rbReframe->isChecked() ? 2 : 1;
  s.PdfGrey = cbGrey->isChecked();
  s.PdfContents = QStringToAnsi(edContents->text());
  s.PdfIndex = QStringToAnsi(edIndex->text());
  s.PdfGlossary = QStringToAnsi(edGlossary->text());
  s.PdfPassword = QStringToAnsi(edPassword->text());
  s.PdfAllowAll = cbAllowAll->isChecked();
  s.PdfPrintHigh = cbPrintHigh->isChecked();
  s.PdfPrintLow = cbPrintLow->isChecked();
  s.PdfCopy = cbCopy->isChecked();
  s.PdfModify = cbModify->isChecked();
  s.PdfAnnotate = cbAnnotate->isChecked();
  s.PdfCompress = cbCompress->isChecked();
  s.PdfRun = cbRunPdf->isChecked();
  // The filter is stored by its shown text, "(vide)" included.
  s.Filter = QStringToAnsi(cbFilter->currentText());
}

// Selects the preset the free function finds for w x h, with loading_ raised so that
// PageSizeChanged does not write the sizes back. The previous flag is restored, so inside Load it
// stays raised.
void TDlgHyperType::SelectPageSizeItem(int w, int h) {
  const bool was = loading_;
  loading_ = true;
  cbPageSize->setCurrentIndex(::SelectPageSizeItem(w, h));
  loading_ = was;
}

// Unchecking the Windows 95 format hides the run and contents options and clears the contents box,
// so turning the format back on does not bring it back ticked.
void TDlgHyperType::Win95Clicked() {
  const bool on = cbW95->isChecked();
  cbRunHlp->setVisible(on);
  if (!on) cbCnt->setChecked(false);
  cbCnt->setVisible(on);
}

// Applies a preset's size in centimetres, swapped when the page is landscape: a preset of 2100 x
// 2970 hundredths shows as 29.70 x 21.00 in landscape. loading_ keeps SizeEdited from reselecting
// the list while both fields change.
void TDlgHyperType::PageSizeChanged(int index) {
  if (loading_) return;
  const auto& items = PageSizeItems();
  if (index < 0 || index >= 9) return;  // the custom size keeps what is typed
  loading_ = true;
  double w = items[index].Width / 100.0, h = items[index].Height / 100.0;
  if (landscapeTag_) std::swap(w, h);
  seWidth->setValue(w);
  seHeight->setValue(h);
  loading_ = false;
}

// A typed size reselects the list through SelectPageSizeItem. This is skipped while code sets the
// sizes.
void TDlgHyperType::SizeEdited() {
  if (loading_) return;
  SelectPageSizeItem(Hundredths(seWidth), Hundredths(seHeight));
}

// Updates the picture on every toggle, but swaps width and height only when the orientation really
// changes, as landscapeTag_ records. toggled fires for both buttons of a switch, and the tag makes
// sure there is only one swap per change.
void TDlgHyperType::OrientationClicked() {
  const bool landscape = rbLandscape->isChecked();
  imOrientation->setPixmap(OrientationPicture(landscape));
  if (landscape == landscapeTag_) return;
  // The swap runs with loading_ raised, so that SizeEdited does not reselect the list between the
  // two assignments.
  const bool was = loading_;
  loading_ = true;
  const double w = seWidth->value();
  seWidth->setValue(seHeight->value());
  seHeight->setValue(w);
  landscapeTag_ = landscape;
  loading_ = was;
}

// Checking or unchecking any single permission clears Tout autoriser; the individual boxes keep
// their own states.
void TDlgHyperType::PermissionClicked() { cbAllowAll->setChecked(false); }

void TDlgHyperType::PageChanging(int page) {
  // Negative indexes, as currentChanged reports when no tab exists, are ignored.
  if (page < 0) return;
  // In profile mode the button keeps the profile's picture.
  if (!profileMode_) btPublish->setIcon(OutputPicture(page));
  if (page == otWinHelp) btPublish->setEnabled(true);
}

// Edits the current filter through the hook, then rebuilds the list with "(vide)" first followed
// by the returned names. The edited filter is reselected by its text, or "(vide)" if it is gone.
void TDlgHyperType::FilterClicked() {
  if (!EditFilters) return;
  const QString edited = cbFilter->currentText();
  const std::vector<std::string> names = EditFilters(QStringToAnsi(edited));
  cbFilter->clear();
  cbFilter->addItem(QStringLiteral("(vide)"));
  for (const std::string& name : names) cbFilter->addItem(AnsiToQString(name));
  const int at = cbFilter->findText(edited);
  cbFilter->setCurrentIndex(at >= 0 ? at : 0);
}

void TDlgHyperType::BrowseClicked() {
  if (!BrowseWorkshop) return;
  const std::string file = BrowseWorkshop(QStringToAnsi(edHhw->text()));
  // An empty answer keeps the current path.
  if (!file.empty()) edHhw->setText(AnsiToQString(file));
}

void TDlgHyperType::ShowCompressionPreview(int rate) {
  // The sample is recompressed on each change, so the picture and the label always show the same
  // rate.
  imCompression->setPixmap(QPixmap::fromImage(CompressImageToJpeg(CompressionSample(), rate)));
  lbCompression->setText(QStringLiteral("Taux de compression %1 %").arg(rate));
}

QImage TDlgHyperType::CompressionSample() {
  // Smooth gradients, a sharp edge and thin lines: what a JPEG rate spoils
  // first.
  static const QImage sample = [] {
    QImage image(160, 100, QImage::Format_RGB32);
    QPainter p(&image);
    QLinearGradient sky(0, 0, 160, 0);
    sky.setColorAt(0, QColor(200, 30, 30));
    sky.setColorAt(0.5, QColor(30, 160, 60));
    sky.setColorAt(1, QColor(30, 60, 200));
    p.fillRect(0, 0, 160, 60, sky);
    QLinearGradient ground(0, 60, 0, 100);
    ground.setColorAt(0, Qt::white);
    ground.setColorAt(1, Qt::black);
    p.fillRect(0, 60, 160, 40, ground);
    p.setRenderHint(QPainter::Antialiasing);
    p.setBrush(QColor(250, 220, 40));
    p.setPen(QPen(Qt::black, 1));
    p.drawEllipse(QPointF(120, 30), 18, 18);
    for (int i = 0; i < 6; ++i) p.drawLine(8, 8 + i * 8, 70, 8 + i * 8);
    return image;
  }();
  return sample;
}

namespace {
// A sheet with a folded corner, a coloured band and a short name on it.
QPixmap Sheet(const QColor& band, const QString& name, int width = 24, int height = 30) {
  QPixmap picture(32, 32);
  picture.fill(Qt::transparent);
  QPainter p(&picture);
  p.setRenderHint(QPainter::Antialiasing);
  // Centres the sheet: the default 24 x 30 starts at (4, 1), and a landscape 30 x 22 at (1, 5).
  const qreal left = (32 - width) / 2.0, top = (32 - height) / 2.0, fold = 7;
  QPainterPath sheet;
  sheet.moveTo(left, top);
  sheet.lineTo(left + width - fold, top);
  sheet.lineTo(left + width, top + fold);
  sheet.lineTo(left + width, top + height);
  sheet.lineTo(left, top + height);
  sheet.closeSubpath();
  p.setPen(QPen(QColor(90, 90, 90), 1));
  p.setBrush(Qt::white);
  p.drawPath(sheet);
  p.drawLine(QPointF(left + width - fold, top), QPointF(left + width - fold, top + fold));
  p.drawLine(QPointF(left + width - fold, top + fold), QPointF(left + width, top + fold));
  if (!name.isEmpty()) {
    // The band starts 13 pixels above the foot and is 10 pixels high, overhanging the sheet by 3
    // pixels on each side.
    const QRectF strip(left - 3, top + height - 13, width + 6, 10);
    p.setPen(Qt::NoPen);
    p.setBrush(band);
    p.drawRoundedRect(strip, 2, 2);
    QFont font = p.font();
    font.setPixelSize(8);
    font.setBold(true);
    p.setFont(font);
    p.setPen(Qt::white);
    p.drawText(strip, Qt::AlignCenter, name);
  }
  return picture;
}
}  // namespace

// One labelled sheet per output tab. Any other index gives an empty pixmap, which leaves the
// button without an icon.
QPixmap TDlgHyperType::OutputPicture(int page) {
  switch (page) {
    case otWinHelp: return Sheet(QColor(190, 150, 0), QStringLiteral("HLP"));
    case otWeb: return Sheet(QColor(20, 110, 200), QStringLiteral("HTML"));
    case otHtmlHelp: return Sheet(QColor(120, 60, 160), QStringLiteral("CHM"));
    case otPrinted: return Sheet(QColor(30, 70, 140), QStringLiteral("RTF"));
    case otPdf: return Sheet(QColor(200, 30, 30), QStringLiteral("PDF"));
    default: return {};
  }
}

QPixmap TDlgHyperType::ProfilePicture() {
  // A disk: the profile's settings are saved.
  QPixmap picture(32, 32);
  picture.fill(Qt::transparent);
  QPainter p(&picture);
  p.setRenderHint(QPainter::Antialiasing);
  p.setPen(QPen(QColor(40, 40, 60), 1));
  p.setBrush(QColor(50, 90, 160));
  p.drawRoundedRect(QRectF(4, 4, 24, 24), 3, 3);
  p.setBrush(Qt::white);
  p.drawRect(QRectF(9, 5, 14, 9));
  p.setBrush(QColor(200, 200, 210));
  p.drawRect(QRectF(10, 18, 12, 9));
  return picture;
}

QPixmap TDlgHyperType::OrientationPicture(bool landscape) {
  // The orientation is shown by the sheet's proportions alone, with no band: 30 x 22 for landscape
  // and 22 x 30 for portrait.
  return landscape ? Sheet(QColor(), QString(), 30, 22) : Sheet(QColor(), QString(), 22, 30);
}

bool TDlgHyperType::eventFilter(QObject* watched, QEvent* event) {
  // A click on a background other than the blank one chooses its script.
  if (watched == imBackground && event->type() == QEvent::MouseButtonPress && shown_ > 0) {
    // Same steps as the "..." button: choose the script, then show the thumbnail that matches it.
    ChooseScript(edBackground, "pdf*Fond.spr");
    SelectBackgroundByScript(QStringToAnsi(edBackground->text()));
    return true;
  }
  // Enter in the background script field neither closes nor inserts.
  if (watched == edBackground && event->type() == QEvent::KeyPress) {
    const int key = static_cast<QKeyEvent*>(event)->key();
    if (key == Qt::Key_Return || key == Qt::Key_Enter) return true;
  }
  // Every other event, presses on the blank thumbnail included, goes on to the normal handling.
  return QDialog::eventFilter(watched, event);
}

// A single separator field with Valider and Annuler. EditWebSeparator fills the field and reads it
// back.
TDlgWebSepare::TDlgWebSepare(QWidget* parent) : QDialog(parent) {
  setObjectName("DlgWebSepare");
  setWindowTitle(QStringLiteral("Séparation des rubriques HTML groupées"));
  auto* l = new QVBoxLayout(this);
  l->addWidget(new QLabel(QStringLiteral("Marque de séparation")));
  edSeparator = Named(new QLineEdit, "edSeparator");
  l->addWidget(edSeparator);
  l->addWidget(new QLabel(QStringLiteral("Pour un tag pur HTML, utilisez une balise de la forme : <<WEB(HR)>>")));
  auto* buttons = new QHBoxLayout;
  btObjects = Named(new QPushButton(QStringLiteral("Objets...")), "btObjects");
  btOk = Named(new QPushButton(QStringLiteral("Valider")), "btOk");
  btCancel = Named(new QPushButton(QStringLiteral("Annuler")), "btCancel");
  buttons->addWidget(btObjects);
  buttons->addStretch();
  buttons->addWidget(btOk);
  buttons->addWidget(btCancel);
  l->addLayout(buttons);
  // Stand-in: the main window's object chooser does not exist yet; the
  // button stays, disabled, so that nothing pretends to insert an object.
  btObjects->setEnabled(false);
  connect(btOk, &QPushButton::clicked, this, &QDialog::accept);
  connect(btCancel, &QPushButton::clicked, this, &QDialog::reject);
}

// The separator is changed in place only when the author validates; on Annuler it stays as it was.
bool EditWebSeparator(QWidget* owner, std::string& separator) {
  TDlgWebSepare dialog(owner);
  dialog.edSeparator->setText(AnsiToQString(separator));
  if (dialog.exec() != QDialog::Accepted) return false;
  separator = QStringToAnsi(dialog.edSeparator->text());
  return true;
}

bool TDialogPublishCommandView::ShowOutputTypeDialog(TOutputTypeSettings& settings) {
  // Parented to the active window, so the dialog is modal over whatever window started the
  // publication.
  TDlgHyperType dialog(QApplication::activeWindow());
  dialog.Load(settings);
  bool accepted;
  // When Autofill is set, it drives the loaded dialog in place of exec, and its answer counts as
  // acceptance.
  if (Autofill) accepted = Autofill(dialog);
  else accepted = dialog.exec() == QDialog::Accepted;
  // Refused, only the protection settings count; read them all the same.
  dialog.Read(settings);
  return accepted;
}

// Without AutofillLanguages the ordinary language chooser runs. With it, the hook drives the
// dialog, and the call succeeds only when the hook answers true and at least one language is
// chosen; otherwise chosen is emptied.
bool TDialogPublishCommandView::ChooseLanguages(const std::vector<TPublishLanguage>& languages,
                                                const std::string& current, TColor outdatedColour,
                                                std::vector<std::string>& chosen) {
  std::vector<TLanguageChoice> choices;
  for (const TPublishLanguage& language : languages) choices.push_back({language.Name, language.Outdated});
  if (!AutofillLanguages) return ChooseLanguagesToPublish(QApplication::activeWindow(), choices, current, outdatedColour, chosen);
  TFChoixCompilLang dialog(QApplication::activeWindow(), choices, current, outdatedColour);
  const bool published = AutofillLanguages(dialog) && !dialog.Chosen().empty();
  chosen = published ? dialog.Chosen() : std::vector<std::string>();
  return published;
}

void TDialogPublishCommandView::ShowMessage(const std::string& text) { ShowMessageDlg(text, mtInformation, mbOK); }

void TDialogPublishCommandView::SetBusyCursor(bool busy) {
  // Override cursors stack in Qt, so each true call pushes one wait cursor and needs its own false
  // call. Restoring only when a cursor is set keeps an extra false call from acting on an empty
  // stack.
  if (busy) QApplication::setOverrideCursor(Qt::WaitCursor);
  else if (QApplication::overrideCursor() != nullptr) QApplication::restoreOverrideCursor();
}
