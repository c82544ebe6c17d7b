/*
 * Builds four small modal forms: a figure (TDefRect), a WingDings symbol (TDlgpuce), an input zone
 * (TDlgPut) and a DLL link (TLiasionDll). Each Run function decodes the old parameters into a
 * values struct, hands it to the form's Load, runs exec() and, only when the result is 1, builds
 * the code from the form's Values(). A form's state lives partly in its widgets and partly in
 * private fields such as figure_, background_ and character_. The TSmallPaintBox previews draw by
 * calling Values(), so they always show the current state. Result 1 means validated, 2 means
 * cancelled, and any result other than 1 makes the Run function return an empty text.
 */
#include "objects/dialogs/small_object_dialogs.h"

#include <QCheckBox>
#include <QComboBox>
#include <QFileDialog>
#include <QFileInfo>
#include <QFont>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QMouseEvent>
#include <QPainter>
#include <QPushButton>
#include <QRadioButton>
#include <QSpinBox>
#include <QStyle>
#include <QStyledItemDelegate>
#include <QTabWidget>
#include <QVBoxLayout>
#include <algorithm>

#include "editor/dialogs/topic_target_dialog.h"
#include "mainwindow/palette/palette.h"
#include "objects/dialogs/button_dialog.h"
#include "services/ini/ini_file.h"
#include "services/messages/translation.h"
#include "services/text/qtext.h"
#include "services/text/text_conversions.h"
#include "services/windows/message_box.h"
#include "services/windows/window_routines.h"
#include "topic/display/object_drawing.h"
#include "topic/display/object_params.h"
#include "topic/display/wingdings.h"

namespace {

// The red, green and blue bytes of the TColor become an opaque QColor; whatever sits above the low
// 24 bits is not read.
QColor QOf(TColor c) { return QColor(GetRValue(c), GetGValue(c), GetBValue(c)); }

// The caption colour depends on the sum of the three channels. Pure yellow gives 255+255+0 = 510,
// which is above 380, so it gets black text; pure red gives 255 and gets white text.
void PaintSwatch(QPushButton* button, TColor c) {
  button->setStyleSheet(QStringLiteral("QPushButton { background: rgb(%1,%2,%3); color: %4; }")
                            .arg(GetRValue(c))
                            .arg(GetGValue(c))
                            .arg(GetBValue(c))
                            .arg(GetRValue(c) + GetGValue(c) + GetBValue(c) > 380 ? "black" : "white"));
}

// Rewrites the edit's text through `rewrite` when that changes it, the caret
// kept where it was.
void RewriteAsTyped(QLineEdit* edit, const std::function<std::string(const std::string&)>& rewrite) {
  // The edit's text goes through the ANSI conversion, so the rewrite works on the same bytes the
  // code will store. An empty edit is never passed to `rewrite`.
  const std::string text = QStringToAnsi(edit->text());
  if (text.empty()) return;
  const std::string rewritten = rewrite(text);
  // setText below emits textChanged again, and the forms connect that signal back to this
  // function. The second pass stops here once `rewrite` returns its own output unchanged.
  if (rewritten == text) return;
  const int caret = edit->cursorPosition();
  edit->setText(AnsiToQString(rewritten));
  // The rewritten text can be shorter than the old one, so the caret is clamped. A caret at 8 in a
  // text that shrinks to 5 characters lands at 5.
  edit->setCursorPosition(std::min(caret, static_cast<int>(edit->text().size())));
}

QPushButton* MakeButton(QWidget* parent, const char* name, const QString& caption) {
  auto* b = new QPushButton(caption, parent);
  b->setObjectName(name);
  return b;
}

// Side in pixels of one cell of the symbol grid. The grid has 32 columns and 7 rows, which makes
// 224 cells for the codes 32 to 255.
constexpr int kSymbolCell = 20;

// The items of a colour list are their colours: the chosen one keeps its
// colour and is framed.
class TColourItemDelegate : public QStyledItemDelegate {
 public:
  using QStyledItemDelegate::QStyledItemDelegate;
  // The item's text is never drawn. The cell is filled with the brush that setBackground stored
  // under BackgroundRole. The selected item gets a 3-pixel highlight frame, pulled in by one pixel
  // so that it stays inside the cell.
  void paint(QPainter* painter, const QStyleOptionViewItem& option, const QModelIndex& index) const override {
    painter->fillRect(option.rect, index.data(Qt::BackgroundRole).value<QBrush>());
    if (option.state & QStyle::State_Selected) {
      painter->setPen(QPen(option.palette.highlight().color(), 3));
      painter->drawRect(option.rect.adjusted(1, 1, -2, -2));
    }
  }
};

}  // namespace

