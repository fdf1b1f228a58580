#include "system_files.h"

#include <cctype>

#include "formats/fis_system.h"
#include "formats/format_error.h"
#include "formats/json_system.h"
#include "formats/text_file.h"

namespace ovrin::description {

namespace {

std::string lower(std::string s) {
  for (char &c : s) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
  return s;
}

}  // namespace

std::optional<SystemFormat> format_by_name(const std::string &name) {
  const std::string n = lower(name);
  if (n == "json") return SystemFormat::Json;
  if (n == "fis") return SystemFormat::Fis;
  return std::nullopt;
}

std::optional<SystemFormat> format_of_path(const std::string &path) {
  const auto slash = path.find_last_of('/');
  const auto dot = path.find_last_of('.');
  if (dot == std::string::npos || (slash != std::string::npos && dot < slash)) return std::nullopt;
  return format_by_name(path.substr(dot + 1));
}

host::Value load_system(const std::string &path) {
  // Bounded: a device or a huge file is refused at the size limit.
  const std::string text = formats::read_system_text(path);

  std::optional<SystemFormat> format = format_of_path(path);
  if (!format) {
    const auto first = text.find_first_not_of(" \t\r\n");
    if (first != std::string::npos && text[first] == '{') format = SystemFormat::Json;
    if (first != std::string::npos && (text[first] == '[' || text[first] == '%' ||
                                       text[first] == '#'))
      format = SystemFormat::Fis;
  }
  if (!format)
    throw formats::FormatError(path, 0, "", "neither a JSON (.json) nor a FIS (.fis) system file");
  return *format == SystemFormat::Json ? formats::parse_system_json(text, path)
                                       : formats::parse_system_fis(text, path);
}

}  // namespace ovrin::description
