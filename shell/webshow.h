#pragma once
// TWebshow is the browser window: a child window of the frame with a web view, for folders and
// pages. The frame's browser toolbar acts on it while it is the active child. It is never an
// analysis window: the frame's file and edit commands do nothing for it.

#include "frame/mdi_child.h"

#include <QWidget>

class Frame;

namespace platform {
class BrowserView;
}

class TWebshow : public QWidget, public MdiChild {
  Q_OBJECT
public:
  explicit TWebshow(Frame &frame);

  platform::BrowserView *CWebbrow;

  void FormActivate() override;
  QList<QMenu *> MergedMenus() const override { return {}; }

signals:
  // The window closes; a browser window never refuses to.
  void Closed();

protected:
  void closeEvent(QCloseEvent *event) override;

private:
  void FormCreate();

  Frame &frame_;
};