// Paints the window colour first, so a box without a `paint` hook still shows a plain background.
void TSmallPaintBox::paintEvent(QPaintEvent*) {
  QPainter painter(this);
  painter.fillRect(rect(), palette().window());
  if (paint) paint(painter);
}

// ---------------------------------------------------------------- TDefRect
TDefRect::TDefRect(QWidget* owner) : QDialog(owner) {
  setObjectName("DefRect");
  setWindowTitle(QString::fromUtf8(" Incorporer Figures"));
  // Default colour picker; the header comments say tests replace these hooks.
  chooseColour = [](TColor& c) { return ChooseColor(c); };
  // A borderless form: its own caption, which moves it, and its own "X".
  setWindowFlags(Qt::Dialog | Qt::FramelessWindowHint);
  auto* layout = new QVBoxLayout(this);
  auto* captionRow = new QHBoxLayout();
  Panel1 = new QLabel(QString::fromUtf8(" Incorporer Figures"), this);
  Panel1->setObjectName("Panel1");
  Panel1->setStyleSheet(QStringLiteral("QLabel { background: #000080; color: white; font-weight: bold; padding: 3px; }"));
  // The caption label is filtered so that eventFilter can drag this frameless window by it.
  Panel1->installEventFilter(this);
  captionRow->addWidget(Panel1, 1);
  SpeedButton1 = MakeButton(this, "SpeedButton1", QStringLiteral("X"));
  SpeedButton1->setFixedWidth(24);
  captionRow->addWidget(SpeedButton1);
  layout->addLayout(captionRow);
  Notebook = new QTabWidget(this);
  Notebook->setObjectName("Notebook");
  layout->addWidget(Notebook, 1);

  auto* page = new QWidget(Notebook);
  page->setObjectName("Proprietes");
  auto* pageLayout = new QHBoxLayout(page);
  auto* shapes = new QGroupBox(QString::fromUtf8(" Type de figures "), page);
  shapes->setObjectName("GroupBox1");
  auto* shapeLayout = new QVBoxLayout(shapes);
  const auto radio = [&](QRadioButton*& field, const char* name, const char* caption) {
    field = new QRadioButton(QString::fromUtf8(caption), shapes);
    field->setObjectName(name);
    shapeLayout->addWidget(field);
  };
  radio(rbRect, "rbRect", "&Rectangle");
  radio(rbR1, "rbR1", "Rect. &H/3");
  radio(rbR2, "rbR2", "Rect. &L/3");
  radio(rbTri1, "rbTri1", "Triangle &1");
  radio(rbTri2, "rbTri2", "Triangle &2");
  radio(rbTri3, "rbTri3", "Triangle &3");
  radio(rbTri4, "rbTri4", "Triangle &4");
  rbRect->setChecked(true);
  pageLayout->addWidget(shapes);

  auto* right = new QVBoxLayout();
  auto* sizes = new QGridLayout();
  const auto spin = [&](QSpinBox*& field, const char* name, const char* caption, int row) {
    field = new QSpinBox(page);
    field->setObjectName(name);
    // Both sizes run from 1 to 1024 pixels and start at 10.
    field->setRange(1, 1024);
    field->setSingleStep(10);
    field->setValue(10);
    sizes->addWidget(new QLabel(QString::fromUtf8(caption), page), row, 0);
    sizes->addWidget(field, row, 1);
  };
  spin(rcH, "rcH", "Hauteur:", 0);
  spin(rcL, "rcL", "Largeur:", 1);
  right->addLayout(sizes);
  auto* colours = new QGroupBox(QString::fromUtf8("Couleurs"), page);
  colours->setObjectName("GroupBox2");
  auto* colourLayout = new QVBoxLayout(colours);
  ColorFonte = MakeButton(colours, "ColorFonte", QStringLiteral("Figure"));
  colourLayout->addWidget(ColorFonte);
  colourLayout->addWidget(new QLabel(QString::fromUtf8("Arrière plan"), colours));
  CFond = new QListWidget(colours);
  CFond->setObjectName("CFond");
  // Rows 0 to 15 hold the palette indices 1 to 16, so row = index - 1 both in Load and in Values.
  for (int i = 1; i <= 16; ++i) {
    auto* item = new QListWidgetItem(QString(), CFond);
    item->setBackground(QOf(PaletteIndexToColor(i)));
    item->setSizeHint(QSize(60, 14));
  }
  CFond->setItemDelegate(new TColourItemDelegate(CFond));
  CFond->setCurrentRow(0);
  // Room for exactly 16 rows of 14 pixels plus 6 pixels of frame, so the list needs no scrolling.
  CFond->setFixedHeight(16 * 14 + 6);
  colourLayout->addWidget(CFond);
  right->addWidget(colours);
  pageLayout->addLayout(right);
  Notebook->addTab(page, QString::fromUtf8("Propriétés"));

  Apercu = new TSmallPaintBox(Notebook);
  Apercu->setObjectName("Apercu");
  // A Background of 0 or below fills with colour 0; otherwise the palette colour is used. The
  // figure is centred and clamped at 0 when it is larger than the box: a 300-pixel-wide box and a
  // width of 100 give x = 100.
  Apercu->paint = [this](QPainter& painter) {
    const TFigureValues v = Values();
    TFigureParams p;
    p.Shape = v.Shape;
    p.FillColor = v.Background > 0 ? PaletteIndexToColor(v.Background) : 0;
    p.ShapeColor = v.Figure;
    p.Width = v.Width;
    p.Height = v.Height;
    DrawFigure(painter, std::max((Apercu->width() - p.Width) / 2, 0), std::max((Apercu->height() - p.Height) / 2, 0),
               p);
  };
  Notebook->addTab(Apercu, QString::fromUtf8("Aperçu"));

  Ok = MakeButton(this, "Ok", QStringLiteral("Ok"));
  auto* buttons = new QHBoxLayout();
  buttons->addStretch();
  buttons->addWidget(Ok);
  layout->addLayout(buttons);
  // RunFigureDialog treats only result 1 as validation; the "X" and Escape both give 2.
  connect(Ok, &QPushButton::clicked, this, [this] { done(1); });
  connect(SpeedButton1, &QPushButton::clicked, this, [this] { done(2); });
  connect(ColorFonte, &QPushButton::clicked, this, [this] {
    TColor c = figure_;
    if (chooseColour && chooseColour(c)) SetFigureColour(c);
  });
  // Changing the size spin boxes does not repaint the preview, so the repaint happens when the
  // "Aperçu" tab is shown.
  connect(Notebook, &QTabWidget::currentChanged, Apercu, qOverload<>(&QWidget::update));
  // Paints the swatch for the starting colour before any Load.
  SetFigureColour(figure_);
  TranslateForm(this);
  resize(380, 360);
  CenterControlOnMouse(this);
}

