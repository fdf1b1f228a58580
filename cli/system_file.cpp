/*
 * Derives a system's name from its file's path, and turns a system into text by handing it to the
 * writer of the chosen format.
 */
#include "system_file.h"

#include "formats/fcl_system.h"
#include "formats/fis_system.h"
#include "formats/fll_system.h"
#include "formats/json_system.h"

namespace ovrin::cli {

std::string stem_of(const std::string &path) {
  const auto slash = path.find_last_of('/');
  std::string name = slash == std::string::npos ? path : path.substr(slash + 1);
  const auto dot = name.find_last_of('.');
  // A dot in first place is not taken as the start of an extension: ".fis" stays whole, while
  // "a.b.fis" gives "a.b".
  if (dot != std::string::npos && dot > 0) name.resize(dot);
  return name;
}

std::string system_text(const host::Value &system, SystemFormat format,
                        const std::string &fallback_name) {
  switch (format) {
    case SystemFormat::Json: return formats::write_system_json(system);
    case SystemFormat::Fis: return formats::write_system_fis(system, fallback_name, "");
    case SystemFormat::Fll: return formats::write_system_fll(system, fallback_name, "");
    case SystemFormat::Fcl: return formats::write_system_fcl(system, fallback_name, "");
  }
  // Reached when the format matches none of the cases above; the text is then empty.
  return {};
}

}  // namespace ovrin::cli
