#pragma once
// A printer whose sheets become pictures: each sheet a white image at the printer's resolution,
// painted from the corner of its printable area as a printer paints; what falls past the sheet's
// edges is lost, as on paper.

#include "platform/custom_printer.h"

#include <QImage>

#include <vector>

class SheetPrinter : public platform::CustomPrinter {
public:
  SheetPrinter(const QPageLayout &layout, int resolution);
  // The sheets printed; read them once the job has ended.
  const std::vector<QImage> &Sheets() const { return sheets_; }

private:
  bool BeginJob(QPainter &painter) override;
  bool NextPage(QPainter &painter) override;
  bool EndJob(QPainter &painter) override;

  std::vector<QImage> sheets_;
};
