#include "script/data/mlb2_sql.h"

#include <vector>

#include "services/text/string_routines.h"

namespace {

bool IsBlank(char c) { return c == ' ' || c == ','; }
bool IsOperatorChar(char c) { return c == '<' || c == '=' || c == '>' || c == '~'; }

// Tokens of the query language over one text.
struct Lexer {
  std::string_view text;
  std::size_t pos = 0;

  bool AtEnd() const { return pos >= text.size(); }
  void SkipBlanks() {
    while (pos < text.size() && IsBlank(text[pos])) ++pos;
  }
  // A quoted literal (outer quotes kept), a parenthesis, or a word; empty at
  // the end of the text and right before an operator character.
  std::string_view Token() {
    SkipBlanks();
    const std::size_t start = pos, n = text.size();
    if (pos >= n) return {};
    const char c = text[pos];
    if (c == '\'') {
      ++pos;
      while (pos < n) {
        if (text[pos] == '\'') {
          if (pos + 1 < n && text[pos + 1] == '\'') {
            pos += 2;
            continue;
          }
          ++pos;
          return text.substr(start, pos - start);
        }
        ++pos;
      }
      return text.substr(start);
    }
    if (c == '(' || c == ')') {
      ++pos;
      return text.substr(start, 1);
    }
    while (pos < n && !IsBlank(text[pos]) && text[pos] != '(' && text[pos] != ')' && !IsOperatorChar(text[pos])) ++pos;
    return text.substr(start, pos - start);
  }
  // The longest run of operator characters.
  std::string_view Operator() {
    SkipBlanks();
    const std::size_t start = pos;
    while (pos < text.size() && IsOperatorChar(text[pos])) ++pos;
    return text.substr(start, pos - start);
  }
};

enum class Op { Equal, Different, Before, BeforeOrEqual, After, AfterOrEqual, Like, Other };

Op OperatorOf(std::string_view op) {
  if (op == "=") return Op::Equal;
  if (op == "<>") return Op::Different;
  if (op == "<") return Op::Before;
  if (op == "<=") return Op::BeforeOrEqual;
  if (op == ">") return Op::After;
  if (op == ">=") return Op::AfterOrEqual;
  if (op == "~=") return Op::Like;
  return Op::Other;
}

template <typename T>
bool Compare(Op op, const T& a, const T& b) {
  switch (op) {
    case Op::Equal: return a == b;
    case Op::Different: return !(a == b);
    case Op::Before: return a < b;
    case Op::BeforeOrEqual: return !(b < a);
    case Op::After: return b < a;
    case Op::AfterOrEqual: return !(a < b);
    default: return false;
  }
}

// The text between a literal's outer quotes: doubled quotes made one, a lone
// quote dropped, then "%39%" made a quote.
std::string LiteralText(std::string_view token) {
  std::string_view inner = token.size() >= 2 ? token.substr(1, token.size() - 2) : std::string_view();
  std::string out;
  out.reserve(inner.size());
  for (std::size_t i = 0; i < inner.size(); ++i) {
    if (inner[i] == '\'') {
      if (i + 1 < inner.size() && inner[i + 1] == '\'') {
        out += '\'';
        ++i;
      }
      continue;
    }
    out += inner[i];
  }
  return ReplaceAll(out, "%39%", "'");
}

}  // namespace

struct TMlb2Sql::Node {
  enum class Kind { Constant, And, Or, Text, Number };
  Kind kind = Kind::Constant;
  bool constant = false;
  std::vector<std::unique_ptr<Node>> children;
  int field = -1;  // source column, -1 when the source has no such field
  Op op = Op::Other;
  std::string literal;  // prepared for the matcher when op is Like
  double number = 0;
};

namespace {

using Node = TMlb2Sql::Node;

std::unique_ptr<Node> Constant(bool value) {
  auto n = std::make_unique<Node>();
  n->constant = value;
  return n;
}

// Reads a condition into a tree, following the reading order of the
// language exactly: the tree holds the same comparisons, joined the same way,
// as reading the text anew for each row would.
class ConditionReader {
 public:
  ConditionReader(std::string_view text, const TMlb2& source, const TConcordances& matcher)
      : lex_{text}, source_(source), matcher_(matcher) {}

  bool tooDeep = false;

  std::unique_ptr<Node> OrLevel(int depth) {
    auto n = std::make_unique<Node>();
    n->kind = Node::Kind::Or;
    while (true) {
      if (lex_.AtEnd()) {
        n->children.push_back(Constant(false));
        break;
      }
      n->children.push_back(AndLevel(depth));
      if (tooDeep) return n;
      // Any token other than OR is consumed: the ")" of a group, or text
      // after a complete condition, which is ignored.
      if (lex_.Token() != "OR") break;
    }
    return Simplify(std::move(n));
  }

