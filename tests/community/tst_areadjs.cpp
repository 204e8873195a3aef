/*
 * Drives the community model, AreaDJs, against the fake service and checks the requests it sends,
 * the values it publishes and the notes and warnings the member sees. Most cases are rows of text:
 * preparar scripts the replies, correr runs an operation by name and turns its result into text,
 * and mirar reads one aspect as text to compare. olvidar sits between the set-up and the step
 * under test, so only that step's requests and messages count. The later tests hold replies back
 * in the service to control when they arrive, around sign-out and between two queries of the same
 * kind.
 */
#include "app/servicio.h"
#include "banco_djs.h"
#include "support/direcciones.h"
#include "support/entorno.h"
#include "support/textos.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QSignalSpy>
#include <QTest>

#include <cmath>
#include <limits>

using prueba::J;
using namespace std::chrono_literals;

namespace {

// Means "no value at all", which the tables must tell apart from an empty text. A warning with no
// words reads as "", no warning as "∅".
const QString kNada = QStringLiteral("∅");

QString si(bool b)
{
    return b ? QStringLiteral("sí") : QStringLiteral("no");
}

// Keeps three outcomes apart: "sí", "no", and "∅" when the service's answer did not say.
QString texto(const std::optional<bool>& b)
{
    return b ? si(*b) : kNada;
}

// Fields stay in the order they were sent, and "v" is included, so the expected rows fix both the
// order and the protocol field at the end.
QStringList camposDe(const PeticionRecibida& p)
{
    QStringList r;
    for (const auto& [k, v] : p.formulario)
        r << k + u'=' + v;
    return r;
}

// Broken JSON ends up as an empty object; preparar checks for that, since a mistyped row would
// otherwise run with no replies.
QJsonObject objeto(const QByteArray& json)
{
    return QJsonDocument::fromJson(json).object();
}

// One reply written in a table: {"e": status (200), "c": the JSON object, "x": a transport failure,
// "r": held until released}.
RespuestaFalsa respuesta(const QJsonObject& o)
{
    // A transport failure has no status or body, so "x" wins over the other keys.
    if (o.value(QLatin1String("x")).toBool()) {
        RespuestaFalsa r;
        r.noHttp = true;
        return r;
    }
    // Left-out keys take defaults: {'e':500} is a 500 with an empty object, and {'c':{}} is a 200.
    RespuestaFalsa r = RespuestaFalsa::json(o.value(QLatin1String("c")).toObject(), o.value(QLatin1String("e")).toInt(200));
    r.retener = o.value(QLatin1String("r")).toBool();
    return r;
}

// Works for any list whose elements have a numeric id: ids 5 and 6 give "5,6", an empty list gives
// "". Types with text ids are joined separately in mirar.
template <typename R>
QString ids(const QList<R>& lista)
{
    QStringList r;
    for (const R& x : lista)
        r << QString::number(x.id);
    return r.join(u',');
}

// The playlist handed to copiar. Its name and its DJ's name are what the note falls back on when
// the reply describes no copy.
PlaylistDJ compartida()
{
    return PlaylistDJ::desde(objeto(J("{'id':9,'nombre':'Boda','dj':{'id':4,'slug':'ana','nombre':'Ana'}}")));
}

} // namespace

// The DJ community's model against the service's fake: the requests it sends, what it makes of every
// answer, and what the member sees; sign-out and answers that arrive out of order.
class TstAreaDJs : public QObject
{
    Q_OBJECT
    ServicioFalso m_servicio;
    std::unique_ptr<HogarTemporal> m_hogar;
    std::unique_ptr<BancoDJs> m_banco;
    // This and m_djs point inside m_banco. They are set by init and must not be used once cleanup
    // has released the bench.
    BancoPlaylists* m_b = nullptr;
    ServicioDJsFalso* m_djs = nullptr;
    // The section at the last call to olvidar; mirar compares with it to report only a change of
    // place.
    std::optional<Seccion> m_seccionAntes;

    AreaDJs& area() { return m_banco->area; }
    NotasVistas& notas() { return m_b->notas; }

    // Route → one standing reply, or a list of replies for its next requests.
    void preparar(const QByteArray& json)
    {
        const QJsonObject rutas = objeto(json);
        // Only the literal "{}" may give an empty object; anything else that does is a badly
        // written row. The check returns from this helper alone, but the test is already marked as
        // failed.
        QVERIFY2(!rutas.isEmpty() || json == "{}", json.constData());
        for (auto it = rutas.begin(); it != rutas.end(); ++it) {
            // A list is consumed one reply per request, so [{first},{second}] serves a preliminary
            // run and then the operation under test. A single object answers every request to that
            // route.
            if (it.value().isArray()) {
                for (const QJsonValue& r : it.value().toArray())
                    m_djs->encolar(it.key(), respuesta(r.toObject()));
            } else {
                m_djs->responder(it.key(), respuesta(it.value().toObject()));
            }
        }
    }

