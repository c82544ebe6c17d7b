#pragma once
// Building blocks of the ribbon's pages: a row of groups, and the buttons,
// check boxes and toggles in a group, each with its name, hint and key tip.
#include <QString>
#include <functional>

class QCheckBox;
class QHBoxLayout;
class QToolButton;
class QWidget;
class TeCustomForm;
class TRibbonGroup;

// The row of groups of a page, left to right, with room left at the right end.
class TRibbonRow {
 public:
  explicit TRibbonRow(TeCustomForm* page);
  // A new group at the right end of the groups.
  TRibbonGroup* AddGroup(const char* name, const QString& caption);
  // Puts the group first.
  void MoveToLeft(TRibbonGroup* group);
  // A button in the group: its caption (with the "&" of its underlined
  // letter, shown but not a shortcut: the key tips do that), hint, key tip
  // and handler. A toggle stays down until clicked again.
  QToolButton* AddButton(QWidget* group, const char* name, const QString& caption, const QString& hint,
                         const QString& letters, std::function<void()> click, bool toggle = false);
  // A check box whose key tip inverts it; `changed` runs on every click.
  QCheckBox* AddCheck(QWidget* group, const char* name, const QString& caption, const QString& hint,
                      const QString& letters, std::function<void()> changed);
  // Puts a control into a group (or a holder of its own): two rows, column after column.
  static void Place(QWidget* holder, QWidget* control);

 private:
  TeCustomForm* page_;
  QHBoxLayout* row_;
};
