// The list of exports: each one's menu item, file and nothing-found message follow from one another,
// so that a slip in any of them shows here, also where no test spells the text out.

#include "export/Exports.h"
#include "support/QtPrinters.h"

#include <QString>

#include <gtest/gtest.h>

#include <set>
#include <string>

namespace {

TEST(ExportListTest, ItemFileAndMessageAgreeAndEachExportIsListedOnce) {
    std::set<std::string> items, files;
    std::set<bool (*)()> runs;
    for (const Exports::Export& e : Exports::kAll) {
        SCOPED_TRACE(e.item);
        const QString file = QString::fromLatin1(e.file);
        ASSERT_TRUE(file.endsWith(QLatin1String(".csv")));
        // "23andMe_Relatives.csv": source and kind.
        const QString stem = file.chopped(4);
        QString words = stem;
        words.replace(QLatin1Char('_'), QLatin1Char(' '));
        EXPECT_EQ(QString::fromLatin1(e.nothingFound), QStringLiteral("No %1 found").arg(words));
        // A menu item's name cannot start with a digit: "23andMe" is "andMe" there.
        QString item = stem;
        item.remove(QLatin1Char('_'));
        while (!item.isEmpty() && item.front().isDigit())
            item.remove(0, 1);
        EXPECT_EQ(QString::fromLatin1(e.item), item);
        EXPECT_TRUE(items.insert(e.item).second);
        EXPECT_TRUE(files.insert(e.file).second);
        EXPECT_TRUE(runs.insert(e.run).second);
    }
}

} // namespace
