/*
 * Reads and writes UTF-8 text in 64 KiB chunks. TextReader keeps raw bytes and a read position;
 * fill() drops consumed bytes, appends the next chunk, and latches eof_ at the first empty read,
 * throwing IOError when the device reports an error. ReadLine finds LF or CR in the bytes and
 * decodes just that line, so a multi-byte character cut by a chunk boundary is decoded whole once
 * the line is complete. TextWriter encodes into its own byte buffer, writes it out whenever it
 * reaches one chunk, and on Close flushes and commits a QSaveFile, which its destructor cancels if
 * Close never finished.
 */
#include "platform/TextFile.h"

#include "platform/Runtime.h"

#include <QFile>
#include <QSaveFile>
#include <QStringEncoder>

namespace platform {

namespace {
// Read size for TextReader and the buffer size at which TextWriter writes out.
constexpr qsizetype kChunk = 64 * 1024;
}

// A null reference throws without trying to open; the message names the native path.
TextReader::TextReader(const FileRef& file) : file_(std::make_unique<QFile>(file.Path())) {
    if (file.IsNull() || !file_->open(QIODevice::ReadOnly))
        throw IOError(QStringLiteral("Cannot open %1 for reading").arg(file.NativePath()));
}

TextReader::~TextReader() = default;

bool TextReader::fill() {
    if (eof_)
        return false;
    // Dropping consumed bytes keeps the buffer near one chunk plus the unread tail, not the size
    // of the whole file.
    if (pos_ > 0) {
        buffer_.remove(0, pos_);
        pos_ = 0;
    }
    QByteArray more = file_->read(kChunk);
    if (more.isEmpty()) {
        // An empty read without a device error is the end of the file; eof_ then makes every later
        // fill return false without reading.
        if (file_->error() != QFileDevice::NoError)
            throw IOError(QStringLiteral("Cannot read %1: %2").arg(file_->fileName(), file_->errorString()));
        eof_ = true;
        return false;
    }
    buffer_.append(more);
    return true;
}

bool TextReader::AtEnd() {
    // With nothing buffered this tries to read, so AtEnd can block and can throw IOError.
    if (pos_ < buffer_.size())
        return false;
    return !fill();
}

QString TextReader::ReadLine() {
    for (;;) {
        // Each pass scans afresh from pos_, because a fill in the previous pass may have moved the
        // bytes to the front.
        qsizetype i = pos_;
        const qsizetype n = buffer_.size();
        while (i < n && buffer_[i] != '\n' && buffer_[i] != '\r')
            ++i;
        if (i < n) {
            // A CR at the very end of the buffer may be the first half of CR LF.
            if (buffer_[i] == '\r' && i + 1 == n && fill())
                continue;
            // Reached with a CR at the buffer's end only when no further bytes exist, so a lone
            // final CR ends its line.
            QString line = QString::fromUtf8(buffer_.constData() + pos_, i - pos_);
            // Example: bytes "ab\r\ncd" with pos_ 0 give i = 2 at the CR, next 3 is LF so next
            // becomes 4; the line is "ab" and pos_ moves to 4.
            qsizetype next = i + 1;
            if (buffer_[i] == '\r' && next < buffer_.size() && buffer_[next] == '\n')
                ++next;
            pos_ = next;
            return line;
        }
        // Data ran out without a line end: the rest is the last line; at end of file with nothing
        // left this returns an empty string.
        if (!fill()) {
            QString line = QString::fromUtf8(buffer_.constData() + pos_, buffer_.size() - pos_);
            pos_ = buffer_.size();
            return line;
        }
    }
}

QString TextReader::ReadAll() {
    // Loads the whole unread remainder; bytes already returned by ReadLine are left out because
    // decoding starts at pos_.
    while (fill()) {
    }
    QString text = QString::fromUtf8(buffer_.constData() + pos_, buffer_.size() - pos_);
    pos_ = buffer_.size();
    return text;
}

void TextReader::Close() {
    file_->close();
}

// The line end is encoded once here and appended after every WriteLine.
TextWriter::TextWriter(const FileRef& file) : name_(file.NativePath()), eol_(EndOfLine().toUtf8()) {
    if (file.IsNull())
        throw IOError(QStringLiteral("No file to write"));
    // Checked before opening so the message names the real cause rather than a save-file error.
    if (file.IsFolder())
        throw IOError(QStringLiteral("Cannot create %1: a folder of that name is in the way").arg(name_));
    auto save = std::make_unique<QSaveFile>(file.Path());
    // Unbuffered: this writer buffers itself, and a failure in a device buffer's last flush is not
    // seen by commit(), which would then put a cut-off file in the old one's place.
    if (!save->open(QIODevice::WriteOnly | QIODevice::Unbuffered))
        throw IOError(QStringLiteral("Cannot create %1: %2").arg(name_, save->errorString()));
    device_ = std::move(save);
    // Room for one chunk plus the tail that pushes it over the limit, so most writes do not
    // reallocate.
    buffer_.reserve(kChunk + 4096);
}

// The device is used as given and not opened here, so it must already be open for writing.
TextWriter::TextWriter(std::unique_ptr<QIODevice> device, QString name)
    : device_(std::move(device)), name_(std::move(name)), eol_(EndOfLine().toUtf8()) {}

TextWriter::~TextWriter() {
    // An unclosed save file is cancelled so the earlier file stays as it was; other devices are
    // simply destroyed.
    if (!closed_) {
        if (auto* save = qobject_cast<QSaveFile*>(device_.get()))
            save->cancelWriting();
    }
}

void TextWriter::flushBuffer() {
    // A short write is no error yet; writing the rest brings the device's own error to light.
    const char* data = buffer_.data();
    qint64 left = static_cast<qint64>(buffer_.size());
    while (left > 0) {
        // Partial writes are continued from where they stopped; only a write of zero or fewer
        // bytes throws.
        const qint64 written = device_->write(data, left);
        if (written <= 0)
            throw IOError(QStringLiteral("Cannot write %1: %2").arg(name_, device_->errorString()));
        data += written;
        left -= written;
    }
    // Cleared only after every byte went out; after a throw the unwritten bytes remain.
    buffer_.clear();
}

void TextWriter::Write(const QString& text) {
    // Write adds no line end, unlike WriteLine.
    const QByteArray utf8 = text.toUtf8();
    buffer_.append(utf8.constData(), static_cast<size_t>(utf8.size()));
    if (buffer_.size() >= static_cast<size_t>(kChunk))
        flushBuffer();
}

void TextWriter::WriteLine(const QString& line) {
    // Encoded straight into the buffer: one line per row must not cost an allocation of its own.
    const size_t at = buffer_.size();
    // UTF-8 takes at most three bytes per UTF-16 unit (a surrogate pair of two units takes four),
    // so this bound always fits; example: "é" is one unit, 3 bytes reserved, 2 used, and the next
    // resize trims the rest.
    buffer_.resize(at + static_cast<size_t>(line.size()) * 3);
    QStringEncoder utf8(QStringEncoder::Utf8, QStringConverter::Flag::Stateless);
    char* end = utf8.appendToBuffer(buffer_.data() + at, line);
    buffer_.resize(static_cast<size_t>(end - buffer_.data()));
    buffer_.append(eol_.constData(), static_cast<size_t>(eol_.size()));
    if (buffer_.size() >= static_cast<size_t>(kChunk))
        flushBuffer();
}

void TextWriter::Close() {
    if (closed_)
        return;
    flushBuffer();
    // Marked closed only after the buffer was written, so a failed flush leaves the writer to be
    // cancelled by the destructor, while a second Close after a failed commit returns at once.
    closed_ = true;
    if (auto* save = qobject_cast<QSaveFile*>(device_.get())) {
        // Commit is what puts the new file in place of the old one.
        if (!save->flush() || !save->commit())
            throw IOError(QStringLiteral("Cannot write %1: %2").arg(name_, save->errorString()));
    } else {
        // A test device is just closed; there is nothing to commit.
        device_->close();
    }
}

} // namespace platform
