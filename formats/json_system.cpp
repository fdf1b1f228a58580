/*
 * Converts a fuzzy system between JSON text and the host typed list. Reading takes two passes: the
 * parser's events build a tree of nodes with their lines, and a converter walks that tree to make
 * host values once the whole text has parsed. Syntax errors, repeated keys and excess depth are
 * therefore reported before a value of the wrong kind, even one on an earlier line. Writing is one
 * recursive walk over the host value that appends to a single stream. Both directions carry a
 * field path along, so that an error can name its place.
 */
#include "formats/json_system.h"

#include <charconv>
#include <cmath>
#include <fstream>
#include <iterator>
#include <limits>
#include <cstdint>
#include <sstream>
#include <unordered_set>
#include <utility>
#include <vector>

#include <nlohmann/json.hpp>

#include "formats/message_text.h"
#include "formats/read_limits.h"
#include "formats/text_file.h"

namespace ovrin::formats {
namespace {

using host::Value;
using Json = nlohmann::ordered_json;

// ---- reading: a syntax tree that remembers lines ---------------------------------

struct Member;

// A node holds its children by value, so destroying the root frees the whole tree. At most one of
// `elements` and `numbers` is filled at a time: the converter adds their sizes to get an array's
// length, and takes a non-empty `numbers` as proof that the array is purely numeric.
struct Node {
  enum class Kind { Null, Boolean, Number, String, Array, Object };
  Kind kind = Kind::Null;
  int line = 0;
  double number = 0.0;
  std::string text;
  std::vector<Node> elements;  // Array, unless it holds numbers only
  std::vector<double> numbers; // Array while it holds numbers only: 8 bytes an element
  std::vector<Member> members; // Object
};

struct Member {
  std::string key;
  int line = 0;
  Node value;
};

// Walks the text and counts the line breaks it has passed, so that the
// parser's events can be given the line they were read on. (The lexer reads
// one character ahead only after a number, whose line is never reported.)
class LineCountingIterator {
 public:
  using iterator_category = std::forward_iterator_tag;
  using value_type = char;
  using difference_type = std::ptrdiff_t;
  using pointer = const char *;
  using reference = const char &;

  LineCountingIterator() = default;
  LineCountingIterator(const char *at, int *line_breaks) : at_(at), line_breaks_(line_breaks) {}

  reference operator*() const { return *at_; }
  LineCountingIterator &operator++() {
    // The count goes up as a line break is left behind, so whatever follows is already on the new
    // line. Copies of the iterator share the counter: going over the same text twice would count
    // its breaks twice.
    if (*at_ == '\n') ++*line_breaks_;
    ++at_;
    return *this;
  }
  LineCountingIterator operator++(int) {
    LineCountingIterator before = *this;
    ++*this;
    return before;
  }
  bool operator==(const LineCountingIterator &other) const { return at_ == other.at_; }

 private:
  const char *at_ = nullptr;
  int *line_breaks_ = nullptr;
};

struct Failure {
  int line = 0;
  std::string field;
  std::string what;
};

// Builds the Node tree from the parser's events.
class TreeBuilder {
 public:
  using number_integer_t = Json::number_integer_t;
  using number_unsigned_t = Json::number_unsigned_t;
  using number_float_t = Json::number_float_t;
  using string_t = Json::string_t;
  using binary_t = Json::binary_t;

  // The builder keeps a reference to the counter that the iterators advance, so the counter must
  // outlive it. The event handlers below return true to go on and false to stop the parser.
  explicit TreeBuilder(const int &line_breaks) : line_breaks_(line_breaks) {}

  bool null() { return add(leaf(Node::Kind::Null)); }
  bool boolean(bool) { return add(leaf(Node::Kind::Boolean)); }
  // Integers become doubles like other numbers, so beyond 2^53 they may round: 9007199254740993 is
  // kept as 9007199254740992.
  bool number_integer(number_integer_t v) { return add_number(static_cast<double>(v)); }
  bool number_unsigned(number_unsigned_t v) { return add_number(static_cast<double>(v)); }
  bool number_float(number_float_t v, const string_t &) { return add_number(v); }
  bool string(string_t &v) {
    Node n = leaf(Node::Kind::String);
    n.text = std::move(v);
    return add(std::move(n));
  }
  bool binary(binary_t &) { return add(leaf(Node::Kind::Null)); }
  bool start_object(std::size_t) { return open(Node::Kind::Object); }
  bool end_object() { return close(); }
  bool start_array(std::size_t) { return open(Node::Kind::Array); }
  bool end_array() { return close(); }

