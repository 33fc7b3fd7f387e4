/*
 * Tests platform's text files: TextWriter leaves the target untouched until Close, raises IOError
 * when the target cannot be opened or a write fails, and TextReader splits at CRLF, LF and CR
 * alike.
 */
#include "support/QtPrinters.h"

#include "platform/Runtime.h"
#include "platform/TextFile.h"

#include <QBuffer>
#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <gtest/gtest.h>

namespace {

// Gives "<missing>" when the file cannot be opened, so a missing file never compares equal to
// empty content.
QByteArray readAll(const QString& path) {
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray("<missing>");
}

// Accepts `limit` bytes, then fails every write, as a full disk does.
class FailingDevice : public QBuffer {
public:
    // Opens itself for writing so that TextWriter receives a device that is already open.
    explicit FailingDevice(qint64 limit) : limit_(limit) { open(QIODevice::WriteOnly); }

protected:
    qint64 writeData(const char* data, qint64 len) override {
        // A write that would cross the limit fails whole: with a limit of 10, one 10-byte write
        // succeeds and the next returns -1.
        if (written_ + len > limit_)
            return -1;
        written_ += len;
        return QBuffer::writeData(data, len);
    }

private:
    qint64 limit_;
    qint64 written_ = 0;
};

} // namespace

TEST(TextFile, WriterReplacesOnlyWhenClosed) {
    QTemporaryDir dir;
    const QString path = dir.path() + "/out.csv";
    auto file = platform::FileRef::FromNativePath(path);
    {
        QFile f(path);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write("old\n");
    }
    {
        platform::TextWriter writer(file);
        writer.WriteLine("new, line");
        // Abandoned without Close(): the old file stays.
    }
    EXPECT_EQ(readAll(path), "old\n");
    {
        platform::TextWriter writer(file);
        writer.WriteLine(QString::fromUtf8("Zoë"));
        writer.WriteLine("");
        writer.Close();
    }
    // The line end comes from EndOfLine, so the expected bytes hold on every platform; the empty
    // line adds a line end alone.
    const QByteArray eol = platform::EndOfLine().toUtf8();
    EXPECT_EQ(readAll(path), QString::fromUtf8("Zoë").toUtf8() + eol + eol);
    EXPECT_EQ(QDir(dir.path()).entryList(QDir::Files), QStringList{"out.csv"}) << "no temporary file left";
}

TEST(TextFile, WriteFailuresRaise) {
    QTemporaryDir dir;
    // A folder in the file's place.
    QDir().mkpath(dir.path() + "/taken.csv");
    EXPECT_THROW(platform::TextWriter(platform::FileRef::FromNativePath(dir.path() + "/taken.csv")),
                 platform::IOError);
    // A folder that does not exist.
    EXPECT_THROW(platform::TextWriter(platform::FileRef::FromNativePath(dir.path() + "/none/x.csv")),
                 platform::IOError);
    // A device that fills up part-way.
    platform::TextWriter writer(std::make_unique<FailingDevice>(10), "full");
    // 20000 lines far exceed the 10-byte limit; the check accepts the failure whether WriteLine or
    // Close raises it.
    EXPECT_THROW(
        {
            for (int i = 0; i < 20000; ++i)
                writer.WriteLine("0123456789");
            writer.Close();
        },
        platform::IOError);
}

TEST(TextFile, ReaderSplitsEveryLineEnd) {
    QTemporaryDir dir;
    const QString path = dir.path() + "/in.txt";
    {
        QFile f(path);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        // The empty line between two LFs is kept, and the final "e" without a line end is still
        // read.
        f.write("a\r\nb\nc\rd\n\ne");
    }
    platform::TextReader reader(platform::FileRef::FromNativePath(path));
    QStringList lines;
    while (!reader.AtEnd())
        lines << reader.ReadLine();
    EXPECT_EQ(lines, (QStringList{"a", "b", "c", "d", "", "e"}));
}