// A press records where the cursor sits relative to the window's top-left corner. A move with the
// left button held keeps that offset: pressing at global (500,300) with the window at (400,250)
// gives a grip of (100,50). The label never receives either event.
bool TDefRect::eventFilter(QObject* watched, QEvent* event) {
  if (watched == Panel1) {
    if (event->type() == QEvent::MouseButtonPress) {
      grip_ = static_cast<QMouseEvent*>(event)->globalPosition().toPoint() - pos();
      return true;
    }
    if (event->type() == QEvent::MouseMove) {
      auto* move = static_cast<QMouseEvent*>(event);
      if (move->buttons() & Qt::LeftButton) this->move(move->globalPosition().toPoint() - grip_);
      return true;
    }
  }
  return QDialog::eventFilter(watched, event);
}

void TDefRect::SetFigureColour(TColor color) {
  // Only the low 24 bits are kept, so a value with a high byte set is stored as a plain RGB
  // colour.
  figure_ = color & 0xFFFFFF;
  PaintSwatch(ColorFonte, figure_);
  Apercu->update();
}

// Maps a shape number to its radio button. Shape 1, and any number outside 0 to 6, maps to the
// rectangle, so Load falls back to the rectangle on unknown shapes.
QRadioButton* TDefRect::ShapeButton(int shape) const {
  switch (shape) {
    case 0: return rbTri1;
    case 2: return rbTri2;
    case 3: return rbTri3;
    case 4: return rbTri4;
    case 5: return rbR1;
    case 6: return rbR2;
    default: return rbRect;
  }
}

