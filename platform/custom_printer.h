#pragma once
// A printer whose pages a subclass provides: it answers for its page layout and resolution as a
// printer does, and what is painted on it goes to the painter the subclass opens on each page.
// The painting may come from another thread (the web engine paints its print jobs from one).

#include <QPrinter>

#include <memory>

class QPageLayout;
class QPainter;

namespace platform {

class CustomPrinter : public QPrinter {
public:
  ~CustomPrinter() override;

protected:
  CustomPrinter(const QPageLayout &layout, int resolution);

  // Begins the painter on the first page; false when the job cannot start.
  virtual bool BeginJob(QPainter &painter) = 0;
  // Moves the painter on to a new page.
  virtual bool NextPage(QPainter &painter) = 0;
  // Ends the painter on the last page.
  virtual bool EndJob(QPainter &painter) = 0;

private:
  class Engine;
  std::unique_ptr<Engine> engine_;
};

} // namespace platform
