#pragma once
// A file or folder named by its path. Making a reference never fails and touches nothing;
// an empty path refers to nothing that exists.

#include <QString>

#include <stdexcept>

namespace platform {

class IOError : public std::runtime_error {
public:
    explicit IOError(const QString& message) : std::runtime_error(message.toStdString()) {}
};

class FileRef {
public:
    FileRef() = default;
    static FileRef FromNativePath(const QString& path);

    bool IsNull() const { return path_.isEmpty(); }
    bool Exists() const;
    bool IsFolder() const;
    QString Name() const;
    QString NativePath() const;
    // Internal form ("/" separators) for Qt file classes.
    QString Path() const { return path_; }
    FileRef Child(const QString& name) const;
    FileRef Parent() const;

    // Creates the folder and any missing folders above it.
    void CreateAsFolder() const;
    // Removes the file or the empty folder.
    void Remove() const;

    bool operator==(const FileRef& other) const { return path_ == other.path_; }

private:
    explicit FileRef(QString path) : path_(std::move(path)) {}
    QString path_;
};

} // namespace platform
