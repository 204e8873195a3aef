#pragma once

#include "app/cuenta.h"
#include "app/llavero.h"
#include "app/servicio.h"
#include "base/anotar.h"
#include "base/turnos.h"
#include "services/webs/perfilesweb.h"
#include "support/entorno.h"
#include "support/escritorio_falso.h"
#include "support/nucleo_prueba.h"
#include "support/plazos.h"
#include "support/reloj_falso.h"
#include "support/secretos_memoria.h"
#include "support/servicio_webs.h"

#include <QJsonDocument>
#include <QJsonObject>
#include <QImage>
#include <QPoint>
#include <QTest>
#include <QWebEnginePage>
#include <QWebEngineView>

#include <memory>

// A member signed in with `token` over a test core, the desktop written down, the action log kept,
// the web profiles and the fake service's pages. Made in init() inside a fresh temporary home, after
// the fake clock.
struct BancoWebs
{
    explicit BancoWebs(ServicioFalso& servicio, const QString& token = QStringLiteral("a"))
        : token(token), paginas(servicio)
    {
        secretos.poner(Llavero::servicio(), Llavero::cuenta(),
                       QJsonDocument(QJsonObject{{QStringLiteral("access_token"), token}}).toJson(QJsonDocument::Compact));
        cuenta = std::make_unique<Cuenta>();
        leida = QTest::qWaitFor([this] { return cuenta->leida(); }, prueba::kPlazoCuelgue);
        fijarDestinoAnotar([this](const QString& t) { acciones << t; });
        servicio.olvidarRecibidas();
        FrenoServidor::shared().reiniciar();
    }
    ~BancoWebs() { fijarDestinoAnotar(nullptr); }
    BancoWebs(const BancoWebs&) = delete;
    BancoWebs& operator=(const BancoWebs&) = delete;

    const QString token;
    HogarTemporal hogar;
    RelojFalso reloj;
    NucleoPrueba nucleo;
    SecretosMemoria secretos;
    EscritorioFalso escritorio;
    std::unique_ptr<Cuenta> cuenta;
    bool leida = false;
    QStringList acciones;
    ServicioWebsFalso paginas;
    // Dropped by a test that wants the profiles gone before the rest.
    std::unique_ptr<PerfilesWeb> perfilesPropios = std::make_unique<PerfilesWeb>();
    PerfilesWeb& perfiles = *perfilesPropios;
};

namespace prueba {

// The element's centre in the view, asked of the page.
inline QPoint centroDe(QWebEnginePage& pagina, const QString& id)
{
    QPoint centro(-1, -1);
    bool listo = false;
    pagina.runJavaScript(QStringLiteral("(function(){var r=document.getElementById('%1').getBoundingClientRect();"
                                        "return [r.left + r.width / 2, r.top + r.height / 2];})()")
                             .arg(id),
                         [&](const QVariant& v) {
                             const QVariantList l = v.toList();
                             if (l.size() == 2)
                                 centro = QPoint(l[0].toInt(), l[1].toInt());
                             listo = true;
                         });
    if (!QTest::qWaitFor([&] { return listo; }, prueba::kPlazoCuelgue))
        return QPoint(-1, -1);
    return centro;
}

// A real click of the member on the element: what scripts alone may not do (a new window, a file
// picker) needs one.
inline bool clicar(QWebEngineView& vista, const QString& id)
{
    const QPoint centro = centroDe(*vista.page(), id);
    if (centro.x() < 0)
        return false;
    QWidget* destino = vista.focusProxy() ? vista.focusProxy() : &vista;
    QTest::mouseClick(destino, Qt::LeftButton, {}, centro);
    return true;
}

// Whether the widget's picture holds the colour anywhere.
inline bool tieneColor(QWidget& w, const QColor& color)
{
    const QImage imagen = w.grab().toImage();
    for (int y = 0; y < imagen.height(); y += 2)
        for (int x = 0; x < imagen.width(); x += 2)
            if (imagen.pixelColor(x, y) == color)
                return true;
    return false;
}

// The engine's side of the tests' process, before the application object exists: the window's
// graphics contexts shared, and (the tests may run as root) no sandbox.
inline void prepararMotor()
{
    if (qEnvironmentVariableIsEmpty("QTWEBENGINE_DISABLE_SANDBOX"))
        qputenv("QTWEBENGINE_DISABLE_SANDBOX", "1");
    QCoreApplication::setAttribute(Qt::AA_ShareOpenGLContexts);
}

} // namespace prueba

#define VRLN_TEST_MAIN_WEB(Clase)                                                                                     \
    int main(int argc, char* argv[])                                                                                  \
    {                                                                                                                 \
        prueba::prepararMotor();                                                                                      \
        prueba::prepararProceso();                                                                                    \
        QApplication app(argc, argv);                                                                                 \
        QApplication::setOrganizationName(QStringLiteral("Vireluna"));                                               \
        QApplication::setApplicationName(QStringLiteral("Vireluna"));                                                \
        Clase prueba;                                                                                                 \
        QTEST_SET_MAIN_SOURCE_PATH                                                                                    \
        return QTest::qExec(&prueba, argc, argv);                                                                     \
    }
