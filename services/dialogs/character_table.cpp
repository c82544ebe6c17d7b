/*
 * Builds the character table dialog and its entry point: a combo of named ranges, a spin box
 * holding the first code point, an 8 by 8 table drawn from that start, and a composing edit.
 * Picking a range sets the spin box, and each change of the spin box redraws every cell through
 * DrawTable; a click on a cell inserts that cell's character into the composing text. Between load
 * and close the ranges exist only as combo items (name as text, start as item data); done writes
 * them back to the INI on its first call. ChooseUnicodeChar runs the form modally and, when it
 * ends with code 1 and some composed text, copies that text to the clipboard.
 */
#include "services/dialogs/character_table.h"

#include <QComboBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QPainter>
#include <QPushButton>
#include <QRegularExpressionValidator>
#include <QSpinBox>
#include <QStyledItemDelegate>
#include <QTableWidget>
#include <QTextCursor>
#include <QTextEdit>
#include <QVBoxLayout>
#include <algorithm>

#include "services/ini/app_ini.h"
#include "services/ini/ini_file.h"
#include "services/messages/translation.h"
#include "services/text/clipboard_routines.h"
#include "services/text/qtext.h"
#include "services/windows/message_box.h"
#include "services/windows/window_routines.h"

namespace {
// The table shows kColumns × kRows = 64 code points, which is also the spin box step, so the
// arrows move by one whole table.
constexpr int kColumns = 8;
constexpr int kRows = 8;
// Cell sizes in pixels; the table's fixed size comes from them, e.g. 8 × 40 = 320 wide plus twice
// the frame width.
constexpr int kCellWidth = 40;
constexpr int kCellHeight = 50;
// Item data role that holds a cell's code point, so the delegate can print the number even when
// the cell's text is empty.
constexpr int kCodeRole = Qt::UserRole + 1;

// The text of a code point: one character, or a surrogate pair beyond U+FFFF.
// Surrogate halves alone are no characters and give nothing.
QString CharacterOf(int code) {
  // Zero, negatives, values above kLastCodePoint and 0xD800–0xDFFF all give an empty string: such
  // cells show only their number, and CellClicked ignores them.
  if (code < 1 || code > kLastCodePoint || (code >= 0xD800 && code <= 0xDFFF)) return {};
  const char32_t c = static_cast<char32_t>(code);
  // fromUcs4 turns the single UTF-32 value into one UTF-16 unit, or into two above U+FFFF (0x1F600
  // gives a two-unit QString).
  return QString::fromUcs4(&c, 1);
}

// A cell: the character in bold 14 pt above its decimal code in grey; the
// cell under the mouse is highlighted.
class TCellDelegate : public QStyledItemDelegate {
 public:
  using QStyledItemDelegate::QStyledItemDelegate;
  // Paints the whole cell itself: the upper three fifths hold the text and the lower two fifths
  // the code, which is 30 and 20 pixels in a 50-pixel cell.
  void paint(QPainter* painter, const QStyleOptionViewItem& option, const QModelIndex& index) const override {
    // save and restore stop the font and pen changes below from carrying over into the next cell
    // the view paints.
    painter->save();
    const QRect r = option.rect;
    // The view sets State_MouseOver only because mouse tracking is turned on for the table.
    const bool hover = (option.state & QStyle::State_MouseOver) != 0;
    painter->fillRect(r, hover ? QColor(0xcc, 0x33, 0x20) : QColor(Qt::white));
    painter->setPen(QColor(0xc0, 0xc0, 0xc0));
    // The border is drawn inside the cell rectangle, hence the -1 on the right and bottom edges.
    painter->drawRect(r.adjusted(0, 0, -1, -1));
    QFont big = option.font;
    big.setPointSize(14);
    big.setBold(true);
    painter->setFont(big);
    painter->setPen(Qt::black);
    painter->drawText(QRect(r.left(), r.top() + 2, r.width(), r.height() * 3 / 5), Qt::AlignCenter,
                      index.data(Qt::DisplayRole).toString());
    QFont small = option.font;
    small.setPointSize(10);
    small.setBold(false);
    painter->setFont(small);
    painter->setPen(QColor(0xAC, 0xAC, 0xAC));
    painter->drawText(QRect(r.left(), r.top() + r.height() * 3 / 5, r.width(), r.height() * 2 / 5), Qt::AlignCenter,
                      QString::number(index.data(kCodeRole).toInt()));
    painter->restore();
  }
};
}  // namespace