    // Runs one operation to its end; its result as text (nothing when it did not end).
    std::optional<QString> correr(const QString& op)
    {
        AreaDJs& a = area();
        // Operations that return nothing give an empty text when they end. A missing value always
        // means that the task did not finish, and callers treat that as a failure.
        if (op == u"yo")
            return prueba::terminar(a.cargarYo()) ? std::optional<QString>(QString()) : std::nullopt;
        // JSON has no way to write NaN, so the second variant makes a profile that cannot be
        // turned into text. It must fail before a request is sent.
        if (op == u"guardar" || op == u"guardarNaN") {
            const QJsonObject datos = op == u"guardar"
                                          ? objeto(J("{'bio':'Hola','generos':['salsa'],'n':2}"))
                                          : QJsonObject{{QStringLiteral("x"), std::numeric_limits<double>::quiet_NaN()}};
            const auto r = prueba::terminar(a.guardarPerfil(datos));
            return r ? std::optional<QString>(r->join(u'|')) : std::nullopt;
        }
        // compartir takes two optional settings, shared and order matters. The one left empty is
        // not sent, so a change of order alone cannot alter whether the playlist is shared.
        if (op == u"compartir")
            return prueba::terminar(a.compartir(QStringLiteral("P"), true, std::nullopt)) ? std::optional<QString>(QString()) : std::nullopt;
        if (op == u"compartirNo")
            return prueba::terminar(a.compartir(QStringLiteral("P"), false, std::nullopt)) ? std::optional<QString>(QString()) : std::nullopt;
        if (op == u"compartirOrden")
            return prueba::terminar(a.compartir(QStringLiteral("P"), std::nullopt, true)) ? std::optional<QString>(QString()) : std::nullopt;
        if (op == u"seguidas") {
            const auto r = prueba::terminar(a.cargarSeguidas());
            return r ? std::optional<QString>(si(*r)) : std::nullopt;
        }
        if (op == u"feed")
            return prueba::terminar(a.cargarFeed()) ? std::optional<QString>(QString()) : std::nullopt;
        // The arguments are genre, country, region and search text. Empty ones are left out of the
        // form, as the two directory rows in operaciones show.
        if (op == u"descubrir")
            return prueba::terminar(a.descubrir(QStringLiteral("salsa"), QString(), QString(), QStringLiteral("dj ana")))
                       ? std::optional<QString>(QString())
                       : std::nullopt;
        if (op == u"descubrirPais")
            return prueba::terminar(a.descubrir(QString(), QStringLiteral("CL"), QStringLiteral("8"), QString()))
                       ? std::optional<QString>(QString())
                       : std::nullopt;
        if (op == u"todos") {
            // Two layers: the outer says that the task ended, the inner that the service gave a
            // list. A failed query therefore reads "∅", while an empty directory reads "".
            const auto r = prueba::terminar(a.todosLosDJs());
            return r ? std::optional<QString>(*r ? ids(**r) : kNada) : std::nullopt;
        }
        if (op == u"seguirDJ") {
            const auto r = prueba::terminar(a.seguirDJ(QStringLiteral("ana"), true));
            return r ? std::optional<QString>(texto(*r)) : std::nullopt;
        }
        if (op == u"seguirPlaylist") {
            const auto r = prueba::terminar(a.seguirPlaylist(7, false));
            return r ? std::optional<QString>(texto(*r)) : std::nullopt;
        }
        if (op == u"perfil") {
            const auto r = prueba::terminar(a.perfilDe(QStringLiteral("12")));
            if (!r)
                return std::nullopt;
            // Exactly one of profile and error must be set. Equal flags mean both or neither, and
            // the text returned then matches no expected row.
            if (r->dj.has_value() == r->error.has_value())
                return QStringLiteral("¡ambos o ninguno!");
            return r->dj ? QStringLiteral("dj:") + QString::fromUtf8(QJsonDocument(*r->dj).toJson(QJsonDocument::Compact))
                         : QStringLiteral("error:") + *r->error;
        }
        if (op == u"playlist") {
            const auto r = prueba::terminar(a.playlist(9));
            if (!r)
                return std::nullopt;
            if (r->playlist.has_value() == r->error.has_value())
                return QStringLiteral("¡ambos o ninguno!");
            if (!r->playlist)
                return QStringLiteral("error:") + *r->error;
            // A playlist without its songs gives -1, so it is not confused with one that arrived
            // with an empty list, which gives 0: "playlist:9:Boda:0".
            return QStringLiteral("playlist:%1:%2:%3").arg(r->playlist->id).arg(r->playlist->nombre).arg(r->playlist->temas ? r->playlist->temas->size() : -1);
        }
        if (op == u"gusta") {
            const auto r = prueba::terminar(a.gustaPlaylist(9, true));
            return r ? std::optional<QString>(texto(*r)) : std::nullopt;
        }
        if (op == u"copiar") {
            const auto r = prueba::terminar(a.copiar(compartida()));
            return r ? std::optional<QString>(si(*r)) : std::nullopt;
        }
        if (op == u"reportar")
            return prueba::terminar(a.reportar(QStringLiteral("playlist"), QStringLiteral("9"), QStringLiteral("spam"), QString()))
                       ? std::optional<QString>(QString())
                       : std::nullopt;
        // A misspelled operation gives no value, so the caller's check fails instead of comparing
        // against nothing.
        qWarning("operación desconocida: %s", qPrintable(op));
        return std::nullopt;
    }

    // One published value, or what the member saw, as text.
    QString mirar(const QString& aspecto, const QString& resultado)
    {
        const AreaDJs& a = area();
        if (aspecto == u"resultado")
            return resultado;
        if (aspecto == u"tope")
            return QString::number(a.tope());
        if (aspecto == u"compartidas")
            return QString::number(a.compartidas());
        if (aspecto == u"perfil")
            return QString::fromUtf8(QJsonDocument(a.perfil()).toJson(QJsonDocument::Compact));
        if (aspecto == u"activo")
            return si(a.perfilActivo());
        // Each entry reads "id:url:shared", and the result is sorted so that rows do not depend on
        // the order in which the model returns them.
        if (aspecto == u"mias") {
            QStringList r;
            for (const MiCompartida& m : a.mias())
                r << m.id + u':' + m.url + u':' + si(m.compartida);
            r.sort();
            return r.join(u',');
        }
        if (aspecto == u"seguidas")
            return ids(a.seguidas());
        if (aspecto == u"feed") {
            QStringList noches;
            for (const NocheDJ& n : a.feedNoches())
                noches << n.id;
            // The form is "playlists;nights;count". A feed with playlist 3, night s1-5 and a count
            // of 2 reads "3;s1-5;2", and an empty one ";;0".
            return ids(a.feedPls()) + u';' + noches.join(u',') + u';' + QString::number(a.sigo());
        }
        if (aspecto == u"directorio") {
            QStringList generos;
            for (const GeneroDJ& g : a.generos())
                generos << g.clave;
            // Joins the whole directory in a fixed order: DJs, featured, curators, playlists,
            // their type, genres. One row can then show that each list took its own field and not
            // a neighbour's.
            return QStringList{ids(a.djs()), ids(a.destacados()), ids(a.curadores()), ids(a.plsSemana()), a.plsTipo(),
                               generos.join(u',')}
                .join(u';');
        }
        if (aspecto == u"djs")
            return ids(a.djs());
        if (aspecto == u"plsTipo")
            return a.plsTipo();
        if (aspecto == u"paises") {
            // Not sorted here on purpose: the order of the countries is part of what the rows
            // check.
            QStringList r;
            for (const PaisDJ& p : a.paises())
                r << p.iso + u':' + QString::number(p.n);
            return r.join(u',');
        }
        if (aspecto == u"cargando")
            return si(a.cargando());
        // The list of notes is tested, not the text: one note with no words gives "", while no
        // notes give "∅".
        if (aspecto == u"nota")
            return notas().notas.isEmpty() ? kNada : notas().notas.join(u'|');
        if (aspecto == u"aviso")
            return notas().avisos.isEmpty() ? kNada : notas().avisos.join(u'|');
        if (aspecto == u"rutas")
            return m_djs->orden().join(u',');
        // The section shown, when it is not the one shown before.
        if (aspecto == u"seccion") {
            const auto s = m_b->c.nav.seccion();
            if (s == m_seccionAntes || !s)
                return kNada;
            // The pointer is null when the section does not carry a text, so it is tested before
            // it is read.
            const QString* id = s->como<QString>();
            return s->caso == Seccion::Caso::miPlaylist && id ? QStringLiteral("mi:") + *id : QStringLiteral("otra");
        }
        // An aspect name that is not known comes back between question marks, which no row
        // expects, so the comparison fails.
        return QStringLiteral("¿") + aspecto + u'?';
    }

    // Clears the requests and messages seen so far and notes the current section. The model's
    // values and the replies still queued stay, because the rows with a preliminary operation
    // depend on both.
    void olvidar()
    {
        m_seccionAntes = m_b->c.nav.seccion();
        m_servicio.olvidarRecibidas();
        notas().notas.clear();
        notas().avisos.clear();
    }

private Q_SLOTS:
    void initTestCase() { QVERIFY(prueba::arrancarServicio(m_servicio)); }
    void init()
    {
        m_hogar = std::make_unique<HogarTemporal>();
        m_banco = std::make_unique<BancoDJs>(m_servicio);
        // Set before the sign-in check and olvidar, which both reach the bench through them.
        m_b = &m_banco->b;
        m_djs = &m_banco->djs;
        QVERIFY(m_banco->abierta);
        QTRY_VERIFY(m_b->c.cuenta.dentro());
        // Shared by the whole process: the failing replies of one row must not slow or stop the
        // requests of the next.
        FrenoServidor::shared().reiniciar();
        olvidar();
    }
    void cleanup()
    {
        // A case that stops halfway may leave replies held. They are released first, since their
        // requests would otherwise keep the waits below from finishing.
        m_servicio.soltarRetenidas();
        QTRY_VERIFY(!m_b->mis->sincronizando());
        QTRY_COMPARE(TurnosServidor::shared().libres(), 4);
        // The bench goes before the home, because its files live there.
        m_banco.reset();
        m_hogar.reset();
    }

