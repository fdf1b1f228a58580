#include "system_file.h"

#include <cctype>

#include "formats/fis_system.h"
#include "formats/format_error.h"
#include "formats/json_system.h"
#include "input_file.h"

namespace ovrin::cli {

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

std::string stem_of(const std::string &path) {
  const auto slash = path.find_last_of('/');
  std::string name = slash == std::string::npos ? path : path.substr(slash + 1);
  const auto dot = name.find_last_of('.');
  if (dot != std::string::npos && dot > 0) name.resize(dot);
  return name;
}

host::Value load_system(const std::string &path) {
  const std::string text = read_whole_file(path);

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

std::string system_text(const host::Value &system, SystemFormat format,
                        const std::string &fallback_name) {
  if (format == SystemFormat::Json) return formats::write_system_json(system);
  return formats::write_system_fis(system, fallback_name, "");
}

}  // namespace ovrin::cli
