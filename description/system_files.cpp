/*
 * Turns a system file into a host value by handing its text to one of four parsers. load_system
 * reads the text first, then takes the format from the extension through format_of_path and
 * format_by_name, and looks at the first characters only when the extension tells nothing. The
 * parser gets the path along with the text, as the name of its source.
 */
#include "system_files.h"

#include <cctype>

#include "formats/fcl_system.h"
#include "formats/fis_system.h"
#include "formats/fll_system.h"
#include "formats/format_error.h"
#include "formats/json_system.h"
#include "formats/text_file.h"

namespace ovrin::description {

namespace {

std::string lower(std::string s) {
  // The cast to unsigned char matters: std::tolower is undefined for a negative char, which a byte
  // above 127 can be.
  for (char &c : s) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
  return s;
}

}  // namespace

std::optional<SystemFormat> format_by_name(const std::string &name) {
  const std::string n = lower(name);
  if (n == "json") return SystemFormat::Json;
  if (n == "fis") return SystemFormat::Fis;
  if (n == "fll") return SystemFormat::Fll;
  if (n == "fcl") return SystemFormat::Fcl;
  return std::nullopt;
}

std::string format_label(SystemFormat format) {
  switch (format) {
    case SystemFormat::Json: return "JSON";
    case SystemFormat::Fis: return "FIS";
    case SystemFormat::Fll: return "FLL";
    case SystemFormat::Fcl: return "FCL";
  }
  return "";
}

std::optional<SystemFormat> format_of_path(const std::string &path) {
  const auto slash = path.find_last_of('/');
  const auto dot = path.find_last_of('.');
  // A dot before the last slash belongs to a directory: "v1.2/pump" has no extension, while
  // "v1.2/pump.FIS" yields "FIS", which format_by_name lowers.
  if (dot == std::string::npos || (slash != std::string::npos && dot < slash)) return std::nullopt;
  return format_by_name(path.substr(dot + 1));
}

host::Value load_system(const std::string &path) {
  // Bounded: a device or a huge file is refused at the size limit.
  const std::string text = formats::read_system_text(path);

  std::optional<SystemFormat> format = format_of_path(path);
  // A known extension wins even when the content looks like another format; an unknown one, such
  // as .txt, counts as none.
  if (!format) {
    const auto first = text.find_first_not_of(" \t\r\n");
    if (first != std::string::npos && text[first] == '{') format = SystemFormat::Json;
    if (first != std::string::npos && (text[first] == '[' || text[first] == '%' ||
                                       text[first] == '#'))
      format = SystemFormat::Fis;
    if (first != std::string::npos && text.compare(first, 7, "Engine:") == 0)
      format = SystemFormat::Fll;
    // "function_block" has 14 characters; substr stops at the end of a shorter text, and the
    // comparison then simply fails.
    if (first != std::string::npos && lower(text.substr(first, 14)) == "function_block")
      format = SystemFormat::Fcl;
  }
  if (!format)
    throw formats::FormatError(
        path, 0, "", "neither a JSON (.json), FIS (.fis), FLL (.fll) nor an FCL (.fcl) system file");
  switch (*format) {
    case SystemFormat::Json: return formats::parse_system_json(text, path);
    case SystemFormat::Fis: return formats::parse_system_fis(text, path);
    case SystemFormat::Fll: return formats::parse_system_fll(text, path);
    case SystemFormat::Fcl: return formats::parse_system_fcl(text, path);
  }
  return {};
}

}  // namespace ovrin::description
