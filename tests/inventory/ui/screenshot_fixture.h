#pragma once

#include <QApplication>
#include <QDir>
#include <QString>
#include <QWidget>
#include <gtest/gtest.h>

namespace servora::testing {

// Shows the window at its own size and saves its picture under docs/screenshots/.
inline void SaveScreenshot(QWidget& window, const QString& name) {
    window.show();
    QApplication::processEvents();
    const QString dir = QStringLiteral(SERVORA_SOURCE_DIR) + QStringLiteral("/docs/screenshots");
    QDir().mkpath(dir);
    EXPECT_TRUE(window.grab().save(dir + u'/' + name));
}

}  // namespace servora::testing
