#pragma once

#include <QString>

class AppWindow;

namespace Utilities {

// The one-button message box ("Okay"); "~" in the message is a line break.
void ShowMsg(AppWindow& window, const QString& message, const QString& explanation = QString());
QString DoubleQuote(const QString& text);
// Case-insensitive; an empty text contains nothing.
bool Contains(const QString& text, const QString& find);
QString RemoveDoubleSpaces(const QString& text);

} // namespace Utilities
