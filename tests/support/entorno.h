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
// The offscreen platform with the screens `pantallas` describes (its configuration file's JSON), for a
// test of where windows go. Before the application object exists; false when the file cannot be made.
bool ponerPantallas(const QByteArray& pantallas);
} // namespace prueba

// Like QTEST_MAIN, with the process prepared for the program's tests.
#define VRLN_TEST_MAIN(Clase) VRLN_TEST_MAIN_CON(Clase, )

// The same on the offscreen screens `pantallas` describes (see prueba::ponerPantallas).
#define VRLN_TEST_MAIN_PANTALLAS(Clase, pantallas)                                                                    \
    VRLN_TEST_MAIN_CON(Clase, if (!prueba::ponerPantallas(pantallas)) return 1;)

#define VRLN_TEST_MAIN_CON(Clase, antes)                                                                              \
    int main(int argc, char* argv[])                                                                                  \
    {                                                                                                                 \
        prueba::prepararProceso();                                                                                    \
        antes                                                                                                         \
        QApplication app(argc, argv);                                                                                 \
        QApplication::setOrganizationName(QStringLiteral("Vireluna"));                                               \
        QApplication::setApplicationName(QStringLiteral("Vireluna"));                                                \
        Clase prueba;                                                                                                 \
        QTEST_SET_MAIN_SOURCE_PATH                                                                                    \
        return QTest::qExec(&prueba, argc, argv);                                                                     \
    }
