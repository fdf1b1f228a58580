/*
 * Builds an SVG page as text. Drawing calls append finished elements to body_, and str() wraps
 * what has gathered there in the XML header, the root element and a white background, so later
 * calls paint over earlier ones. Numbers go through num() and text from the caller through
 * xml_escape(), so a label holding < or & cannot break the markup.
 */
#include "formats/svg_writer.h"

#include <cmath>
#include <cstdio>

#include "formats/utf8_text.h"

namespace ovrin::formats {
namespace {

constexpr const char *kReplacement = "\xEF\xBF\xBD";  // U+FFFD

// Coordinates with two decimals: a hundredth of a pixel is finer than any
// renderer draws.
std::string num(double v) {
  // NaN and infinity would print as words, which SVG does not take as numbers.
  if (!std::isfinite(v)) v = 0;
  char buffer[32];
  std::snprintf(buffer, sizeof buffer, "%.2f", v);
  // The decimal point stops the zero stripping before the whole part: 120 goes from "120.00" to
  // "120." to "120", and 0.5 from "0.50" to "0.5".
  std::string s = buffer;
  while (!s.empty() && s.back() == '0') s.pop_back();
  if (!s.empty() && s.back() == '.') s.pop_back();
  // A small negative such as -0.001 prints as "-0.00", which the stripping leaves as "-0".
  if (s == "-0") s = "0";
  return s;
}

}  // namespace

std::string xml_escape(std::string_view text) {
  std::string s;
  s.reserve(text.size());
  for (std::size_t at = 0; at < text.size();) {
    const Utf8Char c = utf8_char_at(text, at);
    // XML 1.0 allows neither malformed UTF-8, control characters other
    // than tab and line breaks, nor U+FFFE and U+FFFF.
    if (c.length == 0) {
      s += kReplacement;
      // Only one byte is skipped, so decoding resumes at the next one: the bytes E2 82 41 give two
      // U+FFFD and then A.
      ++at;
      continue;
    }
    // The position moves on before the switch, so the default case steps back by c.length to copy
    // the character's own bytes.
    at += c.length;
    switch (c.code) {
      case '&': s += "&amp;"; break;
      case '<': s += "&lt;"; break;
      case '>': s += "&gt;"; break;
      case '"': s += "&quot;"; break;
      case '\'': s += "&apos;"; break;
      default:
        if (c.code < 0x20 && c.code != '\t' && c.code != '\n' && c.code != '\r')
          s += '?';
        else if (c.code == 0xFFFE || c.code == 0xFFFF)
          s += kReplacement;
        else
          s.append(text.substr(at - c.length, c.length));
    }
  }
  return s;
}

SvgDocument::SvgDocument(double width, double height) : width_(width), height_(height) {}

void SvgDocument::rect(double x, double y, double w, double h, std::string_view fill,
                       std::string_view stroke, double stroke_width) {
  body_ += "<rect x=\"" + num(x) + "\" y=\"" + num(y) + "\" width=\"" + num(w) + "\" height=\"" +
           num(h) + "\" fill=\"" + xml_escape(fill) + "\"";
  if (stroke != "none")
    body_ += " stroke=\"" + xml_escape(stroke) + "\" stroke-width=\"" + num(stroke_width) + "\"";
  body_ += "/>\n";
}

void SvgDocument::line(double x1, double y1, double x2, double y2, std::string_view stroke,
                       double stroke_width, std::string_view dash) {
  body_ += "<line x1=\"" + num(x1) + "\" y1=\"" + num(y1) + "\" x2=\"" + num(x2) + "\" y2=\"" +
           num(y2) + "\" stroke=\"" + xml_escape(stroke) + "\" stroke-width=\"" +
           num(stroke_width) + "\"";
  if (!dash.empty()) body_ += " stroke-dasharray=\"" + xml_escape(dash) + "\"";
  body_ += "/>\n";
}

void SvgDocument::polyline(const std::vector<std::pair<double, double>> &points,
                           std::string_view stroke, double stroke_width) {
  std::string piece;
  std::size_t count = 0;
  // Writes the gathered stretch as one element and starts afresh. A stretch of a single point is
  // dropped, as it has no segment to draw: points A, B, NaN, C give one polyline from A to B.
  auto flush = [&] {
    if (count >= 2)
      body_ += "<polyline fill=\"none\" stroke=\"" + xml_escape(stroke) + "\" stroke-width=\"" +
               num(stroke_width) + "\" stroke-linejoin=\"round\" points=\"" + piece + "\"/>\n";
    piece.clear();
    count = 0;
  };
  for (const auto &[x, y] : points) {
    if (!std::isfinite(x) || !std::isfinite(y)) {
      flush();
      continue;
    }
    if (count > 0) piece += ' ';
    piece += num(x) + "," + num(y);
    ++count;
  }
  // The last stretch has no break after it, so it is written here.
  flush();
}

void SvgDocument::text(double x, double y, std::string_view content, double size, Anchor anchor,
                       std::string_view fill, bool bold, double rotate_degrees) {
  const char *anchor_name = anchor == Anchor::Start    ? "start"
                            : anchor == Anchor::Middle ? "middle"
                                                       : "end";
  body_ += "<text x=\"" + num(x) + "\" y=\"" + num(y) + "\" font-size=\"" + num(size) +
           "\" text-anchor=\"" + anchor_name + "\" fill=\"" + xml_escape(fill) + "\"";
  if (bold) body_ += " font-weight=\"bold\"";
  // Turning about (x, y) itself keeps the anchor point in place.
  if (rotate_degrees != 0)
    body_ += " transform=\"rotate(" + num(rotate_degrees) + " " + num(x) + " " + num(y) + ")\"";
  body_ += ">" + xml_escape(content) + "</text>\n";
}

// The body is only read here, so drawing may go on after a call and a later call returns the
// fuller page.
std::string SvgDocument::str() const {
  return "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n"
         "<svg xmlns=\"http://www.w3.org/2000/svg\" version=\"1.1\" width=\"" +
         num(width_) + "\" height=\"" + num(height_) + "\" viewBox=\"0 0 " + num(width_) + " " +
         num(height_) + "\" font-family=\"DejaVu Sans, Arial, sans-serif\">\n" +
         "<rect x=\"0\" y=\"0\" width=\"" + num(width_) + "\" height=\"" + num(height_) +
         "\" fill=\"#ffffff\"/>\n" + body_ + "</svg>\n";
}

}  // namespace ovrin::formats
