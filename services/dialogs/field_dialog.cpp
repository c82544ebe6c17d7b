/*
 * Builds the field-choice dialog: a caption bar with help and close buttons, one tab listing the
 * computed field names and another listing the project's user strings, with editors for a string's
 * name, value and link flag. The user strings (values_) are edited in place through the user-field
 * routines, and each change refills the list. The topic chain given to the constructor supplies
 * the topic used in keys and the path along which linked values are looked up. The dialog pushes a
 * help topic when it is built and pops it in the destructor if it pushed one. ChooseFieldDialog
 * builds the chain from the field context, runs the dialog and hands back the chosen field's
 * markup on code 1.
 */
#include "services/dialogs/field_dialog.h"

#include <QCheckBox>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QTabWidget>
#include <QToolButton>
#include <QVBoxLayout>

#include "platform/vcl/classes.h"
#include "project/store/project_file.h"
#include "services/messages/message_table.h"
#include "services/messages/translation.h"
#include "services/text/qtext.h"
#include "services/toolbox/field_codes.h"
#include "services/toolbox/help_topics.h"
#include "services/toolbox/text_splitting.h"
#include "services/toolbox/user_fields.h"
#include "services/windows/message_box.h"
#include "services/windows/window_routines.h"

namespace {
constexpr const char* kFieldHelpPage = "html/champ.htm";

QString Ansi(const std::string& text) { return AnsiToQString(text); }
}  // namespace

TDlgChamp::TDlgChamp(QWidget* owner, TStringList& values, std::vector<std::string> topicChain)
    : QDialog(owner), values_(values), chain_(std::move(topicChain)) {
  setObjectName("DlgChamp");
  auto* layout = new QVBoxLayout(this);
  layout->setContentsMargins(1, 1, 1, 8);
  // The bar's close button ends the dialog with 2; mouse presses and moves on the dialog are
  // passed on to drag_.
  bar_ = AddCaptionBar(this, layout, "X", 0);
  bar_.caption->setText(QStringLiteral(" Champ"));
  aide = new QToolButton(bar_.caption->parentWidget());
  aide->setObjectName("aide");
  aide->setText("?");
  aide->setAutoRaise(true);
  aide->setToolTip(QString::fromUtf8("Aide sur les variables css"));
  // The help button goes just before the close button only when the bar's layout is a QHBoxLayout.
  if (auto* barLayout = qobject_cast<QHBoxLayout*>(bar_.caption->parentWidget()->layout()))
    barLayout->insertWidget(barLayout->indexOf(bar_.close), aide);

  pages = new QTabWidget(this);
  pages->setObjectName("pages");
  auto* computed = new QWidget(pages);
  computed->setObjectName("TabSheet1");
  auto* computedLayout = new QVBoxLayout(computed);
  computedLayout->addWidget(new QLabel(QString::fromUtf8("Sélectionnez votre champ"), computed));
  Champ = new QListWidget(computed);
  Champ->setObjectName("Champ");
  computedLayout->addWidget(Champ);
  pages->addTab(computed, QString::fromUtf8("Caculés"));

  auto* strings = new QWidget(pages);
  strings->setObjectName("TabSheet2");
  auto* stringsLayout = new QGridLayout(strings);
  stringsLayout->addWidget(new QLabel(QString::fromUtf8("Sélectionnez votre chaîne"), strings), 0, 0, 1, 3);
  chaines = new QListWidget(strings);
  chaines->setObjectName("chaines");
  stringsLayout->addWidget(chaines, 1, 0, 1, 3);
  nom = new QLineEdit(strings);
  nom->setObjectName("nom");
  stringsLayout->addWidget(nom, 2, 0, 1, 3);
  valeur = new QLineEdit(strings);
  valeur->setObjectName("valeur");
  stringsLayout->addWidget(valeur, 3, 0, 1, 3);
  link = new QCheckBox(QString::fromUtf8("Lier à la rubrique parente"), strings);
  link->setObjectName("link");
  stringsLayout->addWidget(link, 4, 0, 1, 3);
  ajouter = new QPushButton(QStringLiteral("Ajouter"), strings);
  ajouter->setObjectName("ajouter");
  modifier = new QPushButton(QStringLiteral("Modifier"), strings);
  modifier->setObjectName("modifier");
  supprimer = new QPushButton(QStringLiteral("Supprimer"), strings);
  supprimer->setObjectName("supprimer");
  stringsLayout->addWidget(ajouter, 5, 0);
  stringsLayout->addWidget(modifier, 5, 1);
  stringsLayout->addWidget(supprimer, 5, 2);
  pages->addTab(strings, QString::fromUtf8("Chaînes"));
  layout->addWidget(pages, 1);

  auto* row = new QHBoxLayout();
  row->addStretch();
  okButton = new QPushButton("OK", this);
  okButton->setObjectName("OK");
  row->addWidget(okButton);
  row->setContentsMargins(8, 0, 8, 0);
  layout->addLayout(row);
  resize(320, 420);

  const std::string names = MsgComputedFieldNames();
  TStringList lines;
  lines.SetText(names);
  // One computed field per line of the message text. Markup turns the row index into a code
  // through GetFieldCodeForIndex, so the list has to follow that routine's order.
  for (int i = 0; i < lines.Count(); ++i) Champ->addItem(Ansi(lines[i]));
  // The first field is chosen in advance, so OK on this page gives markup without a click.
  if (Champ->count() > 0) Champ->setCurrentRow(0);
  FillStrings();

  // Field names are upper case whatever is typed.
  connect(nom, &QLineEdit::textEdited, this, [this](const QString& text) {
    // setText moves the caret to the end, so its position is saved and put back; setText does not
    // emit textEdited, so this handler does not call itself.
    const int caret = nom->cursorPosition();
    nom->setText(text.toUpper());
    nom->setCursorPosition(caret);
  });
  connect(chaines, &QListWidget::itemClicked, this, [this] { StringChosen(); });
  // Both signals lead to StringChosen: clicks on the item that is already current, and keyboard
  // moves, which change the current row.
  connect(chaines, &QListWidget::currentRowChanged, this, [this] { StringChosen(); });
  connect(link, &QCheckBox::clicked, this, [this](bool ticked) {
    QString name = nom->text();
    // A link is only a leading '@' on the name; the box adds or removes it, and Key and Store read
    // the name field alone.
    if (ticked && !name.startsWith('@')) name.prepend('@');
    if (!ticked && name.startsWith('@')) name.remove(0, 1);
    nom->setText(name);
  });
  connect(ajouter, &QPushButton::clicked, this, [this] { Store(false); });
  connect(modifier, &QPushButton::clicked, this, [this] { Store(true); });
  connect(supprimer, &QPushButton::clicked, this, [this] {
    // The string to delete is found from the name field through Key(), not from the selected item.
    DeleteUserField(values_, Key());
    nom->clear();
    valeur->clear();
    FillStrings();
  });
  // Only code 1 (OK) makes ChooseFieldDialog read the markup; the close button's 2 gives none.
  connect(okButton, &QPushButton::clicked, this, [this] { done(1); });
  connect(bar_.close, &QToolButton::clicked, this, [this] { done(2); });
  connect(aide, &QToolButton::clicked, this, [] { ShowCurrentHelp(); });

  if (TkaskF1* help = HelpTopics()) {
    help->PushTopic(kFieldHelpPage);
    // Recorded so that the destructor pops a topic only when one was pushed, keeping the help
    // stack balanced.
    pushedHelp_ = true;
  }
  TranslateForm(this);
  CenterControlOnMouse(this);
}

