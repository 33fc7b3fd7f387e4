#pragma once
// Text files read and written line by line, UTF-8, with the platform's line end.

#include "platform/FileRef.h"

#include <QString>

#include <memory>
#include <string>

class QFile;
class QSaveFile;
class QIODevice;

namespace platform {

class TextReader {
public:
    // Throws IOError when the file cannot be opened.
    explicit TextReader(const FileRef& file);
    ~TextReader();
    bool AtEnd();
    // The next line without its line end (LF, CR LF or a lone CR).
    QString ReadLine();
    QString ReadAll();
    void Close();

private:
    std::unique_ptr<QFile> file_;
    QByteArray buffer_;
    qsizetype pos_ = 0;
    bool eof_ = false;
    bool fill();
};

// Writes a new version of a file. Nothing replaces the old file until Close() succeeds, so a run
// that fails part-way leaves the earlier file whole; the destructor of an unclosed writer discards.
class TextWriter {
public:
    // Throws IOError when the file cannot be created.
    explicit TextWriter(const FileRef& file);
    // For tests: write into any device (for example one that fails after N bytes).
    TextWriter(std::unique_ptr<QIODevice> device, QString name);
    ~TextWriter();
    void WriteLine(const QString& line);
    void Write(const QString& text);
    // Throws IOError when the data cannot be written or the file cannot be replaced.
    void Close();

private:
    void flushBuffer();
    std::unique_ptr<QIODevice> device_;
    QString name_;
    std::string buffer_;
    QByteArray eol_;
    bool closed_ = false;
};

} // namespace platform
