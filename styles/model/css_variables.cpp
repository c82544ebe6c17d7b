/*
 * Resolves the project's CSS variables: it reads "name=value" lines, lays the active theme's
 * overrides over them, turns colours, computed lengths and derived colours into their final text,
 * and replaces "@name@" references. CssVariableSet holds one such set and expands references
 * lazily; EffectiveSet keeps the one set built for the last variables text and theme state,
 * rebuilding it when either differs. The public routines go through that cache, except
 * ComputeCssVariable and DeriveCssColor, which build a set from a list alone. The project is read
 * through the link SetCssProjectLink installed, else through a default that answers "".
 */
#include "styles/model/css_variables.h"

#include <charconv>
#include <memory>
#include <unordered_map>
#include <vector>

#include "editor/html/css_values.h"
#include "platform/vcl/sysutils.h"
#include "services/files/file_routines.h"
#include "services/files/paths.h"
#include "services/text/string_routines.h"
#include "services/toolbox/colour_routines.h"

namespace {
// Holds the pointer SetCssProjectLink stores; nullptr means the default link answers.
TCssProjectLink*& InstalledLink() {
  static TCssProjectLink* link = nullptr;
  return link;
}
}  // namespace

TCssProjectLink& CssProjectLink() {
  static TCssProjectLink fallback;
  TCssProjectLink* link = InstalledLink();
  return link != nullptr ? *link : fallback;
}

void SetCssProjectLink(TCssProjectLink* link) { InstalledLink() = link; }

namespace {
// A reference expands to at most this much text; a value that would grow past
// it (variables that refer to each other many times over) is left unexpanded.
constexpr std::size_t kMaxExpansion = 1u << 20;

std::string ActiveTheme() { return CssProjectLink().GetActiveTheme(); }

std::string ProjectVariable(const std::string& name) { return CssProjectLink().GetProjectVariable(name); }

// The effective variables: names in order, looked up without regard to case,
// and, once asked for, each variable's replacement text with the references of
// later variables already expanded.
class CssVariableSet {
 public:
  // Two passes. Among the variables, the first line of a name wins and later ones are skipped.
  // Each theme line then replaces, adds or, with an empty value, removes the variable of its name.
  // Example: variables "gap=4px", "gap=8px" and theme "gap=6px", "new=" leave gap=6px alone, since
  // an empty theme value never adds.
  void Load(std::string_view variablesText, std::string_view themeText) {
    TStringList lines;
    lines.SetText(variablesText);
    for (int i = 0; i < lines.Count(); ++i) {
      std::string name, value;
      if (!Split(lines[i], name, value) || IndexOf(name) >= 0) continue;
      Append(name, value);
    }
    lines.SetText(themeText);
    for (int i = 0; i < lines.Count(); ++i) {
      std::string name, value;
      if (!Split(lines[i], name, value)) continue;
      int at = IndexOf(name);
      if (at < 0) {
        if (!value.empty()) Append(name, value);
      } else if (value.empty()) {
        Remove(at);
      } else {
        items_[static_cast<std::size_t>(at)].value = value;
      }
    }
  }

  void LoadList(const TStringList& list) {
    for (int i = 0; i < list.Count(); ++i) {
      std::string name, value;
      if (Split(list[i], name, value) && IndexOf(name) < 0) Append(name, value);
    }
  }

  // A name longer than every stored one cannot match, so the text between two distant "@" is
  // rejected before an upper-case key is built.
  int IndexOf(std::string_view name) const {
    if (name.empty() || name.size() > maxName_) return -1;
    auto it = index_.find(AnsiUpperCase(name));
    return it == index_.end() ? -1 : it->second;
  }
  // The raw value of a variable; "" when there is none.
  std::string Value(std::string_view name) const {
    int at = IndexOf(name);
    return at < 0 ? std::string() : items_[static_cast<std::size_t>(at)].value;
  }
  int Count() const { return static_cast<int>(items_.size()); }
  const std::string& NameAt(int i) const { return items_[static_cast<std::size_t>(i)].name; }
  const std::string& ValueAt(int i) const { return items_[static_cast<std::size_t>(i)].value; }

  // Replaces the references in `text` of the variables from `first` on.
  void Expand(std::string_view text, int first, std::string& out) {
    // Pairs of "@" enclose a candidate name, and a known name at `first` or later replaces the
    // whole "@name@". Example: in "x@@gap@" with gap known, the empty name copies "x@", scanning
    // restarts at the second "@", and "@gap@" is replaced.
    std::size_t i = 0;
    for (;;) {
      std::size_t p = text.find('@', i);
      if (p == std::string_view::npos) break;
      std::size_t q = text.find('@', p + 1);
      if (q == std::string_view::npos) break;
      int at = IndexOf(text.substr(p + 1, q - p - 1));
      if (at >= first) {
        out.append(text.substr(i, p - i));
        out += Replacement(at);
        i = q + 1;
      } else {
        // The closing "@" may open the next reference.
        out.append(text.substr(i, q - i));
        i = q;
      }
    }
    out.append(text.substr(i));
  }