// All widgets are built and the combo is filled before any signal is connected, so loading and
// clearing the ranges triggers none of the handlers below.
TFEntityNumber::TFEntityNumber(QWidget* owner, TIniFile32* ini) : QDialog(owner), ini_(ini) {
  setObjectName("FEntityNumber");
  setWindowTitle(QStringLiteral("Table unicode"));
  auto* layout = new QVBoxLayout(this);

  auto* rangeRow = new QHBoxLayout();
  plage = new QComboBox(this);
  plage->setObjectName("plage");
  // Editable, so that a new range name can be typed; NoInsert stops Enter from adding the typed
  // text as an item, which leaves SaveRange as the only way to add one, with the current start as
  // its data.
  plage->setEditable(true);
  plage->setInsertPolicy(QComboBox::NoInsert);
  plage->setMinimumWidth(160);
  // These characters would break the "name=start" line of the INI.
  plage->setValidator(new QRegularExpressionValidator(QRegularExpression("[^=;\\[\\]\\r\\n]*"), plage));
  rangeRow->addWidget(plage, 1);
  save = new QPushButton(QString::fromUtf8("Mémoriser la plage actuelle"), this);
  save->setObjectName("save");
  rangeRow->addWidget(save);
  erase = new QPushButton(QString::fromUtf8("Supprimer la plage mémorisée"), this);
  erase->setObjectName("erase");
  rangeRow->addWidget(erase);
  layout->addLayout(rangeRow);

  auto* startRow = new QHBoxLayout();
  entity = new QSpinBox(this);
  entity->setObjectName("entity");
  // The lowest value is 1, the same lower bound that CharacterOf applies.
  entity->setRange(1, kLastCodePoint);
  entity->setSingleStep(kColumns * kRows);
  // Filtered so that + and - change the value by a single code point (see eventFilter).
  entity->installEventFilter(this);
  startRow->addWidget(entity);
  startRow->addStretch();
  layout->addLayout(startRow);

  pn_table = new QWidget(this);
  pn_table->setObjectName("pn_table");
  auto* tableLayout = new QVBoxLayout(pn_table);
  tableLayout->setContentsMargins(0, 0, 0, 0);
  table = new QTableWidget(kRows, kColumns, pn_table);
  table->setObjectName("table");
  table->horizontalHeader()->hide();
  table->verticalHeader()->hide();
  table->horizontalHeader()->setMinimumSectionSize(kCellWidth);
  table->verticalHeader()->setMinimumSectionSize(kCellHeight);
  for (int c = 0; c < kColumns; ++c) table->setColumnWidth(c, kCellWidth);
  for (int r = 0; r < kRows; ++r) table->setRowHeight(r, kCellHeight);
  table->setShowGrid(false);
  // The table is only a clickable grid: no editing, no selection and no focus, so key presses stay
  // in the spin box and the composing edit.
  table->setEditTriggers(QAbstractItemView::NoEditTriggers);
  table->setSelectionMode(QAbstractItemView::NoSelection);
  table->setFocusPolicy(Qt::NoFocus);
  table->setMouseTracking(true);
  table->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
  table->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
  table->setContextMenuPolicy(Qt::NoContextMenu);
  table->viewport()->setCursor(Qt::PointingHandCursor);
  table->setItemDelegate(new TCellDelegate(table));
  // The size is fixed and the scroll bars are off, so exactly the 64 cells are ever visible.
  table->setFixedSize(kColumns * kCellWidth + 2 * table->frameWidth(), kRows * kCellHeight + 2 * table->frameWidth());
  // Each cell gets its item here; DrawTable then only updates item(r, c) and never checks it for
  // null.
  for (int r = 0; r < kRows; ++r)
    for (int c = 0; c < kColumns; ++c) table->setItem(r, c, new QTableWidgetItem());
  tableLayout->addWidget(table, 0, Qt::AlignHCenter);
  layout->addWidget(pn_table);

  pn_saisie = new QWidget(this);
  pn_saisie->setObjectName("pn_saisie");
  auto* saisieLayout = new QVBoxLayout(pn_saisie);
  saisieLayout->setContentsMargins(0, 0, 0, 0);
  saisie = new QTextEdit(pn_saisie);
  saisie->setObjectName("saisie");
  saisie->setAcceptRichText(false);
  saisie->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
  saisie->setContextMenuPolicy(Qt::NoContextMenu);
  saisie->setStyleSheet("QTextEdit#saisie { border: 1px solid #999; background: white; }");
  QFont composing;
  composing.setFamilies({"Arial Unicode MS", "Lucida Sans Unicode", "DejaVu Sans", "Noto Sans", "FreeSerif"});
  composing.setPointSize(14);
  composing.setBold(true);
  saisie->setFont(composing);
  saisie->setFixedHeight(60);
  // Filtered so that Enter in the composing edit closes the form with code 1 instead of inserting
  // a line break.
  saisie->installEventFilter(this);
  saisieLayout->addWidget(saisie);
  layout->addWidget(pn_saisie);

  for (const TUnicodeRange& range : ini_ != nullptr ? ReadUnicodeRanges(*ini_) : DefaultUnicodeRanges())
    AddRange(range);
  // The form starts with no range chosen and an empty name. NameChanged is called directly because
  // its connection is only made below, so save and erase start disabled.
  plage->setCurrentIndex(-1);
  plage->setEditText(QString());
  NameChanged(QString());

  connect(plage, &QComboBox::activated, this, [this](int index) { RangeChosen(index); });
  connect(plage, &QComboBox::editTextChanged, this, [this](const QString& text) { NameChanged(text); });
  connect(save, &QPushButton::clicked, this, [this] { SaveRange(); });
  connect(erase, &QPushButton::clicked, this, [this] { EraseRange(); });
  // valueChanged also fires on the setValue calls made by RangeChosen and by the +/- filter, so
  // every change of start redraws the table.
  connect(entity, &QSpinBox::valueChanged, this, [this] { DrawTable(); });
  connect(table, &QTableWidget::cellClicked, this, [this](int row, int column) { CellClicked(row, column); });

  // First drawing, for the spin box's starting value, which the range clamps to 1; no valueChanged
  // has fired before this point.
  DrawTable();
  TranslateForm(this);
  CenterControlOnMouse(this);
}

