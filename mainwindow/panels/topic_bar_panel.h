#pragma once
// TTopicBarPanel: the bar over the topic views that shows the current topic:
// its title field in a frame coloured by the focus, the properties picture,
// the status, the history, the dates, the version and the bookmark box. It
// owns these widgets, places them and colours the title's frame; the main
// window connects the handlers.
#include <array>

class QAction;
class QComboBox;
class QFrame;
class QHBoxLayout;
class QLineEdit;
class QMenu;
class QToolButton;
class QWidget;

class TTopicBarPanel {
 public:
  // The caption over the topic views: the current topic's title (hidden
  // while publications and previews take the area).
  QToolButton* RoundedTopic = nullptr;
  QFrame* pnTitre = nullptr;
  QFrame* p_titre = nullptr;  // the frame around the title field, coloured by its focus
  QLineEdit* etitre = nullptr;
  QToolButton* version = nullptr;
  QFrame* pnsignet = nullptr;
  QComboBox* cbINtraJump = nullptr;
  QToolButton* Image7 = nullptr;      // the topic's properties (with Ctrl: several topics)
  QToolButton* Image13 = nullptr;     // the topic's status, opens PopStatut
  QToolButton* historique = nullptr;  // the topic's history
  QToolButton* eDates = nullptr;      // the topic's dates
  QMenu* PopStatut = nullptr;
  std::array<QAction*, 5> stat{};  // "(sans)" and the four statuses; Tag = status
  QAction* Changerlescouleurs1 = nullptr;

  // The title bar and the bookmark box, in the row of `host`.
  void Build(QWidget* host, QHBoxLayout* hostLayout);
  // The bar's buttons from the left of the title and the status menu (owned
  // by `menuOwner`).
  void BuildButtons(QWidget* menuOwner);
  // The buttons from the left, then the title's frame up to 4 pixels from
  // the bar's right edge, the field inside it.
  void Layout();
  // The title's frame shows whether the field has the focus.
  void ShowFocus();
};
