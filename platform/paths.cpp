#include "platform/paths.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QStandardPaths>

#include <filesystem>
#include <system_error>

namespace fs = std::filesystem;

namespace platform {

namespace {

constexpr int kNameLimit = 100;

// The first n characters of text, counting a character outside the basic plane once.
QString FirstCharacters(const QString &text, int n) {
  qsizetype units = 0;
  for (int count = 0; count < n && units < text.size(); ++count)
    units += text.at(units).isHighSurrogate() && units + 1 < text.size() ? 2 : 1;
  return text.left(units);
}

fs::path FsPath(const QString &path) { return fs::path(path.toStdString()); }

// Makes folder exist as a real folder of ours that only we may enter.
void MakePrivateFolder(const fs::path &folder) {
  std::error_code ec;
  fs::create_directory(folder, ec);
  if (fs::is_directory(fs::symlink_status(folder, ec)))
    fs::permissions(folder, fs::perms::owner_all, fs::perm_options::replace, ec);
}

void RemoveFilesAndLinks(const fs::path &folder) {
  std::error_code ec;
  for (fs::directory_iterator it(folder, ec), end; !ec && it != end; it.increment(ec)) {
    const fs::file_status status = it->symlink_status(ec);
    if (fs::is_symlink(status) || fs::is_regular_file(status))
      fs::remove(it->path(), ec);
  }
}

// A standard folder of the user, or its usual place in the home folder when the system names
// none.
QString UserFolder(QStandardPaths::StandardLocation location, const QString &usual) {
  const QString folder = QStandardPaths::writableLocation(location);
  return folder.isEmpty() ? QDir::homePath() + usual : folder;
}

} // namespace

Paths::Paths(QString userDataFolder, QString reportRoot, QStringList startFolders,
             QString shareFolder, QString configFolder)
    : userDataFolder_(std::move(userDataFolder)), reportRoot_(std::move(reportRoot)),
      startFolders_(std::move(startFolders)), shareFolder_(std::move(shareFolder)),
      configFolder_(std::move(configFolder)) {}

Paths Paths::ForEdition(const QString &editionId) {
  const QString cache = UserFolder(QStandardPaths::GenericCacheLocation, "/.cache");
  const QString share =
      QDir::cleanPath(QCoreApplication::applicationDirPath() + "/../share/" + editionId);
  const QString config = UserFolder(QStandardPaths::GenericConfigLocation, "/.config");
  // Each edition keeps its own QARN: the editions' templates and engine files differ.
  return Paths(UserFolder(QStandardPaths::GenericDataLocation, "/.local/share") + "/" + editionId,
               cache + "/" + editionId, {QDir::currentPath(), share}, share,
               config + "/" + editionId);
}

QString Paths::HistoryFile() const {
  if (configFolder_.isEmpty())
    return {};
  const QString path = configFolder_ + "/hesklor.ini";
  if (!QFileInfo::exists(path) && QDir().mkpath(configFolder_)) {
    QFile file(path);
    file.open(QIODevice::WriteOnly);
  }
  return QFileInfo(path).isFile() ? path : QString();
}

QString Paths::AppDataFilePath(const QString &name) const {
  QString relative = FirstCharacters(name, kNameLimit);
  relative.replace(u'\\', u'/');
  return userDataFolder_ + "/QARN/" + relative;
}

QString Paths::ReportFolder() const { return reportRoot_ + "/VELDR Temp/F_temp/"; }

void Paths::PrepareReportFolder() const {
  std::error_code ec;
  fs::create_directories(FsPath(reportRoot_), ec);
  const fs::path root = FsPath(reportRoot_ + "/VELDR Temp");
  const fs::path reports = root / "F_temp";
  const bool existed = fs::is_directory(fs::symlink_status(reports, ec));
  MakePrivateFolder(root);
  MakePrivateFolder(reports);
  if (existed)
    RemoveFilesAndLinks(reports);
}

QString Paths::FindStartFile(const QString &name) const {
  for (const QString &folder : startFolders_) {
    const QString path = QDir(folder).absoluteFilePath(name);
    if (QFileInfo(path).isFile())
      return path;
  }
  return {};
}

void Paths::SeedDataFolder() const {
  const fs::path from = FsPath(shareFolder_ + "/QARN");
  const fs::path to = FsPath(DataFolder());
  std::error_code ec;
  if (!fs::is_directory(from, ec))
    return;
  fs::create_directories(to, ec);
  fs::copy(from, to, fs::copy_options::recursive | fs::copy_options::skip_existing, ec);
}

} // namespace platform
