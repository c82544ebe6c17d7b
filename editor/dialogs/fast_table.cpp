/*
 * Builds a frameless 6 × 6 grid of frames. Pointing at a cell colours the block from the top-left
 * cell to it and records its row and column in RowIndex and ColumnIndex. Each panel's mouse events
 * reach the dialog through its event filter. A press on a panel ends the dialog with 1, the
 * advanced and tick buttons end it with 4, and Annuler, Escape or a press on the dialog's bare
 * background end it with 2.
 */
#include "editor/dialogs/fast_table.h"

#include <QEvent>
#include <QFrame>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMouseEvent>
#include <QPushButton>
#include <QRegularExpression>
#include <QRegularExpressionValidator>
#include <QToolButton>

namespace {

// Marked compares against this exact colour, so the colour Hover paints and the one Marked tests
// are always the same value.
const QColor kBlockColour(0, 64, 128);

}  // namespace

TFastTable::TFastTable(QWidget* owner) : QDialog(owner, Qt::Dialog | Qt::FramelessWindowHint) {
  setObjectName("FastTable");
  // Six cells of 22 pixels plus a margin give 140 × 172 pixels; the extra height leaves room for
  // the row of controls under the grid.
  setFixedSize(6 * 22 + 8, 6 * 22 + 40);
  for (int k = 0; k < 36; ++k) {
    auto* panel = new QFrame(this);
    panel->setObjectName(QString("FlatPanel%1").arg(k + 1));
    panel->setFrameShape(QFrame::Box);
    // Panel k sits at column k % 6 and row k / 6. For example, k = 13 is row 2, column 1, at left
    // 26 and top 48.
    panel->setGeometry(4 + (k % 6) * 22, 4 + (k / 6) * 22, 20, 20);
    panel->setAutoFillBackground(true);
    // Mouse tracking lets MouseMove reach the filter without a held button, so the block follows
    // the pointer.
    panel->setMouseTracking(true);
    panel->installEventFilter(this);
    FlatPanels[static_cast<std::size_t>(k)] = panel;
  }
  // row is 140: the line just below the last grid row (4 + 132 + 4).
  const int row = 4 + 6 * 22 + 4;
  // The manual entry lies under "Avancée...": it shows once a caller hides the button.
  auto* colLabel = new QLabel("Col:", this);
  colLabel->setGeometry(4, row + 2, 24, 20);
  ecol = new QLineEdit(this);
  ecol->setObjectName("ecol");
  ecol->setGeometry(28, row, 24, 24);
  auto* times = new QLabel("X", this);
  times->setGeometry(54, row + 2, 10, 20);
  auto* rowLabel = new QLabel("Lig:", this);
  rowLabel->setGeometry(64, row + 2, 22, 20);
  elig = new QLineEdit(this);
  elig->setObjectName("elig");
  elig->setGeometry(86, row, 24, 24);
  // Digits only: a typed letter is dropped.
  for (QLineEdit* edit : {ecol, elig})
    edit->setValidator(new QRegularExpressionValidator(QRegularExpression("[0-9]*"), edit));
  Valider = new QToolButton(this);
  Valider->setObjectName("Valider");
  Valider->setText(QString::fromUtf8("✓"));
  Valider->setToolTip(QString::fromUtf8("Insérer la table"));
  Valider->setGeometry(112, row, 24, 24);
  Button1 = new QPushButton(QString::fromUtf8("Avancée..."), this);
  Button1->setObjectName("Button1");
  Button1->setGeometry(4, row, 84, 24);
  // Neither push button becomes the dialog's default button when it takes focus.
  Button1->setAutoDefault(false);
  Button2 = new QPushButton(QString::fromUtf8("Annuler"), this);
  Button2->setObjectName("Button2");
  Button2->setGeometry(90, row, 46, 24);
  Button2->setAutoDefault(false);
  // Raised so that these two buttons, not the entries and the tick button lying under them, take
  // clicks while they are shown.
  Button1->raise();
  Button2->raise();
  // The advanced button and the tick give the same result, 4.
  connect(Button1, &QPushButton::clicked, this, [this] { done(4); });
  connect(Valider, &QToolButton::clicked, this, [this] { done(4); });
  connect(Button2, &QPushButton::clicked, this, [this] { done(2); });
  // Before the mouse touches the grid nothing is marked.
  for (QFrame* panel : FlatPanels) {
    QPalette p = panel->palette();
    p.setColor(QPalette::Window, palette().color(QPalette::Button));
    panel->setPalette(p);
  }
}

void TFastTable::Hover(int k) {
  // Indices outside 0–35 are ignored, leaving the last block and indices in place.
  if (k < 0 || k >= 36) return;
  RowIndex = k / 6;
  ColumnIndex = k % 6;
  for (int i = 0; i < 36; ++i) {
    QPalette p = FlatPanels[static_cast<std::size_t>(i)]->palette();
    // A cell is in the block when both its row and column are at most the hovered ones. Hovering k
    // = 14 (row 2, column 2) marks the 3 × 3 top-left square.
    const bool inBlock = i / 6 <= RowIndex && i % 6 <= ColumnIndex;
    p.setColor(QPalette::Window, inBlock ? kBlockColour : palette().color(QPalette::Button));
    FlatPanels[static_cast<std::size_t>(i)]->setPalette(p);
  }
}

bool TFastTable::Marked(int k) const {
  // There is no bounds check here: k must be 0–35.
  return FlatPanels[static_cast<std::size_t>(k)]->palette().color(QPalette::Window) == kBlockColour;
}

bool TFastTable::eventFilter(QObject* watched, QEvent* event) {
  // Scans the 36 panels to find which one sent the event; events from any other object fall
  // through to the base filter.
  for (int k = 0; k < 36; ++k) {
    if (watched != FlatPanels[static_cast<std::size_t>(k)]) continue;
    // Enter and move only recolour; the event still goes on to the panel.
    if (event->type() == QEvent::Enter || event->type() == QEvent::MouseMove) Hover(k);
    if (event->type() == QEvent::MouseButtonPress) {
      Hover(k);
      // Hover comes first, so RowIndex and ColumnIndex hold the clicked cell when the dialog ends
      // with 1. The press is consumed.
      done(1);
      return true;
    }
  }
  return QDialog::eventFilter(watched, event);
}

void TFastTable::keyPressEvent(QKeyEvent* event) {
  // Escape closes on its release, as the form sees it before its controls.
  if (event->key() == Qt::Key_Escape) return;
  QDialog::keyPressEvent(event);
}

void TFastTable::keyReleaseEvent(QKeyEvent* event) {
  if (event->key() == Qt::Key_Escape) {
    done(2);
    return;
  }
  QDialog::keyReleaseEvent(event);
}

void TFastTable::mousePressEvent(QMouseEvent* event) {
  // A click on the background cancels.
  if (!rect().contains(event->position().toPoint()) || childAt(event->position().toPoint()) == nullptr) {
    done(2);
    return;
  }
  QDialog::mousePressEvent(event);
}
