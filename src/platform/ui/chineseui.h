#pragma once

class QApplication;

namespace servora {

// The whole interface in Chinese whatever the machine's LANG says: Chinese (China) as the
// default locale (month and day names of calendars, number formats of Qt's own widgets)
// and Qt's own Chinese texts (file and message dialogs, context menus) from the system's
// Qt translations. Call once, before the first window. False when Qt's translations are
// not installed (the package qt6-translations-l10n): Qt's dialogs then stay in English.
bool UseChineseInterface(QApplication& app);

}  // namespace servora
