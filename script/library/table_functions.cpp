/*
 * Binds the script language's table functions to the registry's tables; most of them take the
 * table name as argument 0, and Table() opens that table on first use. Changes go through
 * Changing, which checks ScriptSideEffects and marks the table so that CloseTables saves it. Sorts
 * end the script when the table reports an error. dbFind stores a query result under the table
 * name, which the DBFind* functions then read, sort and move through. dbFindXhtmlTable and
 * dbFindTable instead run a query of their own and leave the stored result alone.
 */
#include "script/library/table_functions.h"

#include <string>

#include "publish/engine/script_side_effects.h"
#include "script/data/mlb2_sql.h"
#include "script/engine/native_registry.h"
#include "script/engine/script_errors.h"
#include "script/library/native_helpers.h"
#include "script/library/table_registry.h"
#include "services/ini/string_lists.h"
#include "services/text/string_routines.h"

namespace {

std::string Text(TNativeCall& c, int i) { return c.Arg(i).ToString(); }

// GetTable opens a missing name and OpenTable always adds an entry, so this finds a table even for
// a name that no file backs.
TMlb2& Table(TNativeCall& c) { return *TableRegistry().GetTable(Text(c, 0)); }

// A change made through a script: only while side effects are on (unless the
// change is always allowed), and the table is then saved at the end of the run.
template <typename Change>
TVariant Changing(TNativeCall& c, bool always, Change change) {
  // DBClear passes always=true, so it clears the rows even while side effects are off; the other
  // changes do nothing then and leave the table unmarked.
  if (always || ScriptSideEffects) {
    change(Table(c));
    // The table is marked only after the change has run, so a change that throws leaves it
    // unmarked.
    TableRegistry().MarkModified(Text(c, 0));
  }
  return TVariant::Str("");
}

// A sort that finds no such field ends the script: the failure reaches the
// virtual machine, which names the function.
void Sort(TMlb2& t, const std::string& field, bool ascending, bool numeric, bool& sorted) {
  sorted = numeric ? t.SortByNumber(field, ascending) : t.SortByText(field, ascending);
  // A False with no error code set reaches the script as False instead of ending it.
  if (!sorted && t.LastErrorCode() != TMlb2::kNoError) throw EScriptError(t.LastErrorMessage());
}

TVariant SortTable(TNativeCall& c, bool numeric) {
  bool sorted = false;
  Sort(Table(c), Text(c, 1), c.Arg(2).ToBool(), numeric, sorted);
  return TVariant::Bool(sorted);
}

TVariant SortFound(TNativeCall& c, bool numeric) {
  // Only a result that dbFind stored under the same name is sorted; without one the call gives
  // False and nothing throws.
  TMlb2* found = TableRegistry().GetFindTable(Text(c, 0));
  if (!found) return TVariant::Bool(false);
  bool sorted = false;
  Sort(*found, Text(c, 1), c.Arg(2).ToBool(), numeric, sorted);
  // The cursor goes back to the first row; SortTable leaves the full table's cursor where the sort
  // put it.
  found->First();
  return TVariant::Bool(sorted);
}

// Arguments from `first` on: id, summary, caption, footer, class, row class.
std::string Xhtml(TNativeCall& c, TMlb2* table, int first) {
  std::string out;
  // TableToXhtml takes its attributes in another order than scripts pass them: first+5 is the row
  // class, first+4 the table class, first+3 the footer, first+2 the caption and first+1 the
  // summary.
  TGBase::TableToXhtml(table, Text(c, first), out, Text(c, first + 5), Text(c, first + 4), Text(c, first + 3),
                       Text(c, first + 2), Text(c, first + 1));
  return out;
}

std::string Markup(TMlb2* table, const std::string& width) {
  std::string out;
  TGBase::TableToMarkup(table, width, out);
  return out;
}

// Runs "SELECT * WHERE " + condition with a query of its own and renders the
// rows found; empty when the query fails. The stored results stay as they are.
template <typename Render>
TVariant RenderFound(TNativeCall& c, Render render) {
  TMlb2Sql query(&Table(c));
  if (!query.Execute("SELECT * WHERE " + Text(c, 1))) return TVariant::Str("");
  return TVariant::Str(render(&query.Result()));
}

}  // namespace

