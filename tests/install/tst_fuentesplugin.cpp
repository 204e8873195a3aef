/*
 * Drives the plugin managers' server query against a local HTTP server and checks which package
 * version, address and log line come out of it. A test puts canned bodies in m_respuestas, the
 * routes registered at the start look them up when a request arrives, and consultar runs the query
 * to its end. The outcome is then read from the requests the server recorded, from the manager's
 * ultima() and enlace(), and from the plugin log. The server lasts for the whole run, while the
 * home, the clock and the managers are new for each test, so neither the half-hour limit nor the
 * log carries over.
 */
#include "app/servicio.h"
#include "base/turnos.h"
#include "install/actualizador.h"
#include "install/pluginvdj.h"
#include "support/archivos_prueba.h"
#include "support/banco_plugins.h"
#include "support/direcciones.h"
#include "support/entorno.h"
#include "support/esperar.h"
#include "support/reloj_falso.h"
#include "support/servicio_falso.h"

#include <QElapsedTimer>
#include <QJsonDocument>
#include <QTest>

#include <memory>

using namespace std::chrono_literals;

namespace {

// Decodes the literal as UTF-8, which the arrows and accented letters in the expected log lines
// need.
QString operator""_q(const char* s, size_t n)
{
    return QString::fromUtf8(s, static_cast<qsizetype>(n));
}

// Gives the JSON builders below a QByteArray to start from: two plain char pointers can't be
// joined with +.
QByteArray operator""_b(const char* s, size_t n)
{
    return QByteArray(s, static_cast<qsizetype>(n));
}

// Each of these paths is at once the registered route, the key in m_respuestas and the filter in
// aLasListas, so the three uses can't drift apart.
const QString kDescargas = "/wp-json/vrln/v1/vdj/descargas"_q;
const QString kManifiesto = "/miembros/wp-content/uploads/vdj/app-mac.json"_q;
const QString kVersion = "/wp-json/vrln/v1/vdj/version"_q;

// Returns the plugin log without the first 20 characters of each line, so the expected texts start
// after that prefix. Empty pieces are dropped, otherwise the final line break would count as one
// more line.
QStringList lineas()
{
    QStringList r;
    for (const QString& l : QString::fromUtf8(prueba::leer(PluginVDJ::registro())).split(u'\n', Qt::SkipEmptyParts))
        r << l.mid(20);
    return r;
}

} // namespace

// Where each plugin's newest package comes from: the service's three lists, asked outside the
// service client, and which offer is kept.
class TstFuentesPlugin : public QObject
{
    Q_OBJECT
    ServicioFalso m_servicio;
    // init makes these three in this order and cleanup drops them in reverse, so the managers go
    // while the clock and the home still exist.
    std::unique_ptr<HogarTemporal> m_hogar;
    std::unique_ptr<RelojFalso> m_reloj;
    std::unique_ptr<BancoPlugins> m_b;
    // What each list answers; a missing one answers 404.
    QHash<QString, RespuestaFalsa> m_respuestas;

    // The data tables carry a number because a reference can't be a column: 0 is palcoral,
    // anything else zenobra. The reference is good until cleanup resets m_b.
    PluginVDJ& manager(int cual) { return cual == 0 ? m_b->palcoral() : m_b->zenobra(); }
    // A package address on the fake service (or on `host`, another name for this machine).
    QString paquete(const QString& nombre, const QString& host = QStringLiteral("127.0.0.1")) const
    {
        return m_servicio.url("/miembros/wp-content/uploads/vdj/"_q + nombre, host).toString();
    }
    // Keeps the recorded order, which tresListas compares. The record is emptied only in init, so
    // sizes within one test are running totals.
    QList<PeticionRecibida> aLasListas() const
    {
        QList<PeticionRecibida> r;
        for (const PeticionRecibida& p : m_servicio.recibidas()) {
            if (p.ruta == kDescargas || p.ruta == kManifiesto || p.ruta == kVersion)
                r << p;
        }
        return r;
    }
    // A failed QVERIFY returns from this helper alone: the failure is recorded, but the calling
    // test goes on with its next line.
    void consultar(PluginVDJ& m) { QVERIFY(prueba::terminar(m.consultarServidor())); }

private Q_SLOTS:
    void initTestCase()
    {
        QVERIFY(prueba::arrancarServicio(m_servicio));
        for (const QString& ruta : {kDescargas, kManifiesto, kVersion}) {
            // The path is captured by value because the loop variable is gone by the time a
            // request comes in. The answer is looked up on each request, so a test can change it
            // between two queries without registering the route again.
            m_servicio.ruta("GET"_q, ruta, [this, ruta](const PeticionRecibida&) {
                return m_respuestas.value(ruta, RespuestaFalsa::crudo("no", 404));
            });
        }
    }