    // --- Requests -----------------------------------------------------------------------------

    void api()
    {
        // A caller's "v" gives way: every community request says "v" = "1".
        const auto r = prueba::terminar(area().api(QStringLiteral("playlist"), {{QStringLiteral("v"), QStringLiteral("7")},
                                                                               {QStringLiteral("id"), QStringLiteral("3")}}));
        QVERIFY(r);
        // No reply was scripted for this route: the fake answers 200 by itself, which the "{}"
        // rows also rely on.
        QCOMPARE(r->estado, 200);
        const PeticionRecibida p = m_servicio.ultima();
        QCOMPARE(p.metodo, QStringLiteral("POST"));
        QCOMPARE(p.ruta, ServicioDJsFalso::camino(QStringLiteral("playlist")));
        QCOMPARE(camposDe(p), prueba::textos({"id=3", "v=1"}));
        // The session's token travels in the address, not in the form, which is why the fields
        // above do not include it.
        QCOMPARE(p.consulta.queryItemValue(QStringLiteral("access_token")), QStringLiteral("a"));
    }

    void mensaje_data()
    {
        QTest::addColumn<int>("estado");
        QTest::addColumn<QByteArray>("respuesta");
        QTest::addColumn<QString>("esperado");
        // A "message" that is text wins over everything, even when it is empty or there is no
        // network. Otherwise status 0 gives the no-internet text, and any other status gives the
        // caller's words plus the code.
        QTest::newRow("su message") << 429 << J("{'message':'Espera un poco'}") << "Espera un poco";
        QTest::newRow("message vacío") << 500 << J("{'message':''}") << "";
        // A number is not accepted as a message, so the text built from the status is used.
        QTest::newRow("message no texto") << 500 << J("{'message':5}") << "No se pudo (código 500).";
        QTest::newRow("sin red") << 0 << J("{}") << "Sin internet: este tema no está bajado.";
        QTest::newRow("sin red con message") << 0 << J("{'message':'Otra cosa'}") << "Otra cosa";
        QTest::newRow("401") << 401 << J("{}") << "No se pudo (código 401).";
    }
    void mensaje()
    {
        QFETCH(int, estado);
        QFETCH(QByteArray, respuesta);
        QFETCH(QString, esperado);
        // The last argument is the start of the sentence: "No se pudo" with status 500 becomes "No
        // se pudo (código 500).".
        QCOMPARE(AreaDJs::mensaje(estado, objeto(respuesta), QStringLiteral("No se pudo")), esperado);
    }

    // Each operation's route and exact fields; the routes of everything it sends, in order.
    void operaciones_data()
    {
        // `rutas` lists everything the operation sends, follow-ups included; `campos` describes
        // only the first request.
        QTest::addColumn<QString>("op");
        QTest::addColumn<QStringList>("rutas");
        QTest::addColumn<QStringList>("campos");
        QTest::newRow("cargarYo") << "yo" << QStringList{QStringLiteral("yo")} << prueba::textos({"v=1"});
        QTest::newRow("guardarPerfil") << "guardar" << QStringList{QStringLiteral("yo/guardar")}
                                       << prueba::textos({"datos={\"bio\":\"Hola\",\"generos\":[\"salsa\"],\"n\":2}", "v=1"});
        QTest::newRow("compartir") << "compartir" << QStringList{QStringLiteral("compartir")}
                                   << prueba::textos({"id=P", "compartida=1", "v=1"});
        QTest::newRow("dejar de compartir") << "compartirNo" << QStringList{QStringLiteral("compartir")}
                                            << prueba::textos({"id=P", "compartida=0", "v=1"});
        QTest::newRow("solo el orden") << "compartirOrden" << QStringList{QStringLiteral("compartir")}
                                       << prueba::textos({"id=P", "orden_importa=1", "v=1"});
        QTest::newRow("cargarSeguidas") << "seguidas" << QStringList{QStringLiteral("playlists-seguidas")} << prueba::textos({"v=1"});
        // The feed covers the last 30 days.
        QTest::newRow("cargarFeed") << "feed" << QStringList{QStringLiteral("feed")} << prueba::textos({"dias=30", "v=1"});
        QTest::newRow("descubrir") << "descubrir" << QStringList{QStringLiteral("descubrir")}
                                   << prueba::textos({"genero=salsa", "q=dj ana", "v=1"});
        QTest::newRow("descubrir por país") << "descubrirPais" << QStringList{QStringLiteral("descubrir")}
                                            << prueba::textos({"pais=CL", "region=8", "v=1"});
        QTest::newRow("todosLosDJs") << "todos" << QStringList{QStringLiteral("descubrir")} << prueba::textos({"v=1"});
        // Following a DJ changes what the feed holds, so the model asks for the feed again after
        // the service agrees.
        QTest::newRow("seguirDJ, y el feed") << "seguirDJ" << prueba::textos({"seguir", "feed"})
                                             << prueba::textos({"dj=ana", "seguir=1", "v=1"});
        // Playlist 7 is unfollowed here, hence seguir=0, and the followed list is loaded again
        // afterwards.
        QTest::newRow("seguirPlaylist, y las seguidas") << "seguirPlaylist" << prueba::textos({"playlist/seguir", "playlists-seguidas"})
                                                        << prueba::textos({"id=7", "seguir=0", "v=1"});
        QTest::newRow("perfilDe") << "perfil" << QStringList{QStringLiteral("perfil")} << prueba::textos({"dj=12", "v=1"});
        QTest::newRow("playlist") << "playlist" << QStringList{QStringLiteral("playlist")} << prueba::textos({"id=9", "v=1"});
        QTest::newRow("gustaPlaylist") << "gusta" << QStringList{QStringLiteral("playlist/megusta")}
                                       << prueba::textos({"id=9", "megusta=1", "v=1"});
        QTest::newRow("copiar") << "copiar" << QStringList{QStringLiteral("playlist/copiar")} << prueba::textos({"id=9", "v=1"});
        QTest::newRow("reportar") << "reportar" << QStringList{QStringLiteral("reportar")}
                                  << prueba::textos({"tipo=playlist", "id=9", "motivo=spam", "texto=", "v=1"});
    }
    void operaciones()
    {
        QFETCH(QString, op);
        QFETCH(QStringList, rutas);
        QFETCH(QStringList, campos);
        QVERIFY(correr(op));
        // Polled, so a follow-up request that reaches the service slightly later is still counted.
        QTRY_COMPARE(m_djs->orden(), rutas);
        // value(0) gives a blank request when none arrived, so the comparison below fails cleanly
        // instead of reading past the end.
        const PeticionRecibida p = m_djs->pedidas(rutas.first()).value(0);
        QCOMPARE(camposDe(p), campos);
        QCOMPARE(p.consulta.queryItemValue(QStringLiteral("access_token")), QStringLiteral("a"));
    }

    // --- What the model makes of each answer ---------------------------------------------------

