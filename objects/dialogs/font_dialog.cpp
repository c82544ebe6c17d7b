#include "objects/dialogs/font_dialog.h"

#include <QCheckBox>
#include <QComboBox>
#include <QFontDatabase>
#include <QGuiApplication>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QLayout>
#include <QLineEdit>
#include <QPushButton>
#include <QRegularExpression>
#include <QScreen>
#include <QScrollBar>
#include <QSpinBox>
#include <QTabWidget>
#include <QTableWidget>
#include <QToolButton>
#include <QVBoxLayout>

#include "platform/vcl/font.h"
#include "project/store/topic_store.h"
#include "services/dialogs/field_dialog.h"
#include "services/messages/translation.h"
#include "services/text/qtext.h"
#include "services/text/text_conversions.h"
#include "services/toolbox/css_routines.h"
#include "services/toolbox/field_codes.h"
#include "services/windows/main_window_commands.h"
#include "services/windows/message_box.h"
#include "services/windows/window_routines.h"
#include "styles/model/html_css.h"

namespace {
constexpr int kNarrowWidth = 390;
constexpr int kWideWidth = 546;
constexpr int kCharColumns = 8;
constexpr int kCharRows = 28;
constexpr int kCharCell = 16;

QString ColourName(TColor c) {
  return QStringLiteral("rgb(%1,%2,%3)").arg(GetRValue(c)).arg(GetGValue(c)).arg(GetBValue(c));
}
}  // namespace

std::string ClassRuleSelector(const std::string& className) {
  if (className.empty()) return {};
  if (className[0] == '.' || className[0] == '#' || AnsiLowerCase(className) == "body") return className;
  return "." + className;
}

const QStringList& TDlgFonteHLP::ScreenFonts() {
  static const QStringList fonts = QFontDatabase::families();
  return fonts;
}

