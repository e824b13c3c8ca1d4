#pragma once
// What the embedded-browser tests share: the engine's environment, set before the application
// exists, and a script evaluated in a page with its result.

#include <QCoreApplication>
#include <QTest>
#include <QVariant>
#include <QWebEnginePage>
#include <QWebEngineView>
#include <gtest/gtest.h>

namespace navegador_prueba {

// The engine runs offscreen, as root, without its sandbox.
inline const bool kEntorno = [] {
    qputenv("QTWEBENGINE_DISABLE_SANDBOX", "1");
    qputenv("QTWEBENGINE_CHROMIUM_FLAGS", "--no-sandbox --disable-gpu --disable-dev-shm-usage");
    QCoreApplication::setAttribute(Qt::AA_ShareOpenGLContexts);
    return true;
}();

inline QVariant evaluar(QWebEngineView *v, const QString &js)
{
    QVariant r;
    bool listo = false;
    v->page()->runJavaScript(js, [&](const QVariant &x) {
        r = x;
        listo = true;
    });
    EXPECT_TRUE(QTest::qWaitFor([&] { return listo; }, 20000));
    return r;
}

} // namespace navegador_prueba
