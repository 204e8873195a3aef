#include "banco_karaoke.h"

#include "app/claves.h"
#include "support/direcciones.h"
#include "support/entorno.h"
#include "support/plazos.h"
#include "support/servicio_peticiones.h"

#include <QSignalSpy>
#include <QTest>

#include <memory>

using namespace std::chrono_literals;

namespace {

using SP = ServicioPeticionesFalso;
using plataforma::DatosVoz;

QString s(const char* t)
{
    return QString::fromUtf8(t);
}

DatosVoz voz(const char* nombre, const char* idioma, DatosVoz::Calidad calidad = DatosVoz::Calidad::normal)
{
    return DatosVoz{s(nombre), s(idioma), calidad};
}

} // namespace

Q_DECLARE_METATYPE(plataforma::DatosVoz)
Q_DECLARE_METATYPE(QList<plataforma::DatosVoz>)

// The spoken call of the next singer: its sentence, the voice chosen, the music lowered while it is
// said, and how each call ends (said, failed, stopped, or never reported) and what runs then.
class TstVozKaraoke : public QObject
{
    Q_OBJECT
    ServicioFalso m_servicio;
    std::unique_ptr<HogarTemporal> m_hogar;
    std::unique_ptr<SP> m_web;
    std::unique_ptr<BancoKaraoke> m_k;

    ModoKaraoke& modo() { return m_k->modo; }
    Reproductor& rep() { return m_k->b.rep; }
    VozFalsa& vozFalsa() { return m_k->voz; }
    QString suena() { return rep().actual() ? rep().actual()->id : QString(); }
    float volumenSonando() { return m_k->medio().volumen(); }
    Peticion de(const QString& id) { return prueba::peticionDe(m_k->b.pet.lista(), id); }

    // Queued karaoke turns: A with k1, B with k2; x plays meanwhile.
    void noche()
    {
        m_web->estado = SP::noche({SP::peticion(s("A"), s("en_cola"), s("karaoke"),
                                                {{s("orden"), 1}, {s("nombre"), s("Ana")}, {s("titulo"), s("Luna")}}),
                                   SP::peticion(s("B"), s("en_cola"), s("karaoke"),
                                                {{s("orden"), 2}, {s("nombre"), s("Beto")}, {s("titulo"), s("Sol")}})});
        m_k->b.pet.aplicar(m_web->estado);
        m_k->b.pet.asignarPista(s("A"), prueba::temaKaraoke(s("k1")));
        m_k->b.pet.asignarPista(s("B"), prueba::temaKaraoke(s("k2")));
        const Tema x = prueba::temaKaraoke(s("x"), false);
        rep().tocar(x, QList<Tema>{x});
        prueba::asentarKaraoke();
    }
    void avanzar(std::chrono::milliseconds cuanto)
    {
        m_k->b.reloj.avanzar(cuanto);
        prueba::asentarKaraoke();
    }

private Q_SLOTS:
    void initTestCase() { QVERIFY(prueba::arrancarServicio(m_servicio)); }
    void init()
    {
        QVERIFY(prueba::nuevaNocheKaraoke(m_servicio, m_hogar, m_web, m_k));
        modo().setActivo(true);
        vozFalsa().lista = {voz("Mónica", "es-ES"), voz("Paulina", "es-MX")};
    }
    void cleanup()
    {
        QTRY_COMPARE(TurnosServidor::shared().libres(), 4);
        m_k.reset();
        m_web.reset();
        m_hogar.reset();
    }

