// A compact SVG writer: a document of rectangles, lines, polylines and text,
// written as one self-contained SVG 1.1 file.
#ifndef OVRIN_FORMATS_SVG_WRITER_H
#define OVRIN_FORMATS_SVG_WRITER_H

#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace ovrin::formats {

// Text with the five XML special characters escaped, and what XML 1.0 text
// cannot hold replaced (malformed UTF-8 by U+FFFD, control characters by ?).
std::string xml_escape(std::string_view text);

class SvgDocument {
 public:
  SvgDocument(double width, double height);

  double width() const { return width_; }
  double height() const { return height_; }

  void rect(double x, double y, double w, double h, std::string_view fill,
            std::string_view stroke = "none", double stroke_width = 0);
  void line(double x1, double y1, double x2, double y2, std::string_view stroke,
            double stroke_width = 1, std::string_view dash = "");
  // Joined points; a stretch broken by a point that is not finite is drawn
  // as separate pieces.
  void polyline(const std::vector<std::pair<double, double>> &points, std::string_view stroke,
                double stroke_width = 1.5);
  enum class Anchor { Start, Middle, End };
  void text(double x, double y, std::string_view content, double size = 12,
            Anchor anchor = Anchor::Start, std::string_view fill = "#222222", bool bold = false,
            double rotate_degrees = 0);

  std::string str() const;

 private:
  double width_;
  double height_;
  std::string body_;
};

}  // namespace ovrin::formats

#endif
