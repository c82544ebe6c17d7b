/*
 * Supplies the base of ribbon pages and the pieces they share. TRibbonGroup paints a rounded
 * border and a caption strip over its frame. TeCustomForm keeps the page's key tips: AddKeyTip
 * makes a hidden letter panel centred over each control, SetShowAlt re-centres and shows or hides
 * those panels, and TryKeyTip runs the first usable entry whose letters match. The panels are
 * children of the controls' parents rather than of the entries, so the page deletes them itself.
 * MakeButtonPage builds a stand-alone page of simple buttons, or a notice when the list is empty.
 */
#include "mainwindow/ribbon/ribbon_page.h"

#include <QAbstractButton>
#include <QCheckBox>
#include <QComboBox>
#include <QCoreApplication>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPainter>
#include <QPalette>
#include <QRadioButton>
#include <QToolButton>
#include <QVBoxLayout>

namespace {

QColor Darken(const QColor& colour, int by) {
  // Each channel is lowered and clamped at 0: (20, 40, 200) darkened by 32 gives (0, 8, 168). The
  // result is always opaque.
  return QColor(std::max(0, colour.red() - by), std::max(0, colour.green() - by), std::max(0, colour.blue() - by));
}

}  // namespace

QLabel* MakeKeyTipPanel(const QString& letters, QWidget* parent, int pixelSize, std::optional<QColor> back) {
  auto* panel = new QLabel(letters, parent);
  panel->setAlignment(Qt::AlignCenter);
  panel->setAutoFillBackground(true);
  QFont font = panel->font();
  font.setFamily("Tahoma");
  font.setPixelSize(pixelSize);
  font.setBold(true);
  panel->setFont(font);
  QPalette colours = panel->palette();
  const QColor light = colours.color(QPalette::Midlight);
  // Without `back` the panel is filled with Midlight and keeps its normal text colour; with `back`
  // the two are swapped: `back` behind, Midlight letters.
  colours.setColor(QPalette::Window, back.value_or(light));
  if (back) colours.setColor(QPalette::WindowText, light);
  panel->setPalette(colours);
  return panel;
}

// ==================================================================== group

TRibbonGroup::TRibbonGroup(const QString& caption, QWidget* parent) : QFrame(parent), caption_(caption) {
  setObjectName("TRibbonGroup");
  // The bottom margin reserves the caption strip drawn in paintEvent.
  setContentsMargins(2, 2, 2, kCaptionHeight + 2);
}

void TRibbonGroup::paintEvent(QPaintEvent* event) {
  QFrame::paintEvent(event);
  QPainter painter(this);
  painter.setRenderHint(QPainter::Antialiasing);
  const QColor light = palette().color(QPalette::Midlight);
  painter.setPen(Darken(light, 12));
  painter.setBrush(Qt::NoBrush);
  // The half-pixel inset keeps the one-pixel antialiased border inside the widget's rectangle.
  painter.drawRoundedRect(QRectF(rect()).adjusted(0.5, 0.5, -0.5, -0.5), 4, 4);
  // The strip is inset by one pixel on the left, right and bottom so the border drawn above stays
  // visible around it.
  const QRect strip(1, height() - kCaptionHeight - 1, width() - 2, kCaptionHeight);
  painter.fillRect(strip, light);
  QFont bold = font();
  bold.setBold(true);
  painter.setFont(bold);
  painter.setPen(palette().color(QPalette::WindowText));
  painter.drawText(strip, Qt::AlignCenter, caption_);
}

// ==================================================================== page base

TeCustomForm::TeCustomForm(QWidget* parent) : QWidget(parent) {
  setObjectName("ActivePage");
  setAutoFillBackground(true);
  QPalette colours = palette();
  // The page background is the normal window colour lowered by 32 per channel.
  colours.setColor(QPalette::Window, Darken(colours.color(QPalette::Window), 32));
  setPalette(colours);
}

TeCustomForm::~TeCustomForm() {
  // The letter panels belong to the controls' parents, which may outlive the entries.
  for (const auto& tip : keyTips_) delete tip->Panel;
}

void TeCustomForm::AddKeyTip(QWidget* control, const QString& letters, std::function<void(QWidget*)> click) {
  auto tip = std::make_unique<TAltComposant>();
  tip->Control = control;
  tip->Click = std::move(click);
  tip->Letters = letters;
  // An entry without a control gets no panel and is never run by TryKeyTip.
  if (control != nullptr) {
    // A control without a parent widget has its panel placed on the page itself.
    QWidget* parent = control->parentWidget() ? control->parentWidget() : this;
    QLabel* panel = MakeKeyTipPanel(letters, parent, 13, std::nullopt);
    panel->setObjectName("KeyTip" + letters);
    // For "AN" the width is TipWidth(2, 17) = 1 * 8 + 17 = 25. Over a control at (10, 5) that is
    // 60 by 30, the panel goes to (10 + 17, 5 + 6) = (27, 11).
    const int width = TipWidth(static_cast<int>(letters.size()), kTipModelWidth);
    const QRect at = control->geometry();
    panel->setGeometry(at.left() + (at.width() - width) / 2, at.top() + (at.height() - kTipModelHeight) / 2, width,
                       kTipModelHeight);
    // Panels stay hidden until SetShowAlt(true).
    panel->hide();
    tip->Panel = panel;
  }
  keyTips_.push_back(std::move(tip));
}

