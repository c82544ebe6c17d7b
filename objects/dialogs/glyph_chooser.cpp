/*
 * Shows the three glyph pages as pictures and reports which glyph number the author clicks.
 * MakeSheet draws each page into a grid image, and Picture builds the three images on its first
 * call and keeps them for the rest of the run. A TGlyphSheet paints its page and maps a click to a
 * number through GlyphCellNumber. The dialog stacks the three sheets behind a tab bar and sends
 * each sheet's chosen callback to Choose, which remembers the number and shows its cell; Execute
 * returns that number on OK and 0 otherwise.
 */
#include "objects/dialogs/glyph_chooser.h"

#include <QGuiApplication>
#include <QHBoxLayout>
#include <QLabel>
#include <QMouseEvent>
#include <QPainter>
#include <QPushButton>
#include <QScreen>
#include <QStackedWidget>
#include <QTabBar>
#include <QVBoxLayout>
#include <array>

#include "objects/dialogs/button_values.h"
#include "services/messages/translation.h"
#include "topic/display/object_params.h"

namespace {
QImage MakeSheet(int page) {
  const TGlyphPage& p = kGlyphPages[page];
  QImage sheet(p.Columns * p.CellWidth, p.Rows * p.CellHeight, QImage::Format_RGB32);
  sheet.fill(QColor(240, 240, 240));
  QPainter painter(&sheet);
  for (int index = 0; index < p.Count; ++index) {
    // Cells fill the grid row by row: with 10 columns, index 23 lands in column 3 of row 2.
    const QRect cell((index % p.Columns) * p.CellWidth, (index / p.Columns) * p.CellHeight, p.CellWidth,
                     p.CellHeight);
    // Glyph numbers on a page start at its First. A null image leaves the cell empty but still
    // framed.
    const QImage glyph = GetButtonGlyph(p.First + index);
    if (!glyph.isNull()) {
      if (page == 2) {
        // A texture fills its cell, as it fills a button.
        painter.fillRect(cell.adjusted(2, 2, -2, -2), QBrush(glyph));
      } else {
        // The larger page shows its glyphs twice as big.
        const int side = page == 1 ? 2 * glyph.width() : glyph.width();
        // The glyph is centred in its cell. On page 1 the target square is twice the glyph's
        // width, so drawImage scales the glyph up.
        const QRect at(cell.center().x() - side / 2 + 1, cell.center().y() - side / 2 + 1, side, side);
        painter.drawImage(at, glyph);
      }
    }
    painter.setPen(QColor(180, 180, 180));
    // The rectangle is shrunk by one pixel so the one-pixel pen stays inside the cell's own width
    // and height.
    painter.drawRect(cell.adjusted(0, 0, -1, -1));
  }
  return sheet;
}
}  // namespace

TGlyphSheet::TGlyphSheet(QWidget* parent, int page) : QWidget(parent), page_(page) {
  setObjectName(kGlyphPages[page].Name);
  // The widget is fixed to the sheet's size, so click coordinates map straight onto sheet
  // coordinates.
  setFixedSize(Picture(page).size());
}

const QImage& TGlyphSheet::Picture(int page) {
  // As a function-local static, the three sheets are built once, on the first call. The page must
  // be 0, 1 or 2; nothing here checks it.
  static const std::array<QImage, 3> sheets = {MakeSheet(0), MakeSheet(1), MakeSheet(2)};
  return sheets[static_cast<std::size_t>(page)];
}

void TGlyphSheet::paintEvent(QPaintEvent*) {
  QPainter painter(this);
  painter.drawImage(0, 0, Picture(page_));
}

void TGlyphSheet::mouseReleaseEvent(QMouseEvent* event) {
  const QPoint at = event->position().toPoint();
  const int number = GlyphCellNumber(page_, at.x(), at.y());
  // Only a number above 0 counts as a hit on a glyph. Nothing happens when no chosen callback is
  // set.
  if (number > 0 && chosen) chosen(number);
}