    void init()
    {
        m_hogar = std::make_unique<HogarTemporal>();
        m_reloj = std::make_unique<RelojFalso>();
        // The server and this table outlive a single test, so the previous row's answers would
        // otherwise still be served.
        m_respuestas.clear();
        m_servicio.olvidarRecibidas();
        // The brake is shared by the whole process and sinTurnosNiFreno leaves it on, so it is put
        // back before each test.
        FrenoServidor::shared().reiniciar();
        // Built last, when the new home and the fake clock are already in place.
        m_b = std::make_unique<BancoPlugins>();
    }

    void cleanup()
    {
        // diezSegundos leaves one reply held back; it is let go before the managers are destroyed.
        m_servicio.soltarRetenidas();
        m_b.reset();
        m_reloj.reset();
        m_hogar.reset();
    }

    // The paths are listed in the order they must be asked, not as a set.
    void tresListas_data()
    {
        QTest::addColumn<int>("cual");
        QTest::addColumn<QStringList>("rutas");
        QTest::newRow("palcoral") << 0 << QStringList{kDescargas, kManifiesto, kVersion};
        // The engine plugin is not in the third list.
        QTest::newRow("zenobra") << 1 << QStringList{kDescargas, kManifiesto};
    }
    // No answers are set here, so each list replies 404. The full sequence must still be seen,
    // which shows that a failed list doesn't stop the next from being asked.
    void tresListas()
    {
        QFETCH(int, cual);
        QFETCH(QStringList, rutas);
        consultar(manager(cual));
        const QList<PeticionRecibida> recibidas = aLasListas();
        QStringList vistas;
        for (const PeticionRecibida& p : recibidas) {
            vistas << p.ruta;
            QCOMPARE(p.metodo, "GET"_q);
            // No session: only the time, so that no cache answers.
            QCOMPARE(p.consulta.toString(), "t="_q + QString::number(m_reloj->ahora().toSecsSinceEpoch()));
            QCOMPARE(QString::fromUtf8(p.cabeceras.value("user-agent")), UA());
        }
        // Comparing the whole list checks order and number together, so a request from zenobra to
        // the third list would fail here.
        QCOMPARE(vistas, rutas);
        QCOMPARE(Actualizador::manifiesto(), m_servicio.url(kManifiesto));
    }

