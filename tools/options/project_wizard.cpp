/*
 * Project creation wizard and the conversion of its choices into the new project's settings.
 * TAssistantProjet is a stack of pages: page 0 picks the kind, then Suivant opens that kind's page
 * (online help, web site or slide show) and a second Suivant closes with 1; Annuler and Escape
 * close with 2. The selected kind, help structure and the two colours are kept in members, while
 * the other choices stay in the widgets until Choices reads every page into a TWizardChoices.
 * WizardResult then turns those choices into header and footer markup, colours, theme, slides and
 * the NoSource list. The web components and their pictures come from projet-wizard.ini in the
 * system folder, and Ts5Vue shows a slide theme's bitmap.
 */
#include "tools/options/project_wizard.h"

#include <QCheckBox>
#include <QComboBox>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QListWidget>
#include <QPainter>
#include <QPixmap>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QSpinBox>
#include <QStackedWidget>
#include <QToolButton>
#include <QVBoxLayout>

#include "objects/dialogs/colour_dialog.h"
#include "services/files/file_routines.h"
#include "services/files/paths.h"
#include "services/ini/ini_file.h"
#include "services/text/qtext.h"
#include "services/text/string_routines.h"
#include "services/toolbox/help_topics.h"
#include "services/windows/message_box.h"
#include "topic/display/object_drawing.h"

// Each enabled part adds a "key=value," entry, and id-Content always closes the list. Example:
// header and left column at 170, elastic width:
// "<<REF(html-layout.spr:HeaderContent=header,LeftContent=colleft,LeftWidth=170,id-Content=content)>>".
std::string WebLayoutHeader(const TWizardChoices& c) {
  std::string text = "<<REF(html-layout.spr:";
  if (c.Header) text += "HeaderContent=header,";
  if (c.Footer) text += "FooterContent=footer,";
  if (c.Left) text += "LeftContent=colleft,LeftWidth=" + std::to_string(c.LeftWidth) + ",";
  if (c.Right) text += "RightContent=colright,RightWidth=" + std::to_string(c.RightWidth) + ",";
  if (c.FixedWidth) text += "Width=" + std::to_string(c.PageWidth) + ",";
  return text + "id-Content=content)>>";
}

// Colours are copied for every kind; header, footer, theme, slides and components depend only on
// the kind.
TWizardResult WizardResult(const TWizardChoices& c) {
  TWizardResult r;
  r.FixedZone = c.BandColour;
  r.ScrollingZone = c.ContentColour;
  std::string components;
  switch (c.Kind) {
    case TWizardChoices::OnlineHelp:
      if (c.Classic) {
        r.Header = "<<REF(ClassicTopFooter.spr)>>";
      } else {
        // The non-classic structure also has a bottom footer, emitted only inside the _HTMLHELP_
        // condition.
        r.Header = "<<REF(topfixedfooter.spr)>>";
        r.Footer = "<<#IF(_HTMLHELP_)>><<REF(bottomfixedfooter.spr)>><<#END>>";
      }
      break;
    case TWizardChoices::WebSite:
      r.Header = WebLayoutHeader(c);
      r.Footer = "<<REF(html-layout-end.spr)>>";
      // Each checked component's INI value becomes one CRLF-terminated line.
      for (const std::string& line : c.Components) components += line + "\r\n";
      break;
    case TWizardChoices::SlideShow:
      r.Theme = c.Theme;
      r.Slides = c.Slides;
      break;
  }
  // For a slide show, the text is "s5.spr" plus CRLF. For a web site with components a.spr and
  // b.spr, it is CRLF, "a.spr", CRLF, "b.spr", CRLF before Trim. For online help, only a lone CRLF
  // goes into Trim.
  r.NoSource = Trim((c.Kind == TWizardChoices::SlideShow ? std::string("s5.spr") : std::string()) + "\r\n" + components);
  return r;
}

