/*
 * The shared export steps, called in order by ExportRun: Announce, CreateOutput, ProgressDot as
 * rows go by, and Finish last. Each reaches the one window through App::Instance().
 */
#include "export/ExportSteps.h"

#include "core/App.h"
#include "core/FileMethods.h"
#include "core/StringFunctions.h"
#include "platform/Runtime.h"

namespace ExportSteps {

void Announce(const QString& fileName) {
    App::Instance().Window().AppendNotes(QStringLiteral("Writing to ") + fileName + QStringLiteral(" ") +
                                         platform::EndOfLine());
}

std::unique_ptr<platform::TextWriter> CreateOutput(const QString& fileName) {
    platform::FileRef file = App::Instance().GetOutputtFolder().Child(fileName);
    FileMethods::SetPermissions(file);
    return std::make_unique<platform::TextWriter>(file);
}

void ProgressDot() {
    AppWindow& window = App::Instance().Window();
    window.AppendNotes(QStringLiteral("."));
    // Repaints at once so the dot shows while the row loop is still running.
    window.RepaintNow();
}

void Finish(std::int64_t count) {
    StringFunctions::EndofExtract(count);
    platform::SetMouseCursor(platform::Cursor::FingerPointer);
}

} // namespace ExportSteps