    // Each row gives the raw bodies of the three lists and the version, file and log line that
    // must result. The lowest possible result is the build's own version, the "piso" of the log
    // line: 1.3.1 for palcoral and 1.2.5 for zenobra.
    void ofertas_data()
    {
        QTest::addColumn<int>("cual");
        QTest::addColumn<QByteArray>("descargas");
        QTest::addColumn<QByteArray>("manifiesto");
        QTest::addColumn<QByteArray>("version");
        QTest::addColumn<QString>("ultima");
        // The package's file name on the fake service ("": the build's own).
        QTest::addColumn<QString>("enlace");
        QTest::addColumn<QString>("linea");
        // An empty body means the list isn't set at all, and so answers 404.
        const QByteArray nada;
        // Builds the first list's shape, plugin, then "mac", then "ver" and "url". Nothing is
        // escaped, so the values passed in must hold no quotes.
        const auto descargas = [](const char* cual, const QString& ver, const QString& url) -> QByteArray {
            return "{\""_b + cual + "\": {\"mac\": {\"ver\": \"" + ver.toUtf8() + "\", \"url\": \"" + url.toUtf8() + "\"}}}";
        };
        // The version and address sit side by side as "palcoral_ver" and "palcoral". The 9.9 at
        // the top is higher than the offers in the rows and appears in no expected result, so a
        // reader that took it for the plugin's version would fail.
        const auto manifiesto = [](const char* cual, const QString& ver, const QString& url) -> QByteArray {
            return "{\"version\": \"9.9\", \"plugins\": {\""_b + cual + "\": \"" + url.toUtf8() + "\", \"" + cual
                   + "_ver\": \"" + ver.toUtf8() + "\"}}";
        };
        // Takes the address members as raw JSON, so a row can give url_mac the wrong type or put
        // both address keys in one body.
        const auto version = [](const QString& ver, const QByteArray& urls) -> QByteArray {
            return "{\"version\": \""_b + ver.toUtf8() + "\", " + urls + "}";
        };
        const QString v135 = paquete("Vireluna-VirtualDJ-1.3.5.pkg"_q);
        const QString v136 = paquete("Vireluna-VirtualDJ-1.3.6.pkg"_q);

        QTest::newRow("ninguna contesta") << 0 << nada << nada << nada << "1.3.1"_q << QString()
                                          << "servidor: sin respuesta → la más nueva 1.3.1 (piso 1.3.1)"_q;
        // Besides its own floor, zenobra's log line carries a prefix that palcoral's doesn't have.
        QTest::newRow("zenobra sin respuesta") << 1 << nada << nada << nada << "1.2.5"_q << QString()
                                               << "[fonarium/cinarium] servidor: sin respuesta → la más nueva 1.2.5 (piso 1.2.5)"_q;
        // The list says 1.3.5 but the file is named 1.3.6: the name wins, both in the result and
        // in the log.
        QTest::newRow("manda el nombre del archivo") << 0 << descargas("palcoral", "1.3.5"_q, v136) << nada << nada << "1.3.6"_q
                                                     << "Vireluna-VirtualDJ-1.3.6.pkg"_q
                                                     << "servidor: /vdj/descargas 1.3.6 → la más nueva 1.3.6 (piso 1.3.1)"_q;
        // With no version in the file name, the list's own "ver" is the one used.
        QTest::newRow("sin versión en el nombre")
            << 0 << descargas("palcoral", "1.4.0"_q, paquete("Vireluna.pkg"_q)) << nada << nada << "1.4.0"_q << "Vireluna.pkg"_q
            << "servidor: /vdj/descargas 1.4.0 → la más nueva 1.4.0 (piso 1.3.1)"_q;
        // localhost reaches the same machine, yet its name differs from the service's host. The
        // offer is dropped, and the log reads as if the list had not answered.
        QTest::newRow("otro host") << 0 << nada << manifiesto("palcoral", "1.3.6"_q, paquete("Vireluna-VirtualDJ-1.3.6.pkg"_q, "localhost"_q))
                                   << nada << "1.3.1"_q << QString() << "servidor: sin respuesta → la más nueva 1.3.1 (piso 1.3.1)"_q;
        // In a URL the part before the @ is user information, so the host here is localhost and
        // not 127.0.0.1.
        QTest::newRow("el host tras una arroba")
            << 0 << descargas("palcoral", "1.3.6"_q, "http://127.0.0.1@localhost/Vireluna-VirtualDJ-1.3.6.pkg"_q) << nada << nada
            << "1.3.1"_q << QString() << "servidor: sin respuesta → la más nueva 1.3.1 (piso 1.3.1)"_q;
        // The host ends in the service's host but isn't equal to it, and that isn't enough.
        QTest::newRow("un subdominio") << 0 << descargas("palcoral", "1.3.6"_q, "http://x.127.0.0.1/Vireluna-VirtualDJ-1.3.6.pkg"_q)
                                       << nada << nada << "1.3.1"_q << QString()
                                       << "servidor: sin respuesta → la más nueva 1.3.1 (piso 1.3.1)"_q;
        // The address path itself must end in .pkg. The lists try a .zip, a .pkg.zip and a path
        // ending in "instalar" with .pkg only in its query, and none of them counts.
        QTest::newRow("no es un paquete")
            << 0 << descargas("palcoral", "1.3.6"_q, paquete("Vireluna-VirtualDJ-1.3.6.zip"_q))
            << manifiesto("palcoral", "1.3.7"_q, paquete("Vireluna-VirtualDJ-1.3.7.pkg.zip"_q))
            << version("1.3.8"_q, "\"url_mac\": \"" + paquete("instalar"_q).toUtf8() + "?f=Vireluna-1.3.8.pkg" + "\"") << "1.3.1"_q
            << QString() << "servidor: sin respuesta → la más nueva 1.3.1 (piso 1.3.1)"_q;
        // Both lists offer 1.3.5 under the same file name, so the "otro" folder in the third
        // list's address is what tells them apart. The expected link has no such folder: on a tie
        // the earlier list is kept.
        QTest::newRow("la 1 gana a la 3 en empate")
            << 0 << descargas("palcoral", "1.3.5"_q, v135) << nada
            << version("1.3.5"_q, "\"url_mac\": \"" + paquete("otro/Vireluna-VirtualDJ-1.3.5.pkg"_q).toUtf8() + "\"") << "1.3.5"_q
            << "Vireluna-VirtualDJ-1.3.5.pkg"_q
            << "servidor: /vdj/descargas 1.3.5, /vdj/version 1.3.5 → la más nueva 1.3.5 (piso 1.3.1)"_q;
        // The winner is in the middle list, so neither the first nor the last answer is simply
        // taken. The log still names the three offers in asking order.
        QTest::newRow("la más nueva de las tres")
            << 0 << descargas("palcoral", "1.3.5"_q, v135) << manifiesto("palcoral", "1.3.6"_q, v136)
            << version("1.3.2"_q, "\"url_mac\": \"" + paquete("Vireluna-VirtualDJ-1.3.2.pkg"_q).toUtf8() + "\"") << "1.3.6"_q
            << "Vireluna-VirtualDJ-1.3.6.pkg"_q
            << "servidor: /vdj/descargas 1.3.5, app-mac.json 1.3.6, /vdj/version 1.3.2 → la más nueva 1.3.6 (piso 1.3.1)"_q;
        // A url_mac that isn't a string counts as absent, and url is read in its place.
        QTest::newRow("url_mac no es texto")
            << 0 << nada << nada
            << version("1.3.5"_q, "\"url_mac\": 7, \"url\": \"" + v135.toUtf8() + "\"") << "1.3.5"_q
            << "Vireluna-VirtualDJ-1.3.5.pkg"_q << "servidor: /vdj/version 1.3.5 → la más nueva 1.3.5 (piso 1.3.1)"_q;
        // url_mac is taken even though url leads to a newer file, 1.3.6: the key decides first,
        // and only the chosen address is compared by version.
        QTest::newRow("url_mac antes que url")
            << 0 << nada << nada
            << version("1.3.5"_q, "\"url_mac\": \"" + v135.toUtf8() + "\", \"url\": \"" + v136.toUtf8() + "\"") << "1.3.5"_q
            << "Vireluna-VirtualDJ-1.3.5.pkg"_q << "servidor: /vdj/version 1.3.5 → la más nueva 1.3.5 (piso 1.3.1)"_q;
        // Only strictly newer than the build's own: an equal or older offer is listed but not kept.
        QTest::newRow("igual al piso") << 0 << descargas("palcoral", "1.3.1"_q, paquete("otro/Vireluna-VirtualDJ-1.3.1.pkg"_q))
                                       << manifiesto("palcoral", "1.2.0"_q, paquete("Vireluna-1.2.0.pkg"_q)) << nada << "1.3.1"_q
                                       << QString()
                                       << "servidor: /vdj/descargas 1.3.1, app-mac.json 1.2.0 → la más nueva 1.3.1 (piso 1.3.1)"_q;
        // Valid JSON with the wrong types at three depths: an array under "mac", a number for the
        // address, and an array as the root. Each one gives no offer and doesn't disturb the
        // others.
        QTest::newRow("tipos equivocados")
            << 0 << "{\"palcoral\": {\"mac\": [\"1.3.6\"]}}"_b << "{\"plugins\": {\"palcoral\": 3, \"palcoral_ver\": \"1.3.6\"}}"_b
            << "[\"1.3.6\"]"_b << "1.3.1"_q << QString() << "servidor: sin respuesta → la más nueva 1.3.1 (piso 1.3.1)"_q;
        // Neither the file name nor a "ver" key gives a version, so there is nothing to compare
        // and the offer is dropped.
        QTest::newRow("sin versión alguna") << 0 << "{\"palcoral\": {\"mac\": {\"url\": \"" + paquete("Vireluna.pkg"_q).toUtf8() + "\"}}}"
                                            << nada << nada << "1.3.1"_q << QString()
                                            << "servidor: sin respuesta → la más nueva 1.3.1 (piso 1.3.1)"_q;
        // The third list has the highest version, 1.9.9, but zenobra doesn't ask it; the result is
        // 1.2.7 from the manifest.
        QTest::newRow("zenobra") << 1 << descargas("zenobra", "1.2.6"_q, paquete("Zenobra-VirtualDJ-1.2.6.pkg"_q))
                                 << manifiesto("zenobra", "1.2.7"_q, paquete("Zenobra-VirtualDJ-1.2.7.pkg"_q))
                                 << version("1.9.9"_q, "\"url_mac\": \"" + paquete("Zenobra-VirtualDJ-1.9.9.pkg"_q).toUtf8() + "\"")
                                 << "1.2.7"_q << "Zenobra-VirtualDJ-1.2.7.pkg"_q
                                 << "[fonarium/cinarium] servidor: /vdj/descargas 1.2.6, app-mac.json 1.2.7 → la más nueva 1.2.7 (piso 1.2.5)"_q;
        // Both lists answer, but hold only palcoral's key, and for zenobra that equals no answer.
        QTest::newRow("zenobra no lee la clave de palcoral")
            << 1 << descargas("palcoral", "1.3.6"_q, v136) << manifiesto("palcoral", "1.3.6"_q, v136) << nada << "1.2.5"_q
            << QString() << "[fonarium/cinarium] servidor: sin respuesta → la más nueva 1.2.5 (piso 1.2.5)"_q;
    }
    void ofertas()
    {
        QFETCH(int, cual);
        QFETCH(QByteArray, descargas);
        QFETCH(QByteArray, manifiesto);
        QFETCH(QByteArray, version);
        QFETCH(QString, ultima);
        QFETCH(QString, enlace);
        QFETCH(QString, linea);
        // An empty column stays out of m_respuestas and gives a 404, which is not the same as a
        // 200 with an empty body.
        if (!descargas.isEmpty())
            m_respuestas.insert(kDescargas, RespuestaFalsa::crudo(descargas));
        if (!manifiesto.isEmpty())
            m_respuestas.insert(kManifiesto, RespuestaFalsa::crudo(manifiesto));
        if (!version.isEmpty())
            m_respuestas.insert(kVersion, RespuestaFalsa::crudo(version));
        PluginVDJ& m = manager(cual);
        consultar(m);
        QCOMPARE(m.ultima(), ultima);
        // An empty file name means no offer was kept, so the address must be the fallback
        // belonging to that plugin. Otherwise the name is added to the package folder, and an
        // offer from "otro" would show as a different address.
        const QUrl esperado = enlace.isEmpty() ? PluginVDJ::respaldo(m.cual()).direccion
                                                : QUrl(m_servicio.url("/miembros/wp-content/uploads/vdj/"_q).toString() + enlace);
        QCOMPARE(m.enlace(), esperado);
        // The log is compared as a one-element list: a query writes exactly one line, whatever the
        // lists answered.
        QCOMPARE(lineas(), QStringList{linea});
    }