TDlgChamp::~TDlgChamp() {
  if (TkaskF1* help = HelpTopics(); help != nullptr && pushedHelp_) help->PopTopic();
}

void TDlgChamp::FillStrings() {
  // Blocking signals stops clear() and the refill from firing currentRowChanged, which would call
  // StringChosen and overwrite the name and value being typed.
  const QSignalBlocker quiet(chaines);
  chaines->clear();
  for (const std::string& name : UserFieldNames(values_)) chaines->addItem(Ansi(name));
}

void TDlgChamp::StringChosen() {
  QListWidgetItem* item = chaines->currentItem();
  if (item == nullptr) return;
  const std::string name = QStringToAnsi(item->text());
  // The value is looked up along the topic chain; the check box takes its Linked flag from the
  // result.
  const TUserFieldValue found = LookUpUserField(values_, name, chain_);
  nom->setText(item->text());
  valeur->setText(Ansi(found.Value));
  link->setChecked(found.Linked);
}

std::string TDlgChamp::Key() const {
  // The key joins the trimmed name with the first topic of the chain, or with an empty topic when
  // the chain is empty.
  return UserFieldKey(QStringToAnsi(nom->text().trimmed()), chain_.empty() ? std::string() : chain_.front());
}

void TDlgChamp::Store(bool replace) {
  // replace is false for "Ajouter" and true for "Modifier". A non-empty answer is a refusal: it is
  // shown as an error and the list is not refilled.
  const std::string refusal = StoreUserField(values_, Key(), QStringToAnsi(valeur->text()), replace);
  if (!refusal.empty()) {
    ShowMessageDlg(refusal, mtError, mbOK);
    return;
  }
  FillStrings();
}

std::string TDlgChamp::Markup() const {
  // Page 0 is the computed fields; any other page reads the selected string's item text, not the
  // name field.
  if (pages->currentIndex() == 0) return Champ->currentRow() < 0 ? std::string() : GetFieldCodeForIndex(Champ->currentRow());
  QListWidgetItem* item = chaines->currentItem();
  return item == nullptr ? std::string() : UserFieldMarkup(QStringToAnsi(item->text()));
}

void TDlgChamp::keyPressEvent(QKeyEvent* event) {
  if (CloseDialogOnEnterOrEscape(this, event)) return;
  QDialog::keyPressEvent(event);
}

void TDlgChamp::mousePressEvent(QMouseEvent* event) { drag_.Press(this, event); }
void TDlgChamp::mouseMoveEvent(QMouseEvent* event) { drag_.Move(this, event); }

namespace {
// The topic on show, then each parent up to the project line, as topic names.
std::vector<std::string> CurrentTopicChain() {
  TFieldContext& c = FieldContext();
  std::vector<std::string> chain;
  // Walks from the current item up through ItemParent while the index stays within 1..ItemCount,
  // so a position out of range gives an empty chain. Item 1 always ends the walk: with parents 3 →
  // 2 → 1, the chain holds three names and stops.
  for (int i = c.CurrentPosition(); i >= 1 && i <= c.ItemCount(); i = c.ItemParent(i)) {
    chain.push_back(c.TopicName(c.TopicTitle(c.ItemText(i))));
    if (i == 1) break;
  }
  return chain;
}
}  // namespace

bool ChooseFieldDialog(QWidget* owner, std::string& markup) {
  TDlgChamp dialog(owner, ProjectData().FieldValues, CurrentTopicChain());
  // Markup is read only on code 1; an empty markup, like any other ending, gives false.
  markup = dialog.exec() == 1 ? dialog.Markup() : std::string();
  return !markup.empty();
}