 private:
  struct Item {
    std::string name, value;
  };

  static bool Split(const std::string& line, std::string& name, std::string& value) {
    std::size_t eq = line.find('=');
    if (eq == std::string::npos || eq == 0) return false;
    name = line.substr(0, eq);
    value = line.substr(eq + 1);
    return true;
  }
  // maxName_ only grows, so IndexOf's length test stays correct after Remove too.
  void Append(const std::string& name, const std::string& value) {
    index_.emplace(AnsiUpperCase(name), static_cast<int>(items_.size()));
    items_.push_back({name, value});
    if (name.size() > maxName_) maxName_ = name.size();
  }
  void Remove(int at) {
    items_.erase(items_.begin() + at);
    index_.clear();
    for (std::size_t i = 0; i < items_.size(); ++i) index_.emplace(AnsiUpperCase(items_[i].name), static_cast<int>(i));
  }

  // What replaces a reference to variable `at` once every later variable has
  // been applied too. Built from the last variable backwards on first use, so
  // no chain of references recurses.
  const std::string& Replacement(int at) {
    // Resizing first makes the nested calls from Expand return at once. Building from the last
    // index down finishes every later entry before an earlier one uses it. So with "a=@b@" listed
    // before "b=2px", @a@ gives b's replacement; listed after b, it keeps "@b@".
    if (expanded_.empty()) {
      expanded_.resize(items_.size());
      for (int i = Count() - 1; i >= 0; --i) {
        std::string own = Evaluate(ValueAt(i));
        std::string full;
        Expand(own, i + 1, full);
        expanded_[static_cast<std::size_t>(i)] = full.size() > kMaxExpansion ? own : std::move(full);
      }
    }
    return expanded_[static_cast<std::size_t>(at)];
  }

  std::string Evaluate(const std::string& value);

  std::vector<Item> items_;
  std::unordered_map<std::string, int> index_;
  std::size_t maxName_ = 0;
  std::vector<std::string> expanded_;

  friend std::string ComputeWith(const CssVariableSet&, const std::string&);
  friend std::string DeriveWith(const CssVariableSet&, const std::string&);
};

std::string FormatLength(double v) {
  char buf[64];
  auto r = std::to_chars(buf, buf + sizeof buf, v, std::chars_format::fixed, 2);
  if (r.ec != std::errc()) return "";
  return std::string(buf, r.ptr);
}

// Operator kinds are searched in the order + - * /, each over the whole expression, so the one
// taken is the first kind present, not the leftmost character. The side naming a variable gives
// number and unit through SplitCssLength of its raw value, and the other side must be a plain
// number. A "%" on the right makes the right number a percentage of the left one. Example:
// gap=20px with ":gap+10%" gives 20 + 2 = 22, formatted "22.00"; the unit's suffix is added and
// ".00" dropped.
std::string ComputeWith(const CssVariableSet& vars, const std::string& value) {
  std::size_t colon = value.find(':');
  if (colon == std::string::npos) return "";
  std::string expr = value.substr(colon + 1);
  std::size_t op = std::string::npos;
  for (char c : {'+', '-', '*', '/'})
    if ((op = expr.find(c)) != std::string::npos) break;
  if (op == std::string::npos || op + 1 >= expr.size()) return "";
  char oper = expr[op];
  std::string left = Trim(expr.substr(0, op)), right = expr.substr(op + 1);
  bool percent = false;
  if (std::size_t pc = right.find('%'); pc != std::string::npos) {
    right = right.substr(0, pc);
    percent = true;
  }
  right = Trim(right);
  bool varOnLeft = vars.IndexOf(left) >= 0;
  std::string number, unit;
  SplitCssLength(vars.Value(varOnLeft ? left : right), number, unit);
  if (number.empty() || unit.empty()) return "";
  double varNumber, other;
  if (!TryStrToFloat(number, varNumber, '.') || !TryStrToFloat(varOnLeft ? right : left, other, '.')) return "";
  double lv = varOnLeft ? varNumber : other, rv = varOnLeft ? other : varNumber;
  if (percent) rv = lv * rv * 0.01;
  double r;
  switch (oper) {
    case '+': r = lv + rv; break;
    case '-': r = lv - rv; break;
    case '*': r = lv * rv; break;
    // A zero divisor leaves the left value.
    default: r = rv != 0 ? lv / rv : lv; break;
  }
  return ReplaceAll(FormatLength(r) + CssUnitSuffix(unit), ".00", "");
}

// The name runs from ":" to the first ">" after it, the kind from there to the next ",", and the
// step to the end. StrToIntDef turns non-numbers into 0.
std::string DeriveWith(const CssVariableSet& vars, const std::string& value) {
  std::size_t colon = value.find(':');
  std::size_t gt = value.find('>', colon == std::string::npos ? 0 : colon);
  if (colon == std::string::npos || gt == std::string::npos) return "";
  std::size_t comma = value.find(',', gt);
  if (comma == std::string::npos) return "";
  std::string name = Trim(value.substr(colon + 1, gt - colon - 1));
  std::string kind = value.substr(gt + 1, comma - gt - 1), step = value.substr(comma + 1);
  if (kind.empty() || step.empty()) return "";
  TColor base = CssSystemColorToColor(vars.Value(name));
  return ColorToHtml(ShadeColor(base, StrToIntDef(Trim(kind), 0), StrToIntDef(Trim(step), 0)));
}

// The first character decides the form. ":" means a derived colour when ">" appears anywhere and a
// computed length otherwise; other values are rewritten in hash form when they read as a colour.
// Computed and derived values read the raw value of the variable they name.
std::string CssVariableSet::Evaluate(const std::string& value) {
  if (!value.empty() && value[0] == ':')
    return value.find('>') != std::string::npos ? DeriveWith(*this, value) : ComputeWith(*this, value);
  TColor colour;
  if (TryCssColorToColor(value, colour)) return ColorToHtml(colour);
  return value;
}

// The effective set for a variables text under the current theme, kept while
// neither changes: publication substitutes into many texts in a row. Like the
// rest of the style-sheet code it is used from the main thread only.
CssVariableSet& EffectiveSet(const std::string& variablesText) {
  struct Cached {
    std::string variablesText, themeState;
    std::unique_ptr<CssVariableSet> set;
  };
  // A single cached set: a reference to it lasts only until a call with another text or theme
  // state replaces it.
  static Cached cached;
  std::string state = CurrentCssThemeState();
  if (!cached.set || cached.variablesText != variablesText || cached.themeState != state) {
    auto set = std::make_unique<CssVariableSet>();
    std::string theme = ActiveTheme();
    // The overrides are the project variable kThemePrefix plus the theme name; with no active
    // theme they are "".
    set->Load(variablesText, theme.empty() ? std::string() : ProjectVariable(kThemePrefix + theme));
    cached.set = std::move(set);
    cached.variablesText = variablesText;
    cached.themeState = std::move(state);
  }
  return *cached.set;
}
}  // namespace

