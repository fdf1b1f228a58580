// The JSON system reader and writer: whatever the reader accepts, the writer
// writes (or refuses with one FormatError, for a text that is no UTF-8),
// and that text reads back to the same system to the bit. When the FIS
// writer takes the system, its FIS form reads back and flsencode encodes it
// as it encodes the system itself: the same arrays, or the same message
// (unless a Gaussian width is one no FIS sigma gives: it comes back a unit
// in the last place away, as documented).
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

#include "formats/fis_system.h"
#include "foundation/name_match.h"
#include "formats/format_error.h"
#include "formats/json_system.h"
#include "fuzz_support.h"
#include "same_value.h"

namespace {

using ovrin::formats::FormatError;
using ovrin::host::CallResult;
using ovrin::host::Value;

CallResult encoded(const Value &system) {
  CallResult r;
  {
    ovrin::fuzz::BoundedHeap heap(0);
    r = ovrin::fuzz::fuzz_host().call("flsencode", {system}, 7);
  }
  ovrin::fuzz::check_outcome(r);
  ovrin::fuzz::check_messages(ovrin::host::take_messages());
  return r;
}

bool same_encoding(const CallResult &a, const CallResult &b) {
  if (a.messages != b.messages || a.outputs.size() != b.outputs.size()) return false;
  for (std::size_t j = 0; j < a.outputs.size(); ++j) {
    if (a.outputs[j].has_value() != b.outputs[j].has_value()) return false;
    if (a.outputs[j] && !ovrin::fuzz::same_value(*a.outputs[j], *b.outputs[j])) return false;
  }
  return true;
}

// Whether some double sigma gives `width` as sigma * sqrt(2).
bool reachable_width(double width) {
  if (!std::isfinite(width)) return true;
  double s = width / std::sqrt(2.0);
  for (int k = 0; k < 4; ++k) s = std::nextafter(s, -HUGE_VAL);
  for (int k = 0; k < 9; ++k, s = std::nextafter(s, HUGE_VAL))
    if (s * std::sqrt(2.0) == width) return true;
  return false;
}

// Whether every Gaussian width of the system's variables goes through FIS
// exactly (types taken by the library's prefix rule, as the writer does).
bool fis_keeps_widths(const Value &system) {
  for (const char *side : {"input", "output"}) {
    const Value *vars = system.field(side);
    if (vars == nullptr || vars->kind() != Value::Kind::List) continue;
    for (const Value &var : vars->items()) {
      const Value *mfs = var.kind() == Value::Kind::TypedList ? var.field("mf") : nullptr;
      if (mfs == nullptr || mfs->kind() != Value::Kind::List) continue;
      for (const Value &mf : mfs->items()) {
        const Value *type = mf.kind() == Value::Kind::TypedList ? mf.field("type") : nullptr;
        const Value *par = mf.kind() == Value::Kind::TypedList ? mf.field("par") : nullptr;
        if (type == nullptr || par == nullptr || type->kind() != Value::Kind::String ||
            type->texts().size() != 1 || par->kind() != Value::Kind::Real)
          continue;
        const char *name = type->texts()[0].c_str();
        const auto &p = par->reals();
        if (ovrin::name_begins_with(name, "gaussmf") && p.size() > 1 && !reachable_width(p[1]))
          return false;
        if (ovrin::name_begins_with(name, "gauss2mf") && p.size() > 3 &&
            (!reachable_width(p[1]) || !reachable_width(p[3])))
          return false;
      }
    }
  }
  return true;
}

void check_fis_form(const Value &system) {
  std::string fis;
  try {
    fis = ovrin::formats::write_system_fis(system, "system");
  } catch (const FormatError &) {
    return;  // no FIS counterpart
  }
  Value back;
  try {
    back = ovrin::formats::parse_system_fis(fis, "written.fis");
  } catch (const FormatError &e) {
    ovrin::fuzz::broken(std::string("the FIS reader refuses what the FIS writer wrote: ") +
                            e.what() + "\n" + fis,
                        {});
  }
  if (fis_keeps_widths(system) && !same_encoding(encoded(system), encoded(back)))
    ovrin::fuzz::broken("the FIS form encodes differently:\n" + fis, {});
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t *data, std::size_t size) {
  const std::string_view text(reinterpret_cast<const char *>(data), size);
  Value first;
  try {
    first = ovrin::formats::parse_system_json(text, "fuzz.json");
  } catch (const FormatError &) {
    return 0;
  }
  std::string json;
  try {
    json = ovrin::formats::write_system_json(first);
  } catch (const FormatError &e) {
    // A string that is no UTF-8 is read as it stands and has no JSON form.
    if (std::string_view(e.what()).find("not valid UTF-8") == std::string_view::npos)
      ovrin::fuzz::broken(std::string("the writer refuses what the reader gave: ") + e.what(), {});
    return 0;
  }
  Value second;
  try {
    second = ovrin::formats::parse_system_json(json, "written.json");
  } catch (const FormatError &e) {
    ovrin::fuzz::broken(std::string("the reader refuses what the writer wrote: ") + e.what(), {});
  }
  if (!ovrin::fuzz::same_value(first, second))
    ovrin::fuzz::broken("written and read back, the system differs:\n" + json, {});
  check_fis_form(first);
  return 0;
}
