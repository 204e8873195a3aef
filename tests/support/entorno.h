#pragma once

#include <QApplication>
#include <QTemporaryDir>
#include <QTest>

#include <memory>

// Each test gets its own home folder (so every path the program computes lands in a temporary
// folder) and an empty settings store. Create one in init() and drop it in cleanup().
class HogarTemporal
{
public:
    HogarTemporal();
    ~HogarTemporal();
    HogarTemporal(const HogarTemporal&) = delete;
    HogarTemporal& operator=(const HogarTemporal&) = delete;

    QString ruta() const { return m_dir.path(); }
    // A path inside the temporary home.
    QString en(const QString& relativa) const { return m_dir.filePath(relativa); }

private:
    QTemporaryDir m_dir;
    QByteArray m_homeAnterior;
};

namespace prueba {
// Prepares the process before the application object exists: a private home, configuration and cache
// folders, the offscreen platform unless one is given, and the program's names for the settings store.
void prepararProceso();
} // namespace prueba

// Like QTEST_MAIN, with the process prepared for the program's tests.
#define VRLN_TEST_MAIN(Clase)                                                                                         \
    int main(int argc, char* argv[])                                                                                  \
    {                                                                                                                 \
        prueba::prepararProceso();                                                                                    \
        QApplication app(argc, argv);                                                                                 \
        QApplication::setOrganizationName(QStringLiteral("Vireluna"));                                               \
        QApplication::setApplicationName(QStringLiteral("Vireluna"));                                                \
        Clase prueba;                                                                                                 \
        QTEST_SET_MAIN_SOURCE_PATH                                                                                    \
        return QTest::qExec(&prueba, argc, argv);                                                                     \
    }