    void texto_data()
    {
        QTest::addColumn<QString>("plantilla");
        QTest::addColumn<QString>("nombre");
        QTest::addColumn<QString>("titulo");
        QTest::addColumn<QString>("cancion");
        QTest::addColumn<QString>("texto");
        QTest::newRow("por defecto") << QString() << s("Ana") << s("Luna") << s("luna de miel")
                                     << s("Próximo en cantar: Ana, con Luna");
        QTest::newRow("nombre dos veces") << s("{nombre}, {nombre}: {cancion}") << s("Ana") << s("Luna") << QString()
                                          << s("Ana, Ana: Luna");
        QTest::newRow("sin nombre") << QString() << QString() << s("Luna") << QString()
                                    << s("Próximo en cantar: Invitado, con Luna");
        QTest::newRow("sin título: lo que escribió") << s("{cancion}") << s("Ana") << QString() << s("luna de miel")
                                                     << s("luna de miel");
        QTest::newRow("espacios cuentan como texto") << s(" ") << s("Ana") << s("Luna") << QString() << s(" ");
    }
    void texto()
    {
        QFETCH(QString, plantilla);
        QFETCH(QString, nombre);
        QFETCH(QString, titulo);
        QFETCH(QString, cancion);
        QFETCH(QString, texto);
        m_k->b.nucleo.preferencias.fijar(claves::karaokeVozTexto, plantilla);
        Peticion p;
        p.nombre = nombre;
        p.titulo = titulo;
        p.cancion = cancion;
        QCOMPARE(modo().texto(p), texto);
        modo().anunciar(p);
        avanzar(ModoKaraoke::kPausaVoz);
        QCOMPARE(vozFalsa().dichos.size(), 1);
        QCOMPARE(vozFalsa().dichos.first().texto, texto);
    }

    void mejorVoz_data()
    {
        QTest::addColumn<QList<DatosVoz>>("voces");
        // The voice's name, or nothing.
        QTest::addColumn<QString>("elegida");
        QTest::addColumn<QString>("nombre");
        using C = DatosVoz::Calidad;
        QTest::newRow("es-ES premium contra es-US mejorada")
            << QList<DatosVoz>{voz("Us", "es-US", C::mejorada), voz("Es", "es-ES", C::premium)} << s("Es")
            << s("Es (es-ES)");
        QTest::newRow("es-MX mejorada contra es-US normal")
            << QList<DatosVoz>{voz("Us", "es-US"), voz("Mx", "es-MX", C::mejorada)} << s("Mx") << s("Mx (es-MX)");
        QTest::newRow("sin niveles de calidad: el acento")
            << QList<DatosVoz>{voz("Es", "es-ES"), voz("Pr", "es-PR"), voz("Us", "es-US")} << s("Us")
            << s("Us (es-US)");
        QTest::newRow("empate: la primera") << QList<DatosVoz>{voz("Uno", "es-US"), voz("Dos", "es-US")} << s("Uno")
                                            << s("Uno (es-US)");
        QTest::newRow("otro español cuenta") << QList<DatosVoz>{voz("En", "en-US"), voz("Ar", "es-AR")} << s("Ar")
                                             << s("Ar (es-AR)");
        QTest::newRow("solo inglés (flite)") << QList<DatosVoz>{voz("kal", "en-US"), voz("slt", "en-US")} << QString()
                                             << s("ninguna en español");
        QTest::newRow("ninguna") << QList<DatosVoz>{} << QString() << s("ninguna en español");
    }
    void mejorVoz()
    {
        QFETCH(QList<DatosVoz>, voces);
        QFETCH(QString, elegida);
        QFETCH(QString, nombre);
        vozFalsa().lista = voces;
        const std::optional<DatosVoz> v = ModoKaraoke::mejorVoz();
        QCOMPARE(v ? v->nombre : QString(), elegida);
        QCOMPARE(ModoKaraoke::nombreVoz(), nombre);
        // It speaks with it, at 95 %.
        modo().decir(s("Hola"));
        avanzar(ModoKaraoke::kPausaVoz);
        QCOMPARE(vozFalsa().dichos.size(), 1);
        QCOMPARE(vozFalsa().dichos.first().voz, v);
        QCOMPARE(vozFalsa().dichos.first().ritmo, 0.95);
    }

