/*
 * Draws a topic it does not own in a vertically scrolled area. LayOut lays the topic out to the
 * viewport's width, takes the bottom of its extent as the content height and sets the scroll range
 * from it. Setting a topic, signalling a change and resizing each lay it out again. Painting
 * redoes the layout when the topic asks for it, then draws the part the scroll value selects.
 */
#include "mainwindow/topic_preview_pane.h"

#include <QPaintEvent>
#include <QPainter>
#include <QScrollBar>
#include <algorithm>

#include "topic/markup/image_topic.h"

TTopicPreviewPane::TTopicPreviewPane(QWidget* parent) : QAbstractScrollArea(parent) {
  setFrameStyle(QFrame::NoFrame);
  // There is no horizontal scrolling, since the topic is always laid out to the viewport's width.
  setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
  viewport()->setAutoFillBackground(false);
  verticalScrollBar()->setSingleStep(20);
}

void TTopicPreviewPane::SetTopic(TImageTopic* topic) {
  topic_ = topic;
  TopicChanged();
}

void TTopicPreviewPane::TopicChanged() {
  LayOut();
  viewport()->update();
}

void TTopicPreviewPane::LayOut() {
  contentHeight_ = 0;
  const int width = viewport()->width();
  // With no topic, a zero width or no items, the content height stays 0 and the bar has nothing to
  // scroll.
  if (topic_ != nullptr && width > 0 && topic_->GetItemCount() > 0) {
    topic_->Layout(0, width);
    int fixedZone = 0, bottom = 0, laidOut = 0;
    topic_->GetExtent(fixedZone, bottom, laidOut);
    contentHeight_ = std::max(0, bottom);
  }
  QScrollBar* bar = verticalScrollBar();
  bar->setPageStep(std::max(1, viewport()->height()));
  // Content 1200 high in a 500-pixel viewport gives a range of 0 to 700 and a page step of 500;
  // shorter content gives a range of 0.
  bar->setRange(0, std::max(0, contentHeight_ - viewport()->height()));
}

void TTopicPreviewPane::resizeEvent(QResizeEvent* event) {
  QAbstractScrollArea::resizeEvent(event);
  LayOut();
}

void TTopicPreviewPane::paintEvent(QPaintEvent* event) {
  QPainter painter(viewport());
  painter.setClipRect(event->rect());
  painter.fillRect(event->rect(), Qt::white);
  if (topic_ == nullptr || topic_->GetItemCount() == 0) return;
  // Items parsed since the last layout are placed before they are drawn.
  if (topic_->LayoutNeeded) LayOut();
  // The scroll value chooses the top of the content to draw; at 0 the topic starts at the top of
  // the viewport.
  const int top = verticalScrollBar()->value();
  topic_->Paint(painter, 0, viewport()->height(), top, -top);
}