void TDefRect::Load(const TFigureValues& v) {
  ShapeButton(v.Shape)->setChecked(true);
  rcL->setValue(v.Width);
  rcH->setValue(v.Height);
  SetFigureColour(v.Figure);
  // Background n selects row n - 1, the inverse of Values().
  CFond->setCurrentRow(v.Background - 1);
}

TFigureValues TDefRect::Values() const {
  TFigureValues v;
  v.Shape = 1;
  // Each of the shapes 0 to 6 has its own button, so the checked button yields its number. The
  // starting 1 matches the rectangle.
  for (int shape = 0; shape <= 6; ++shape)
    if (ShapeButton(shape)->isChecked()) v.Shape = shape;
  v.Figure = figure_;
  v.Background = CFond->currentRow() + 1;
  v.Width = rcL->value();
  v.Height = rcH->value();
  return v;
}

// Escape cancels and Return or Enter validates, whichever child has the focus when the key reaches
// the form; other keys keep the dialog's own handling.
void TDefRect::keyPressEvent(QKeyEvent* event) {
  if (event->key() == Qt::Key_Escape) {
    done(2);
    return;
  }
  if (event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter) {
    done(1);
    return;
  }
  QDialog::keyPressEvent(event);
}

std::string RunFigureDialog(QWidget* owner, const std::string* params) {
  TDefRect form(owner);
  form.Load(FigureValuesFromParams(params));
  if (form.exec() != 1) return {};
  return BuildFigureCode(form.Values());
}

// ---------------------------------------------------------------- TDlgpuce
TSymbolGrid::TSymbolGrid(QWidget* parent) : QWidget(parent) {
  setObjectName("Grille");
  setMouseTracking(true);
  // The extra pixel on each side leaves room for the last grid line: 32*20+1 = 641 by 7*20+1 =
  // 141. Mouse tracking reports moves without a button held, which feeds `pointed`.
  setFixedSize(32 * kSymbolCell + 1, 7 * kSymbolCell + 1);
}

int TSymbolGrid::CharacterAt(QPoint at) const {
  // Points outside the grid give 0, which the mouse handlers ignore. Inside, the point (45,25) is
  // column 2, row 1, giving 32 + 32 + 2 = 66.
  if (at.x() < 0 || at.y() < 0 || at.x() >= 32 * kSymbolCell || at.y() >= 7 * kSymbolCell) return 0;
  return 32 + 32 * (at.y() / kSymbolCell) + at.x() / kSymbolCell;
}

void TSymbolGrid::paintEvent(QPaintEvent*) {
  QPainter painter(this);
  painter.fillRect(rect(), Qt::white);
  QFont font = painter.font();
  font.setPixelSize(kSymbolCell - 6);
  painter.setFont(font);
  for (int code = 32; code <= 255; ++code) {
    const int i = code - 32;
    const QRect cell((i % 32) * kSymbolCell, (i / 32) * kSymbolCell, kSymbolCell, kSymbolCell);
    // Selected is 0 when no character is chosen, and no cell holds code 0, so no cell is
    // highlighted then.
    if (code == Selected) painter.fillRect(cell, palette().highlight());
    painter.setPen(QColor(192, 192, 192));
    painter.drawRect(cell);
    painter.setPen(code == Selected ? palette().highlightedText().color() : QColor(Qt::black));
    painter.drawText(cell, Qt::AlignCenter, WingDingsToUnicode(code));
  }
}

void TSymbolGrid::mouseMoveEvent(QMouseEvent* event) {
  const int code = CharacterAt(event->position().toPoint());
  if (code != 0 && pointed) pointed(code);
}

void TSymbolGrid::mousePressEvent(QMouseEvent* event) {
  const int code = CharacterAt(event->position().toPoint());
  if (code != 0 && chosen) chosen(code);
}

