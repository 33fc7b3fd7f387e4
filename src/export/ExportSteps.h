#pragma once
// The steps every export shares: its notes lines, its output file and its closing lines.

#include "platform/TextFile.h"

#include <QString>

#include <cstdint>
#include <memory>

namespace ExportSteps {

// Appends "Writing to <file> " and a line end to the notes.
void Announce(const QString& fileName);
// The export's file in the output folder, prepared with SetPermissions and created for writing.
// Nothing replaces an earlier file until the writer is closed.
std::unique_ptr<platform::TextWriter> CreateOutput(const QString& fileName);
// A progress dot in the notes, shown at once.
void ProgressDot();
// EndofExtract with the count, then the pointing-hand cursor.
void Finish(std::int64_t count);

} // namespace ExportSteps