  bool key(string_t &k) {
    // The key is copied into the set before it is moved into the member. The member starts with an
    // empty node, which place() fills when the value arrives; until then its key already serves
    // current_path(). On a repeat nothing is added, so {"a": 1, "a": 2} fails with the path a.
    if (!keys_.back().insert(k).second)
      return fail(line(), path_with(k), "appears twice in the same object");
    open_.back()->members.push_back(Member{std::move(k), line(), Node{}});
    return true;
  }

  bool parse_error(std::size_t, const std::string &, const nlohmann::detail::exception &ex) {
    std::string what = ex.what();
    // Keep the parser's own words, without its exception tag.
    if (const auto end = what.find("] "); what.rfind("[json.exception", 0) == 0 &&
                                          end != std::string::npos)
      what.erase(0, end + 2);
    // The parser quotes what it last read, which may be any bytes.
    return fail(line(), current_path(), printable(what, 3 * kQuotedTextLimit));
  }

  Node take_root() { return std::move(root_); }
  const Failure &failure() const { return failure_; }

 private:
  int line() const { return line_breaks_ + 1; }

  Node leaf(Node::Kind kind) const {
    Node n;
    n.kind = kind;
    n.line = line();
    return n;
  }

  bool add_number(double v) {
    if (!std::isfinite(v)) return fail(line(), current_path(), "number out of range");
    Node n = leaf(Node::Kind::Number);
    n.number = v;
    return add(std::move(n));
  }

  // Places a finished value in the innermost open container, or as the root.
  bool add(Node n) { return place(std::move(n)) != nullptr; }

  // Returns where the value now lives, which open() pushes on its stack. A number in a numeric
  // array has no node to point at, so the parent is returned, merely as a non-null sign of
  // success; open() does not meet that case, because it places containers.
  Node *place(Node n) {
    if (open_.empty()) {
      root_ = std::move(n);
      return &root_;
    }
    Node &parent = *open_.back();
    if (parent.kind == Node::Kind::Array) {
      // Once `elements` has an entry, later numbers become nodes too, which keeps a mixed array in
      // order: [1, 2, "a", 3] goes from numbers 1, 2 to the elements 1, 2, "a" and then gains 3 as
      // a fourth node.
      if (n.kind == Node::Kind::Number && parent.elements.empty()) {
        parent.numbers.push_back(n.number);
        return &parent;
      }
      // A mixed array (refused later, element by element): nodes throughout.
      for (double v : parent.numbers) {
        Node number = leaf(Node::Kind::Number);
        number.number = v;
        parent.elements.push_back(std::move(number));
      }
      parent.numbers.clear();
      parent.elements.push_back(std::move(n));
      return &parent.elements.back();
    }
    parent.members.back().value = std::move(n);
    return &parent.members.back().value;
  }

  // A container stays the last element of its parent while it is open, so
  // the pointers kept here stay valid until it is closed. The depth is
  // bounded here, before anything deeper is built: the tree is converted
  // and destroyed by recursion.
  bool open(Node::Kind kind) {
    // `open_` holds the containers around the new one, so its size before the push is the depth
    // already reached, and a container beyond the limit is refused before it is placed.
    if (open_.size() >= static_cast<std::size_t>(kJsonDepthLimit))
      return fail(line(), current_path(),
                  "objects and arrays nested deeper than " + std::to_string(kJsonDepthLimit) +
                      " levels");
    open_.push_back(place(leaf(kind)));
    // Only objects get a key set, so inside arrays `keys_` is shorter than `open_`, and close()
    // must look at the kind before it pops one.
    if (kind == Node::Kind::Object) keys_.emplace_back();
    return true;
  }
  bool close() {
    if (open_.back()->kind == Node::Kind::Object) keys_.pop_back();
    open_.pop_back();
    return true;
  }

  // The path of field `k` of the innermost open object.
  std::string path_with(const std::string &k) const {
    // The last key is left out because the innermost object still ends in its previous member, not
    // in `k`.
    const std::string p = current_path(/*with_last_key=*/false);
    return p.empty() ? k : p + "." + k;
  }