// The theme name, a NUL, its overrides when a theme is active, a NUL, then the raw bytes of the
// scroll and fixed region colours. The NULs keep the fields apart: theme "A" with overrides "Bx"
// and theme "AB" with "x" would otherwise give one string. Only equality of the results is used.
std::string CurrentCssThemeState() {
  std::string state = ActiveTheme();
  bool active = !state.empty();
  state += '\0';
  // The name is the state so far without the NUL just added.
  if (active) state += ProjectVariable(kThemePrefix + state.substr(0, state.size() - 1));
  TCssRegionColours& regions = CssRegionColours();
  TColor colours[2] = {regions.ScrollColour(), regions.FixedColour()};
  state += '\0';
  state.append(reinterpret_cast<const char*>(colours), sizeof colours);
  return state;
}

// Raw values: nothing is evaluated or expanded here.
void BuildEffectiveCssVariables(const std::string& variablesText, TStringList& list) {
  list.Clear();
  CssVariableSet& set = EffectiveSet(variablesText);
  for (int i = 0; i < set.Count(); ++i) list.Add(set.NameAt(i) + "=" + set.ValueAt(i));
}

std::string SubstituteCssVariables(std::string_view text, const std::string& variablesText) {
  // Without "@", neither the project nor the cache is consulted.
  if (text.find('@') == std::string_view::npos) return std::string(text);
  std::string out;
  out.reserve(text.size() + text.size() / 8);
  // A first index of 0 lets every variable be referenced.
  EffectiveSet(variablesText).Expand(text, 0, out);
  return out;
}

std::string ComputeCssVariable(const TStringList& variables, const std::string& value) {
  CssVariableSet set;
  set.LoadList(variables);
  return ComputeWith(set, value);
}

std::string DeriveCssColor(const TStringList& variables, const std::string& value) {
  CssVariableSet set;
  set.LoadList(variables);
  return DeriveWith(set, value);
}

// A text without a leading "@" is converted as a colour. Otherwise its first and last characters
// count as the two "@", so "@main@" reads main's raw value. A computed length gives black, and a
// derived colour is evaluated.
TColor ResolveCssColor(const std::string& variablesText, const std::string& text) {
  if (text.empty() || text[0] != '@') return CssSystemColorToColor(text);
  CssVariableSet& set = EffectiveSet(variablesText);
  std::string name = text.size() >= 2 ? text.substr(1, text.size() - 2) : std::string();
  std::string value = set.Value(name);
  if (!value.empty() && value[0] == ':') {
    if (value.find('>') == std::string::npos) return clBlack;
    return CssSystemColorToColor(DeriveWith(set, value));
  }
  return CssSystemColorToColor(value);
}

// A path already ending in the extension is kept, so the extension is never doubled.
std::string CssVarFilePath(std::string_view path) {
  const std::string kExt = ".css.var";
  std::string p(path);
  if (EndsText(kExt, p)) return p;
  return ChangeFileExt(p, kExt);
}

std::string SaveCssVarFile(std::string_view path, std::string_view text) {
  std::string target = CssVarFilePath(path);
  SaveTextFile(target, text);
  return target;
}

std::string LoadCssVarFile(std::string_view path) { return ReadTextFile(path); }