    void casos_data()
    {
        // `previo` names an operation run first to leave a state behind, or is empty. `aspecto` is
        // what mirar reads after `op`.
        QTest::addColumn<QString>("previo");
        QTest::addColumn<QByteArray>("respuestas");
        QTest::addColumn<QString>("op");
        QTest::addColumn<QString>("aspecto");
        QTest::addColumn<QString>("esperado");

        // The member's own profile.
        const QByteArray yoTope = J("{'yo':[{'c':{'tope':70,'compartidas':3,'perfil':{'activo':true},'playlists':[{'id':'P'}]}},{'c':{}}]}");
        QTest::newRow("yo sin tope: 50") << "yo" << yoTope << "yo" << "tope" << "50";
        QTest::newRow("yo sin compartidas: 0") << "yo" << yoTope << "yo" << "compartidas" << "0";
        QTest::newRow("yo sin perfil: vacío") << "yo" << yoTope << "yo" << "perfil" << "{}";
        QTest::newRow("yo sin playlists: ninguna") << "yo" << yoTope << "yo" << "mias" << "";
        // Numbers written as text are accepted, '70' as 70; text that is not a number falls back
        // to the default of 50.
        QTest::newRow("yo: tope en texto") << "" << J("{'yo':{'c':{'tope':'70'}}}") << "yo" << "tope" << "70";
        QTest::newRow("yo: tope no entero") << "" << J("{'yo':{'c':{'tope':'mucho'}}}") << "yo" << "tope" << "50";
        // A failed load differs from an empty one: the limit stays at 70 and does not return to
        // 50.
        QTest::newRow("yo fallido no cambia nada") << "yo" << J("{'yo':[{'c':{'tope':70}},{'e':500}]}") << "yo" << "tope" << "70";
        // P comes twice; the second entry replaces the first, so its address is u2 and only one P
        // remains.
        QTest::newRow("yo: id repetido, gana el último")
            << "" << J("{'yo':{'c':{'playlists':[{'id':'P','url':'u1'},{'id':'Q'},{'id':'P','url':'u2'}]}}}") << "yo" << "mias"
            << "P:u2:no,Q::no";
        QTest::newRow("perfil activo") << "" << J("{'yo':{'c':{'perfil':{'activo':true}}}}") << "yo" << "activo" << "sí";
        // Only a real boolean turns the profile on; the text '1' does not, though text is accepted
        // for numbers.
        QTest::newRow("perfil activo en texto") << "" << J("{'yo':{'c':{'perfil':{'activo':'1'}}}}") << "yo" << "activo" << "no";
        // The load sets the limit to 70 and the save answers without one, so the limit must return
        // to 50 after saving as well.
        const QByteArray guardar = J("{'yo':{'c':{'tope':70}},'yo/guardar':{'c':{'errores':['Falta la bio']}}}");
        QTest::newRow("guardar sin tope: 50") << "yo" << guardar << "guardar" << "tope" << "50";
        QTest::newRow("guardar: sus problemas") << "yo" << guardar << "guardar" << "resultado" << "Falta la bio";
        // One element that is not text discards the whole list: ['a',3] yields no problems, not
        // just "a".
        QTest::newRow("guardar: problemas que no son textos")
            << "" << J("{'yo/guardar':{'c':{'errores':['a',3]}}}") << "guardar" << "resultado" << "";
        QTest::newRow("guardar fallido") << "" << J("{'yo/guardar':{'e':500}}") << "guardar" << "resultado"
                                         << "No se pudo guardar (código 500).";
        QTest::newRow("guardar lo que no es JSON") << "" << J("{}") << "guardarNaN" << "resultado" << "No se pudo preparar.";
        // With no way to write the profile as JSON, the operation ends with its message and the
        // service receives nothing.
        QTest::newRow("guardar lo que no es JSON: nada sale") << "" << J("{}") << "guardarNaN" << "rutas" << "";

        // Sharing.
        const QByteArray yoP = J("{'yo':{'c':{'compartidas':3,'playlists':[{'id':'P','url':'u'}]}}");
        // Unlike a profile load, a sharing reply without the count keeps the known one, 3, instead
        // of resetting it to 0.
        QTest::newRow("compartir sin compartidas la conserva")
            << "yo" << QByteArray(yoP + ",'compartir':{'c':{'playlist':{'id':'P','compartida':true}}}}").replace('\'', '"')
            << "compartir" << "compartidas" << "3";
        // The playlist in the reply replaces the stored entry with the same id: the address goes
        // from u to v, and it becomes shared.
        QTest::newRow("compartir guarda su playlist")
            << "yo" << QByteArray(yoP + ",'compartir':{'c':{'playlist':{'id':'P','url':'v','compartida':true}}}}").replace('\'', '"')
            << "compartir" << "mias" << "P:v:sí";
        QTest::newRow("compartir con compartidas") << "yo" << QByteArray(yoP + ",'compartir':{'c':{'compartidas':'4'}}}").replace('\'', '"')
                                                   << "compartir" << "compartidas" << "4";
        QTest::newRow("compartir: nota") << "" << J("{}") << "compartir" << "nota" << "Compartida en tu perfil de DJ, en tu orden.";
        QTest::newRow("dejar de compartir: nota") << "" << J("{}") << "compartirNo" << "nota" << "Ya no se comparte.";
        QTest::newRow("solo el orden: sin nota") << "" << J("{}") << "compartirOrden" << "nota" << kNada;
        // Changing the order alone writes no note of its own, but a notice from the service is
        // still shown.
        QTest::newRow("solo el orden, con aviso") << "" << J("{'compartir':{'c':{'aviso':'Ya compartes 50'}}}") << "compartirOrden"
                                                  << "nota" << "Ya compartes 50";
        // An empty notice counts as none, so the usual note appears. An empty error message
        // behaves differently and is shown as it is.
        QTest::newRow("aviso vacío: la nota de siempre") << "" << J("{'compartir':{'c':{'aviso':''}}}") << "compartir" << "nota"
                                                         << "Compartida en tu perfil de DJ, en tu orden.";
        QTest::newRow("compartir refusado: su message")
            << "yo" << QByteArray(yoP + ",'compartir':{'e':403,'c':{'message':'Llegaste al tope'}}}").replace('\'', '"')
            << "compartir" << "aviso" << "Llegaste al tope";
        // The refused reply carries a playlist and a count on purpose; neither may be applied, so
        // P keeps the address u.
        QTest::newRow("compartir refusado: nada cambia")
            << "yo" << QByteArray(yoP + ",'compartir':{'e':403,'c':{'playlist':{'id':'P','url':'v'},'compartidas':9}}}").replace('\'', '"')
            << "compartir" << "mias" << "P:u:no";
        QTest::newRow("compartir sin red") << "" << J("{'compartir':{'x':true}}") << "compartir" << "aviso"
                                           << "Sin internet: este tema no está bajado.";

        // Followed playlists and the feed.
        QTest::newRow("ya_no ['7'] quita la 7")
            << "" << J("{'playlists-seguidas':{'c':{'playlists':[{'id':7},{'id':8}],'ya_no':['7']}}}") << "seguidas" << "seguidas" << "8";
        // 'x' is skipped without spoiling the rest, and 8.0 counts as 8, so only playlist 7
        // remains.
        QTest::newRow("ya_no: lo que no es número se salta")
            << "" << J("{'playlists-seguidas':{'c':{'playlists':[{'id':7},{'id':8}],'ya_no':['x',8.0]}}}") << "seguidas"
            << "seguidas" << "7";
        QTest::newRow("seguidas fallidas no cambian")
            << "seguidas" << J("{'playlists-seguidas':[{'c':{'playlists':[{'id':7}]}},{'e':500}]}") << "seguidas" << "seguidas" << "7";
        QTest::newRow("seguidas fallidas: sin respuesta") << "" << J("{'playlists-seguidas':{'e':500}}") << "seguidas" << "resultado"
                                                          << "no";
        QTest::newRow("seguidas: respuesta") << "" << J("{}") << "seguidas" << "resultado" << "sí";
        // A night's id is made from its code and its start, s1 and 5 giving "s1-5". The count sent
        // as the text '2' reads as 2.
        QTest::newRow("feed") << "" << J("{'feed':{'c':{'playlists':[{'id':3,'feed':'nueva'}],'noches':[{'codigo':'s1','ini':5}],'sigo':'2'}}}")
                              << "feed" << "feed" << "3;s1-5;2";
        // An empty successful feed resets the count to 0; the failed one in the next row leaves it
        // at 2.
        QTest::newRow("feed sin sigo: 0") << "feed" << J("{'feed':[{'c':{'sigo':2}},{'c':{}}]}") << "feed" << "feed" << ";;0";
        QTest::newRow("feed fallido no cambia") << "feed" << J("{'feed':[{'c':{'sigo':2}},{'e':500}]}") << "feed" << "feed" << ";;2";

        // The directory.
        QTest::newRow("descubrir llena todo")
            << "" << J("{'descubrir':{'c':{'djs':[{'id':1}],'destacados':[{'id':2}],'curadores':[{'id':3}],'playlists':[{'id':4}],"
                       "'playlists_tipo':'mes','filtros':{'generos':[{'clave':'salsa'}]}}}}")
            << "descubrir" << "directorio" << "1;2;3;4;mes;salsa";
        // The type is not carried over from the earlier query: "mes" returns to "semana" when the
        // reply does not give one.
        QTest::newRow("sin playlists_tipo: semana") << "descubrir" << J("{'descubrir':[{'c':{'playlists_tipo':'mes'}},{'c':{}}]}")
                                                    << "descubrir" << "plsTipo" << "semana";
        QTest::newRow("descubrir fallido conserva las listas")
            << "descubrir" << J("{'descubrir':[{'c':{'djs':[{'id':1}]}},{'e':500}]}") << "descubrir" << "djs" << "1";
        // The loading mark must go down after a failure too, or the directory would seem to load
        // forever.
        QTest::newRow("descubrir fallido termina") << "" << J("{'descubrir':{'e':500}}") << "descubrir" << "cargando" << "no";
        // Chile has no "djs" and takes its number from "n". Puerto Rico comes first because 10 is
        // more than 4, although "CL" precedes it in the reply.
        QTest::newRow("país sin djs, con n 4") << "" << J("{'descubrir':{'c':{'filtros':{'paises':{'CL':{'n':4},'PR':{'djs':10}}}}}}")
                                               << "descubrir" << "paises" << "PR:10,CL:4";
        QTest::newRow("todosLosDJs") << "" << J("{'descubrir':{'c':{'djs':[{'id':5},{'id':6}]}}}") << "todos" << "resultado" << "5,6";
        // The list is returned to whoever asked, and the published directory stays as it was.
        QTest::newRow("todosLosDJs no publica") << "" << J("{'descubrir':{'c':{'djs':[{'id':5}]}}}") << "todos" << "djs" << "";
        QTest::newRow("todosLosDJs fallido: nada") << "" << J("{'descubrir':{'e':500}}") << "todos" << "resultado" << kNada;

        // Following.
        QTest::newRow("seguirDJ sin siguiendo: nada") << "" << J("{'seguir':{'c':{}}}") << "seguirDJ" << "resultado" << kNada;
        QTest::newRow("seguirDJ sin siguiendo: el feed se recarga") << "" << J("{'seguir':{'c':{}}}") << "seguirDJ" << "rutas"
                                                                    << "seguir,feed";
        QTest::newRow("seguirDJ siguiendo") << "" << J("{'seguir':{'c':{'siguiendo':true}}}") << "seguirDJ" << "resultado" << "sí";
        // The text '1' is not taken for true: the answer is unknown, neither yes nor no.
        QTest::newRow("seguirDJ: siguiendo en texto") << "" << J("{'seguir':{'c':{'siguiendo':'1'}}}") << "seguirDJ" << "resultado"
                                                      << kNada;
        QTest::newRow("seguirDJ fallido: aviso") << "" << J("{'seguir':{'e':500}}") << "seguirDJ" << "aviso" << "No se pudo seguir (código 500).";
        // After a refusal there is nothing new to fetch, so the only request is the one to follow.
        QTest::newRow("seguirDJ fallido: sin feed") << "" << J("{'seguir':{'e':500}}") << "seguirDJ" << "rutas" << "seguir";
        QTest::newRow("seguirPlaylist") << "" << J("{'playlist/seguir':{'c':{'siguiendo':false}},'playlists-seguidas':{'c':{'playlists':[{'id':8}]}}}")
                                        << "seguirPlaylist" << "resultado" << "no";
        QTest::newRow("seguirPlaylist fallido: aviso") << "" << J("{'playlist/seguir':{'e':500}}") << "seguirPlaylist" << "aviso"
                                                       << "No se pudo seguir la playlist (código 500).";
        QTest::newRow("seguirPlaylist fallido: sin recarga") << "" << J("{'playlist/seguir':{'e':500}}") << "seguirPlaylist" << "rutas"
                                                             << "playlist/seguir";

        // One DJ, one playlist, likes, copies and reports.
        QTest::newRow("perfil") << "" << J("{'perfil':{'c':{'dj':{'id':3}}}}") << "perfil" << "resultado" << "dj:{\"id\":3}";
        // A 404 has its own fixed sentence, and the service's message is ignored; with a 500, two
        // rows below, the message is used.
        QTest::newRow("perfil 404 con message") << "" << J("{'perfil':{'e':404,'c':{'message':'No existe'}}}") << "perfil" << "resultado"
                                                << "error:Ese DJ no tiene su perfil activo.";
        // Status 200 is not enough: "dj" must be an object. Here it is text, so an error with code
        // 200 results.
        QTest::newRow("perfil 200 sin dj") << "" << J("{'perfil':{'c':{'dj':'ana'}}}") << "perfil" << "resultado"
                                           << "error:No se pudo abrir el perfil (código 200).";
        QTest::newRow("perfil 500 con message") << "" << J("{'perfil':{'e':500,'c':{'message':'Caído'}}}") << "perfil" << "resultado"
                                                << "error:Caído";
        QTest::newRow("perfil sin red") << "" << J("{'perfil':{'x':true}}") << "perfil" << "resultado"
                                        << "error:Sin internet: este tema no está bajado.";
        QTest::newRow("playlist") << "" << J("{'playlist':{'c':{'playlist':{'id':9,'nombre':'Boda','temas':[]}}}}") << "playlist"
                                  << "resultado" << "playlist:9:Boda:0";
        QTest::newRow("playlist 404") << "" << J("{'playlist':{'e':404,'c':{'message':'Borrada'}}}") << "playlist" << "resultado"
                                      << "error:Esa playlist ya no se comparte.";
        // As with the profile, a successful status without the expected object is reported as an
        // error.
        QTest::newRow("playlist 200 sin objeto") << "" << J("{'playlist':{'c':{}}}") << "playlist" << "resultado"
                                                 << "error:No se pudo abrir la playlist (código 200).";
        QTest::newRow("playlist sin red") << "" << J("{'playlist':{'x':true}}") << "playlist" << "resultado"
                                          << "error:Sin internet: este tema no está bajado.";
        // The like accepts a boolean or a number, so 1 means yes, while the text '1' gives no
        // answer.
        QTest::newRow("me_gusta '1' en texto: nada") << "" << J("{'playlist/megusta':{'c':{'me_gusta':'1'}}}") << "gusta" << "resultado" << kNada;
        QTest::newRow("me_gusta 1: sí") << "" << J("{'playlist/megusta':{'c':{'me_gusta':1}}}") << "gusta" << "resultado" << "sí";
        QTest::newRow("me_gusta false") << "" << J("{'playlist/megusta':{'c':{'me_gusta':false}}}") << "gusta" << "resultado" << "no";
        QTest::newRow("me gusta sin nota") << "" << J("{'playlist/megusta':{'c':{'me_gusta':true}}}") << "gusta" << "nota" << kNada;
        QTest::newRow("me gusta fallido") << "" << J("{'playlist/megusta':{'e':500}}") << "gusta" << "aviso" << "No se pudo (código 500).";
        // An empty message from the service wins over the built sentence, so a warning with no
        // words is written; "∅" here would mean that none was.
        QTest::newRow("message vacío: aviso vacío") << "" << J("{'playlist/megusta':{'e':500,'c':{'message':''}}}") << "gusta" << "aviso" << "";
        QTest::newRow("me gusta sin red") << "" << J("{'playlist/megusta':{'x':true}}") << "gusta" << "aviso"
                                          << "Sin internet: este tema no está bajado.";
        QTest::newRow("copiar refusado") << "" << J("{'playlist/copiar':{'e':500}}") << "copiar" << "resultado" << "no";
        QTest::newRow("copiar refusado: aviso") << "" << J("{'playlist/copiar':{'e':500}}") << "copiar" << "aviso"
                                                << "No se pudo guardar la copia (código 500).";
        QTest::newRow("copiar sin red") << "" << J("{'playlist/copiar':{'x':true}}") << "copiar" << "aviso"
                                        << "Sin internet: este tema no está bajado.";
        // The reply describes no copy, so the note uses the name and the DJ of the playlist that
        // was passed in, Boda and Ana.
        QTest::newRow("copiar sin objeto: su nombre y su DJ") << "" << J("{}") << "copiar" << "nota"
                                                              << "«Boda» guardada en Mis playlists, en el orden de Ana. No se bajó nada.";
        // With no id for the copy there is nowhere to go, and the member stays in the same
        // section.
        QTest::newRow("copiar sin objeto: aquí mismo") << "" << J("{}") << "copiar" << "seccion" << kNada;
        QTest::newRow("reportar con message") << "" << J("{'reportar':{'c':{'message':'Recibido'}}}") << "reportar" << "nota" << "Recibido";
        QTest::newRow("reportar sin message") << "" << J("{}") << "reportar" << "nota" << "Gracias: lo revisamos.";
        QTest::newRow("reportar fallido") << "" << J("{'reportar':{'e':500}}") << "reportar" << "aviso"
                                          << "No se pudo mandar el aviso (código 500).";
    }
    void casos()
    {
        QFETCH(QString, previo);
        QFETCH(QByteArray, respuestas);
        QFETCH(QString, op);
        QFETCH(QString, aspecto);
        QFETCH(QString, esperado);
        preparar(respuestas);
        // The preliminary operation uses up the first queued reply of its route, which leaves the
        // second for the one under test.
        if (!previo.isEmpty())
            QVERIFY(correr(previo));
        // Needed between the two runs: the notes and routes of the preliminary one would otherwise
        // be read as results.
        olvidar();
        const std::optional<QString> r = correr(op);
        QVERIFY(r);
        // Polled because a reload or a message may come after the operation itself has ended.
        QTRY_COMPARE(mirar(aspecto, *r), esperado);
    }