  // Where the parser is: the fields and positions of the open containers.
  std::string current_path(bool with_last_key = true) const {
    // While the 5 is read in {"input": [{"mf": [{"par": [0, 5]}]}]}, the open containers give
    // input, [1], mf, [1], par and [2], which join to input[1].mf[1].par[2].
    std::string p;
    for (std::size_t i = 0; i < open_.size(); ++i) {
      const Node *n = open_[i];
      if (n->kind == Node::Kind::Object) {
        if (n->members.empty() || (!with_last_key && i + 1 == open_.size())) break;
        if (!p.empty()) p += ".";
        p += n->members.back().key;
      } else {
        // An open child is already the array's last element; a scalar being
        // read is the next one.
        const bool child_open = i + 1 < open_.size();
        p += "[" + std::to_string(n->elements.size() + n->numbers.size() + (child_open ? 0 : 1)) +
             "]";
      }
    }
    return p;
  }

  bool fail(int at, std::string field, std::string what) {
    failure_ = Failure{at, std::move(field), std::move(what)};
    return false;
  }

  const int &line_breaks_;
  std::vector<Node *> open_;
  // The keys met so far in each open object, innermost last.
  std::vector<std::unordered_set<std::string>> keys_;
  Node root_;
  Failure failure_;
};

// ---- reading: from the tree to host values ------------------------------------

// Fields whose value is a list, and the type of the typed lists inside.
bool is_list_field(const std::string &key) {
  return key == "input" || key == "output" || key == "mf";
}
std::string element_type(const std::string &key) {
  if (key == "input" || key == "output") return "var";
  return key;
}

class Converter {
 public:
  explicit Converter(const std::string &source) : source_(source) {}

  Value system(const Node &root) {
    if (root.kind != Node::Kind::Object)
      error(root.line, "", "the system must be a JSON object");
    return object(root, "fls", "");
  }

 private:
  [[noreturn]] void error(int line, const std::string &field, const std::string &what) const {
    throw FormatError(source_, line, field, what);
  }

  Value object(const Node &n, const std::string &type, const std::string &path) {
    std::vector<std::pair<std::string, Value>> fields;
    for (const Member &m : n.members) {
      const std::string field = path.empty() ? m.key : path + "." + m.key;
      fields.emplace_back(m.key, value(m.value, m.key, field, m.line));
    }
    return Value::typed_list(type, std::move(fields));
  }

  // `line` is where the value is named: its field's line, or its own line
  // for an element of an array.
  Value value(const Node &n, const std::string &key, const std::string &path, int line) {
    switch (n.kind) {
      case Node::Kind::Null: error(line, path, "null has no value here");
      case Node::Kind::Boolean: error(line, path, "true and false have no value here");
      case Node::Kind::Number: return Value::scalar(n.number);
      case Node::Kind::String: return Value::string(n.text);
      case Node::Kind::Object: return object(n, key, path);
      case Node::Kind::Array: return array(n, key, path, line);
    }
    error(line, path, "unexpected value");
  }

  static bool all_of_kind(const std::vector<Node> &elements, Node::Kind kind) {
    for (const Node &e : elements)
      if (e.kind != kind) return false;
    return true;
  }

  Value array(const Node &n, const std::string &key, const std::string &path, int line) {
    const auto &elements = n.elements;
    if (elements.size() + n.numbers.size() > static_cast<std::size_t>(std::numeric_limits<int>::max()))
      error(line, path, "too many elements");
    if (!n.numbers.empty())
      return Value::real(1, static_cast<int>(n.numbers.size()), n.numbers);
    // An empty array has no element to show what it would hold, so the key decides here. A filled
    // array is mapped by its elements, whatever its key.
    if (elements.empty()) return is_list_field(key) ? Value::list({}) : Value::empty();
    const int count = static_cast<int>(elements.size());

    // This runs before the test for one common kind, so that in [1, null] the null is reported at
    // its own position, such as par[2], and not as a mixed array of the whole field. value()
    // throws for both kinds, so its result is not needed.
    for (std::size_t i = 0; i < elements.size(); ++i) {
      const Node &e = elements[i];
      if (e.kind == Node::Kind::Null || e.kind == Node::Kind::Boolean)
        value(e, key, path + "[" + std::to_string(i + 1) + "]", e.line);
    }
    // Purely numeric arrays have returned above, so a number in front means a mixed array, which
    // the next test turns down. The switch is left with strings, objects or arrays.
    const Node::Kind kind = elements.front().kind;
    if (!all_of_kind(elements, kind))
      error(line, path, "an array must hold numbers only, strings only, objects only or rows only");

    switch (kind) {
      case Node::Kind::String: {
        std::vector<std::string> texts;
        for (const Node &e : elements) texts.push_back(e.text);
        return Value::strings(1, count, std::move(texts));
      }
      case Node::Kind::Object: {
        std::vector<Value> items;
        const std::string type = element_type(key);
        for (std::size_t i = 0; i < elements.size(); ++i)
          items.push_back(object(elements[i], type, path + "[" + std::to_string(i + 1) + "]"));
        return Value::list(std::move(items));
      }
      case Node::Kind::Array: return matrix(elements, path);
      default: error(line, path, "unexpected value");
    }
  }

