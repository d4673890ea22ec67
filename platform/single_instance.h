#pragma once
// One running instance per application title and user. The first instance holds a lock file
// and listens on a local socket; a later one finds the lock taken, asks the first to come to
// the front, and is told to end.

#include <QObject>
#include <QString>

#include <memory>

class QLocalServer;
class QLockFile;

namespace platform {

class SingleInstance : public QObject {
  Q_OBJECT
public:
  // folder: where the lock and the socket live (the user's runtime folder by default).
  explicit SingleInstance(const QString &title, const QString &folder = QString());
  ~SingleInstance() override;

  // True when this process is the first instance; otherwise the first one has been asked to
  // come to the front and this process should end.
  bool Acquire();

  QString Key() const { return key_; }

signals:
  void ActivateRequested();

private:
  void Listen();
  void AskFirstToActivate();

  QString key_;
  QString folder_;
  std::unique_ptr<QLockFile> lock_;
  QLocalServer *server_ = nullptr;
};

} // namespace platform