namespace {

constexpr TColor kSelectedColour = 0x1E34D2;  // red $D2, green $34, blue $1E

// The checked state, bold font and colours all follow the selection. SelectStructure later
// replaces this style sheet on its own two panels but keeps the checked state and the font.
void PaintPanel(QPushButton* b, bool selected) {
  b->setChecked(selected);
  QFont f = b->font();
  f.setBold(selected);
  b->setFont(f);
  b->setStyleSheet(selected ? QStringLiteral("QPushButton{background:%1;color:white;}").arg(ToQColor(kSelectedColour).name())
                            : QStringLiteral("QPushButton{background:white;color:black;}"));
}

// A checkable button used as a selectable tile; its parent widget owns it.
QPushButton* Panel(QWidget* parent, const char* name, const char* caption) {
  auto* b = new QPushButton(QString::fromUtf8(caption), parent);
  b->setObjectName(QString::fromLatin1(name));
  b->setCheckable(true);
  b->setMinimumSize(150, 90);
  return b;
}

}  // namespace

TAssistantProjet::TAssistantProjet(QWidget* owner, const std::string& systemFolder)
    : QDialog(owner), systemFolder_(IncludeTrailingPathDelimiter(systemFolder)) {
  setObjectName(QStringLiteral("AssistantProjet"));
  setWindowTitle(QStringLiteral("Assistant création de projet"));
  const std::string iniPath = systemFolder_ + "projet-wizard.ini";
  // The INI is opened only when the file exists; otherwise it gets an empty name.
  ini_ = std::make_unique<TIniFile32>(FileExists(iniPath) ? iniPath : std::string());

  auto* layout = new QVBoxLayout(this);
  // Page order matters: SuivantClick and PrecedentClick switch pages by index 0 to 3.
  Notebook = new QStackedWidget(this);
  Notebook->setObjectName(QStringLiteral("Notebook"));
  layout->addWidget(Notebook);

  // Page 0: the kind.
  auto* page0 = new QWidget(Notebook);
  auto* l0 = new QVBoxLayout(page0);
  auto* kinds = new QHBoxLayout();
  aide = Panel(page0, "aide", "Aide en ligne");
  web = Panel(page0, "web", "Site Web");
  s5 = Panel(page0, "s5", "Présentation S5");
  kinds->addWidget(aide);
  kinds->addWidget(web);
  kinds->addWidget(s5);
  l0->addLayout(kinds);
  info = new QLabel(page0);
  info->setObjectName(QStringLiteral("info"));
  info->setWordWrap(true);
  l0->addWidget(info);
  auto* note = new QLabel(QStringLiteral("Quel que soit son type, un projet peut ensuite être publié dans tous les formats."), page0);
  note->setWordWrap(true);
  l0->addWidget(note);
  Notebook->addWidget(page0);
  // Choices casts kind_ straight to TKind, so 0, 1 and 2 must follow that enum's order.
  connect(aide, &QPushButton::clicked, this, [this] { SelectKind(0); });
  connect(web, &QPushButton::clicked, this, [this] { SelectKind(1); });
  connect(s5, &QPushButton::clicked, this, [this] { SelectKind(2); });

  // Page 1: online help.
  auto* page1 = new QWidget(Notebook);
  auto* l1 = new QVBoxLayout(page1);
  auto* structures = new QHBoxLayout();
  aideclassic = Panel(page1, "aideclassic", "Classique");
  aidehw = Panel(page1, "aidehw", "Aide Varnel");
  structures->addWidget(aideclassic);
  structures->addWidget(aidehw);
  l1->addLayout(structures);
  aide_couleur_1 = new QPushButton(QStringLiteral("Couleur du bandeau..."), page1);
  aide_couleur_1->setObjectName(QStringLiteral("aide_couleur_1"));
  aide_couleur_2 = new QPushButton(QStringLiteral("Couleur du contenu principal..."), page1);
  aide_couleur_2->setObjectName(QStringLiteral("aide_couleur_2"));
  l1->addWidget(aide_couleur_1);
  l1->addWidget(aide_couleur_2);
  Notebook->addWidget(page1);
  connect(aideclassic, &QPushButton::clicked, this, [this] { SelectStructure(true); });
  connect(aidehw, &QPushButton::clicked, this, [this] { SelectStructure(false); });
  // The colour dialog opens on the current colour, and only a confirmed choice replaces it. The
  // structure previews are repainted in either case so that they show the band and content
  // colours.
  auto pick = [this](TColor& colour) {
    TkaskColor dialog(this);
    dialog.SetColor(colour);
    if (dialog.Execute()) colour = dialog.GetColor();
    SelectStructure(classic_);
  };
  connect(aide_couleur_1, &QPushButton::clicked, this, [this, pick] { pick(band_); });
  connect(aide_couleur_2, &QPushButton::clicked, this, [this, pick] { pick(content_); });

  // Page 2: web site.
  auto* page2 = new QWidget(Notebook);
  auto* l2 = new QVBoxLayout(page2);
  // Every layout part starts checked.
  auto box = [page2](const char* name, const char* caption) {
    auto* c = new QCheckBox(QString::fromUtf8(caption), page2);
    c->setObjectName(QString::fromLatin1(name));
    c->setChecked(true);
    return c;
  };
  // Widths run from 0 to 4000 in steps of 10.
  auto spin = [page2](const char* name, int value) {
    auto* s = new QSpinBox(page2);
    s->setObjectName(QString::fromLatin1(name));
    s->setRange(0, 4000);
    s->setSingleStep(10);
    s->setValue(value);
    return s;
  };
  header = box("header", "En-tête");
  cleft = box("cleft", "Colonne gauche");
  cright = box("cright", "Colonne droite");
  footer = box("footer", "Pied de page");
  wleft = spin("wleft", 170);
  wright = spin("wright", 170);
  // Elastic is the default, so FixedWidth stays false unless Fixe is chosen.
  webelastic = new QRadioButton(QStringLiteral("Elastique"), page2);
  webelastic->setObjectName(QStringLiteral("webelastic"));
  webelastic->setChecked(true);
  webfixe = new QRadioButton(QStringLiteral("Fixe"), page2);
  webfixe->setObjectName(QStringLiteral("webfixe"));
  lwidth = spin("lwidth", 730);
  auto* row1 = new QHBoxLayout();
  for (QWidget* w : {static_cast<QWidget*>(header), static_cast<QWidget*>(footer)}) row1->addWidget(w);
  auto* row2 = new QHBoxLayout();
  for (QWidget* w : {static_cast<QWidget*>(cleft), static_cast<QWidget*>(wleft), static_cast<QWidget*>(cright),
                     static_cast<QWidget*>(wright)})
    row2->addWidget(w);
  auto* row3 = new QHBoxLayout();
  for (QWidget* w : {static_cast<QWidget*>(webelastic), static_cast<QWidget*>(webfixe), static_cast<QWidget*>(lwidth)})
    row3->addWidget(w);
  l2->addLayout(row1);
  l2->addLayout(row2);
  l2->addLayout(row3);
  layoutPreview = new QLabel(page2);
  layoutPreview->setObjectName(QStringLiteral("layoutPreview"));
  layoutPreview->setFixedSize(200, 120);
  l2->addWidget(layoutPreview);
  horscontenu = new QListWidget(page2);
  horscontenu->setObjectName(QStringLiteral("horscontenu"));
  l2->addWidget(horscontenu);
  propertyPicture = new QLabel(page2);
  propertyInfo = new QLabel(page2);
  propertyInfo->setWordWrap(true);
  l2->addWidget(propertyPicture);
  l2->addWidget(propertyInfo);
  Notebook->addWidget(page2);
  // Each key of web.proprietes becomes an unchecked checkable item. Its value in that section is
  // what Choices adds to Components, while web.proprietes.bmp and web.proprietes.info give its
  // picture and description.
  TStringList keys;
  ini_->ReadSection("web.proprietes", keys);
  for (int i = 0; i < keys.Count(); ++i) {
    auto* item = new QListWidgetItem(AnsiToQString(keys[i]), horscontenu);
    item->setFlags(item->flags() | Qt::ItemIsUserCheckable);
    item->setCheckState(Qt::Unchecked);
  }
  // The preview is redrawn whenever a part or the width mode changes.
  for (QCheckBox* c : {header, cleft, cright, footer}) connect(c, &QCheckBox::toggled, this, [this] { RefreshLayoutPreview(); });
  for (QRadioButton* r : {webelastic, webfixe}) connect(r, &QRadioButton::toggled, this, [this] { RefreshLayoutPreview(); });
  connect(horscontenu, &QListWidget::currentRowChanged, this, [this](int row) { ShowProperty(row); });

  // Page 3: slide show.
  auto* page3 = new QWidget(Notebook);
  auto* l3 = new QVBoxLayout(page3);
  auto* themeRow = new QHBoxLayout();
  css = new QComboBox(page3);
  css->setObjectName(QStringLiteral("css"));
  preview = new QToolButton(page3);
  preview->setObjectName(QStringLiteral("preview"));
  preview->setText(QStringLiteral("..."));
  preview->setToolTip(QStringLiteral("Aperçu..."));
  // The preview button stays disabled until ThemeChange finds the theme's bitmap.
  preview->setEnabled(false);
  themeRow->addWidget(css);
  themeRow->addWidget(preview);
  l3->addLayout(themeRow);
  l3->addWidget(new QLabel(QStringLiteral("Diapositives (une par ligne)"), page3));
  slide = new QPlainTextEdit(page3);
  slide->setObjectName(QStringLiteral("slide"));
  l3->addWidget(slide);
  Notebook->addWidget(page3);
  connect(css, &QComboBox::currentIndexChanged, this, [this] { ThemeChange(); });
  connect(preview, &QToolButton::clicked, this, [this] {
    // The viewer gets the theme's .css path and loads the .bmp of the same name.
    Ts5Vue view(this, systemFolder_ + "s5/" + QStringToAnsi(css->currentText()));
    view.exec();
  });

  // The buttons.
  auto* buttons = new QHBoxLayout();
  precedent = new QPushButton(QStringLiteral("Précédent"), this);
  precedent->setObjectName(QStringLiteral("precedent"));
  precedent->setEnabled(false);
  suivant = new QPushButton(QStringLiteral("Suivant"), this);
  suivant->setObjectName(QStringLiteral("suivant"));
  suivant->setDefault(true);
  annuler = new QPushButton(QStringLiteral("Annuler"), this);
  annuler->setObjectName(QStringLiteral("annuler"));
  aideButton = new QPushButton(QStringLiteral("Aide"), this);
  aideButton->setObjectName(QStringLiteral("aideButton"));
  buttons->addStretch();
  for (QPushButton* b : {precedent, suivant, annuler, aideButton}) buttons->addWidget(b);
  layout->addLayout(buttons);
  connect(suivant, &QPushButton::clicked, this, [this] { SuivantClick(); });
  connect(precedent, &QPushButton::clicked, this, [this] { PrecedentClick(); });
  // Cancelling uses 2, because the caller treats only 1 as OK.
  connect(annuler, &QPushButton::clicked, this, [this] { done(2); });
  connect(aideButton, &QPushButton::clicked, this, [] { ShowHelpPage("html/un_projet_basique.htm"); });

  // Starting state: online help, classic structure, the layout preview drawn and the property
  // picture hidden.
  SelectKind(0);
  SelectStructure(true);
  RefreshLayoutPreview();
  ShowProperty(-1);
  adjustSize();
  CenterControlOnMouse(this);
}

