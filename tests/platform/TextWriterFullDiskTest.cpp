// A disk that fills while a file is written: the writer reports it, at a flush or as it closes,
// and the earlier file stays whole with no temporary file left beside it.

#include "reliability/Reliability.h"
#include "support/QtPrinters.h"

#include "platform/TextFile.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <gtest/gtest.h>

TEST(TextWriterFullDisk, FailsAndKeepsTheEarlierFile) {
    // Lines enough for several flushes, and a few that only reach the disk when the file is closed.
    for (int lines : {20000, 100}) {
        SCOPED_TRACE(lines);
        QTemporaryDir dir;
        const QString path = dir.path() + "/out.csv";
        {
            QFile f(path);
            ASSERT_TRUE(f.open(QIODevice::WriteOnly));
            f.write("earlier\n");
        }
        QString error;
        {
            Reliability::FileSizeLimit limit(1000);
            if (!limit.Active())
                GTEST_SKIP() << "the file size limit cannot be set here";
            try {
                platform::TextWriter writer(platform::FileRef::FromNativePath(path));
                for (int i = 0; i < lines; ++i)
                    writer.WriteLine("0123456789,0123456789,0123456789");
                writer.Close();
            } catch (const platform::IOError& e) {
                error = QString::fromUtf8(e.what());
            }
        }
        EXPECT_EQ(error, "Cannot write " + QDir::toNativeSeparators(path) + ": File too large");
        QFile f(path);
        ASSERT_TRUE(f.open(QIODevice::ReadOnly));
        EXPECT_EQ(f.readAll(), "earlier\n");
        EXPECT_EQ(QDir(dir.path()).entryList(QDir::Files | QDir::Hidden), QStringList{"out.csv"});
    }
}