    // Following a playlist must not end before the reloaded list is in place, so a caller can read
    // seguidas() as soon as it has the result.
    void seguirPlaylistEsperaLasSeguidas()
    {
        m_djs->responder(QStringLiteral("playlist/seguir"), RespuestaFalsa::json(objeto(J("{'siguiendo':true}"))));
        RespuestaFalsa lista = RespuestaFalsa::json(objeto(J("{'playlists':[{'id':7,'nombre':'Boda'}]}")));
        lista.retener = true;
        m_djs->encolar(QStringLiteral("playlists-seguidas"), lista);
        // The outer optional is filled when the operation ends, and the inner one is its result.
        // It is shared with the continuation, which may still run after a failed check has left
        // this function.
        auto hecho = std::make_shared<std::optional<std::optional<bool>>>();
        auto tarea = area().seguirPlaylist(7, true);
        auto t = tarea.then([hecho](std::optional<bool> r) { *hecho = r; });
        QTRY_COMPARE(m_servicio.retenidas(), 1);
        // Gives an operation that ends too early time to show itself before the next check says it
        // has not.
        QTest::qWait(50);
        QVERIFY(!hecho->has_value());
        QVERIFY(area().seguidas().isEmpty());
        m_servicio.soltarRetenidas();
        QTRY_VERIFY(hecho->has_value());
        QCOMPARE(**hecho, std::optional<bool>(true));
        QCOMPARE(ids(area().seguidas()), QStringLiteral("7"));
    }