TAssistantProjet::~TAssistantProjet() = default;

// Must run after construction, or the theme list stays empty. No theme is selected at first, so
// Theme stays empty unless the author picks one, and the preview button is disabled.
void TAssistantProjet::FillThemes() {
  css->clear();
  TStringList files;
  ListFilesInFolder(systemFolder_ + "s5/", "template-*.css", &files);
  for (int i = 0; i < files.Count(); ++i) css->addItem(AnsiToQString(ExtractFileName(files[i])));
  css->setCurrentIndex(-1);
  ThemeChange();
}

void TAssistantProjet::SelectKind(int kind) {
  kind_ = kind;
  PaintPanel(aide, kind == 0);
  PaintPanel(web, kind == 1);
  PaintPanel(s5, kind == 2);
  // The slide show kind gets its own hint; both other kinds share the second text.
  info->setText(kind == 2 ? QStringLiteral("Chaque diapositive doit être placée dans un contenu partagé")
                          : QStringLiteral("Un projet de type Aide en ligne peut très bien être compilé en site Web et "
                                           "inversement."));
}

// Rebuilding both style sheets gives each preview a top band in the band colour over the content
// colour, with red text on the selected one.
void TAssistantProjet::SelectStructure(bool classic) {
  classic_ = classic;
  PaintPanel(aideclassic, classic);
  PaintPanel(aidehw, !classic);
  // The two previews take the band and content colours; the second has its
  // band at the bottom as well, where its pages keep the way to the next one.
  for (QPushButton* b : {aideclassic, aidehw}) {
    const bool selected = b->isChecked();
    const QString band = ToQColor(band_).name();
    const QString bottom = b == aidehw ? QStringLiteral("border-bottom:16px solid %1;").arg(band) : QString();
    b->setStyleSheet(QStringLiteral("QPushButton{background:%1;color:%2;border-top:16px solid %3;%4}")
                         .arg(ToQColor(content_).name(), selected ? QStringLiteral("red") : QStringLiteral("black"),
                              band, bottom));
  }
}