void RegisterTableFunctions() {
  // Each brace list below holds one psValue per argument the function takes.
  constexpr std::uint8_t v = psValue;

  RegisterFunction(
      "DBGo",
      [](TNativeCall& c) {
        Table(c).GoToRow(c.Arg(1).ToInt());
        return TVariant::Bool(true);
      },
      {v, v});
  RegisterFunction("DBGetData", [](TNativeCall& c) { return TVariant::Str(Table(c).GetValue(Text(c, 1))); }, {v, v});
  RegisterFunction(
      "DBSetData",
      [](TNativeCall& c) {
        return Changing(c, false, [&](TMlb2& t) { t.SetValue(Text(c, 1), Text(c, 2)); });
      },
      {v, v, v});
  RegisterFunction(
      "DBAddRow", [](TNativeCall& c) { return Changing(c, false, [](TMlb2& t) { t.AppendRow(); }); }, {v});
  RegisterFunction(
      "DBClear", [](TNativeCall& c) { return Changing(c, true, [](TMlb2& t) { t.ClearRows(); }); }, {v});
  RegisterFunction(
      "DBAddField",
      [](TNativeCall& c) { return Changing(c, false, [&](TMlb2& t) { t.AddField(Text(c, 1)); }); },
      {v, v});
  RegisterFunction(
      "DBGetFields",
      [](TNativeCall& c) {
        // The table is opened first, so a call without a usable list still opens the table, or
        // creates it. Names are appended without clearing the list.
        TMlb2& t = Table(c);
        // Only a string list made by a script receives the names.
        if (TStringList* list = scriptlib::ScriptStringList(c.Arg(1)))
          for (const std::string& name : t.FieldNames()) list->Add(name);
        return TVariant::Str("");
      },
      {v, v});
  RegisterFunction("dbRowCount", [](TNativeCall& c) { return TVariant::Int(Table(c).RowCount()); }, {v});
  RegisterFunction("DBSortString", [](TNativeCall& c) { return SortTable(c, false); }, {v, v, v});
  RegisterFunction("DBSortNumeric", [](TNativeCall& c) { return SortTable(c, true); }, {v, v, v});
  RegisterFunction(
      "dbXhtmlTable", [](TNativeCall& c) { return TVariant::Str(Xhtml(c, &Table(c), 1)); }, {v, v, v, v, v, v, v});
  RegisterFunction("dbTable", [](TNativeCall& c) { return TVariant::Str(Markup(&Table(c), Text(c, 1))); }, {v, v});
  RegisterFunction(
      "DBFindField",
      [](TNativeCall& c) {
        const TVariant& value = c.Arg(2);
        // A text value is quoted, and each single quote inside it is replaced by the text %39% so
        // that it cannot end the literal early. Any other value is written as an integer.
        std::string written = value.IsString() ? "'" + ReplaceAll(value.StrRef(), "'", "%39%") + "'"
                                               : IntToStr(value.ToInt());
        // Only a condition text is built; no table is touched. ("name", "=", "abc") gives
        // (name='abc'), and ("qty", ">", 5) gives (qty>5).
        return TVariant::Str("(" + Text(c, 0) + Text(c, 1) + written + ")");
      },
      {v, v, v});
  RegisterFunction(
      "dbFind", [](TNativeCall& c) { return TVariant::Bool(TableRegistry().FindRows(Text(c, 0), Text(c, 1))); },
      {v, v});
  RegisterFunction(
      "DBFindGo",
      [](TNativeCall& c) {
        TMlb2* found = TableRegistry().GetFindTable(Text(c, 0));
        if (!found) return TVariant::Bool(false);
        // Only the stored result's cursor moves; the full table is untouched.
        found->GoToRow(c.Arg(1).ToInt());
        return TVariant::Bool(true);
      },
      {v, v});
  RegisterFunction(
      "DBFindGetData",
      [](TNativeCall& c) {
        TMlb2* found = TableRegistry().GetFindTable(Text(c, 0));
        return TVariant::Str(found ? found->GetValue(Text(c, 1)) : std::string());
      },
      {v, v});
  RegisterFunction(
      "dbFindRowCount",
      [](TNativeCall& c) {
        TMlb2* found = TableRegistry().GetFindTable(Text(c, 0));
        return TVariant::Int(found ? found->RowCount() : 0);
      },
      {v});
  RegisterFunction("DBFindSortString", [](TNativeCall& c) { return SortFound(c, false); }, {v, v, v});
  RegisterFunction("DBFindSortNumeric", [](TNativeCall& c) { return SortFound(c, true); }, {v, v, v});
  RegisterFunction(
      "dbFindXhtmlTable",
      [](TNativeCall& c) { return RenderFound(c, [&](TMlb2* found) { return Xhtml(c, found, 2); }); },
      {v, v, v, v, v, v, v, v});
  RegisterFunction(
      "dbFindTable",
      [](TNativeCall& c) {
        // The width is read before the query; argument 1 is the condition.
        const std::string width = Text(c, 2);
        return RenderFound(c, [&](TMlb2* found) { return Markup(found, width); });
      },
      {v, v, v});
}
