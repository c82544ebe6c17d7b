#pragma once
// The page of the "A" tab: the topic held by an in-memory topic, laid out to
// the pane's width and drawn as the reader sees it, scrolled vertically.
#include <QAbstractScrollArea>

class TImageTopic;

class TTopicPreviewPane : public QAbstractScrollArea {
 public:
  explicit TTopicPreviewPane(QWidget* parent = nullptr);

  // The topic drawn (nullptr: an empty page). The pane does not own it.
  void SetTopic(TImageTopic* topic);
  TImageTopic* Topic() const { return topic_; }
  // The topic's items changed: laid out again and redrawn.
  void TopicChanged();
  // The topic's height once laid out to the pane's width.
  int ContentHeight() const { return contentHeight_; }

 protected:
  void paintEvent(QPaintEvent* event) override;
  void resizeEvent(QResizeEvent* event) override;

 private:
  // Lays the topic out to the viewport's width and sets the scroll range.
  void LayOut();
  TImageTopic* topic_ = nullptr;
  int contentHeight_ = 0;
};