  // One inner array per row, every one of the same length and holding
  // numbers only.
  Value matrix(const std::vector<Node> &rows, const std::string &path) {
    const std::size_t cols = rows.front().numbers.size();
    for (std::size_t i = 0; i < rows.size(); ++i) {
      const Node &row = rows[i];
      if (!row.elements.empty())
        error(row.line, path, "row " + std::to_string(i + 1) + " of a matrix must hold numbers only");
      if (row.numbers.size() != cols)
        error(row.line, path,
              "row " + std::to_string(i + 1) + " has " + std::to_string(row.numbers.size()) +
                  " numbers, row 1 has " + std::to_string(cols));
    }
    // The product is formed in double, where it cannot wrap around, and is tested before the
    // allocation below. A matrix may have 2147483647 entries at most.
    if (cols > static_cast<std::size_t>(std::numeric_limits<int>::max()) ||
        static_cast<double>(rows.size()) * static_cast<double>(cols) >
            static_cast<double>(std::numeric_limits<std::int32_t>::max()))
      error(rows.front().line, path, "matrix too large");
    const std::size_t nrows = rows.size();
    // Host matrices are stored column by column: [[1, 2], [3, 4]] becomes 1, 3, 2, 4.
    std::vector<double> column_major(nrows * cols);
    for (std::size_t i = 0; i < nrows; ++i)
      for (std::size_t j = 0; j < cols; ++j) column_major[j * nrows + i] = rows[i].numbers[j];
    return Value::real(static_cast<int>(nrows), static_cast<int>(cols), std::move(column_major));
  }

  const std::string &source_;
};

// ---- writing ---------------------------------------------------------------------

[[noreturn]] void cannot_write(const std::string &field, const std::string &what) {
  throw FormatError("", 0, field, what);
}

std::string quoted(const std::string &text, const std::string &field) {
  try {
    return Json(text).dump(-1, ' ', false, Json::error_handler_t::strict);
  } catch (const nlohmann::json::exception &) {
    cannot_write(field, "text is not valid UTF-8");
  }
}

std::string number_text(double v, const std::string &field) {
  if (!std::isfinite(v)) cannot_write(field, "a real that is not finite has no JSON form");
  // "-0" would read back as the integer 0.
  if (v == 0.0 && std::signbit(v)) return "-0.0";
  char buffer[32];
  const auto [end, ec] = std::to_chars(buffer, buffer + sizeof buffer, v);
  return std::string(buffer, end);
}

// A writer serves one document: its stream only grows, and system() returns all of it. Indents
// count spaces and rise by two per level.
class Writer {
 public:
  std::string system(const Value &fls) {
    if (fls.kind() != Value::Kind::TypedList) cannot_write("", "a system must be a typed list");
    object(fls, "", 0);
    out_ << '\n';
    return out_.str();
  }

 private:
  void newline(int indent) { out_ << '\n' << std::string(static_cast<std::size_t>(indent), ' '); }

  // The named fields of a typed list, in order; a name without a value is an
  // absent field.
  static std::vector<std::pair<std::string, const Value *>> fields(const Value &list,
                                                                   const std::string &path) {
    // Item 0 of a typed list is a row of strings, the type name and then the field names, so
    // names[i] belongs to items[i] from i = 1 on. The type name is not written, since reading
    // derives it from the field's place. The returned pointers refer into `list`, which must stay
    // alive.
    const auto &items = list.items();
    if (items.empty() || items[0].kind() != Value::Kind::String)
      cannot_write(path, "a typed list without a header of field names");
    const auto &names = items[0].texts();
    std::vector<std::pair<std::string, const Value *>> out;
    for (std::size_t i = 1; i < names.size() && i < items.size(); ++i)
      out.emplace_back(names[i], &items[i]);
    return out;
  }

  static bool is_flat(const Value &v) {
    return v.kind() == Value::Kind::String || (v.kind() == Value::Kind::Real && v.rows() <= 1);
  }

