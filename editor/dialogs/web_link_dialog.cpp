/*
 * A frameless dialog that edits a web or mailto address, with an HTML tab for the link's target
 * window and CSS class. The address box lists the URL history read from the application ini file.
 * Typing and the two radio buttons keep the Web and Mail choice in step with the text. EditWebLink
 * wraps the accepted address in an "EF(...)" macro and builds the HTML extras, while
 * EditWebLinkTarget returns the bare address and updates the window and class in place. Both entry
 * points call RememberAddress only after exec() returns 1, so cancelled addresses never reach the
 * history.
 */
#include "editor/dialogs/web_link_dialog.h"

#include <QComboBox>
#include <QCursor>
#include <QFormLayout>
#include <QGuiApplication>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMouseEvent>
#include <QPushButton>
#include <QRadioButton>
#include <QScreen>
#include <QTabWidget>
#include <QToolButton>
#include <QVBoxLayout>
#include <algorithm>

#include "platform/vcl/classes.h"
#include "platform/vcl/sysutils.h"
#include "services/ini/app_ini.h"
#include "services/ini/ini_file.h"
#include "services/text/qtext.h"
#include "services/toolbox/css_routines.h"
#include "services/toolbox/link_dialog_codes.h"
#include "services/windows/main_window_commands.h"
#include "services/windows/window_routines.h"

namespace {
QString U(const char* utf8) { return QString::fromUtf8(utf8); }
}  // namespace

TDlgLienInternet::TDlgLienInternet(QWidget* owner, const std::string& suggested, bool forHtml)
    : QDialog(owner), suggested_(suggested) {
  setObjectName("DlgLienInternet");
  setWindowFlag(Qt::FramelessWindowHint);
  auto* layout = new QVBoxLayout(this);
  auto* bar = new QHBoxLayout();
  thecaption = new QLabel(U(" Lien internet"), this);
  thecaption->setObjectName("thecaption");
  thecaption->setStyleSheet("font-weight: bold; background: #2a4d7f; color: white; padding: 3px;");
  fermer = new QToolButton(this);
  fermer->setObjectName("X");
  fermer->setText("X");
  bar->addWidget(thecaption, 1);
  bar->addWidget(fermer);
  layout->addLayout(bar);

  auto* row = new QHBoxLayout();
  AdresseInternet = new QComboBox(this);
  AdresseInternet->setObjectName("AdresseInternet");
  AdresseInternet->setEditable(true);
  // Typed addresses are not inserted into the list. The history grows only through
  // RememberAddress.
  AdresseInternet->setInsertPolicy(QComboBox::NoInsert);
  AdresseInternet->setMinimumWidth(360);
  row->addWidget(AdresseInternet, 1);
  Trier = new QPushButton(U("Trier"), this);
  Trier->setObjectName("Trier");
  Trier->setAutoDefault(false);
  row->addWidget(Trier);
  layout->addLayout(row);
  Web = new QRadioButton(U("Connexion vers une page WEB"), this);
  Web->setObjectName("Web");
  Mail = new QRadioButton(U("Envoyer un message ( e-mail )"), this);
  Mail->setObjectName("Mail");
  layout->addWidget(Web);
  layout->addWidget(Mail);

  Pages = new QTabWidget(this);
  Pages->setObjectName("Pages");
  Html = new QWidget(Pages);
  Html->setObjectName("Html");
  auto* form = new QFormLayout(Html);
  titre = new QComboBox(Html);
  titre->setObjectName("titre");
  titre->setEditable(true);
  // The four standard HTML target names. With index -1 and empty text, no window is chosen by
  // default.
  titre->addItems({"_blank", "_parent", "_self", "_top"});
  titre->setCurrentIndex(-1);
  titre->setEditText(QString());
  css = new QComboBox(Html);
  css->setObjectName("css");
  css->setEditable(true);
  TStringList classes;
  GetCssClassNames(&classes);
  for (int i = 0; i < classes.Count(); ++i) css->addItem(AnsiToQString(classes[i]));
  css->setCurrentIndex(-1);
  css->setEditText(QString());
  form->addRow(U("Nom de la nouvelle fenêtre (vide si même)"), titre);
  form->addRow(U("Classe css : "), css);
  Pages->addTab(Html, U("Html"));
  // Without HTML, the tab is hidden and EditWebLink leaves the extras untouched.
  Pages->setVisible(forHtml);
  layout->addWidget(Pages);

  auto* buttons = new QHBoxLayout();
  buttons->addStretch();
  Valider = new QPushButton(U("Valider"), this);
  Valider->setObjectName("Valider");
  Valider->setDefault(true);
  Annuler = new QPushButton(U("Annuler"), this);
  Annuler->setObjectName("Annuler");
  Annuler->setAutoDefault(false);
  buttons->addWidget(Valider);
  buttons->addWidget(Annuler);
  layout->addLayout(buttons);

  // Without an ini file, the history stays empty.
  if (TIniFile32* ini = GetAppIni()) history_ = ReadUrlHistory(*ini);
  for (const std::string& url : history_) AdresseInternet->addItem(AnsiToQString(url));
  AdresseInternet->setCurrentIndex(-1);
  AdresseInternet->setEditText("http://www.");
  Web->setChecked(true);

  connect(Web, &QRadioButton::clicked, this, [this] { AdresseInternet->setEditText("http://www."); });
  connect(Mail, &QRadioButton::clicked, this,
          [this] { AdresseInternet->setEditText(AnsiToQString(MailtoAddress(suggested_))); });
  // Any user edit containing "mailto:" in any case ticks Mail, and any other edit ticks Web. The
  // setEditText calls from the radio buttons are not edits, so they do not loop back here.
  connect(AdresseInternet->lineEdit(), &QLineEdit::textEdited, this, [this](const QString& text) {
    (text.toLower().contains("mailto:") ? Mail : Web)->setChecked(true);
  });
  // The history itself is sorted in plain byte order, so the sorted order is also what
  // RememberAddress writes back. The typed text survives the refill.
  connect(Trier, &QPushButton::clicked, this, [this] {
    const QString typed = AdresseInternet->currentText();
    std::sort(history_.begin(), history_.end());
    AdresseInternet->clear();
    for (const std::string& url : history_) AdresseInternet->addItem(AnsiToQString(url));
    AdresseInternet->setCurrentIndex(-1);
    AdresseInternet->setEditText(typed);
  });
  connect(Valider, &QPushButton::clicked, this, [this] { done(1); });
  connect(Annuler, &QPushButton::clicked, this, [this] { done(2); });
  connect(fermer, &QToolButton::clicked, this, [this] { done(2); });

  // adjustSize comes first so width() and height() are final before the dialog is placed near the
  // cursor inside its screen. right() + 1 and bottom() + 1 are the screen's far edges. With no
  // screen under the cursor, the dialog opens at the cursor unadjusted.
  adjustSize();
  QPoint at = QCursor::pos();
  int x = at.x(), y = at.y();
  if (const QScreen* screen = QGuiApplication::screenAt(at)) {
    const QRect area = screen->geometry();
    PlaceAtMouseWithin(x, y, width(), height(), area.right() + 1, area.bottom() + 1);
  }
  move(x, y);
}