TDlgFonteHLP::TDlgFonteHLP(QWidget* owner) : QDialog(owner) {
  setObjectName("DlgFonteHLP");
  auto* layout = new QVBoxLayout(this);
  Bar = AddCaptionBar(this, layout, "X", 4);
  Bar.caption->setText(QString::fromUtf8(" Enrichissement de texte"));
  setWindowTitle(Bar.caption->text());
  connect(Bar.close, &QToolButton::clicked, this, [this] { done(2); });

  auto* body = new QHBoxLayout();
  body->setContentsMargins(8, 4, 8, 0);
  layout->addLayout(body, 1);
  auto* main = new QVBoxLayout();
  body->addLayout(main, 1);

  // The text panel.
  ptexte = new QWidget(this);
  ptexte->setObjectName("ptexte");
  auto* textRow = new QHBoxLayout(ptexte);
  textRow->setContentsMargins(0, 0, 0, 0);
  LabelTexte = new QLabel(QStringLiteral("Texte"), ptexte);
  LabelTexte->setObjectName("LabelTexte");
  textRow->addWidget(LabelTexte);
  texte = new QLineEdit(ptexte);
  texte->setObjectName("texte");
  textRow->addWidget(texte, 1);
  BtnChamp = new QToolButton(ptexte);
  BtnChamp->setObjectName("BtnChamp");
  BtnChamp->setText(QStringLiteral("[#]"));
  BtnChamp->setToolTip(QString::fromUtf8("Insérer un champ calculé"));
  textRow->addWidget(BtnChamp);
  BtnCaractere = new QToolButton(ptexte);
  BtnCaractere->setObjectName("BtnCaractere");
  BtnCaractere->setText(QString::fromUtf8("Ω"));
  BtnCaractere->setCheckable(true);
  BtnCaractere->setToolTip(QString::fromUtf8("Insérer un caractère particulier"));
  textRow->addWidget(BtnCaractere);
  main->addWidget(ptexte);

  // The class and the preview.
  Pages = new QTabWidget(this);
  Pages->setObjectName("Pages");
  auto* stylePage = new QWidget(Pages);
  stylePage->setObjectName("PageStyle");
  auto* styleLayout = new QVBoxLayout(stylePage);
  styleLayout->addWidget(new QLabel(QStringLiteral("Style CSS"), stylePage));
  css = new QComboBox(stylePage);
  css->setObjectName("css");
  css->setEditable(true);
  css->setInsertPolicy(QComboBox::NoInsert);
  styleLayout->addWidget(css);
  auto* styleButtons = new QHBoxLayout();
  EditerStyle = new QPushButton(QStringLiteral("Editer le style actuel"), stylePage);
  EditerStyle->setObjectName("EditerStyle");
  EditerStyle->setAutoDefault(false);
  NouveauStyle = new QPushButton(QString::fromUtf8("Définir un nouveau style"), stylePage);
  NouveauStyle->setObjectName("NouveauStyle");
  NouveauStyle->setAutoDefault(false);
  styleButtons->addWidget(EditerStyle);
  styleButtons->addWidget(NouveauStyle);
  styleLayout->addLayout(styleButtons);
  styleLayout->addStretch();
  Pages->addTab(stylePage, QStringLiteral("Style"));
  auto* previewPage = new QWidget(Pages);
  previewPage->setObjectName("PageApercu");
  auto* previewLayout = new QVBoxLayout(previewPage);
  Apercu = new QLabel(previewPage);
  Apercu->setObjectName("Apercu");
  Apercu->setAutoFillBackground(true);
  Apercu->setAlignment(Qt::AlignCenter);
  Apercu->setMinimumHeight(60);
  previewLayout->addWidget(Apercu, 1);
  Pages->addTab(previewPage, QString::fromUtf8("Aperçu"));
  main->addWidget(Pages, 1);

  // The direct font of older runs: present for the builders and the preview,
  // never shown.
  pFonte = new QWidget(this);
  pFonte->setObjectName("pFonte");
  auto* fontLayout = new QHBoxLayout(pFonte);
  listpolice = new QComboBox(pFonte);
  listpolice->setObjectName("listpolice");
  listpolice->addItems(ScreenFonts());
  PolDef = new QCheckBox(QString::fromUtf8("Défaut"), pFonte);
  PolDef->setObjectName("PolDef");
  ListTaille = new QSpinBox(pFonte);
  ListTaille->setObjectName("ListTaille");
  ListTaille->setRange(6, 999);
  ListTaille->setSingleStep(2);
  ListTaille->setValue(10);
  TaiDef = new QCheckBox(QString::fromUtf8("Défaut"), pFonte);
  TaiDef->setObjectName("TaiDef");
  dfsColor = new QPushButton(pFonte);
  dfsColor->setObjectName("dfsColor");
  ColDef = new QCheckBox(QString::fromUtf8("Défaut"), pFonte);
  ColDef->setObjectName("ColDef");
  cGras = new QCheckBox(QStringLiteral("&Gras"), pFonte);
  cGras->setObjectName("cGras");
  cItalique = new QCheckBox(QStringLiteral("&Italique"), pFonte);
  cItalique->setObjectName("cItalique");
  cUnder = new QCheckBox(QString::fromUtf8("&Souligné"), pFonte);
  cUnder->setObjectName("cUnder");
  cStrike = new QCheckBox(QString::fromUtf8("&Barré"), pFonte);
  cStrike->setObjectName("cStrike");
  for (QWidget* w : std::initializer_list<QWidget*>{listpolice, PolDef, ListTaille, TaiDef, dfsColor, ColDef, cGras,
                                                    cItalique, cUnder, cStrike})
    fontLayout->addWidget(w);
  pFonte->hide();
  connect(dfsColor, &QPushButton::clicked, this, [this] {
    TColor color = colour_;
    if (ChooseColor(color)) {
      SetColorValue(color);
      ColDef->setChecked(false);
    }
  });

  // The special characters, shown beside the form on demand.
  Caracteres = new QTableWidget(kCharRows, kCharColumns, this);
  Caracteres->setObjectName("Caracteres");
  Caracteres->horizontalHeader()->hide();
  Caracteres->verticalHeader()->hide();
  Caracteres->horizontalHeader()->setMinimumSectionSize(kCharCell);
  Caracteres->horizontalHeader()->setDefaultSectionSize(kCharCell);
  Caracteres->verticalHeader()->setMinimumSectionSize(kCharCell);
  Caracteres->verticalHeader()->setDefaultSectionSize(kCharCell);
  Caracteres->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
  Caracteres->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
  Caracteres->setEditTriggers(QAbstractItemView::NoEditTriggers);
  Caracteres->setSelectionMode(QAbstractItemView::SingleSelection);
  for (int row = 0; row < kCharRows; ++row)
    for (int column = 0; column < kCharColumns; ++column) {
      const char c = static_cast<char>(32 + kCharColumns * row + column);
      auto* item = new QTableWidgetItem(AnsiToQString(std::string(1, c)));
      item->setTextAlignment(Qt::AlignCenter);
      Caracteres->setItem(row, column, item);
    }
  // Eight whole columns beside the scroll bar.
  Caracteres->setFixedWidth(kCharColumns * kCharCell + Caracteres->verticalScrollBar()->sizeHint().width() +
                            2 * Caracteres->frameWidth());
  Caracteres->hide();
  body->addWidget(Caracteres);
  connect(Caracteres, &QTableWidget::cellClicked, this,
          [this](int row, int column) { InsertAtCaret(Caracteres->item(row, column)->text()); });

  auto* buttons = new QHBoxLayout();
  buttons->setContentsMargins(8, 4, 8, 0);
  buttons->addStretch();
  Valider = new QPushButton(QStringLiteral("Valider"), this);
  Valider->setObjectName("Valider");
  Valider->setAutoDefault(false);
  buttons->addWidget(Valider);
  layout->addLayout(buttons);

  // Handlers.
  chooseField = [this](std::string& markup) { return ChooseFieldDialog(this, markup); };
  editRule = [](const std::string& selector) { return EditCssRule(selector); };
  newStyle = [] { MainWindowCommands().ShowProjectOptions(3); };
  connect(Valider, &QPushButton::clicked, this, [this] { done(1); });
  connect(BtnChamp, &QToolButton::clicked, this, [this] {
    std::string markup;
    if (chooseField && chooseField(markup)) InsertAtCaret(AnsiToQString(markup));
  });
  connect(BtnCaractere, &QToolButton::toggled, this, [this](bool down) { ShowCharacters(down); });
  connect(EditerStyle, &QPushButton::clicked, this, [this] {
    const std::string name = TrimText(QStringToAnsi(css->currentText()));
    if (name.empty()) return;
    if (editRule) editRule(ClassRuleSelector(name));
    LoadProjectStylesheets();
  });
  // A new style is defined in the project options, reached from the
  // editor's first view only.
  NouveauStyle->setEnabled(MainWindowCommands().TopicView() == 0);
  connect(NouveauStyle, &QPushButton::clicked, this, [this] {
    const QString kept = css->currentText();
    if (newStyle) newStyle();
    LoadProjectStylesheets();
    FillClasses();
    css->setCurrentText(kept);
  });
  connect(Pages, &QTabWidget::tabBarClicked, this, [this] { UpdatePreview(); });
  connect(Pages, &QTabWidget::currentChanged, this, [this] { UpdatePreview(); });

  FillClasses();
  SetColorValue(0);
  TranslateForm(this);
  resize(kNarrowWidth, sizeHint().height());
  CenterControlOnMouse(this);
}