// On page 0 this moves to the kind's page (kind 1 goes to page 2) and turns the button into OK. On
// any other page it accepts the dialog with 1.
void TAssistantProjet::SuivantClick() {
  if (Notebook->currentIndex() != 0) {
    done(1);
    return;
  }
  precedent->setEnabled(true);
  Notebook->setCurrentIndex(kind_ == 0 ? 1 : kind_ == 1 ? 2 : 3);
  // The web page's preview is redrawn from the current checkboxes as it appears.
  if (kind_ == 1) RefreshLayoutPreview();
  suivant->setText(QStringLiteral("OK"));
}

// Going back keeps every choice made on the other pages; only the kind page and the button texts
// are reset.
void TAssistantProjet::PrecedentClick() {
  precedent->setEnabled(false);
  suivant->setText(QStringLiteral("Suivant"));
  Notebook->setCurrentIndex(0);
}

// The picture path is SCRIPT/<bmp value>.bmp. Both the picture and the description are shown only
// when that file exists and the description is not empty. A row of -1 or one out of range hides
// both.
void TAssistantProjet::ShowProperty(int row) {
  bool shown = false;
  if (row >= 0 && row < horscontenu->count()) {
    const std::string name = QStringToAnsi(horscontenu->item(row)->text());
    const std::string picture = systemFolder_ + "SCRIPT/" + ini_->ReadString("web.proprietes.bmp", name, "") + ".bmp";
    std::string description = ini_->ReadString("web.proprietes.info", name, "");
    if (FileExists(picture) && !description.empty()) {
      // The INI text holds line breaks as the literal "#13#10".
      description = ReplaceAll(description, "#13#10", "\n");
      propertyPicture->setPixmap(QPixmap(QString::fromStdString(FsPath(picture).string())));
      propertyInfo->setText(AnsiToQString(description));
      shown = true;
    }
  }
  propertyPicture->setVisible(shown);
  propertyInfo->setVisible(shown);
}