std::string TDlgLienInternet::Address() const { return QStringToAnsi(AdresseInternet->currentText()); }

void TDlgLienInternet::RememberAddress() {
  AddUrlToHistory(history_, Address());
  if (TIniFile32* ini = GetAppIni()) WriteUrlHistory(*ini, history_);
}

void TDlgLienInternet::showEvent(QShowEvent* event) {
  QDialog::showEvent(event);
  AdresseInternet->setFocus();
  AdresseInternet->lineEdit()->end(false);
}

void TDlgLienInternet::keyPressEvent(QKeyEvent* event) {
  if (CloseDialogOnEnterOrEscape(this, event)) return;
  QDialog::keyPressEvent(event);
}

void TDlgLienInternet::mousePressEvent(QMouseEvent* event) {
  from_ = event->globalPosition().toPoint() - frameGeometry().topLeft();
  QDialog::mousePressEvent(event);
}

void TDlgLienInternet::mouseMoveEvent(QMouseEvent* event) {
  if (event->buttons() & Qt::LeftButton) move(event->globalPosition().toPoint() - from_);
  QDialog::mouseMoveEvent(event);
}

bool EditWebLink(QWidget* owner, const std::string& suggested, bool forHtml, std::string& macro, std::string& extras) {
  TDlgLienInternet dialog(owner, suggested, forHtml);
  // A cancel clears the macro and leaves the extras as they were.
  if (dialog.exec() != 1) {
    macro.clear();
    return false;
  }
  dialog.RememberAddress();
  macro = "EF(" + dialog.Address() + ")";
  if (forHtml) extras = WebLinkExtras(QStringToAnsi(dialog.titre->currentText()), QStringToAnsi(dialog.css->currentText()));
  return true;
}

std::string EditWebLinkTarget(const std::string& suggested, std::string& css, std::string& window) {
  TDlgLienInternet dialog(MainWindowCommands().DialogParent(), suggested, true);
  // The window and class are prefilled from the caller's values. On acceptance, the window is
  // overwritten even with empty text, but the class is replaced only by a non-empty choice.
  dialog.titre->setEditText(AnsiToQString(window));
  dialog.css->setEditText(AnsiToQString(css));
  if (dialog.exec() != 1) return {};
  dialog.RememberAddress();
  window = QStringToAnsi(dialog.titre->currentText());
  const std::string chosen = QStringToAnsi(dialog.css->currentText());
  if (!chosen.empty()) css = chosen;
  return dialog.Address();
}