void TDlgFonteHLP::FillClasses() {
  TStringList names;
  GetCssClassNames(&names);
  names.Sort();
  const QSignalBlocker quiet(css);
  const QString current = css->currentText();
  css->clear();
  for (int i = 0; i < names.Count(); ++i) css->addItem(AnsiToQString(names[i]));
  css->setCurrentText(current);
}

void TDlgFonteHLP::SetColorValue(TColor color) {
  colour_ = color & 0xFFFFFF;
  dfsColor->setStyleSheet("QPushButton#dfsColor { background: " + ColourName(colour_) + "; }");
}

void TDlgFonteHLP::Load(const TFontRunValues& v, bool withText) {
  loaded_ = v;
  texte->setText(AnsiToQString(v.Text));
  css->setCurrentText(AnsiToQString(v.CssClass));
  // The font list offers the installed fonts only; a font the system lacks
  // shows "Arial" (or the first font) but is given back as it came.
  int font = v.FontName.empty() ? -1 : listpolice->findText(AnsiToQString(v.FontName), Qt::MatchFixedString);
  if (font < 0) font = listpolice->findText(QStringLiteral("Arial"), Qt::MatchFixedString);
  if (font < 0 && listpolice->count() > 0) font = 0;
  listpolice->setCurrentIndex(font);
  loadedFont_ = listpolice->currentText();
  PolDef->setChecked(v.FontName.empty());
  ListTaille->setValue(v.Size > 0 ? v.Size : 10);
  loadedSize_ = ListTaille->value();
  TaiDef->setChecked(v.Size <= 0);
  ColDef->setChecked(v.Color < 0);
  SetColorValue(v.Color < 0 ? 0 : v.Color);
  cGras->setChecked(v.Bold);
  cItalique->setChecked(v.Italic);
  cUnder->setChecked(v.Underline);
  cStrike->setChecked(v.StrikeOut);

  if (!withText) {
    Bar.caption->setText(QString::fromUtf8("Sélection d'une fonte"));
    LabelTexte->hide();
    texte->hide();
  }
  if (v.Text.empty()) {
    // No text: the text panel goes and the rest moves up.
    ptexte->hide();
    layout()->activate();
    resize(width(), minimumSizeHint().height());
  }
  setWindowTitle(Bar.caption->text());
  UpdatePreview();
}