TDlgpuce::TDlgpuce(QWidget* owner) : QDialog(owner) {
  setObjectName("Dlgpuce");
  setWindowTitle(QString::fromUtf8("Incorporer Caractère WingDings"));
  chooseColour = [](TColor& c) { return ChooseColor(c); };
  auto* layout = new QVBoxLayout(this);
  layout->addWidget(new QLabel(QString::fromUtf8("Table des puces disponibles:"), this));
  Grille = new TSymbolGrid(this);
  layout->addWidget(Grille);
  auto* row = new QHBoxLayout();
  Label4 = new QLabel(this);
  Label4->setObjectName("Label4");
  Label4->setFixedSize(48, 48);
  Label4->setAlignment(Qt::AlignCenter);
  Label4->setFrameShape(QFrame::Box);
  QFont zoom = Label4->font();
  zoom.setPixelSize(32);
  Label4->setFont(zoom);
  row->addWidget(Label4);
  Puce = new TSmallPaintBox(this);
  Puce->setObjectName("Puce");
  Puce->setFixedSize(110, 90);
  Puce->paint = [this](QPainter& painter) {
    const TSymbolValues v = Values();
    // The background is used as a raw TColor, while the glyph colour is a palette index turned
    // into a colour. A Character of 0 shows only the background.
    painter.fillRect(Puce->rect(), QOf(v.Background));
    if (v.Character == 0) return;
    QFont font = painter.font();
    font.setPointSize(v.Size);
    font.setBold(v.Bold);
    painter.setFont(font);
    painter.setPen(QOf(PaletteIndexToColor(v.Colour)));
    painter.drawText(Puce->rect(), Qt::AlignCenter, WingDingsToUnicode(v.Character));
  };
  row->addWidget(Puce);
  auto* settings = new QGridLayout();
  settings->addWidget(new QLabel(QStringLiteral("Taille:"), this), 0, 0);
  Taille = new QSpinBox(this);
  Taille->setObjectName("Taille");
  // Typed values above the top are taken and set back, as the field allows
  // more digits than the sizes it keeps.
  Taille->setRange(8, 999);
  Taille->setSingleStep(10);
  Taille->setValue(8);
  settings->addWidget(Taille, 0, 1);
  settings->addWidget(new QLabel(QStringLiteral("Couleur de la puce"), this), 1, 0);
  ColorGrid1 = new TStandardColourGrid(this);
  ColorGrid1->setObjectName("ColorGrid1");
  ColorGrid1->installEventFilter(this);
  settings->addWidget(ColorGrid1, 1, 1);
  Fond = MakeButton(this, "Fond", QStringLiteral("&Couleur de fond..."));
  settings->addWidget(Fond, 2, 0);
  Gras = new QCheckBox(QStringLiteral(" Style Gras"), this);
  Gras->setObjectName("Gras");
  settings->addWidget(Gras, 2, 1);
  row->addLayout(settings);
  layout->addLayout(row);
  layout->addWidget(
      new QLabel(QString::fromUtf8("Cet objet est utile sous WinHelp 3.1, où la police Wingdings ne s'affiche pas "), this));
  auto* buttons = new QHBoxLayout();
  buttons->addStretch();
  Valider = MakeButton(this, "Valider", QStringLiteral("&Valider"));
  Annuler = MakeButton(this, "Annuler", QStringLiteral("Annuler"));
  buttons->addWidget(Valider);
  buttons->addWidget(Annuler);
  layout->addLayout(buttons);

  Grille->chosen = [this](int code) { ChooseCharacter(code); };
  Grille->pointed = [this](int code) { Label4->setText(WingDingsToUnicode(code)); };
  connect(Taille, &QSpinBox::valueChanged, this, [this](int size) {
    // Sizes above 70 are set back to 70; that setValue emits this signal again with 70, which
    // passes. Values() still clamps through ClampSymbolSize.
    if (size > 70) Taille->setValue(70);
    Puce->update();
  });
  connect(Gras, &QCheckBox::toggled, Puce, qOverload<>(&QWidget::update));
  connect(Fond, &QPushButton::clicked, this, [this] {
    TColor c = background_;
    if (chooseColour && chooseColour(c)) {
      // The chosen colour is masked to 24 bits, the same as in Load.
      background_ = c & 0xFFFFFF;
      Puce->update();
    }
  });
  connect(Valider, &QPushButton::clicked, this, [this] { done(1); });
  connect(Annuler, &QPushButton::clicked, this, [this] { done(2); });
  TranslateForm(this);
  adjustSize();
}

