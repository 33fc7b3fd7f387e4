/*
 * Shows message boxes that can hide the main window, and tidies text for comparison and output.
 */
#include "core/Utilities.h"

#include "core/App.h"
#include "core/HiddenWindow.h"
#include "core/TextRules.h"
#include "platform/Dialogs.h"
#include "platform/Runtime.h"

namespace Utilities {

void ShowMsg(AppWindow& window, const QString& message, const QString& explanation) {
    // The pointer cursor is set before the box opens and is not put back here.
    platform::SetMouseCursor(platform::Cursor::FingerPointer);
    platform::MessageBoxSpec spec;
    // A "~" in the message stands for a line break and becomes the platform's end of line; the
    // copy leaves the caller's text unchanged.
    spec.message = QString(message).replace(QLatin1Char('~'), platform::EndOfLine());
    spec.actionCaption = QStringLiteral("Okay");
    if (!explanation.isEmpty())
        spec.explanation = explanation;
    // The window is hidden only when an App exists, has options and the HideWindow option is set;
    // otherwise it stays in view. When it is hidden, it comes back when `hidden` goes out of scope
    // after the box closes.
    const bool hide = App::Exists() && App::Instance().Options && App::Instance().Options->HideWindow;
    HiddenWindow hidden(window, hide);
    platform::Dialogs::Current().ShowMessage(spec);
}

QString DoubleQuote(const QString& text) {
    return QLatin1Char('"') + text + QLatin1Char('"');
}

bool Contains(const QString& text, const QString& find) {
    // Empty text never contains anything, not even an empty `find`, which QString::contains would
    // count as found.
    if (text.isEmpty())
        return false;
    return text.contains(find, Qt::CaseInsensitive);
}

QString RemoveDoubleSpaces(const QString& text) {
    if (!text.contains(QLatin1String("  ")))
        return TextRules::Trim(text);
    // One pass gives what replacing the first "  " until none is left gives.
    QString out;
    out.reserve(text.size());
    bool lastBlank = false;
    for (QChar c : text) {
        const bool blank = c == QLatin1Char(' ');
        // Only plain blanks collapse, so "a   b" becomes "a b", while tabs and other spaces stay
        // until Trim removes them at the ends.
        if (!(blank && lastBlank))
            out += c;
        lastBlank = blank;
    }
    return TextRules::Trim(out);
}

} // namespace Utilities