void TeCustomForm::SetShowAlt(bool show) {
  // Repeated calls with the same value change nothing, so panels are only re-placed on a real
  // change.
  if (show == showAlt_) return;
  showAlt_ = show;
  for (const auto& tip : keyTips_) {
    if (tip->Panel == nullptr) continue;
    // Even while shown, panels over hidden or disabled controls are hidden.
    if (show && tip->Control != nullptr && tip->Control->isVisible() && tip->Control->isEnabled()) {
      // The control may have moved since the tip was made (layouts place controls late).
      const QRect at = tip->Control->geometry();
      tip->Panel->move(at.left() + (at.width() - tip->Panel->width()) / 2,
                       at.top() + (at.height() - tip->Panel->height()) / 2);
      tip->Panel->show();
      tip->Panel->raise();
    } else {
      tip->Panel->hide();
    }
  }
}

bool TeCustomForm::InVisibleGroup(const QWidget* control) {
  // The walk starts at the parent and stops at the nearest TRibbonGroup, so outer groups are never
  // consulted. isVisible is false if that group or any of its ancestors is hidden.
  for (const QWidget* up = control ? control->parentWidget() : nullptr; up != nullptr; up = up->parentWidget()) {
    if (dynamic_cast<const TRibbonGroup*>(up) != nullptr) return up->isVisible();
  }
  return false;
}

bool TeCustomForm::TryKeyTip(QString& typed) {
  for (std::size_t i = 0; i < keyTips_.size(); ++i) {
    TAltComposant* tip = keyTips_[i].get();
    QWidget* control = tip->Control;
    // Usability is tested before the letters, so a hidden earlier entry with the same letters lets
    // a later, usable one run.
    if (control == nullptr || !control->isVisible() || !InVisibleGroup(control) || !control->isEnabled()) continue;
    if (tip->Letters != typed) continue;
    // `typed` is cleared and the panels hidden before the handler runs, and pending events get a
    // chance to run first.
    typed.clear();
    SetShowAlt(false);
    QCoreApplication::processEvents();
    // An entry without a handler returns nothing here. Because `typed` is now empty, later entries
    // can only match if their letters are empty too.
    if (!tip->Click) continue;
    // setChecked does not emit clicked, so the toggle is inverted here and the handler reads the
    // new state. Check boxes are left to their own handlers.
    if (auto* button = dynamic_cast<QToolButton*>(control); button != nullptr && button->isCheckable()) {
      button->setChecked(!button->isChecked());
    }
    // The handler may change the tab, which releases this page: keep a copy.
    const std::function<void(QWidget*)> click = tip->Click;
    click(control);
    return true;
  }
  return false;
}

void TeCustomForm::ToggleCheckKeyTip(QWidget* control) {
  // setChecked emits toggled but not clicked, so handlers connected to clicked are not run by
  // this.
  if (auto* box = dynamic_cast<QCheckBox*>(control)) box->setChecked(!box->isChecked());
}

void TeCustomForm::ToggleRadioKeyTip(QWidget* control) {
  if (auto* radio = dynamic_cast<QRadioButton*>(control)) radio->setChecked(!radio->isChecked());
}

void TeCustomForm::FocusKeyTip(QWidget* control) {
  // Only line edits and combo boxes take focus; any other control is ignored.
  if ((dynamic_cast<QLineEdit*>(control) != nullptr || dynamic_cast<QComboBox*>(control) != nullptr) &&
      control->isVisible()) {
    control->setFocus(Qt::ShortcutFocusReason);
  }
}

// ==================================================================== pages not built yet

TeCustomForm* MakeButtonPage(const QString& groupCaption, const std::vector<TRibbonButton>& buttons) {
  // The page has no parent, so the caller owns it.
  auto* page = new TeCustomForm();
  auto* row = new QHBoxLayout(page);
  row->setContentsMargins(4, 2, 4, 2);
  // An empty list gives a page with no group and no key tips.
  if (buttons.empty()) {
    auto* notice = new QLabel(QString::fromUtf8("Cette page n'est pas encore disponible."), page);
    notice->setObjectName("PageUnavailable");
    row->addWidget(notice);
    row->addStretch();
    return page;
  }
  auto* group = new TRibbonGroup(groupCaption, page);
  // A single row, unlike the two-row grid of TRibbonRow.
  auto* inside = new QHBoxLayout(group);
  inside->setContentsMargins(4, 2, 4, TRibbonGroup::kCaptionHeight + 2);
  row->addWidget(group);
  row->addStretch();
  for (const TRibbonButton& b : buttons) {
    auto* button = new QToolButton(group);
    button->setObjectName(b.Name);
    button->setText(b.Caption);
    button->setToolTip(b.Hint);
    button->setAutoRaise(true);
    button->setToolButtonStyle(Qt::ToolButtonTextOnly);
    inside->addWidget(button);
    // Both lambdas capture this copy, so nothing refers to `buttons` after the function returns.
    // These buttons are not checkable, so TryKeyTip inverts nothing before running them.
    const std::function<void()> click = b.Click;
    QObject::connect(button, &QToolButton::clicked, page, [click] {
      if (click) click();
    });
    if (!b.Letters.isEmpty()) {
      page->AddKeyTip(button, b.Letters, [click](QWidget*) {
        if (click) click();
      });
    }
  }
  return page;
}