    // An answer that is not 200, or not a JSON object, offers nothing.
    void respuestasInservibles_data()
    {
        QTest::addColumn<int>("estado");
        QTest::addColumn<QByteArray>("cuerpo");
        const QByteArray bueno = "{\"version\": \"1.3.6\", \"url\": \"URL\"}";
        // The same body as the good row, so the status alone is what discards it.
        QTest::newRow("500") << 500 << bueno;
        QTest::newRow("204") << 204 << QByteArray();
        QTest::newRow("no es JSON") << 200 << QByteArray("<html>1.3.6</html>");
        QTest::newRow("una lista") << 200 << QByteArray("[{\"version\": \"1.3.6\"}]");
        // Shows that the body used in the 500 row does count when it comes with a 200.
        QTest::newRow("buena") << 200 << bueno;
    }
    void respuestasInservibles()
    {
        QFETCH(int, estado);
        QFETCH(QByteArray, cuerpo);
        // The match is case-sensitive: the value URL becomes a package address, while the key
        // "url" stays as it is.
        cuerpo.replace("URL", paquete("Vireluna-VirtualDJ-1.3.6.pkg"_q).toUtf8());
        m_respuestas.insert(kVersion, RespuestaFalsa::crudo(cuerpo, estado));
        consultar(m_b->palcoral());
        // The expected version follows from the row itself: 1.3.6 needs both status 200 and a body
        // starting with a brace. The list row has the status but starts with a bracket, so it
        // stays at the floor of 1.3.1.
        QCOMPARE(m_b->palcoral().ultima(), estado == 200 && cuerpo.startsWith('{') ? "1.3.6"_q : "1.3.1"_q);
    }