    // The automatic call of a turn: the player paused with its preload, the music at a fifth, the
    // voice after 0.15 s on the program's clock; however the call ends, the volume comes back and the
    // singer's track starts.
    void llamadaDelTurno_data()
    {
        QTest::addColumn<QString>("fin");
        QTest::newRow("dicha") << s("dicha");
        QTest::newRow("falla") << s("falla");
        QTest::newRow("callar") << s("callar");
        QTest::newRow("callar en la pausa") << s("callarYa");
        QTest::newRow("nunca avisa") << s("nunca");
    }
    void llamadaDelTurno()
    {
        QFETCH(QString, fin);
        noche();
        m_k->b.nucleo.preferencias.fijar(claves::karaokeVoz, true);
        QCOMPARE(suena(), s("x"));
        QCOMPARE(rep().temaPrecargado() ? rep().temaPrecargado()->id : QString(), s("k1"));
        QCOMPARE(volumenSonando(), 0.8f);
        modo().ponerKaraoke(de(s("A")));
        QVERIFY(modo().hablando());
        QVERIFY(!rep().sonando());
        QCOMPARE(suena(), s("x"));
        QCOMPARE(rep().temaPrecargado() ? rep().temaPrecargado()->id : QString(), s("k1"));
        QCOMPARE(volumenSonando(), 0.8f * ModoKaraoke::kAtenuacion);
        if (fin == s("callarYa")) {
            modo().callar();
        } else {
            avanzar(ModoKaraoke::kPausaVoz - 1ms);
            QVERIFY(vozFalsa().dichos.isEmpty());
            avanzar(1ms);
            QCOMPARE(vozFalsa().dichos.size(), 1);
            QCOMPARE(vozFalsa().dichos.first().texto, s("Próximo en cantar: Ana, con Luna"));
            QCOMPARE(vozFalsa().dichos.first().voz->nombre, s("Paulina"));
            QVERIFY(modo().hablando());
            if (fin == s("dicha")) {
                QVERIFY(vozFalsa().acabar(plataforma::Voz::Fin::terminada));
            } else if (fin == s("falla")) {
                QVERIFY(vozFalsa().acabar(plataforma::Voz::Fin::error));
            } else if (fin == s("callar")) {
                modo().callar();
                QCOMPARE(vozFalsa().paradas, 1);
            } else {
                // Bounded by the text's length.
                const auto limite = ModoKaraoke::kLimiteVoz + ModoKaraoke::kPorLetra * 32 - ModoKaraoke::kPausaVoz;
                avanzar(limite - 1ms);
                QVERIFY(modo().hablando());
                QCOMPARE(suena(), s("x"));
                avanzar(1ms);
                QCOMPARE(vozFalsa().paradas, 1);
            }
        }
        prueba::asentarKaraoke();
        QVERIFY(!modo().hablando());
        QCOMPARE(suena(), s("k1"));
        QVERIFY(rep().sonando());
        QCOMPARE(volumenSonando(), 0.8f);
        QCOMPARE(idDe(modo().actual()), s("A"));
        // Nothing of the call is left to end anything later.
        avanzar(ModoKaraoke::kLimiteVoz * 3);
        QCOMPARE(suena(), s("k1"));
        QCOMPARE(volumenSonando(), 0.8f);
    }

    // A button's call during a turn's call keeps the turn's start; a new turn's call replaces it;
    // the replaced utterance's report ends nothing.
    void llamadasQueSeCruzan_data()
    {
        QTest::addColumn<QString>("segunda");
        QTest::addColumn<QString>("suena");
        QTest::newRow("Probar voz durante la llamada") << s("boton") << s("k1");
        QTest::newRow("otro turno durante la llamada") << s("turno") << s("k2");
    }
    void llamadasQueSeCruzan()
    {
        QFETCH(QString, segunda);
        QFETCH(QString, suena);
        noche();
        m_k->b.nucleo.preferencias.fijar(claves::karaokeVoz, true);
        modo().ponerKaraoke(de(s("A")));
        avanzar(ModoKaraoke::kPausaVoz);
        QCOMPARE(vozFalsa().dichos.size(), 1);
        if (segunda == s("boton"))
            modo().decir(s("Probando"));
        else
            modo().ponerKaraoke(de(s("B")));
        // The first utterance is stopped; its report is not the end of the second call.
        QCOMPARE(vozFalsa().paradas, 1);
        prueba::asentarKaraoke();
        QVERIFY(modo().hablando());
        QCOMPARE(this->suena(), s("x"));
        avanzar(ModoKaraoke::kPausaVoz);
        QCOMPARE(vozFalsa().dichos.size(), 2);
        QVERIFY(vozFalsa().acabar());
        prueba::asentarKaraoke();
        QVERIFY(!modo().hablando());
        QCOMPARE(this->suena(), suena);
    }