    // The service cannot share a playlist it does not have yet, so a pending one is uploaded
    // before the request to share it.
    void compartirSincronizaAntes_data()
    {
        QTest::addColumn<bool>("pendiente");
        QTest::addColumn<QStringList>("rutas");
        QTest::newRow("pendiente: sube antes") << true
                                               << prueba::textos({"/app/mis-playlists", "/app/mis-playlists/guardar", "/app/djs/compartir"});
        QTest::newRow("al día: directo") << false << prueba::textos({"/app/djs/compartir"});
    }
    void compartirSincronizaAntes()
    {
        QFETCH(bool, pendiente);
        QFETCH(QStringList, rutas);
        // A playlist made here is pending until the service has it.
        QString id = QStringLiteral("SUELTA");
        if (pendiente) {
            id = m_b->mis->crear(QStringLiteral("Boda"), prueba::temas({QStringLiteral("1")})).id;
            QVERIFY(m_b->mis->playlist(id)->pendiente);
        }
        // Called after the playlist is made, so that only the requests caused by sharing are
        // compared.
        olvidar();
        QVERIFY(prueba::terminar(area().compartir(id, true, std::nullopt)));
        // Read from the service itself, since the sync uses the playlists' routes and not the
        // community's. The common base is cut off, leaving paths such as "/app/djs/compartir".
        QStringList vistas;
        for (const PeticionRecibida& p : m_servicio.recibidas())
            vistas << p.ruta.mid(ServicioDJsFalso::kBase.size());
        QCOMPARE(vistas, rutas);
        QCOMPARE(m_djs->pedidas(QStringLiteral("compartir")).value(0).campo(QStringLiteral("id")), id);
    }

