/*
 * Sets Chinese (China) as the default locale for the whole program, then loads Qt's own qtbase
 * translation for that locale and installs it into the application, which owns the translator.
 */
#include "platform/ui/chineseui.h"

#include <QApplication>
#include <QLibraryInfo>
#include <QLocale>
#include <QTranslator>

using namespace Qt::StringLiterals;

namespace servora {

bool UseChineseInterface(QApplication& app) {
    const QLocale chinese(QLocale::Chinese, QLocale::SimplifiedChineseScript, QLocale::China);
    QLocale::setDefault(chinese);
    auto* translator = new QTranslator(&app);
    // load() searches Qt's translations folder for "qtbase", "_" and the locale's names; on
    // failure the translator is deleted but the default locale stays Chinese.
    if (!translator->load(chinese, u"qtbase"_s, u"_"_s, QLibraryInfo::path(QLibraryInfo::TranslationsPath))) {
        delete translator;
        return false;
    }
    return QApplication::installTranslator(translator);
}

}  // namespace servora
