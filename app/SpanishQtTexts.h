// Qt's own texts (the buttons of message boxes, the edit menus) in Spanish, the language of the whole window.
#pragma once

class QCoreApplication;

// Loads Qt's Spanish translation (Debian: qt6-translations-l10n) whatever the system's language is. False when it
// is not installed; Qt's texts then stay in English.
bool LoadSpanishQtTexts(QCoreApplication& app);