// Draws a 200 by 120 sketch. A fixed width leaves 20 gray pixels on each side, giving a 160-pixel
// page. The header takes 20 pixels and pushes the top down by 22; the footer takes 16 and pulls
// the bottom up by 18. Example with header and footer: columns run from 22 to 102, 80 pixels high.
void TAssistantProjet::RefreshLayoutPreview() {
  QPixmap pixmap(200, 120);
  pixmap.fill(Qt::lightGray);
  QPainter painter(&pixmap);
  const int margin = webfixe->isChecked() ? 20 : 0;
  QRect page(margin, 0, 200 - 2 * margin, 120);
  painter.fillRect(page, Qt::white);
  // QRect::bottom is top plus height minus one, so adding 1 gives the page's end at 120.
  int top = page.top(), bottom = page.bottom() + 1;
  if (header->isChecked()) {
    painter.fillRect(QRect(page.left(), top, page.width(), 20), QColor(0x99, 0xCC, 0xFF));
    top += 22;
  }
  if (footer->isChecked()) {
    painter.fillRect(QRect(page.left(), bottom - 16, page.width(), 16), QColor(0x99, 0xCC, 0xFF));
    bottom -= 18;
  }
  if (cleft->isChecked()) painter.fillRect(QRect(page.left(), top, 40, bottom - top), QColor(0xDD, 0xDD, 0xDD));
  // The right edge is inclusive, so starting 39 before it makes the column 40 pixels wide and
  // flush with the edge: with an elastic page, it covers 160 to 199.
  if (cright->isChecked()) painter.fillRect(QRect(page.right() - 39, top, 40, bottom - top), QColor(0xDD, 0xDD, 0xDD));
  painter.end();
  layoutPreview->setPixmap(pixmap);
}