    // The plugin list and the manifest take the cap of every service reply: a larger body offers
    // nothing, however good the offer in it; one just under the cap is read.
    void topeDeTamano_data()
    {
        QTest::addColumn<QString>("ruta");
        // The size of the whole body in bytes, not of the padding alone.
        QTest::addColumn<qint64>("relleno");
        QTest::addColumn<QString>("ultima");
        QTest::newRow("lista, de más") << kDescargas << kTopeRespuesta + 1 << "1.3.1"_q;
        QTest::newRow("manifiesto, de más") << kManifiesto << kTopeRespuesta + 1 << "1.3.1"_q;
        QTest::newRow("lista, bajo el tope") << kDescargas << kTopeRespuesta - 4096 << "1.3.6"_q;
        QTest::newRow("manifiesto, bajo el tope") << kManifiesto << kTopeRespuesta - 4096 << "1.3.6"_q;
    }
    void topeDeTamano()
    {
        QFETCH(QString, ruta);
        QFETCH(qint64, relleno);
        QFETCH(QString, ultima);
        const QByteArray url = paquete("Vireluna-VirtualDJ-1.3.6.pkg"_q).toUtf8();
        QByteArray cuerpo;
        if (ruta == kDescargas)
            cuerpo = "{\"palcoral\": {\"mac\": {\"ver\": \"1.3.6\", \"url\": \""_b + url + "\"}}";
        else
            cuerpo = "{\"plugins\": {\"palcoral\": \""_b + url + "\", \"palcoral_ver\": \"1.3.6\"}";
        // The text so far lacks its last brace. Spaces fill all but one byte of the wanted size
        // and the brace takes that byte: 100 bytes with a target of 1000 get 899 spaces. Blanks
        // are legal there, so the JSON is valid at any size and only its length can cause a
        // refusal.
        cuerpo += QByteArray(relleno - cuerpo.size() - 1, ' ');
        cuerpo += '}';
        m_respuestas.insert(ruta, RespuestaFalsa::crudo(cuerpo));
        consultar(m_b->palcoral());
        QCOMPARE(m_b->palcoral().ultima(), ultima);
    }