// Cells run left to right, then top to bottom: with start 65, row 2, column 3 gives 65 + 16 + 3 =
// 84. Near the top of the range the sum can pass kLastCodePoint, and CharacterOf then leaves the
// cell blank.
int TFEntityNumber::CodeAt(int row, int column) const { return entity->value() + row * kColumns + column; }

void TFEntityNumber::DrawTable() {
  // Updates are switched off while the 64 items change, so the view repaints once and not once per
  // item.
  table->setUpdatesEnabled(false);
  for (int r = 0; r < kRows; ++r)
    for (int c = 0; c < kColumns; ++c) {
      QTableWidgetItem* item = table->item(r, c);
      const int code = CodeAt(r, c);
      item->setText(CharacterOf(code));
      item->setData(kCodeRole, code);
    }
  table->setUpdatesEnabled(true);
}

void TFEntityNumber::CellClicked(int row, int column) {
  const QString character = CharacterOf(CodeAt(row, column));
  if (character.isEmpty()) return;
  // The selection stays and the character follows it.
  QTextCursor cursor = saisie->textCursor();
  // setPosition, with its default MoveAnchor, collapses the selection, so insertText adds the
  // character and does not replace the selected text.
  cursor.setPosition(cursor.selectionEnd());
  cursor.insertText(character);
  saisie->setTextCursor(cursor);
}

QString TFEntityNumber::Composed() const { return saisie->toPlainText(); }