// Example: "template-x.css" enables the preview only when s5/template-x.bmp exists. With no
// selection, the text is empty and the button is disabled.
void TAssistantProjet::ThemeChange() {
  const std::string theme = QStringToAnsi(css->currentText());
  preview->setEnabled(!theme.empty() && FileExists(systemFolder_ + "s5/" + ChangeFileExt(theme, ".bmp")));
}

// Every page is read whatever the kind, and WizardResult keeps only what that kind uses.
// Components get the INI values of the checked items, not their names. Theme is a full path only
// when an entry is selected.
TWizardChoices TAssistantProjet::Choices() const {
  TWizardChoices c;
  c.Kind = static_cast<TWizardChoices::TKind>(kind_);
  c.Classic = classic_;
  c.BandColour = band_;
  c.ContentColour = content_;
  c.Header = header->isChecked();
  c.Left = cleft->isChecked();
  c.Right = cright->isChecked();
  c.Footer = footer->isChecked();
  c.LeftWidth = wleft->value();
  c.RightWidth = wright->value();
  c.FixedWidth = webfixe->isChecked();
  c.PageWidth = lwidth->value();
  for (int i = 0; i < horscontenu->count(); ++i)
    if (horscontenu->item(i)->checkState() == Qt::Checked)
      c.Components.push_back(ini_->ReadString("web.proprietes", QStringToAnsi(horscontenu->item(i)->text()), ""));
  if (css->currentIndex() >= 0) c.Theme = systemFolder_ + "s5/" + QStringToAnsi(css->currentText());
  c.Slides = QStringToAnsi(slide->toPlainText());
  return c;
}

// Escape cancels with 2. Return and Enter act as Suivant, so on page 0 they advance rather than
// accept.
void TAssistantProjet::keyPressEvent(QKeyEvent* event) {
  if (event->key() == Qt::Key_Escape) {
    done(2);
    return;
  }
  if (event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter) {
    SuivantClick();
    return;
  }
  QDialog::keyPressEvent(event);
}

// The title is the theme's file name without its extension. The bitmap sits 2 pixels from each
// edge of a dialog 4 pixels larger than the bitmap.
Ts5Vue::Ts5Vue(QWidget* owner, const std::string& theme) : QDialog(owner) {
  setObjectName(QStringLiteral("s5Vue"));
  setWindowTitle(AnsiToQString(ChangeFileExt(ExtractFileName(theme), "")));
  picture = new QLabel(this);
  const QPixmap pixmap(QString::fromStdString(FsPath(ChangeFileExt(theme, ".bmp")).string()));
  picture->setPixmap(pixmap);
  picture->setGeometry(2, 2, pixmap.width(), pixmap.height());
  setFixedSize(pixmap.width() + 4, pixmap.height() + 4);
  adjustSize();
  CenterControlOnMouse(this);
}

// Any key closes the viewer.
void Ts5Vue::keyPressEvent(QKeyEvent*) { close(); }
