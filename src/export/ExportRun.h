#pragma once
// The run that every one-line-per-row export shares: announce, query, file, heading, one line per
// row, closing lines. An export gives only its particulars in a Descriptor.

#include <QString>

#include <functional>
#include <optional>

namespace platform {
class RowSet;
}

namespace ExportRun {

enum class Progress {
    None,
    // A dot before the first line and before every further 1000 lines written.
    EveryThousandLines,
    // A dot at every 1000th row read, rows that give no line included.
    EveryThousandRows,
};

// The line of the current row, or nothing when the row is left out.
using RowToLine = std::function<std::optional<QString>(const platform::RowSet& rows)>;
// Looks up the columns the lines need, once per run, and returns the per-row step. Any state the
// step keeps (such as the last pair written) lives for one run.
using BindColumns = std::function<RowToLine(const platform::RowSet& rows)>;

struct Descriptor {
    QString fileName;
    QString query;
    QString nothingFound;
    QString header;
    BindColumns bind;
    Progress progress = Progress::None;
    // When set, appended with a line end before the "Writing to" line.
    QString notice;
    // The wait cursor before the "Writing to" line rather than after it.
    bool waitCursorFirst = false;
};

// Runs the export to its closing lines and returns true (the menu choice was handled). Errors are
// not caught: they end the program through the entry-point guard, and an earlier file stays whole.
bool Run(const Descriptor& run);

} // namespace ExportRun