bool TDlgpuce::eventFilter(QObject* watched, QEvent* event) {
  // The colour grid is watched without consuming its events, so a click still reaches it; the
  // release only repaints the preview with the new colour.
  if (watched == ColorGrid1 && event->type() == QEvent::MouseButtonRelease) Puce->update();
  return QDialog::eventFilter(watched, event);
}

void TDlgpuce::ChooseCharacter(int code) {
  // Codes outside 32 to 255 become 0, meaning no character. The grid and the preview are repainted
  // to match.
  character_ = code >= 32 && code <= 255 ? code : 0;
  Grille->Selected = character_;
  Grille->update();
  Puce->update();
}

void TDlgpuce::Load(const TSymbolValues& v) {
  // Sizes from the old parameters are clamped before the spin box sees them, so an out-of-range
  // stored size cannot reach the form.
  Taille->setValue(ClampSymbolSize(v.Size));
  Gras->setChecked(v.Bold);
  ColorGrid1->SetPosition(v.Colour);
  background_ = v.Background & 0xFFFFFF;
  ChooseCharacter(v.Character);
}

TSymbolValues TDlgpuce::Values() const {
  TSymbolValues v;
  v.Size = ClampSymbolSize(Taille->value());
  v.Bold = Gras->isChecked();
  v.Colour = ColorGrid1->Position();
  v.Background = background_;
  v.Character = character_;
  return v;
}

std::string RunSymbolDialog(QWidget* owner, const std::string* params) {
  TDlgpuce form(owner);
  form.Load(SymbolValuesFromParams(params));
  if (form.exec() != 1) return {};
  return BuildSymbolCode(form.Values());
}

// ---------------------------------------------------------------- TDlgPut
TDlgPut::TDlgPut(QWidget* owner, TIniFile32* ini) : QDialog(owner), ini_(ini) {
  setObjectName("DlgPut");
  setWindowTitle(QStringLiteral("Zone de Saisie"));
  auto* layout = new QVBoxLayout(this);
  Notebook = new QTabWidget(this);
  Notebook->setObjectName("Notebook");
  layout->addWidget(Notebook, 1);
  auto* page = new QWidget(Notebook);
  page->setObjectName("Proprietes");
  auto* form = new QGridLayout(page);
  form->addWidget(new QLabel(QString::fromUtf8("Le contenu de la zone de saisie est stocké dans le\n"
                                               "fichier INI de même nom que le projet en : \n"
                                               "[ ZONES EDITIONS ] \nNom de la zone = Texte saisi"),
                             page),
                  0, 0, 1, 2);
  form->addWidget(new QLabel(QStringLiteral("Nom de la zone de Saisie"), page), 1, 0);
  Entre = new QLineEdit(page);
  Entre->setObjectName("Entre");
  form->addWidget(Entre, 1, 1);
  form->addWidget(new QLabel(QString::fromUtf8("Texte par défaut"), page), 2, 0);
  Texte = new QLineEdit(page);
  Texte->setObjectName("Texte");
  form->addWidget(Texte, 2, 1);
  form->addWidget(new QLabel(QStringLiteral("Largeur"), page), 3, 0);
  Lar = new QSpinBox(page);
  Lar->setObjectName("Lar");
  Lar->setRange(8, 1024);
  Lar->setSingleStep(10);
  Lar->setValue(100);
  form->addWidget(Lar, 3, 1);
  Notebook->addTab(page, QString::fromUtf8("Propriétés"));
  Apercu = new TSmallPaintBox(Notebook);
  Apercu->setObjectName("Apercu");
  Apercu->paint = [this](QPainter& painter) {
    const int width = Lar->value();
    const int x = std::max((Apercu->width() - width) / 2, 0);
    // The field is centred like the figure preview, 2 pixels from the top. The default text sits
    // on a baseline 6 pixels plus the font ascent down, 2 pixels in from the field's left edge.
    DrawInputPreview(painter, x, 2, width);
    painter.setPen(Qt::black);
    painter.drawText(QPoint(x + 2, 6 + painter.fontMetrics().ascent()), Texte->text());
  };
  Notebook->addTab(Apercu, QString::fromUtf8("Aperçu"));
  auto* buttons = new QHBoxLayout();
  buttons->addStretch();
  Valider = MakeButton(this, "Valider", QStringLiteral("&Valider"));
  Annuler = MakeButton(this, "Annuler", QStringLiteral("Annuler"));
  buttons->addWidget(Valider);
  buttons->addWidget(Annuler);
  layout->addLayout(buttons);
  // A change in either edit reruns the rewrite, but only Entre's text is rewritten, through
  // MakeAnchorName.
  connect(Entre, &QLineEdit::textChanged, this, [this] { RewriteName(); });
  connect(Texte, &QLineEdit::textChanged, this, [this] { RewriteName(); });
  connect(Notebook, &QTabWidget::currentChanged, Apercu, qOverload<>(&QWidget::update));
  connect(Valider, &QPushButton::clicked, this, [this] { done(1); });
  connect(Annuler, &QPushButton::clicked, this, [this] { done(2); });
  TranslateForm(this);
  resize(400, 260);
}

