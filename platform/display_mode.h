#pragma once
// The display mode: read it, and change it where the window system allows a program to.

#include <QSize>

namespace platform {

class DisplayMode {
public:
  virtual ~DisplayMode() = default;
  virtual QSize Current() const = 0;
  virtual bool CanChange() const = 0;
  virtual void Change(QSize size) = 0;
};

// The screen of the running program. Programs cannot switch the mode here, so nothing is
// offered.
class ScreenDisplayMode : public DisplayMode {
public:
  QSize Current() const override;
  bool CanChange() const override { return false; }
  void Change(QSize) override {}
};

} // namespace platform