void TFEntityNumber::AddRange(const TUnicodeRange& range) {
  const QString name = AnsiToQString(range.Name);
  int at = 0;
  while (at < plage->count() && QString::compare(plage->itemText(at), name, Qt::CaseInsensitive) < 0) ++at;
  plage->insertItem(at, name, range.Start);
}

std::vector<TUnicodeRange> TFEntityNumber::Ranges() const {
  std::vector<TUnicodeRange> ranges;
  for (int i = 0; i < plage->count(); ++i)
    ranges.push_back({QStringToAnsi(plage->itemText(i)), plage->itemData(i).toInt()});
  return ranges;
}

void TFEntityNumber::RangeChosen(int index) {
  if (index < 0) return;
  const int start = plage->itemData(index).toInt();
  // toInt gives 0 for data that is not a number, so such a start, like any start below 1, leaves
  // the table where it is.
  if (start >= 1) entity->setValue(start);
}

void TFEntityNumber::SaveRange() {
  const QString name = plage->currentText().trimmed();
  // A name that IsUnicodeRangeName refuses is dropped without a message.
  if (!IsUnicodeRangeName(QStringToAnsi(name))) return;
  // MatchFixedString compares the whole text case-insensitively, so a name that differs only in
  // case updates that range's start instead of adding a second entry.
  const int existing = plage->findText(name, Qt::MatchFixedString);
  if (existing >= 0) {
    plage->setItemData(existing, entity->value());
    return;
  }
  AddRange({QStringToAnsi(name), entity->value()});
  // The index is looked up again because AddRange's sorted insert decides the position.
  plage->setCurrentIndex(plage->findText(name, Qt::MatchFixedString));
}

void TFEntityNumber::EraseRange() {
  const int at = plage->findText(plage->currentText().trimmed(), Qt::MatchFixedString);
  if (at < 0) return;
  plage->removeItem(at);
  plage->setCurrentIndex(-1);
  // Clearing the edit text emits editTextChanged, which disables save and erase again through
  // NameChanged.
  plage->setEditText(QString());
}

void TFEntityNumber::NameChanged(const QString& text) {
  // A name made only of spaces counts as no name, matching the trimming in SaveRange and
  // EraseRange.
  const bool named = !text.trimmed().isEmpty();
  save->setEnabled(named);
  erase->setEnabled(named);
}

void TFEntityNumber::done(int result) {
  // The ranges go back to the INI however the form closes.
  if (!closed_ && ini_ != nullptr) WriteUnicodeRanges(*ini_, Ranges());
  closed_ = true;
  QDialog::done(result);
}

bool TFEntityNumber::eventFilter(QObject* watched, QEvent* event) {
  if (event->type() == QEvent::KeyPress) {
    auto* key = static_cast<QKeyEvent*>(event);
    if (watched == entity && (key->text() == "-" || key->text() == "+")) {
      // One code point at a time, where the arrows step by a whole table.
      entity->setValue(entity->value() + (key->text() == "+" ? 1 : -1));
      return true;
    }
    if (watched == saisie && (key->key() == Qt::Key_Return || key->key() == Qt::Key_Enter)) {
      // Code 1 is the only result that ChooseUnicodeChar treats as an insertion.
      done(1);
      return true;
    }
    // Escape in either filtered widget ends the form with 2, which ChooseUnicodeChar treats as
    // giving up.
    if (key->key() == Qt::Key_Escape) {
      done(2);
      return true;
    }
  }
  return QDialog::eventFilter(watched, event);
}

void TFEntityNumber::keyPressEvent(QKeyEvent* event) {
  if (CloseDialogOnEnterOrEscape(this, event)) return;
  QDialog::keyPressEvent(event);
}

bool ChooseUnicodeChar(QWidget* owner, QString& text) {
  TFEntityNumber form(owner, GetAppIni());
  // Any result other than 1 gives empty text and false, and the clipboard is left untouched.
  const bool inserted = form.exec() == 1;
  text = inserted ? form.Composed() : QString();
  if (text.isEmpty()) return false;
  SetClipboardUnicodeText(text.toStdU16String());
  return true;
}
