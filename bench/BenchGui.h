#pragma once
// The one offscreen Qt application a benchmark that paints or holds a
// window needs, made the first time one asks for it: a widget application,
// so that both kinds can run in one process.

#include <QApplication>
#include <QByteArray>

inline void EnsureGuiApplication()
{
    static int argc = 1;
    static char name[] = "vantor_bench";
    static char* argv[] = {name, nullptr};
    if (QCoreApplication::instance() == nullptr) {
        qputenv("QT_QPA_PLATFORM", "offscreen");
        new QApplication(argc, argv);
    }
}
