/*
 * Builds report pages as strings. HtmlText escapes the four characters that could start markup or
 * end an attribute, and PictureSource percent-encodes picture paths. The write functions append
 * fixed table markup to a ReportPage in the order the page needs it: writePageHead opens the frame
 * table that writeTitleRow closes, and writeBasicDataTable and ValueSection then add tables of
 * label-value cells. Titles, labels, section names and units go in as given; only values and
 * picture sources are escaped.
 */
#include "analysis/report_markup.h"

#include <array>
#include <utility>

namespace analysis {

std::string HtmlText(std::string_view text) {
  std::string out;
  // Reserves for the common case of no escapes; each escaped character makes the output longer.
  out.reserve(text.size());
  for (char c : text) {
    switch (c) {
    case '<':
      out += "&lt;";
      break;
    case '>':
      out += "&gt;";
      break;
    case '&':
      out += "&amp;";
      break;
    case '"':
      out += "&quot;";
      break;
    default:
      out += c;
    }
  }
  return out;
}

namespace {

// The byte is unsigned, so every byte of a multibyte UTF-8 character falls outside these ranges
// and is encoded.
bool keptInUrl(unsigned char c) {
  return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') || c == '-' ||
         c == '.' || c == '_' || c == '~' || c == '/';
}

} // namespace

std::string PictureSource(std::string_view path) {
  static const char kHex[] = "0123456789ABCDEF";
  std::string out = path.starts_with('/') ? "file://" : "";
  for (unsigned char c : path) {
    if (keptInUrl(c)) {
      out += static_cast<char>(c);
    } else {
      out += '%';
      // High nibble then low nibble: a space, 0x20, gives "%20".
      out += kHex[c >> 4];
      out += kHex[c & 0xF];
    }
  }
  return out;
}

void ReportPage::piece(std::string_view text, std::string_view separator) {
  text_ += text;
  text_ += separator;
}

void writePageHead(ReportPage &page, std::string_view logoPath, int top) {
  page.piece(
      std::string(
          R"html(<html><meta charset="utf-8"><style>table{font:12pt 標楷體}</style><body><img id="layer" src=")html") +
      HtmlText(PictureSource(logoPath)) +
      R"html(" style="position:absolute;opacity:0.35;   left:80; top:)html" + std::to_string(top) +
      R"html(;z-index:-5" name="layer" width="510" height="250" ><table border="0" cellspacing=0 cellpadding=4>)html");
}

void writeTitleRow(ReportPage &page, std::string_view title, std::string_view smallLogoPath,
                   std::string_view separator) {
  page.piece(std::string(R"html(<tr><th width=900 align="center" colspan=3>)html"
                         "\t\t\t\t\t\t") +
                 std::string(title) +
                 R"html(</th><td witdth=100 align="right"><img height="25" width="29" src=")html" +
                 HtmlText(PictureSource(smallLogoPath)) + R"html("></td></tr></table>)html",
             separator);
}

void writeBasicDataTable(ReportPage &page, const BasicData &data, const BasicDataLabels &labels) {
  page.piece(R"html(<table align="center" border="2" cellspacing=1 cellpadding=4>)html");
  page.piece(R"html(<tr><th align="center" colspan=4>)html"
             "\t\t\t\t\t----------------" +
                 HtmlText(data.panel_title) + "----------------</th></tr>",
             "\n\n");
  // Two label-value pairs a row; the description takes a row of its own.
  const std::array<const std::string *, 9> values = {
      &data.edt_anaman,  &data.edt_junction,  &data.edt_compan,
      &data.edt_FD,      &data.edt_jurisdict, &data.DateTimePicker,
      &data.edt_anatime, &data.edt_anayear,   &data.edt_prodescript};
  for (std::size_t i = 0; i < values.size(); ++i) {
    // With nine values, even indexes open a row and odd ones close it. Index 8 both opens and ends
    // its row, and its value cell spans three columns. Labels are matched to values by index, so
    // the order of this array must follow the label order.
    const bool opensRow = i % 2 == 0;
    const bool last = i + 1 == values.size();
    const bool endsRow = !opensRow || last;
    page.piece(std::string(opensRow ? "<tr>" : "") + R"html(<td width=150 align="center">)html" +
               labels[i] + (last ? "</td><td colspan=3>" : "</td><td width=300>") +
               HtmlText(*values[i]) + (endsRow ? "</td></tr>" : "</td>"));
  }
  page.piece("</table>");
}

ValueSection::ValueSection(ReportPage &page, std::string_view name) : page_(page) {
  page_.piece(R"html(<tr><th align="left" colspan=6>)html" + std::string(name) + "</th></tr>");
}

void ValueSection::value(std::string_view label, std::string_view value, std::string_view unit) {
  // The count before the increment decides: the first value opens a row and the second does not.
  // After leaveOut, the next value lands in the second cell and opens no row.
  const bool opensRow = count_++ % 2 == 0;
  page_.piece(std::string(opensRow ? "<tr>" : "") + R"html(<td width=300 align="center">)html" +
              std::string(label) + R"html(</td><td width=150 align="center">)html" +
              HtmlText(value) + std::string(unit) + "</td>");
}

} // namespace analysis