    // The lists are not the service client's: a busy client or its brake holds nothing back.
    void sinTurnosNiFreno()
    {
        m_respuestas.insert(kDescargas, RespuestaFalsa::crudo("{\"palcoral\": {\"mac\": {\"ver\": \"1.3.6\", \"url\": \""
                                                              + paquete("Vireluna-VirtualDJ-1.3.6.pkg"_q).toUtf8() + "\"}}}"));
        // Puts the brake on as a 503 reply would; the next line makes sure it really is on, or the
        // test would prove nothing.
        FrenoServidor::shared().anotar(503, QByteArray("600"));
        QVERIFY(FrenoServidor::shared().activo());
        // Lives until the test ends, so the turns are still held while the lists are asked.
        std::vector<Turnos::Turno> tomados;
        // The vector comes in as a parameter because a coroutine copies its parameters into its
        // own frame, while a lambda's captures stay in the lambda object.
        const auto tomar = [](std::vector<Turnos::Turno>* v) -> QCoro::Task<> {
            // Four turns use up the supply, as the check for zero free ones confirms.
            for (int i = 0; i < 4; ++i)
                v->push_back(co_await TurnosServidor::shared().tomar());
        };
        QVERIFY(prueba::terminar(tomar(&tomados)));
        QCOMPARE(TurnosServidor::shared().libres(), 0);
        consultar(m_b->palcoral());
        QCOMPARE(aLasListas().size(), 3);
        QCOMPARE(m_b->palcoral().ultima(), "1.3.6"_q);
    }

