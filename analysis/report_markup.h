// The conventions every report page of the system follows: a page written piece by piece, each
// piece followed by its separator; the page head with the translucent background picture; the
// title row with the small logo; the basic-data table; control texts written as plain text.
#pragma once

#include <array>
#include <string>
#include <string_view>

namespace analysis {

// A text as it shows in a page: "<", ">", "&" and the double quote written as character
// references, so that it shows exactly as typed and adds no markup.
std::string HtmlText(std::string_view text);

// The source of a picture: the file URL of an absolute path ("file:///..."), the path itself
// when relative, with every byte but letters, digits, "-._~" and "/" percent-encoded so that
// no character of a path reads as part of a URL ("#", "?", "%"). Empty for an empty path: the
// page is complete without its pictures.
std::string PictureSource(std::string_view path);

class ReportPage {
public:
  // Appends a piece and its separator.
  void piece(std::string_view text, std::string_view separator = "\n");
  const std::string &text() const { return text_; }

private:
  std::string text_;
};

// The page head: the character set, the table font, the background picture behind the text at
// 35 % opacity, `top` pixels from the top of the page, and the opening of the frame table.
void writePageHead(ReportPage &page, std::string_view logoPath, int top = 300);

// The title row with the small logo; closes the frame table. `title` follows six tabs.
void writeTitleRow(ReportPage &page, std::string_view title, std::string_view smallLogoPath,
                   std::string_view separator = "\n\n");

// The project description as the window holds it.
struct BasicData {
  std::string panel_title;
  std::string edt_anaman;
  std::string edt_junction;
  std::string edt_compan;
  std::string edt_FD;
  std::string edt_jurisdict;
  std::string DateTimePicker; // the date in the user's short date format
  std::string edt_anatime;
  std::string edt_anayear;
  std::string edt_prodescript;
};

// The labels of the nine basic-data pieces, each ending in its colon: analyst, street/direction,
// agency, from/to, client, date, time period, target year, abstract.
using BasicDataLabels = std::array<const char *, 9>;
inline constexpr BasicDataLabels kChineseBasicDataLabels = {
    "分析人員：", "路線/方向：", "機關/公司：", "起/迄：",   "業主：",
    "分析時間：", "分析時段：",  "分析年期：",  "計畫概述："};

void writeBasicDataTable(ReportPage &page, const BasicData &data,
                         const BasicDataLabels &labels = kChineseBasicDataLabels);

// A section of a table of label-value pairs: a header row, then value pieces two to a row. The
// first, third, fifth... piece opens a row; a piece left out still counts.
class ValueSection {
public:
  ValueSection(ReportPage &page, std::string_view name);
  // A value piece; `unit` is written after the value ("" for none).
  void value(std::string_view label, std::string_view value, std::string_view unit = "");
  void leaveOut() { ++count_; }

private:
  ReportPage &page_;
  int count_ = 0;
};

// Units of the value pieces: a blank, an ideographic space and the unit.
inline constexpr std::string_view kUnitMetre = " 　m";
inline constexpr std::string_view kUnitPercent = " 　%";
inline constexpr std::string_view kUnitVph = " 　vph";
inline constexpr std::string_view kUnitVpd = " 　vpd";
inline constexpr std::string_view kUnitSecond = " 　秒";

} // namespace analysis
