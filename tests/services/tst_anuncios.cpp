/*
 * Runs an Anuncios store against a fake service and checks both the requests it sends and the
 * state it ends in. A test first sets the next reply, with feed or responder, then cargar waits
 * for the load to end, and the checks read the list, the unread count and the highlighted entry.
 * Read and closed ids live in the core's preferences, so a second store built over the same
 * preferences stands for the program after a restart. The server lasts the whole run; init builds
 * the rest anew and cleanup drops it in reverse order.
 */
#include "app/claves.h"
#include "app/servicio.h"
#include "base/turnos.h"
#include "services/anuncios.h"
#include "support/direcciones.h"
#include "support/entorno.h"
#include "support/esperar.h"
#include "support/nucleo_prueba.h"
#include "support/servicio_miembro.h"
#include "support/textos.h"

#include <QJsonArray>
#include <QSignalSpy>
#include <QTest>

#include <memory>

using prueba::J;

namespace {

// "id|fecha|titulo|texto|tipo|enlace" of an announcement; "-" for no link.
QString fila(const Anuncio& a)
{
    // Joins all six fields so that one comparison checks them together. The dash sets a missing
    // link apart from one that is present but empty, which would end the string right after the
    // last bar.
    return QStringList{a.id, a.fecha, a.titulo, a.texto, a.tipo, a.enlace.value_or(QStringLiteral("-"))}.join(u'|');
}

QStringList ids(const QList<Anuncio>& lista)
{
    QStringList r;
    for (const Anuncio& a : lista)
        r << a.id;
    return r;
}

} // namespace

// The announcements feed against the fake service: what is asked, how the reply is read, what is
// read or closed, and what survives a restart.
class TstAnuncios : public QObject
{
    Q_OBJECT
    ServicioFalso m_servicio;
    std::unique_ptr<HogarTemporal> m_hogar;
    std::unique_ptr<NucleoPrueba> m_nucleo;
    std::unique_ptr<ServicioMiembroFalso> m_miembro;
    std::unique_ptr<Anuncios> m_an;

    void feed(std::initializer_list<const char*> lista)
    {
        // Starts from an empty array, so a second call in the same test replaces the list instead
        // of adding to it. The change shows in a store only after its next load.
        m_miembro->anuncios = QJsonArray();
        for (const char* id : lista)
            m_miembro->anuncios.append(ServicioMiembroFalso::anuncio(QString::fromLatin1(id), QString::fromLatin1(id)));
    }
    void cargar(Anuncios& an) { QVERIFY(prueba::terminar(an.cargar())); }
    void responder(const QByteArray& cuerpo, int estado)
    {
        m_miembro->respuestaAnuncios = RespuestaFalsa::crudo(cuerpo, estado);
    }

private Q_SLOTS:
    void initTestCase() { QVERIFY(prueba::arrancarServicio(m_servicio)); }

    void init()
    {
        m_hogar = std::make_unique<HogarTemporal>();
        m_nucleo = std::make_unique<NucleoPrueba>();
        m_miembro = std::make_unique<ServicioMiembroFalso>(m_servicio);
        m_an = std::make_unique<Anuncios>(m_nucleo->preferencias);
        // Cleared last, so that the tests counting requests start from zero; the brake is reached
        // through shared() and would otherwise carry its state from one test into the next.
        m_servicio.olvidarRecibidas();
        FrenoServidor::shared().reiniciar();
    }
    void cleanup()
    {
        // Four free turns mean that no request is still under way; only then can the store and the
        // fake's paths go.
        QTRY_COMPARE(TurnosServidor::shared().libres(), 4);
        m_an.reset();
        m_miembro.reset();
        // Must come before the core is dropped, as the language belongs to it.
        volverAlEspanol();
        m_nucleo.reset();
        m_hogar.reset();
    }

    // Open to anyone: no token and no "app", so it works signed out (this test has no session at all).
    void cargarPideSinSesion()
    {
        feed({"A"});
        cargar(*m_an);
        const QList<PeticionRecibida> pedidas = m_servicio.recibidasEn(ServicioMiembroFalso::kBase + QStringLiteral("/app/anuncios"));
        QCOMPARE(pedidas.size(), 1);
        QCOMPARE(pedidas.constFirst().metodo, QStringLiteral("GET"));
        QVERIFY(pedidas.constFirst().consulta.isEmpty());
        QCOMPARE(ids(m_an->lista()), QStringList{QStringLiteral("A")});
    }

