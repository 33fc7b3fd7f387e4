/*
 * Wraps a file-system path kept cleaned and with forward slashes; a blank path gives the null
 * reference. Queries on a null reference answer false or empty, while Child, CreateAsFolder and
 * Remove throw IOError for it or for a failed operation.
 */
#include "platform/FileRef.h"

#include <QDir>
#include <QFileInfo>

namespace platform {

FileRef FileRef::FromNativePath(const QString& path) {
    if (path.trimmed().isEmpty())
        return FileRef();
    // For example "/a/./b//c" becomes "/a/b/c".
    return FileRef(QDir::cleanPath(QDir::fromNativeSeparators(path)));
}

bool FileRef::Exists() const {
    if (IsNull())
        return false;
    // A dangling link counts as missing, as the program follows aliases everywhere.
    return QFileInfo::exists(path_);
}

bool FileRef::IsFolder() const {
    return !IsNull() && QFileInfo(path_).isDir();
}

QString FileRef::Name() const {
    return IsNull() ? QString() : QFileInfo(path_).fileName();
}

QString FileRef::NativePath() const {
    return IsNull() ? QString() : QDir::toNativeSeparators(QFileInfo(path_).absoluteFilePath());
}

FileRef FileRef::Child(const QString& name) const {
    if (IsNull())
        throw IOError(QStringLiteral("No folder to take \"%1\" from").arg(name));
    return FileRef(QDir::cleanPath(path_ + QLatin1Char('/') + name));
}

FileRef FileRef::Parent() const {
    if (IsNull())
        return FileRef();
    // absolutePath makes a relative path absolute against the current folder.
    return FileRef(QFileInfo(path_).absolutePath());
}

void FileRef::CreateAsFolder() const {
    if (IsNull() || !QDir().mkpath(path_))
        throw IOError(QStringLiteral("Cannot create the folder %1").arg(NativePath()));
}

void FileRef::Remove() const {
    if (IsNull())
        throw IOError(QStringLiteral("No file to remove"));
    QFileInfo info(path_);
    // A real folder goes through rmdir, which removes only an empty one; a file or a link, even
    // one to a folder, is removed itself.
    bool ok = info.isDir() && !info.isSymLink() ? QDir().rmdir(path_) : QFile::remove(path_);
    if (!ok)
        throw IOError(QStringLiteral("Cannot remove %1").arg(NativePath()));
}

} // namespace platform
