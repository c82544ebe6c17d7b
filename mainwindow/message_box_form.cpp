/*
 * Builds and drives the run's one notification box: a dark, frameless tool-tip window with a
 * centred label between two 15-pixel margins. Present sizes the box to the text and centres it on
 * the primary screen at full opacity. ShowFading then starts a timer whose FadeStep lowers the
 * opacity through the timer's "Tag" until it hides the box. The single instance lives in a
 * function-local pointer, made by VrMessageBox and deleted by a post routine when the application
 * object goes.
 */
#include "mainwindow/message_box_form.h"

#include <QCoreApplication>
#include <QFrame>
#include <QGuiApplication>
#include <QLabel>
#include <QScreen>
#include <QTimer>
#include <QVBoxLayout>

#include "mainwindow/main_form.h"
#include "platform/vcl/sysutils.h"
#include "services/messages/message_table.h"
#include "services/text/qtext.h"
#include "services/windows/window_routines.h"

namespace {
constexpr int kMarginPanelHeight = 15;
constexpr int kFadeStep = 15;

// A reference to the static pointer, so the accessor, the post routine and the destructor can all
// clear it.
TVrMessageBox*& Instance() {
  static TVrMessageBox* box = nullptr;
  return box;
}

void FreeInstance() {
  delete Instance();
  Instance() = nullptr;
}
}  // namespace

TVrMessageBox::TVrMessageBox()
    // A tool-tip window: shown over the others, it never takes the activation
    // from the window the author works in (a plain tool window does on
    // platforms that activate every window they show).
    : QWidget(nullptr, Qt::ToolTip | Qt::FramelessWindowHint | Qt::WindowStaysOnTopHint |
                           Qt::WindowDoesNotAcceptFocus) {
  setObjectName("VrMessageBox");
  setAttribute(Qt::WA_ShowWithoutActivating);
  QPalette p = palette();
  p.setColor(QPalette::Window, QColor(0x40, 0x40, 0x40));
  setPalette(p);
  setAutoFillBackground(true);

  auto* layout = new QVBoxLayout(this);
  layout->setContentsMargins(0, 0, 0, 0);
  layout->setSpacing(0);
  Panel1 = new QFrame(this);
  Panel1->setObjectName("Panel1");
  Panel1->setFixedHeight(kMarginPanelHeight);
  Panel2 = new QFrame(this);
  Panel2->setObjectName("Panel2");
  Panel2->setFixedHeight(kMarginPanelHeight);
  info = new QLabel(this);
  info->setObjectName("info");
  info->setAlignment(Qt::AlignCenter);
  info->setWordWrap(true);
  info->setAttribute(Qt::WA_TranslucentBackground);
  QFont font(QStringLiteral("Tahoma"));
  font.setPixelSize(19);
  info->setFont(font);
  QPalette text = info->palette();
  text.setColor(QPalette::WindowText, QColor(0xF6, 0xF6, 0xF6));
  info->setPalette(text);
  layout->addWidget(Panel1);
  layout->addWidget(info, 1);
  layout->addWidget(Panel2);

  Timer1 = new QTimer(this);
  Timer1->setObjectName("Timer1");
  Timer1->setInterval(100);
  Timer1->setProperty("Tag", 255);
  QObject::connect(Timer1, &QTimer::timeout, this, [this] { FadeStep(); });
}

TVrMessageBox::~TVrMessageBox() {
  // A box deleted elsewhere clears the pointer, so VrMessageBox makes a new one instead of
  // returning the deleted box.
  if (Instance() == this) Instance() = nullptr;
}

void TVrMessageBox::Present(const std::string& text) {
  const QFont font = info->font();
  // An empty text measures 0 by 0, leaving only the padding and the margins.
  const QSize size = text.empty() ? QSize(0, 0) : MeasureText(text, &font);
  const int width = size.width() + 20;
  // 20 pixels of padding each way: a text measuring 200 by 23 gives a box of 220 by 73 (15 + 23 +
  // 15 + 20).
  const int height = Panel1->height() + size.height() + Panel2->height() + 20;
  setFixedSize(width, height);
  info->setText(AnsiToDisplayQString(text));
  opacity_ = 255;
  SetWindowAlpha(this, 255);
  if (const QScreen* screen = QGuiApplication::primaryScreen()) {
    const QRect area = screen->geometry();
    move(area.x() + (area.width() - width) / 2, area.y() + (area.height() - height) / 2);
  }
}

void TVrMessageBox::ShowFading(const std::string& text, const std::string&) {
  Present(text);
  TimeStart = GetTickCount();
  show();
  Timer1->start();
}

void TVrMessageBox::ShowPersistent(const std::string& text) {
  Present(text);
  // The idle work hides a notification shown more than three seconds ago; a
  // persistent one counts from now, not from the last fading one.
  TimeStart = GetTickCount();
  Timer1->stop();
  show();
}

void TVrMessageBox::HideBox() {
  Timer1->stop();
  Timer1->setProperty("Tag", 255);
  opacity_ = 255;
  SetWindowAlpha(this, 255);
  hide();
}

void TVrMessageBox::FadeStep() {
  int tag = TagOf(Timer1);
  // The Tag starts at 255 and loses 15 each step, so the opacities run 255, 240 ... 15; after the
  // 17th step the Tag is 0 and the box hides.
  opacity_ = tag & 0xFF;
  SetWindowAlpha(this, opacity_);
  tag -= kFadeStep;
  Timer1->setProperty("Tag", tag);
  if (tag <= 4) {
    Timer1->stop();
    // Reset so that the next fade starts from full opacity.
    Timer1->setProperty("Tag", 255);
    hide();
  }
}

TVrMessageBox& VrMessageBox() {
  if (Instance() == nullptr) {
    Instance() = new TVrMessageBox();
    // Registered once, with the first instance.
    qAddPostRoutine(&FreeInstance);
  }
  return *Instance();
}

void ShowCommandUnavailable() { VrMessageBox().ShowInfo(MsgCommandUnavailable()); }
