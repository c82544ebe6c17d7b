#pragma once
// The object the editing core reaches through the web channel: it hands the
// page's messages (with their generation) to the design-mode host.
#include <QObject>
#include <QString>

class TkaskMshtml;

class TDesignChannel : public QObject {
  Q_OBJECT

 public:
  explicit TDesignChannel(TkaskMshtml& host) : host_(host) {}

 public Q_SLOTS:
  // The core of a page is installed; `state` is its first snapshot.
  void ready(int generation, const QString& state);
  // A document event and the snapshot taken after it.
  void event(int generation, const QString& kind, const QString& state);

 protected:
  // The page's script names the slot "event"; QObject's own event handler
  // stays reachable beside it.
  using QObject::event;

 private:
  TkaskMshtml& host_;
};