    void copiar_data()
    {
        QTest::addColumn<QByteArray>("respuesta");
        QTest::addColumn<QString>("seccion");
        QTest::addColumn<QString>("nota");
        QTest::newRow("abre la copia") << J("{'playlist':{'id':'C1','nombre':'Boda (copia)'}}") << "mi:C1"
                                       << "«Boda (copia)» guardada en Mis playlists, en el orden de Ana. No se bajó nada.";
        // The reply names C9, but the sync brings only C1. A copy that is not here cannot be
        // opened, so the section stays and the note is still written.
        QTest::newRow("copia que no llegó") << J("{'playlist':{'id':'C9','nombre':'Otra'}}") << kNada
                                            << "«Otra» guardada en Mis playlists, en el orden de Ana. No se bajó nada.";
        // An id sent as a number is not used to open the copy, while the name beside it still
        // serves for the note.
        QTest::newRow("id que no es texto") << J("{'playlist':{'id':1,'nombre':'Boda (copia)'}}") << kNada
                                            << "«Boda (copia)» guardada en Mis playlists, en el orden de Ana. No se bajó nada.";
    }
    void copiar()
    {
        QFETCH(QByteArray, respuesta);
        QFETCH(QString, seccion);
        QFETCH(QString, nota);
        // The service keeps the copy among the member's playlists; only a sync brings it here.
        m_b->web.poner(ServicioPlaylistsFalso::playlist(QStringLiteral("C1"), QStringLiteral("Boda (copia)"), 5000));
        m_djs->responder(QStringLiteral("playlist/copiar"), RespuestaFalsa::json(objeto(respuesta)));
        // Confirms the starting point: if C1 were already here, finding it later would not prove
        // that copying synced the playlists.
        QVERIFY(!m_b->mis->playlist(QStringLiteral("C1")));
        // Requests, section changes and notes go into one list, because the case checks their
        // order relative to each other.
        QStringList hechos;
        connect(&m_servicio, &ServicioFalso::recibida, this,
                [&hechos](const PeticionRecibida& p) { hechos << p.ruta.mid(ServicioDJsFalso::kBase.size()); });
        connect(&m_b->c.nav, &Navegacion::seccionChanged, this, [&hechos] { hechos << QStringLiteral("sección"); });
        connect(&m_b->c.nucleo.avisos, &Avisos::notaEscrita, this, [&hechos] { hechos << QStringLiteral("nota"); });

        const auto tomada = prueba::terminar(area().copiar(compartida()));
        // The handlers hold a reference to `hechos`, a local, while their senders outlive this
        // function, so they are disconnected as soon as the operation ends.
        disconnect(&m_servicio, nullptr, this, nullptr);
        disconnect(&m_b->c.nav, nullptr, this, nullptr);
        disconnect(&m_b->c.nucleo.avisos, nullptr, this, nullptr);
        QCOMPARE(tomada, std::optional<bool>(true));
        // The sync brings C1 in every row, also in those where the reply does not lead to it.
        QVERIFY(m_b->mis->playlist(QStringLiteral("C1")));
        QCOMPARE(mirar(QStringLiteral("seccion"), {}), seccion);
        QCOMPARE(mirar(QStringLiteral("nota"), {}), nota);
        // The copy is asked for, the playlists synced, then the copy opened and the note shown.
        QCOMPARE(hechos.value(0), QStringLiteral("/app/djs/playlist/copiar"));
        QCOMPARE(hechos.value(1), QStringLiteral("/app/mis-playlists"));
        // The note comes last. When the copy is opened, the change of section is the entry just
        // before it, so the member reads the note in the new place.
        QCOMPARE(hechos.last(), QStringLiteral("nota"));
        QCOMPARE(hechos.contains(QStringLiteral("sección")), seccion != kNada);
        if (seccion != kNada)
            QCOMPARE(hechos.at(hechos.size() - 2), QStringLiteral("sección"));
    }

    // --- Sign-out and answers out of order ----------------------------------------------------

    void salidaBorraTodo()
    {
        // Fills every value checked below, so that clearing them is visible. The feed and the
        // directory each have a second reply, which is held and would bring new data after
        // sign-out.
        preparar(J("{'yo':{'c':{'perfil':{'bio':'Soy Ana','activo':true},'playlists':[{'id':'P','compartida':true}],'compartidas':1,'tope':70}},"
                   "'playlists-seguidas':{'c':{'playlists':[{'id':7,'nombre':'Boda','orden_importa':true,'dj':{'nombre':'Ana','foto':'a.png'}}]}},"
                   "'feed':[{'c':{'playlists':[{'id':3}],'noches':[{'codigo':'s1'}],'sigo':2}},{'r':true,'c':{'sigo':5}}],"
                   "'descubrir':[{'c':{'djs':[{'id':1}],'destacados':[{'id':2}],'curadores':[{'id':3}],'playlists':[{'id':4}],"
                   "'playlists_tipo':'mes','filtros':{'generos':[{'clave':'salsa'}],'paises':{'CL':{'n':1}}}}},{'r':true,'c':{'djs':[{'id':9}]}}]}"));
        for (const char* op : {"yo", "seguidas", "feed", "descubrir"})
            QVERIFY(correr(QString::fromLatin1(op)));
        // The shared state keeps id, name, DJ, picture and whether the order matters; it has to be
        // emptied at sign-out along with the model.
        QCOMPARE(m_b->c.nucleo.estado.seguidas(),
                 (QList<PlaylistSeguida>{{7, QStringLiteral("Boda"), QStringLiteral("Ana"), QStringLiteral("a.png"), true}}));
        QCOMPARE(mirar(QStringLiteral("activo"), {}), QStringLiteral("sí"));

        // Asked for by this member, answered after they left.
        auto feed = area().cargarFeed();
        auto directorio = area().descubrir({}, {}, {}, {});
        // Both requests must have reached the service before signing out; otherwise nothing would
        // arrive late.
        QTRY_COMPARE(m_servicio.retenidas(), 2);
        QVERIFY(area().cargando());
        // The spies start after the loads, so they count only the signals from signing out:
        // exactly one each.
        QSignalSpy yo(&area(), &AreaDJs::yoChanged);
        QSignalSpy seguidas(&area(), &AreaDJs::seguidasChanged);
        m_b->c.cuenta.salir();
        QCOMPARE(yo.size(), 1);
        QCOMPARE(seguidas.size(), 1);
        // Looks at each published value and at the shared state. It runs once just after sign-out
        // and again once the late replies are in.
        const auto vacio = [this] {
            const AreaDJs& a = area();
            return a.perfil().isEmpty() && a.mias().isEmpty() && a.compartidas() == 0 && a.tope() == AreaDJs::kTope
                   && a.seguidas().isEmpty() && a.feedPls().isEmpty() && a.feedNoches().isEmpty() && a.sigo() == 0
                   && a.djs().isEmpty() && a.destacados().isEmpty() && a.curadores().isEmpty() && a.plsSemana().isEmpty()
                   && a.plsTipo() == u"semana" && a.generos().isEmpty() && a.paises().isEmpty() && !a.cargando()
                   && !a.perfilActivo() && m_b->c.nucleo.estado.seguidas().isEmpty();
        };
        QVERIFY(vacio());
        // These replies carry a count of 5 and DJ 9. If the model applied them, the second check
        // would find another session's data.
        m_servicio.soltarRetenidas();
        // Dropping a late answer must not leave its task hanging: whoever awaits it still gets an
        // end.
        QVERIFY(prueba::terminar(std::move(feed)));
        QVERIFY(prueba::terminar(std::move(directorio)));
        QVERIFY(vacio());
    }

