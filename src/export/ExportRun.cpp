/*
 * Runs one export from its Descriptor: the notice, cursor and "Writing to" line first, then the
 * query, then either the nothing-found note or the file with its heading and one line per row, and
 * last the closing lines. The bind step is called on the first row only, and the step it returns
 * serves the rest of the run.
 */
#include "export/ExportRun.h"

#include "core/App.h"
#include "export/ExportSteps.h"
#include "platform/Database.h"
#include "platform/Runtime.h"

#include <cstdint>

namespace ExportRun {

namespace {
// Rows read or lines written between progress dots, depending on the descriptor's Progress.
constexpr std::int64_t kDotEvery = 1000;
}

bool Run(const Descriptor& run) {
    AppWindow& window = App::Instance().Window();
    if (!run.notice.isEmpty())
        window.AppendNotes(run.notice + platform::EndOfLine());
    // The cursor is set on exactly one side of Announce, so it changes once either way.
    if (run.waitCursorFirst)
        platform::SetMouseCursor(platform::Cursor::Wait);
    ExportSteps::Announce(run.fileName);
    if (!run.waitCursorFirst)
        platform::SetMouseCursor(platform::Cursor::Wait);
    // Repaints so the notes and cursor show before the query starts.
    window.RepaintNow();

    std::int64_t count = 0;
    std::unique_ptr<platform::RowSet> rows = App::Instance().GetData(run.query);
    // A null row set and an empty one both give the nothing-found note and no file; count stays 0
    // for Finish.
    if (!rows || rows->AfterLastRow()) {
        window.AppendNotes(run.nothingFound);
    } else {
        RowToLine lineOf;
        std::unique_ptr<platform::TextWriter> out = ExportSteps::CreateOutput(run.fileName);
        out->WriteLine(run.header);
        std::int64_t rowsRead = 0;
        // Starts at -1 so the dot at count 0 is drawn. Left-out rows leave count unchanged, so
        // dottedAt keeps a second dot from being drawn at the same count.
        std::int64_t dottedAt = -1;
        while (!rows->AfterLastRow()) {
            if (run.progress == Progress::EveryThousandLines) {
                if (count % kDotEvery == 0 && count != dottedAt) {
                    dottedAt = count;
                    ExportSteps::ProgressDot();
                }
            } else if (run.progress == Progress::EveryThousandRows) {
                // Counts rows read, not lines: the 1000th row draws a dot whether or not it gave a
                // line.
                if (++rowsRead % kDotEvery == 0)
                    ExportSteps::ProgressDot();
            }
            // Columns are looked up once, where the first row is read, so a missing one fails there.
            if (!lineOf)
                lineOf = run.bind(*rows);
            // An empty result keeps the row out of the file and out of count.
            if (const std::optional<QString> line = lineOf(*rows)) {
                out->WriteLine(*line);
                ++count;
            }
            rows->MoveToNextRow();
            platform::YieldPoint();
        }
        rows->Close();
        out->Close();
    }
    ExportSteps::Finish(count);
    return true;
}

} // namespace ExportRun