  void object(const Value &list, const std::string &path, int indent) {
    const auto members = fields(list, path);
    bool flat = true;
    // One value that needs lines of its own puts all the fields on separate lines. A term such as
    // {"name": "low", "type": "trimf", "par": [0, 5, 10]} stays on one.
    for (const auto &m : members) flat = flat && is_flat(*m.second);
    out_ << '{';
    bool first = true;
    for (const auto &[name, v] : members) {
      const std::string field = path.empty() ? name : path + "." + name;
      if (!first) out_ << ',';
      if (flat)
        out_ << (first ? "" : " ");
      else
        newline(indent + 2);
      first = false;
      out_ << quoted(name, field) << ": ";
      value(*v, field, indent + 2);
    }
    if (!flat && !members.empty()) newline(indent);
    out_ << '}';
  }

  // Prints `count` reals from index `first` on, `stride` apart. In a 2 x 3 matrix stored by
  // columns, the second row has first = 1 and stride = 2: indices 1, 3 and 5.
  void row(const std::vector<double> &reals, std::size_t first, std::size_t stride,
           std::size_t count, const std::string &field) {
    out_ << '[';
    for (std::size_t j = 0; j < count; ++j)
      out_ << (j == 0 ? "" : ", ") << number_text(reals[first + j * stride], field);
    out_ << ']';
  }

  void value(const Value &v, const std::string &field, int indent) {
    switch (v.kind()) {
      case Value::Kind::Real: return real(v, field, indent);
      case Value::Kind::String: return strings(v, field);
      case Value::Kind::TypedList: return object(v, field, indent);
      case Value::Kind::List: return list(v, field, indent);
      case Value::Kind::Other: cannot_write(field, "this host value has no JSON form");
    }
  }

  void real(const Value &v, const std::string &field, int indent) {
    if (v.is_complex()) cannot_write(field, "a complex value has no JSON form");
    const auto rows = static_cast<std::size_t>(v.rows());
    const auto cols = static_cast<std::size_t>(v.cols());
    if (rows == 0) {
      out_ << "[]";
    } else if (rows == 1 && cols == 1) {
      out_ << number_text(v.reals()[0], field);
    } else if (rows == 1 && cols > 1) {
      row(v.reals(), 0, 1, cols, field);
    } else {
      // Columns and matrices come here, and so does a 1 x 0 value, which is written as one empty
      // inner array and therefore reads back as 1 x 0. A value without rows has become [] above
      // and does not keep its column count.
      out_ << '[';
      for (std::size_t i = 0; i < rows; ++i) {
        if (i > 0) out_ << ',';
        newline(indent + 2);
        row(v.reals(), i, rows, cols, field);
      }
      newline(indent);
      out_ << ']';
    }
  }

  void strings(const Value &v, const std::string &field) {
    const auto &texts = v.texts();
    if (v.rows() == 1 && v.cols() == 1) {
      out_ << quoted(texts[0], field);
      return;
    }
    if (v.rows() != 1) cannot_write(field, "only a single string or a row of strings has a JSON form");
    out_ << '[';
    for (std::size_t j = 0; j < texts.size(); ++j)
      out_ << (j == 0 ? "" : ", ") << quoted(texts[j], field);
    out_ << ']';
  }

  void list(const Value &v, const std::string &field, int indent) {
    const auto &items = v.items();
    if (items.empty()) {
      out_ << "[]";
      return;
    }
    out_ << '[';
    for (std::size_t i = 0; i < items.size(); ++i) {
      const std::string element = field + "[" + std::to_string(i + 1) + "]";
      if (items[i].kind() != Value::Kind::TypedList)
        cannot_write(element, "a list must hold typed lists only");
      if (i > 0) out_ << ',';
      newline(indent + 2);
      object(items[i], element, indent + 2);
    }
    newline(indent);
    out_ << ']';
  }

  std::ostringstream out_;
};

}  // namespace

Value parse_system_json(std::string_view text, const std::string &source_name) {
  check_system_text_size(text, source_name);
  // The one link between the iterators, which advance it, and the builder, which reads it when an
  // event arrives. It is declared first so that it outlives both.
  int line_breaks = 0;
  TreeBuilder builder(line_breaks);
  const LineCountingIterator first(text.data(), &line_breaks);
  const LineCountingIterator last(text.data() + text.size(), &line_breaks);
  if (!Json::sax_parse(first, last, &builder)) {
    const Failure &f = builder.failure();
    throw FormatError(source_name, f.line, f.field, f.what);
  }
  return Converter(source_name).system(builder.take_root());
}

Value read_system_json(const std::string &path) {
  return parse_system_json(read_system_text(path), path);
}

std::string write_system_json(const Value &fls) { return Writer().system(fls); }

}  // namespace ovrin::formats