void TDlgPut::RewriteName() {
  RewriteAsTyped(Entre, [](const std::string& text) { return MakeAnchorName(text); });
}

void TDlgPut::Load(const TInputValues& v, const std::string& defaultText) {
  Entre->setText(AnsiToQString(v.Name));
  Texte->setText(AnsiToQString(defaultText));
  Lar->setValue(v.Width);
}

TInputValues TDlgPut::Values() const {
  TInputValues v;
  v.Name = QStringToAnsi(Entre->text());
  v.Width = Lar->value();
  return v;
}

void TDlgPut::done(int result) {
  // The default text goes with the code: a cancelled form leaves the
  // project's INI as it was.
  const std::string name = QStringToAnsi(Entre->text());
  // The default text is written only when validating with an INI and a non-empty name. A write
  // error is shown, but the form still closes with the result it was given.
  if (result == 1 && ini_ != nullptr && !name.empty()) {
    try {
      WriteProfileText(*ini_, kInputZonesSection, name, QStringToAnsi(Texte->text()));
    } catch (const Exception& error) {
      ShowMessageDlg(error.Message(), mtError, mbOK);
    }
  }
  QDialog::done(result);
}

std::string RunInputDialog(QWidget* owner, const std::string* params, TIniFile32* ini) {
  const TInputValues values = InputValuesFromParams(params);
  TDlgPut form(owner, ini);
  // The default text shown is the one stored in the INI under the zone's name, or empty without an
  // INI.
  form.Load(values, ini != nullptr ? ReadProfileText(*ini, kInputZonesSection, values.Name) : std::string());
  if (form.exec() != 1) return {};
  return BuildInputCode(form.Values());
}

// ---------------------------------------------------------------- TLiasionDll
TLiasionDll::TLiasionDll(QWidget* owner) : QDialog(owner) {
  setObjectName("LiasionDll");
  setWindowTitle(QString::fromUtf8("Affichage réalisé par une DLL"));
  // Default picker; a cancelled file dialog returns an empty text, which the "Ouvrir" handler
  // ignores.
  chooseDll = [this]() -> std::string {
    const QString file = QFileDialog::getOpenFileName(this, QString::fromUtf8("Selectionner la DLL d'extension à Winhelp"),
                                                      QString(), QStringLiteral("Librairies Dynamiques (*.DLL *.dll)"));
    return QStringToAnsi(file);
  };
  // Default for adding a file to the project's baggage; tests can replace it.
  addExtraFile = [](const std::string& file) { AddToBaggage(file); };
  auto* layout = new QGridLayout(this);
  layout->addWidget(new QLabel(QStringLiteral("Ne fonction que pour des aides Hlp"), this), 0, 0, 1, 3);
  const auto combo = [&](QComboBox*& field, const char* name, const char* caption, int row) {
    field = new QComboBox(this);
    field->setObjectName(name);
    field->setEditable(true);
    // Typed texts are not added to the lists; the history is extended by RunDllDialog after
    // validation instead.
    field->setInsertPolicy(QComboBox::NoInsert);
    field->setMinimumWidth(280);
    layout->addWidget(new QLabel(QString::fromUtf8(caption), this), row, 0);
    layout->addWidget(field, row, 1);
  };
  combo(DllName, "DllName", "Nom de la DLL ", 1);
  Ouvrir = MakeButton(this, "Ouvrir", QStringLiteral("&Ouvrir..."));
  layout->addWidget(Ouvrir, 1, 2);
  combo(DllWin, "DllWin", "Nom de la fenêtre liée", 2);
  layout->addWidget(new QLabel(QString::fromUtf8("pour indiquer un fichier incorporé dans la commande, nommez-le en "
                                                 "MAJUSCULE\nVous devrez aussi le référencer depuis le menu :       "
                                                 "Options|Projet|Compilation|Inclure des fichiers"),
                               this),
                    3, 0, 1, 3);
  combo(Dllcmd, "Dllcmd", "Chaîne de commande ", 4);
  auto* buttons = new QHBoxLayout();
  buttons->addStretch();
  Valider = MakeButton(this, "Valider", QStringLiteral("&Valider"));
  Annuler = MakeButton(this, "Annuler", QStringLiteral("&Annuler"));
  buttons->addWidget(Valider);
  buttons->addWidget(Annuler);
  layout->addLayout(buttons, 5, 0, 1, 3);
  // The full path goes to the baggage, while the field shows only the file name.
  connect(Ouvrir, &QPushButton::clicked, this, [this] {
    const std::string file = chooseDll ? chooseDll() : std::string();
    if (file.empty()) return;
    if (addExtraFile) addExtraFile(file);
    DllName->setEditText(QFileInfo(AnsiToQString(file)).fileName());
  });
  // The command is rewritten as it is typed, through FoldAccentsCommasToSpaces, with the caret
  // kept.
  connect(Dllcmd->lineEdit(), &QLineEdit::textChanged, this,
          [this] { RewriteAsTyped(Dllcmd->lineEdit(), [](const std::string& t) { return FoldAccentsCommasToSpaces(t); }); });
  connect(Valider, &QPushButton::clicked, this, [this] { done(1); });
  connect(Annuler, &QPushButton::clicked, this, [this] { done(2); });
  TranslateForm(this);
  adjustSize();
}

