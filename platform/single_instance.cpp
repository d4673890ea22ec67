/*
 * Keeps one instance per title and user. Acquire takes a lock file named by a key built from the
 * title and the user id. The holder then listens on a local socket with the same key. Any later
 * process finds the lock held, sends the activate line to that socket and gets false. In the
 * holder, data containing that line emits ActivateRequested.
 */
#include "platform/single_instance.h"

#include <QCryptographicHash>
#include <QDir>
#include <QLocalServer>
#include <QLocalSocket>
#include <QLockFile>
#include <QStandardPaths>

#include <unistd.h>

namespace platform {

namespace {

const QByteArray kActivate = "activate\n";

QString KeyOf(const QString &title) {
  const QByteArray hash = QCryptographicHash::hash(title.toUtf8(), QCryptographicHash::Sha256);
  // The key is the first 16 hex digits of the title's SHA-256 followed by the user id, so users
  // who run the same title never share a lock or a socket.
  return QString("zev-%1-%2").arg(QString::fromLatin1(hash.toHex().left(16))).arg(getuid());
}

QString DefaultFolder() {
  QString folder = QStandardPaths::writableLocation(QStandardPaths::RuntimeLocation);
  return folder.isEmpty() ? QDir::tempPath() : folder;
}

} // namespace

SingleInstance::SingleInstance(const QString &title, const QString &folder)
    : key_(KeyOf(title)), folder_(folder.isEmpty() ? DefaultFolder() : folder) {}

SingleInstance::~SingleInstance() = default;

bool SingleInstance::Acquire() {
  QDir().mkpath(folder_);
  lock_ = std::make_unique<QLockFile>(folder_ + "/" + key_ + ".lock");
  // A lock is stale only when its process is gone, never because of its age.
  lock_->setStaleLockTime(0);
  if (lock_->tryLock(0)) {
    Listen();
    return true;
  }
  // Only a lock held by another process stops this one; any other failure, such as an unwritable
  // folder, lets the program run without a lock.
  const bool heldByAnother = lock_->error() == QLockFile::LockFailedError;
  lock_.reset();
  if (!heldByAnother)
    return true;
  AskFirstToActivate();
  return false;
}

void SingleInstance::Listen() {
  const QString name = folder_ + "/" + key_ + ".socket";
  // We hold the lock, so a socket left behind belongs to an instance that is gone.
  QLocalServer::removeServer(name);
  server_ = new QLocalServer(this);
  server_->setSocketOptions(QLocalServer::UserAccessOption);
  if (!server_->listen(name))
    return;
  connect(server_, &QLocalServer::newConnection, this, [this] {
    while (QLocalSocket *socket = server_->nextPendingConnection()) {
      connect(socket, &QLocalSocket::disconnected, socket, &QObject::deleteLater);
      connect(socket, &QLocalSocket::readyRead, this, [this, socket] {
        if (socket->readAll().contains(kActivate.trimmed()))
          emit ActivateRequested();
      });
    }
  });
}

void SingleInstance::AskFirstToActivate() {
  QLocalSocket socket;
  socket.connectToServer(folder_ + "/" + key_ + ".socket", QIODevice::WriteOnly);
  if (!socket.waitForConnected(2000))
    return;
  socket.write(kActivate);
  socket.waitForBytesWritten(2000);
  socket.disconnectFromServer();
}

} // namespace platform