    // A list that does not answer is given up after ten seconds; the next one is asked then.
    void diezSegundos()
    {
        RespuestaFalsa colgada = RespuestaFalsa::crudo("{}");
        // The request is received but gets no reply until cleanup lets it go.
        colgada.retener = true;
        m_respuestas.insert(kDescargas, colgada);
        // Real time is measured here, because the fake clock stands still during the wait.
        QElapsedTimer reloj;
        reloj.start();
        consultar(m_b->palcoral());
        const qint64 ms = reloj.elapsed();
        // The lower bound leaves half a second for timer tolerance. The upper one stays under two
        // timeouts of ten seconds: only the first list hangs, and the other two give their 404 at
        // once.
        QVERIFY2(ms >= 9'500 && ms < 20'000, qPrintable(QString::number(ms)));
        QCOMPARE(aLasListas().size(), 3);
        QCOMPARE(lineas(), QStringList{"servidor: sin respuesta → la más nueva 1.3.1 (piso 1.3.1)"_q});
    }

    // At most one query per 30 minutes, a failed one included.
    void unaVezCadaMediaHora()
    {
        PluginVDJ& m = m_b->palcoral();
        // The three lists answer 404, so this is the failed query that has to start the half hour.
        consultar(m);
        QCOMPARE(aLasListas().size(), 3);
        // From here on a newer package is on offer, so a query let through too early would change
        // ultima().
        m_respuestas.insert(kDescargas, RespuestaFalsa::crudo("{\"palcoral\": {\"mac\": {\"ver\": \"1.3.6\", \"url\": \""
                                                              + paquete("Vireluna-VirtualDJ-1.3.6.pkg"_q).toUtf8() + "\"}}}"));
        m_reloj->avanzar(10min);
        consultar(m);
        // Brings the total to 1799 seconds, one short of the half hour. A refused call also leaves
        // the log at one line.
        m_reloj->avanzar(1799s - 10min);
        consultar(m);
        QCOMPARE(aLasListas().size(), 3);
        QCOMPARE(lineas().size(), 1);
        QCOMPARE(m.ultima(), "1.3.1"_q);
        // At exactly 1800 seconds the query goes out again, making 3 + 3 = 6 requests.
        m_reloj->avanzar(1s);
        consultar(m);
        QCOMPARE(aLasListas().size(), 6);
        QCOMPARE(m.ultima(), "1.3.6"_q);
        // Each manager keeps its own count.
        consultar(m_b->zenobra());
        // zenobra asks at once, although palcoral has just done so, and adds its two lists: 6 + 2
        // = 8.
        QCOMPARE(aLasListas().size(), 8);
    }

    void versionDelNombre_data()
    {
        QTest::addColumn<QString>("nombre");
        // Left empty where the name must give no version.
        QTest::addColumn<QString>("version");
        QTest::newRow("el paquete") << "Vireluna-VirtualDJ-1.3.1.pkg"_q << "1.3.1"_q;
        QTest::newRow("dos piezas") << "Zenobra-1.2.pkg"_q << "1.2"_q;
        QTest::newRow("cuatro piezas") << "x_1.2.3.4.pkg"_q << "1.2.3.4"_q;
        // The digits may follow a letter directly; no dash or underscore is needed before them.
        QTest::newRow("pegada") << "abc1.20.3.pkg"_q << "1.20.3"_q;
        // A single number isn't a version: the shortest accepted in these rows has two pieces.
        QTest::newRow("una pieza") << "Vireluna-7.pkg"_q << QString();
        QTest::newRow("otra extensión") << "Vireluna-1.3.1.zip"_q << QString();
        QTest::newRow("no al final") << "Vireluna-1.3.1.pkg.zip"_q << QString();
        // The extension is matched in lower case only.
        QTest::newRow("mayúsculas") << "Vireluna-1.3.1.PKG"_q << QString();
    }
    void versionDelNombre()
    {
        QFETCH(QString, nombre);
        QFETCH(QString, version);
        // An empty column stands for nullopt, so returning an empty string instead would fail.
        QCOMPARE(PluginVDJ::versionDelNombre(nombre), version.isEmpty() ? std::nullopt : std::optional(version));
    }
};

// Q_OBJECT is used inside a .cpp file, so moc's output is included below, once the class is
// complete.
VRLN_TEST_MAIN(TstFuentesPlugin)
#include "tst_fuentesplugin.moc"