TDlgBmpDLL::TDlgBmpDLL(QWidget* owner) : QDialog(owner) {
  setObjectName("DlgBmpDLL");
  setWindowTitle(QString::fromUtf8("Bitmaps d'Varnel - Cliquez pour choisir"));
  auto* layout = new QVBoxLayout(this);
  Pages = new QStackedWidget(this);
  Pages->setObjectName("Pages");
  for (int page = 0; page < 3; ++page) {
    auto* holder = new QWidget(Pages);
    auto* holderLayout = new QVBoxLayout(holder);
    holderLayout->setContentsMargins(0, 0, 0, 0);
    Sheets[page] = new TGlyphSheet(holder, page);
    Sheets[page]->chosen = [this](int number) { Choose(number); };
    holderLayout->addWidget(Sheets[page], 0, Qt::AlignLeft | Qt::AlignTop);
    holderLayout->addStretch();
    Pages->addWidget(holder);
  }
  layout->addWidget(Pages, 1);
  Onglets = new QTabBar(this);
  Onglets->setObjectName("Onglets");
  Onglets->setShape(QTabBar::RoundedSouth);
  for (const TGlyphPage& page : kGlyphPages) Onglets->addTab(QString::fromUtf8(page.Name));
  // Tab i shows stack page i, because both were filled in the same order from the same three
  // pages.
  connect(Onglets, &QTabBar::currentChanged, Pages, &QStackedWidget::setCurrentIndex);
  layout->addWidget(Onglets);

  auto* row = new QHBoxLayout();
  auto* label = new QLabel(QString::fromUtf8("Image choisie :"), this);
  label->setObjectName("Label1");
  row->addWidget(label);
  Choisie = new QLabel(this);
  Choisie->setObjectName("Choisie");
  Choisie->setFixedSize(52, 52);
  Choisie->setFrameShape(QFrame::StyledPanel);
  Choisie->setAlignment(Qt::AlignCenter);
  row->addWidget(Choisie);
  row->addStretch();
  OK = new QPushButton(QStringLiteral("OK"), this);
  OK->setObjectName("OK");
  OK->setDefault(true);
  Annuler = new QPushButton(QStringLiteral("Annuler"), this);
  Annuler->setObjectName("Annuler");
  row->addWidget(OK);
  row->addWidget(Annuler);
  layout->addLayout(row);
  connect(OK, &QPushButton::clicked, this, [this] { done(1); });
  connect(Annuler, &QPushButton::clicked, this, [this] { done(2); });

  // The dialog opens on page 1.
  Onglets->setCurrentIndex(1);
  Pages->setCurrentIndex(1);
  TranslateForm(this);
  adjustSize();
  // The dialog is centred on the primary screen; without a screen it stays where Qt placed it.
  if (const QScreen* screen = QGuiApplication::primaryScreen())
    move(screen->availableGeometry().center() - rect().center());
}

// Finds the page whose number range holds the glyph and copies that cell from the cached sheet, so
// the preview keeps the page's scale. A number outside every range still updates selected_ and the
// tooltip, but the old picture stays.
void TDlgBmpDLL::Choose(int number) {
  selected_ = number;
  // The cell as the page shows it.
  for (int page = 0; page < 3; ++page) {
    const TGlyphPage& p = kGlyphPages[page];
    if (number < p.First || number >= p.First + p.Count) continue;
    const int index = number - p.First;
    Choisie->setPixmap(QPixmap::fromImage(TGlyphSheet::Picture(page).copy(
        (index % p.Columns) * p.CellWidth, (index / p.Columns) * p.CellHeight, p.CellWidth, p.CellHeight)));
  }
  Choisie->setToolTip(QString::number(number));
}

// Returns the remembered number only when the dialog closed through OK (result 1), and 0 for any
// other close.
int TDlgBmpDLL::Execute() { return exec() == 1 ? selected_ : 0; }
