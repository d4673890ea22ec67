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

  // False when another instance holds the lock: it has been asked to come to the front and this
  // process should end. True otherwise, also when no lock could be made at all (see Locked).
  bool Acquire();
  // Whether this process holds the lock; after a true Acquire, false means the lock file could
  // not be made in Folder() (an unwritable runtime folder), and a second start is not stopped.
  bool Locked() const { return lock_ != nullptr; }

  QString Key() const { return key_; }
  QString Folder() const { return folder_; }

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