void TLiasionDll::Load(const TDllValues& v, const TDllHistory& h) {
  const auto fill = [](QComboBox* box, const std::vector<std::string>& items, const std::string& text) {
    // Adding the first item to an empty editable combo makes it current and puts its text in the
    // edit. setEditText after the items replaces that with the stored value.
    for (const std::string& item : items) box->addItem(AnsiToQString(item));
    box->setEditText(AnsiToQString(text));
  };
  fill(DllName, h.Dll, v.Dll);
  fill(DllWin, h.Win, v.Window);
  fill(Dllcmd, h.Cmd, v.Command);
}

TDllValues TLiasionDll::Values() const {
  TDllValues v;
  v.Dll = QStringToAnsi(DllName->currentText());
  v.Window = QStringToAnsi(DllWin->currentText());
  v.Command = QStringToAnsi(Dllcmd->currentText());
  return v;
}

// Same keys as the figure form: Escape cancels, and Return or Enter validates.
void TLiasionDll::keyPressEvent(QKeyEvent* event) {
  if (event->key() == Qt::Key_Escape) {
    done(2);
    return;
  }
  if (event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter) {
    done(1);
    return;
  }
  QDialog::keyPressEvent(event);
}

std::string RunDllDialog(QWidget* owner, const std::string* params, const std::string& historyFile) {
  TDllHistory history;
  try {
    // A history that cannot be read leaves the three lists empty and still opens the form.
    history = ReadDllHistory(historyFile);
  } catch (const Exception&) {
    // An unreadable history only empties the lists; validating rewrites it.
  }
  TLiasionDll form(owner);
  form.Load(DllValuesFromParams(params), history);
  if (form.exec() != 1) return {};
  const TDllValues v = form.Values();
  // The DLL is stored in the history through DllCodeName, the window and command as typed.
  AddDllHistoryItem(history.Dll, DllCodeName(v.Dll));
  AddDllHistoryItem(history.Win, v.Window);
  AddDllHistoryItem(history.Cmd, v.Command);
  // A failed history write only warns; the code is still returned.
  try {
    WriteDllHistory(historyFile, history);
  } catch (const Exception& error) {
    // The code stays good without its history; the author is told.
    ShowMessageDlg(error.Message(), mtWarning, mbOK);
  }
  // A non-blank DLL name is trimmed and added to the baggage on each validation.
  if (!TrimText(v.Dll).empty() && form.addExtraFile) form.addExtraFile(TrimText(v.Dll));
  return BuildDllCode(v);
}