 private:
  std::unique_ptr<Node> AndLevel(int depth) {
    auto n = std::make_unique<Node>();
    n->kind = Node::Kind::And;
    while (true) {
      if (lex_.AtEnd()) {
        n->children.push_back(Constant(true));
        break;
      }
      n->children.push_back(Comparison(depth));
      if (tooDeep) return n;
      const std::size_t mark = lex_.pos;
      if (lex_.Token() != "AND") {
        lex_.pos = mark;
        break;
      }
    }
    return Simplify(std::move(n));
  }

  std::unique_ptr<Node> Comparison(int depth) {
    std::string_view token = lex_.Token();
    if (token == "(") {
      if (depth >= TMlb2Sql::kMaxNesting) {
        tooDeep = true;
        return Constant(false);
      }
      return OrLevel(depth + 1);
    }
    auto n = std::make_unique<Node>();
    n->field = source_.FieldIndex(token);
    n->op = OperatorOf(lex_.Operator());
    std::string_view value = lex_.Token();
    if (!value.empty() && value[0] == '\'') {
      n->kind = Node::Kind::Text;
      n->literal = LiteralText(value);
      if (n->op == Op::Like) n->literal = matcher_.Prepare(n->literal);
    } else {
      n->kind = Node::Kind::Number;
      n->number = TMlb2::TextToNumber(value);
      if (n->op == Op::Like) n->op = Op::Other;
    }
    if (n->op == Op::Other) return Constant(false);
    return n;
  }

  static std::unique_ptr<Node> Simplify(std::unique_ptr<Node> n) {
    if (n->children.size() == 1) return std::move(n->children[0]);
    return n;
  }

  Lexer lex_;
  const TMlb2& source_;
  const TConcordances& matcher_;
};

// Evaluation of a tree against one source row. Comparisons have no side
// effects, so AND and OR may stop early.
struct Evaluator {
  const TConcordances& matcher;
  std::string scratch;
  const std::string empty;

  bool Eval(const Node& n, const TMlb2::Row& row) {
    switch (n.kind) {
      case Node::Kind::Constant:
        return n.constant;
      case Node::Kind::And:
        for (const auto& c : n.children)
          if (!Eval(*c, row)) return false;
        return true;
      case Node::Kind::Or:
        for (const auto& c : n.children)
          if (Eval(*c, row)) return true;
        return false;
      case Node::Kind::Text: {
        const std::string& value = n.field >= 0 ? row[static_cast<std::size_t>(n.field)] : empty;
        if (n.op == Op::Like) {
          matcher.PrepareInto(value, scratch);
          return TConcordances::WildcardMatch(n.literal, scratch);
        }
        return Compare<std::string_view>(n.op, value, n.literal);
      }
      case Node::Kind::Number: {
        double value = n.field >= 0 ? TMlb2::TextToNumber(row[static_cast<std::size_t>(n.field)]) : 0.0;
        return Compare(n.op, value, n.number);
      }
    }
    return false;
  }
};

}  // namespace

TMlb2Sql::TMlb2Sql(TMlb2* source) : source_(source), result_(std::make_unique<TMlb2>()) {}
TMlb2Sql::~TMlb2Sql() = default;

bool TMlb2Sql::Execute(std::string_view query) {
  Lexer lex{query};
  std::string_view token = lex.Token();
  if (token != "SELECT") return false;
  TMlb2& result = *result_;
  result.Clear();
  token = lex.Token();
  if (token == "DISTINCT") {
    result.SetDistinct(true);
    token = lex.Token();
  }
  if (token == "*") {
    for (const std::string& name : source_->FieldNames()) result.AddField(name);
    token = lex.Token();
  } else {
    while (token != "WHERE") {
      if (token.empty()) {
        if (lex.AtEnd()) break;
        return false;  // an operator character where a field name belongs
      }
      result.AddField(token);
      token = lex.Token();
    }
  }
  if (token != "WHERE") return false;

  // The condition is the text after WHERE, read once.
  matcher_.KeepSpaces = false;
  matcher_.CaseSensitive = false;
  matcher_.UseWildcards = true;
  ConditionReader reader(query.substr(lex.pos), *source_, matcher_);
  std::unique_ptr<Node> condition = reader.OrLevel(0);
  if (reader.tooDeep) return false;

  std::vector<int> columns;
  for (const std::string& name : result.FieldNames()) columns.push_back(source_->FieldIndex(name));
  Evaluator evaluator{matcher_, {}, {}};
  const int rows = source_->RowCount();
  for (int r = 0; r < rows; ++r) {
    const TMlb2::Row& row = source_->RowAt(r);
    if (!evaluator.Eval(*condition, row)) continue;
    TMlb2::Row selected(columns.size());
    for (std::size_t i = 0; i < columns.size(); ++i)
      if (columns[i] >= 0) selected[i] = row[static_cast<std::size_t>(columns[i])];
    result.AppendValues(std::move(selected));
  }
  if (rows > 0) source_->Last();
  if (result.Distinct()) result.RemoveDuplicates();
  return true;
}