    void lectura_data()
    {
        QTest::addColumn<QByteArray>("objeto");
        QTest::addColumn<QString>("esperado");
        // Missing fields read as empty text, except the type, which becomes Aviso, and the link,
        // which has no value.
        QTest::newRow("solo título") << J("{'titulo':'Hola'}") << QStringLiteral("||Hola||Aviso|-");
        QTest::newRow("completo") << J("{'id':'7','fecha':'2024-03-05 18:30:00','titulo':'T','texto':'X','tipo':'Promo','enlace':'https://a.example/p'}")
                                  << QStringLiteral("7|2024-03-05 18:30:00|T|X|Promo|https://a.example/p");
        // A number is not turned into text: 7 reads as an empty id.
        QTest::newRow("id numérico") << J("{'id':7,'titulo':'T'}") << QStringLiteral("||T||Aviso|-");
        QTest::newRow("enlace vacío") << J("{'id':'1','enlace':''}") << QStringLiteral("1||||Aviso|-");
        // A value of the wrong type counts as missing: the 3 gives Aviso, the null and the true
        // give empty text.
        QTest::newRow("tipos raros") << J("{'id':'1','tipo':3,'texto':null,'fecha':true}") << QStringLiteral("1||||Aviso|-");
    }
    void lectura()
    {
        QFETCH(QByteArray, objeto);
        QFETCH(QString, esperado);
        responder(QByteArray("{\"anuncios\":[") + objeto + "]}", 200);
        cargar(*m_an);
        QCOMPARE(m_an->lista().size(), 1);
        QCOMPARE(fila(m_an->lista().constFirst()), esperado);
    }

    // Whatever the status, a reply with the list is used; anything else empties the feed.
    void respuestas_data()
    {
        QTest::addColumn<QByteArray>("cuerpo");
        QTest::addColumn<int>("estado");
        QTest::addColumn<QStringList>("esperado");
        QTest::newRow("500 sin lista") << J("{'message':'error'}") << 500 << QStringList();
        QTest::newRow("500 con lista") << J("{'anuncios':[{'id':'Z'}]}") << 500 << QStringList{QStringLiteral("Z")};
        QTest::newRow("no es JSON") << QByteArray("<html>") << 200 << QStringList();
        QTest::newRow("lista que no es lista") << J("{'anuncios':{'id':'Z'}}") << 200 << QStringList();
        // One bad entry rejects the whole list: Z is not kept, though it is well formed.
        QTest::newRow("una entrada no es objeto") << J("{'anuncios':[{'id':'Z'},3]}") << 200 << QStringList();
        QTest::newRow("orden y repetidos") << J("{'anuncios':[{'id':'B'},{'id':'A'},{'id':'B'}]}") << 200
                                            << prueba::textos({"B", "A", "B"});
    }
    void respuestas()
    {
        QFETCH(QByteArray, cuerpo);
        QFETCH(int, estado);
        QFETCH(QStringList, esperado);
        // Two entries are loaded first, so an empty result proves that the second load cleared the
        // list and not that it was never filled.
        feed({"A", "B"});
        cargar(*m_an);
        QCOMPARE(m_an->lista().size(), 2);
        responder(cuerpo, estado);
        cargar(*m_an);
        QCOMPARE(ids(m_an->lista()), esperado);
    }

    void sinConexionVacia()
    {
        feed({"A"});
        cargar(*m_an);
        RespuestaFalsa roto;
        roto.noHttp = true;
        m_miembro->respuestaAnuncios = roto;
        cargar(*m_an);
        QVERIFY(m_an->lista().isEmpty());
        QCOMPARE(m_an->noLeidos(), 0);
        QVERIFY(!m_an->destacado());
    }

    // A read, feed A, B, C: 2 unread and B first; B closed: C; C read too: none, though B is unread.
    void noLeidosYDestacado()
    {
        // Stored before the store is built, because a new store starts from the ids found in the
        // preferences.
        m_nucleo->preferencias.fijar(claves::anunciosLeidos, QStringList{QStringLiteral("A")});
        Anuncios an(m_nucleo->preferencias);
        feed({"A", "B", "C"});
        cargar(an);
        QCOMPARE(an.noLeidos(), 2);
        QCOMPARE(an.destacado()->id, QStringLiteral("B"));
        QSignalSpy cambios(&an, &Anuncios::cambiado);
        an.cerrar(an.lista().at(1));
        QCOMPARE(cambios.size(), 1);
        QCOMPARE(an.destacado()->id, QStringLiteral("C"));
        QCOMPARE(an.noLeidos(), 2);
        // Read after a restart: the closed id is remembered too.
        m_nucleo->preferencias.fijar(claves::anunciosLeidos, prueba::textos({"A", "C"}));
        Anuncios otra(m_nucleo->preferencias);
        cargar(otra);
        QCOMPARE(otra.cerrado(), std::optional<QString>(QStringLiteral("B")));
        // A and C are read and B is closed, so no entry is left to highlight; B alone makes up the
        // count of 1.
        QVERIFY(!otra.destacado());
        QCOMPARE(otra.noLeidos(), 1);
    }