    // The music stays at a fifth of the volume whatever plays during the call: a new track, a
    // preloaded one taking over, the volume moved; at the end the volume as it is then.
    void musicaBaja()
    {
        noche();
        modo().decir(s("Atención"));
        QCOMPARE(volumenSonando(), 0.8f * ModoKaraoke::kAtenuacion);
        // The preloaded singer's track takes over the other player.
        MedioFalso* antes = &m_k->medio();
        modo().ponerKaraoke(de(s("A")));
        QVERIFY(&m_k->medio() != antes);
        QCOMPARE(suena(), s("k1"));
        QCOMPARE(volumenSonando(), 0.8f * ModoKaraoke::kAtenuacion);
        // A track that is not preloaded loads on the player that sounds.
        const Tema y = prueba::temaKaraoke(s("y"), false);
        rep().tocar(y, QList<Tema>{y});
        QCOMPARE(suena(), s("y"));
        QCOMPARE(volumenSonando(), 0.8f * ModoKaraoke::kAtenuacion);
        rep().setVolumen(0.5f);
        QCOMPARE(volumenSonando(), 0.5f * ModoKaraoke::kAtenuacion);
        modo().callar();
        QCOMPARE(volumenSonando(), 0.5f);
        QCOMPARE(rep().volumen(), 0.5f);
    }

    void callarSinLlamada()
    {
        noche();
        modo().callar();
        QVERIFY(!modo().hablando());
        QCOMPARE(vozFalsa().paradas, 0);
        QVERIFY(rep().sonando());
        QCOMPARE(volumenSonando(), 0.8f);
    }

    // The first look at the system's voices answers at once with none, and says it is still looking;
    // the voices come from another thread, announced, and are listed from then on.
    void vocesDelSistemaSinEsperar()
    {
        plataforma::Voz::instalar(nullptr);
        plataforma::Voz& sistema = plataforma::Voz::actual();
        QSignalSpy listas(&sistema, &plataforma::Voz::vocesListas);
        QVERIFY(!sistema.vocesCargadas());
        QVERIFY(sistema.voces(s("es")).isEmpty());
        QCOMPARE(ModoKaraoke::nombreVoz(), s("buscando…"));
        QVERIFY(listas.isEmpty());
        // speech-dispatcher may still be starting for another program of the session: each look
        // while none came asks again.
        QVERIFY2(QTest::qWaitFor([&sistema] { return !sistema.voces().isEmpty() || sistema.vocesCargadas(); },
                                 prueba::kPlazoCuelgue),
                 "sin voces: faltan speech-dispatcher y espeak-ng");
        QCOMPARE(listas.size(), 1);
        QVERIFY(sistema.vocesCargadas());
        const QList<DatosVoz> espanol = sistema.voces(s("es"));
        QVERIFY(!espanol.isEmpty());
        for (const DatosVoz& v : espanol)
            QVERIFY2(v.idioma.startsWith(s("es")), qPrintable(v.idioma));
        QVERIFY(sistema.voces().size() > espanol.size());
        QVERIFY(ModoKaraoke::nombreVoz().endsWith(u')'));
        plataforma::Voz::instalar(&vozFalsa());
    }

    // The system's own engine speaks a Spanish line on the test's sound output.
    void vozDelSistema()
    {
        plataforma::Voz::instalar(nullptr);
        plataforma::Voz& sistema = plataforma::Voz::actual();
        // speech-dispatcher may still be starting for another program of the session.
        std::optional<DatosVoz> v;
        QVERIFY2(QTest::qWaitFor([&v] { return bool(v = ModoKaraoke::mejorVoz()); }, prueba::kPlazoCuelgue),
                 "sin voz en español: faltan speech-dispatcher y espeak-ng");
        QVERIFY(v->idioma.startsWith(s("es")));
        QSignalSpy fin(&sistema, &plataforma::Voz::termino);
        const quint64 n = sistema.decir(s("Próximo en cantar: Ana, con Luna de miel"), v, ModoKaraoke::kRitmoVoz);
        QVERIFY(fin.wait(prueba::kPlazoCuelgue));
        QCOMPARE(fin.first().at(0).value<quint64>(), n);
        QCOMPARE(fin.first().at(1).value<plataforma::Voz::Fin>(), plataforma::Voz::Fin::terminada);
        plataforma::Voz::instalar(&vozFalsa());
    }

private:
    static QString idDe(const std::optional<Peticion>& p) { return p ? p->id : QString(); }
};

QTEST_MAIN(TstVozKaraoke)
#include "tst_vozkaraoke.moc"