    void fuera_data()
    {
        QTest::addColumn<QString>("op");
        QTest::addColumn<QString>("resultado");
        QTest::addColumn<QString>("aviso");
        // Signed out, operations end with code 401 without contacting the service. The member's
        // actions give a warning; opening a profile returns the error to its caller, and loading
        // the followed list just says "no".
        QTest::newRow("me gusta") << "gusta" << kNada << "No se pudo (código 401).";
        QTest::newRow("copiar, sin sincronizar") << "copiar" << "no" << "No se pudo guardar la copia (código 401).";
        QTest::newRow("seguir") << "seguirDJ" << kNada << "No se pudo seguir (código 401).";
        QTest::newRow("seguir playlist") << "seguirPlaylist" << kNada << "No se pudo seguir la playlist (código 401).";
        QTest::newRow("compartir") << "compartir" << "" << "No se pudo compartir (código 401).";
        QTest::newRow("reportar") << "reportar" << "" << "No se pudo mandar el aviso (código 401).";
        QTest::newRow("perfil") << "perfil" << "error:No se pudo abrir el perfil (código 401)." << kNada;
        QTest::newRow("seguidas") << "seguidas" << "no" << kNada;
    }
    void fuera()
    {
        QFETCH(QString, op);
        QFETCH(QString, resultado);
        QFETCH(QString, aviso);
        m_b->c.cuenta.salir();
        // Comes after signing out, so whatever leaving itself sent or wrote is not counted.
        olvidar();
        const std::optional<QString> r = correr(op);
        QVERIFY(r);
        QCOMPARE(*r, resultado);
        QCOMPARE(mirar(QStringLiteral("aviso"), {}), aviso);
        // Nothing left for the service, not even the playlists' sync.
        QTest::qWait(20);
        QCOMPARE(m_servicio.recibidas().size(), 0);
    }

    // Two queries of the same kind overlap. Whichever reply arrives last, the query asked last
    // decides what is published.
    void laMasNuevaGana_data()
    {
        QTest::addColumn<QString>("op");
        QTest::addColumn<QString>("ruta");
        QTest::addColumn<QString>("aspecto");
        QTest::addColumn<QByteArray>("vieja");
        QTest::addColumn<QByteArray>("nueva");
        // False: the newer reply arrives first and the older one late. True: the older arrives
        // first, while the newer is still held.
        QTest::addColumn<bool>("nuevaTarde");
        const QByteArray djs1 = J("{'djs':[{'id':1}]}");
        const QByteArray djs2 = J("{'djs':[{'id':2}]}");
        const QByteArray pls1 = J("{'playlists':[{'id':1}]}");
        const QByteArray pls2 = J("{'playlists':[{'id':2}]}");
        QTest::newRow("directorio, la vieja tarde") << "descubrir" << "descubrir" << "djs" << djs1 << djs2 << false;
        QTest::newRow("directorio, la nueva tarde") << "descubrir" << "descubrir" << "djs" << djs1 << djs2 << true;
        QTest::newRow("feed, la vieja tarde") << "feed" << "feed" << "feed" << pls1 << pls2 << false;
        QTest::newRow("feed, la nueva tarde") << "feed" << "feed" << "feed" << pls1 << pls2 << true;
        QTest::newRow("seguidas, la vieja tarde") << "seguidas" << "playlists-seguidas" << "seguidas" << pls1 << pls2 << false;
        QTest::newRow("seguidas, la nueva tarde") << "seguidas" << "playlists-seguidas" << "seguidas" << pls1 << pls2 << true;
    }
    void laMasNuevaGana()
    {
        QFETCH(QString, op);
        QFETCH(QString, ruta);
        QFETCH(QString, aspecto);
        QFETCH(QByteArray, vieja);
        QFETCH(QByteArray, nueva);
        QFETCH(bool, nuevaTarde);
        RespuestaFalsa r1 = RespuestaFalsa::json(objeto(vieja));
        RespuestaFalsa r2 = RespuestaFalsa::json(objeto(nueva));
        // The first reply is always held, so the second query starts while the first is running;
        // the second is held only when it has to arrive late.
        r1.retener = true;
        r2.retener = nuevaTarde;
        m_djs->encolar(ruta, r1);
        m_djs->encolar(ruta, r2);
        // Gives the three operations one return type, so the rest of the test is the same for all.
        const auto lanzar = [this, &op]() -> QCoro::Task<> {
            if (op == u"descubrir")
                return area().descubrir({}, {}, {}, {});
            if (op == u"feed")
                return area().cargarFeed();
            // Loading the followed list returns a value, so it is wrapped in a coroutine that
            // drops it. The model is passed as a parameter because the inner lambda is a
            // temporary: a capture would be gone when the coroutine resumes.
            return [](AreaDJs& a) -> QCoro::Task<> { co_await a.cargarSeguidas(); }(area());
        };
        auto primera = lanzar();
        // The first request must be in the service before the second leaves, or the queued replies
        // could be matched the wrong way round.
        QTRY_COMPARE(m_servicio.retenidas(), 1);
        auto segunda = lanzar();
        const QString antes = mirar(aspecto, {});
        if (nuevaTarde) {
            QTRY_COMPARE(m_servicio.retenidas(), 2);
            // Releases a single reply, that of the first query, and keeps the newer one held.
            m_servicio.soltarRetenidas(1);
            QVERIFY(prueba::terminar(std::move(primera)));
            // The older answer is dropped; the newer query still runs.
            QCOMPARE(mirar(aspecto, {}), antes);
            // Only directory queries raise the loading mark. It must stay up here, since the end
            // of an outdated query does not end the current one.
            QCOMPARE(mirar(QStringLiteral("cargando"), {}), si(op == u"descubrir"));
            m_servicio.soltarRetenidas();
            QVERIFY(prueba::terminar(std::move(segunda)));
        } else {
            // The newer query ends with its data in place; the older reply released next must not
            // overwrite it.
            QVERIFY(prueba::terminar(std::move(segunda)));
            m_servicio.soltarRetenidas();
            QVERIFY(prueba::terminar(std::move(primera)));
        }
        // The feed is read as three parts, so playlist 2 with no nights and no count is "2;;0";
        // the other two aspects are plain ids.
        const QString esperado = aspecto == u"feed" ? QStringLiteral("2;;0") : QStringLiteral("2");
        QCOMPARE(mirar(aspecto, {}), esperado);
        QCOMPARE(mirar(QStringLiteral("cargando"), {}), QStringLiteral("no"));
    }

    void todosLosDJsNoTocaElDirectorio()
    {
        // While a directory query runs, the unfiltered list leaves it loading and its lists alone.
        RespuestaFalsa r = RespuestaFalsa::json(objeto(J("{'djs':[{'id':1}]}")));
        r.retener = true;
        // The held reply goes to the filtered query and the next one to the unfiltered list, in
        // the order they are asked.
        m_djs->encolar(QStringLiteral("descubrir"), r);
        m_djs->encolar(QStringLiteral("descubrir"), RespuestaFalsa::json(objeto(J("{'djs':[{'id':5}]}"))));
        auto consulta = area().descubrir({}, {}, {}, QStringLiteral("ana"));
        QTRY_COMPARE(m_servicio.retenidas(), 1);
        // Created once the query is running, so any signal it counts would come from the
        // unfiltered list.
        QSignalSpy cargando(&area(), &AreaDJs::cargandoChanged);
        QCOMPARE(correr(QStringLiteral("todos")), std::optional<QString>(QStringLiteral("5")));
        QVERIFY(area().cargando());
        QVERIFY(area().djs().isEmpty());
        QCOMPARE(cargando.size(), 0);
        m_servicio.soltarRetenidas();
        QVERIFY(prueba::terminar(std::move(consulta)));
        // The running query was not taken as outdated by the other request: its own answer, DJ 1,
        // is still published.
        QCOMPARE(ids(area().djs()), QStringLiteral("1"));
        QVERIFY(!area().cargando());
    }
};

// The test class is declared in a .cpp, so its generated moc code is included below, after the
// class.
VRLN_TEST_MAIN(TstAreaDJs)
#include "tst_areadjs.moc"