    // Only the last closed id is kept: A, close, B, close, A again.
    void cerrarGuardaSoloElUltimo()
    {
        feed({"A", "B"});
        cargar(*m_an);
        QCOMPARE(m_an->destacado()->id, QStringLiteral("A"));
        m_an->cerrar(*m_an->destacado());
        QCOMPARE(m_an->destacado()->id, QStringLiteral("B"));
        // This puts B in the only slot for a closed id, which frees A: unread and first in the
        // list, it is highlighted again.
        m_an->cerrar(*m_an->destacado());
        QCOMPARE(m_an->destacado()->id, QStringLiteral("A"));
        QCOMPARE(m_nucleo->preferencias.guardado(claves::anuncioCerrado), std::optional<QString>(QStringLiteral("B")));
    }

    // Read ids are kept, also those the service no longer lists, and survive a restart.
    void marcarTodosSobreviveAlReinicio()
    {
        m_nucleo->preferencias.fijar(claves::anunciosLeidos, QStringList{QStringLiteral("viejo")});
        Anuncios an(m_nucleo->preferencias);
        feed({"A", "B"});
        cargar(an);
        QSignalSpy cambios(&an, &Anuncios::cambiado);
        an.marcarTodos();
        QCOMPARE(cambios.size(), 1);
        QCOMPARE(an.noLeidos(), 0);
        QVERIFY(!an.destacado());
        QStringList guardados = m_nucleo->preferencias.valor(claves::anunciosLeidos);
        // Sorted because the ids are held as a set, whose order is not fixed.
        guardados.sort();
        QCOMPARE(guardados, prueba::textos({"A", "B", "viejo"}));
        Anuncios despues(m_nucleo->preferencias);
        QCOMPARE(despues.leidos(), (QSet<QString>{QStringLiteral("A"), QStringLiteral("B"), QStringLiteral("viejo")}));
        feed({"A", "B", "C"});
        cargar(despues);
        QCOMPARE(despues.noLeidos(), 1);
        QCOMPARE(despues.destacado()->id, QStringLiteral("C"));
    }

    // Announcements sent with numeric ids all read as "": marking one read marks them all.
    void idsNumericosCompartenLectura()
    {
        responder(J("{'anuncios':[{'id':1,'titulo':'a'},{'id':2,'titulo':'b'}]}"), 200);
        cargar(*m_an);
        // The unread count goes by entries, not by distinct ids: two entries share the empty id
        // and still count as 2.
        QCOMPARE(m_an->noLeidos(), 2);
        m_an->marcarTodos();
        QCOMPARE(m_an->noLeidos(), 0);
    }

    void fechaBonita_data()
    {
        QTest::addColumn<QString>("idioma");
        QTest::addColumn<QString>("fecha");
        QTest::addColumn<QString>("esperado");
        QTest::newRow("español") << "es" << "2024-03-05 18:30:00" << "5 de marzo";
        QTest::newRow("inglés") << "en" << "2024-03-05 18:30:00" << "March 5";
        QTest::newRow("ayer, español") << "es" << "ayer" << "ayer";
        QTest::newRow("ayer, inglés") << "en" << "ayer" << "ayer";
        // A date without a time comes back as it is; the rows that get a month name have both
        // parts.
        QTest::newRow("sin hora") << "es" << "2024-03-05" << "2024-03-05";
        QTest::newRow("vacía") << "es" << "" << "";
    }
    void fechaBonita()
    {
        QFETCH(QString, idioma);
        QFETCH(QString, fecha);
        QFETCH(QString, esperado);
        m_nucleo->idioma.setCodigo(idioma);
        // The leading :: is needed: inside this class the plain name would find the test slot, not
        // the function under test.
        QCOMPARE(::fechaBonita(fecha), esperado);
    }

private:
    void volverAlEspanol()
    {
        if (m_nucleo)
            m_nucleo->idioma.setCodigo(QStringLiteral("es"));
    }
};

VRLN_TEST_MAIN(TstAnuncios)
#include "tst_anuncios.moc"
