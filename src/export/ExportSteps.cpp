#include "export/ExportSteps.h"

#include "core/App.h"
#include "core/FileMethods.h"
#include "core/StringFunctions.h"
#include "platform/Runtime.h"
#include "ui/Main.h"

namespace ExportSteps {

void Announce(const QString& fileName) {
    Main::Instance().Notes().AppendText(QStringLiteral("Writing to ") + fileName + QStringLiteral(" ") +
                                        platform::EndOfLine());
}

std::unique_ptr<platform::TextWriter> CreateOutput(const QString& fileName) {
    platform::FileRef file = App::Instance().GetOutputtFolder().Child(fileName);
    FileMethods::SetPermissions(file);
    return std::make_unique<platform::TextWriter>(file);
}

void ProgressDot() {
    Main& window = Main::Instance();
    window.Notes().AppendText(QStringLiteral("."));
    window.Refresh();
}

void Finish(std::int64_t count) {
    StringFunctions::EndofExtract(count);
    platform::SetMouseCursor(platform::Cursor::FingerPointer);
}

} // namespace ExportSteps
