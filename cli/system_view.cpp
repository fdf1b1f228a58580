/*
 * Copies names, ranges and membership functions out of a system's typed list into plain structs.
 * view_of calls variables once for the inputs and once for the outputs; a missing or mistyped name
 * becomes a numbered one, and other unusable fields are left empty instead of failing. A missing
 * range becomes an error only in input_range, for callers that cannot go on without it.
 */
#include "system_view.h"

#include "formats/format_error.h"

namespace ovrin::cli {

using host::Value;

namespace {

// Gives the first text of a string field, or nothing when the field is absent, of another kind or
// without elements, so that callers can add their default with value_or.
std::optional<std::string> text_field(const Value &tlist, const char *name) {
  const Value *v = tlist.field(name);
  if (v == nullptr || v->kind() != Value::Kind::String || v->texts().empty()) return std::nullopt;
  return v->texts().front();
}

std::vector<VariableView> variables(const Value &system, const char *field, const char *prefix) {
  std::vector<VariableView> views;
  const Value *list = system.field(field);
  if (list == nullptr || list->kind() != Value::Kind::List) return views;
  for (std::size_t i = 0; i < list->items().size(); ++i) {
    const Value &var = list->items()[i];
    VariableView view;
    // Set before the kind is looked at, so an entry that is not a typed list still takes its place
    // and later entries keep their numbers: the third input is "input3" whatever the second one
    // was.
    view.name = prefix + std::to_string(i + 1);
    if (var.kind() == Value::Kind::TypedList) {
      view.name = text_field(var, "name").value_or(view.name);
      // A row and a column of two values are both accepted, and the order of the bounds is not
      // checked here.
      if (const Value *r = var.field("range"); r && r->kind() == Value::Kind::Real && r->size() == 2)
        view.range = std::make_pair(r->reals()[0], r->reals()[1]);
      if (const Value *mfs = var.field("mf"); mfs && mfs->kind() == Value::Kind::List)
        for (std::size_t k = 0; k < mfs->items().size(); ++k) {
          const Value &mf = mfs->items()[k];
          MfView m;
          m.name = "mf" + std::to_string(k + 1);
          if (mf.kind() == Value::Kind::TypedList) {
            m.name = text_field(mf, "name").value_or(m.name);
            m.type = text_field(mf, "type").value_or("");
            // The test on rows matters because a matrix of 0 rows and 3 columns has a column count
            // but no values to copy.
            if (const Value *p = mf.field("par"); p && p->kind() == Value::Kind::Real && p->rows() > 0)
              m.params.assign(p->reals().begin(), p->reals().begin() + p->cols());
          }
          view.mfs.push_back(std::move(m));
        }
    }
    views.push_back(std::move(view));
  }
  return views;
}

}  // namespace

SystemView view_of(const Value &system, const std::string &fallback_name) {
  SystemView view;
  view.name = text_field(system, "name").value_or(fallback_name);
  view.inputs = variables(system, "input", "input");
  view.outputs = variables(system, "output", "output");
  return view;
}

std::pair<double, double> input_range(const SystemView &view, std::size_t i,
                                      const std::string &source) {
  // Callers count inputs from 0 and the message counts from 1, so i = 0 is reported as
  // input[1].range. An index past the last input makes at() throw.
  const auto &range = view.inputs.at(i).range;
  if (!range)
    throw formats::FormatError(source, 0, "input[" + std::to_string(i + 1) + "].range",
                               "a real row [lower, upper] is needed for a grid");
  return *range;
}

}  // namespace ovrin::cli