TFontRunValues TDlgFonteHLP::Values() const {
  TFontRunValues v = loaded_;
  v.Text = QStringToAnsi(texte->text());
  v.CssClass = TrimText(QStringToAnsi(css->currentText()));
  const bool fontKept = PolDef->isChecked() == loaded_.FontName.empty() && listpolice->currentText() == loadedFont_;
  if (!fontKept) v.FontName = PolDef->isChecked() ? std::string() : QStringToAnsi(listpolice->currentText());
  const bool sizeKept = TaiDef->isChecked() == (loaded_.Size <= 0) && ListTaille->value() == loadedSize_;
  if (!sizeKept) v.Size = TaiDef->isChecked() ? 0 : ListTaille->value();
  const bool colourKept =
      ColDef->isChecked() == (loaded_.Color < 0) && colour_ == (loaded_.Color < 0 ? 0 : loaded_.Color);
  if (!colourKept) v.Color = ColDef->isChecked() ? -1 : colour_;
  v.Bold = cGras->isChecked();
  v.Italic = cItalique->isChecked();
  v.Underline = cUnder->isChecked();
  v.StrikeOut = cStrike->isChecked();
  return v;
}

void TDlgFonteHLP::UpdatePreview() {
  // The preview reads the controls and changes none of them.
  TFont font;
  font.Name = PolDef->isChecked() ? "arial" : QStringToAnsi(listpolice->currentText());
  font.Size = TaiDef->isChecked() ? 10 : ListTaille->value();
  font.Color = ColDef->isChecked() ? 0 : colour_;
  font.Style.Clear();
  if (cGras->isChecked()) font.Style.Include(TFontStyle::fsBold);
  if (cItalique->isChecked()) font.Style.Include(TFontStyle::fsItalic);
  if (cUnder->isChecked()) font.Style.Include(TFontStyle::fsUnderline);
  if (cStrike->isChecked()) font.Style.Include(TFontStyle::fsStrikeOut);
  const std::string className = TrimText(QStringToAnsi(css->currentText()));
  THtmlCss& sheet = GlobalStyleSheet();
  if (!className.empty()) sheet.ApplyClassToFont(className, &font);

  QFont shown(AnsiToQString(font.Name));
  shown.setPointSize(std::max(font.Size, 1));
  shown.setBold(font.Style.Contains(TFontStyle::fsBold));
  shown.setItalic(font.Style.Contains(TFontStyle::fsItalic));
  shown.setUnderline(font.Style.Contains(TFontStyle::fsUnderline));
  shown.setStrikeOut(font.Style.Contains(TFontStyle::fsStrikeOut));
  Apercu->setFont(shown);
  QPalette colours = Apercu->palette();
  const TColor ink = ColorToRGB(font.Color);
  colours.setColor(QPalette::WindowText, QColor(GetRValue(ink), GetGValue(ink), GetBValue(ink)));
  const std::string background = className.empty() ? std::string() : sheet.GetPropertyValue(className, "Background-Color");
  static const QRegularExpression sixDigits(QStringLiteral("^#[0-9A-Fa-f]{6}$"));
  if (background.empty())
    colours.setColor(QPalette::Window, palette().color(QPalette::Window));
  else if (sixDigits.match(AnsiToQString(background)).hasMatch())
    colours.setColor(QPalette::Window, QColor(AnsiToQString(background)));
  Apercu->setPalette(colours);
  const std::string text = SubstituteFields(QStringToAnsi(texte->text()));
  Apercu->setText(AnsiToQString(text.empty() ? std::string(kEmptyPreviewText) : text));
}

void TDlgFonteHLP::InsertAtCaret(const QString& text) {
  texte->insert(text);
  texte->setFocus();
}

void TDlgFonteHLP::ShowCharacters(bool shown) {
  Caracteres->setVisible(shown);
  layout()->activate();
  resize(shown ? kWideWidth : kNarrowWidth, height());
  if (const QScreen* screen = QGuiApplication::primaryScreen()) {
    const QRect area = screen->availableGeometry();
    move(area.x() + (area.width() - width()) / 2, y());
  }
}

void TDlgFonteHLP::keyPressEvent(QKeyEvent* event) {
  if (CloseDialogOnEnterOrEscape(this, event)) return;
  QDialog::keyPressEvent(event);
}

void TDlgFonteHLP::mousePressEvent(QMouseEvent* event) { drag_.Press(this, event); }
void TDlgFonteHLP::mouseMoveEvent(QMouseEvent* event) { drag_.Move(this, event); }
