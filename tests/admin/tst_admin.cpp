/*
 * Runs the staff model against a fake HTTP service while the test itself moves the clock. One
 * service lives for the whole run, and each test, or each data row of one, gets its own BancoAdmin
 * with a signed-in account and a fresh model. A test puts the fake's answers in place, drives the
 * model, then compares its state, the shared access flag and badges, the open section and the
 * routes the fake received. Answers must be in place before the call that asks for them, and a
 * running poll must be back in its wait before the clock moves. The first tests only feed JSON to
 * the adm helpers.
 */
#include "admin/admin.h"
#include "admin/ayudasadm.h"
#include "admin/cargaadm.h"
#include "app/accesoadmin.h"
#include "app/estadovecinos.h"
#include "app/navegacion.h"

#include "banco_admin.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QLocale>
#include <QSignalSpy>
#include <QTest>

#include <cmath>
#include <memory>
#include <optional>

using namespace std::chrono_literals;

// Test data cells travel as QVariant, so the optional column of entero_data needs its type known
// to the meta-type system.
Q_DECLARE_METATYPE(std::optional<qint64>)

using namespace Qt::StringLiterals;

namespace {

// A JSON value written as JSON ("missing" for none).
QJsonValue valor(const char* json)
{
    // The word is caught before parsing because it is not JSON. Undefined differs from the Null
    // that "null" gives, and the helpers are tried with both.
    if (QByteArray(json) == "missing")
        return QJsonValue(QJsonValue::Undefined);
    // QJsonDocument wants an array or object at the top, so a bare 7 is parsed as [7] and taken
    // out at index 0. A row whose text does not parse yields an empty array, whose at(0) is
    // Undefined: a typo there would silently act like "missing".
    return QJsonDocument::fromJson(QByteArray("[") + json + "]").array().at(0);
}

// Builds the poll's answer from two JSON fragments. A fragment given as "missing" leaves its key
// out altogether, which is not the same case as a key holding null.
RespuestaFalsa resumen(const char* comentarios, const char* reales, int estado = 200)
{
    QJsonObject o;
    if (QByteArray(comentarios) != "missing")
        o.insert(QStringLiteral("comentarios_sin_atender"), valor(comentarios));
    if (QByteArray(reales) != "missing")
        o.insert(QStringLiteral("reales"), valor(reales));
    return RespuestaFalsa::json(o, estado);
}

} // namespace

// The staff model against the fake service on a fake clock: the helpers every screen reads with,
// the staff check, the badge poll, what a member who is not staff can reach, what a sign-out
// leaves, and the loads the screens share.
class TstAdmin : public QObject
{
    Q_OBJECT
    ServicioFalso m_servicio;
    // Rebuilt for each test and data row. The service above outlives it, and the bench's
    // constructor makes that service forget the requests it has received, so counts start from
    // zero.
    std::unique_ptr<BancoAdmin> m_b;

    // Opens the console as staff and starts its poll. A QVERIFY that fails here returns from this
    // helper only; the failure is recorded, but the calling test carries on with its next line.
    void personal()
    {
        QVERIFY(m_b->comprobar());
        QVERIFY(m_b->adm.esAdmin());
    }

private Q_SLOTS:
    void initTestCase() { QVERIFY(prueba::arrancarServicio(m_servicio)); }

    void init()
    {
        m_b = std::make_unique<BancoAdmin>(m_servicio);
        QVERIFY(m_b->leida && m_b->cuenta.dentro());
    }
    void cleanup()
    {
        // The server turns are shared by the whole process. Held replies must go out and all four
        // turns come back before the bench is destroyed, or the next test would start with fewer
        // turns.
        QVERIFY(m_b->terminarPendientes());
        m_b.reset();
        // tx and dinero change the default locale, and a failed comparison leaves them halfway
        // through their loop. Resetting here covers that exit too.
        QLocale::setDefault(QLocale::c());
    }

    // Each row pairs a JSON value with its text: strings pass untouched, spaces included, booleans
    // become 1 or 0, and null, lists, objects and absent values become empty text.
    void tx_data()
    {
        QTest::addColumn<QString>("json");
        QTest::addColumn<QString>("texto");
        QTest::newRow("texto") << "\"abc\"" << "abc";
        QTest::newRow("texto con espacios") << "\" 7 \"" << " 7 ";
        QTest::newRow("entero") << "3" << "3";
        QTest::newRow("decimal") << "2.5" << "2.5";
        QTest::newRow("verdadero") << "true" << "1";
        QTest::newRow("falso") << "false" << "0";
        QTest::newRow("nulo") << "null" << "";
        QTest::newRow("lista") << "[1]" << "";
        QTest::newRow("objeto") << "{\"a\":1}" << "";
        QTest::newRow("ausente") << "missing" << "";
        // Neither grouping nor exponent, whatever the locale.
        QTest::newRow("millón") << "1234567" << "1234567";
        QTest::newRow("decimales") << "12345.678" << "12345.678";
        // Written out in full, 21 digits. It is also the one row longer than 16 characters, so the
        // corta check in tx cuts it to a 1 and fifteen zeros.
        QTest::newRow("1e20") << "1e20" << "100000000000000000000";
        QTest::newRow("negativo") << "-3.5" << "-3.5";
        QTest::newRow("pequeño") << "0.0001" << "0.0001";
    }
    void tx()
    {
        QFETCH(QString, json);
        QFETCH(QString, texto);
        // Spanish formatting would write 2.5 as "2,5" and group 1234567 with dots, so running each
        // row under both locales shows that the text does not follow the default locale.
        for (const QLocale& l : {QLocale::c(), QLocale(QLocale::Spanish, QLocale::Spain)}) {
            QLocale::setDefault(l);
            QCOMPARE(adm::tx(valor(json.toLatin1().constData())), texto);
        }
        // The corta of a short text is the text.
        QCOMPARE(adm::corta(valor(json.toLatin1().constData())), texto.left(16));
    }

    // Text counts as a number only when the whole of it reads as a finite one. "1e3" passes, while
    // a leading space, a decimal comma, a dollar sign, hexadecimal, "nan" and "inf" all fall back
    // to $0.00 instead of reading a prefix.
    void dinero_data()
    {
        QTest::addColumn<QString>("json");
        QTest::addColumn<QString>("texto");
        QTest::newRow("número") << "12.5" << "$12.50";
        QTest::newRow("texto") << "\"12.5\"" << "$12.50";
        QTest::newRow("exponente") << "\"1e3\"" << "$1000.00";
        QTest::newRow("vacío") << "\"\"" << "$0.00";
        QTest::newRow("letras") << "\"abc\"" << "$0.00";
        QTest::newRow("ausente") << "missing" << "$0.00";
        QTest::newRow("nulo") << "null" << "$0.00";
        QTest::newRow("nan") << "\"nan\"" << "$0.00";
        QTest::newRow("inf") << "\"inf\"" << "$0.00";
        QTest::newRow("espacio delante") << "\" 12\"" << "$0.00";
        QTest::newRow("coma decimal") << "\"12,5\"" << "$0.00";
        QTest::newRow("con signo de dólar") << "\"$5\"" << "$0.00";
        QTest::newRow("hexadecimal") << "\"0x10\"" << "$0.00";
        // 1e400 is beyond the largest double, about 1.8e308, so it must count as unreadable and
        // not show as infinity.
        QTest::newRow("desborde") << "\"1e400\"" << "$0.00";
        // printf rounds the exact half to even, where Qt's formatting rounds it up.
        QTest::newRow("medio centavo") << "3.125" << "$3.12";
        // The minus sign comes after the dollar sign, since the symbol is simply put before the
        // formatted number.
        QTest::newRow("negativo") << "-3" << "$-3.00";
        QTest::newRow("grande") << "1234567.891" << "$1234567.89";
    }
    void dinero()
    {
        QFETCH(QString, json);
        QFETCH(QString, texto);
        for (const QLocale& l : {QLocale::c(), QLocale(QLocale::Spanish, QLocale::Spain)}) {
            QLocale::setDefault(l);
            QCOMPARE(adm::dinero(valor(json.toLatin1().constData())), texto);
        }
    }

    void corta()
    {
        // The cut is at 16 characters, which on a date with time drops the seconds: the 19
        // characters of the first case keep everything up to the minute. A bare date has 10 and
        // stays whole.
        QCOMPARE(adm::corta(QStringLiteral("2025-03-01 14:22:05")), QStringLiteral("2025-03-01 14:22"));
        QCOMPARE(adm::corta(QStringLiteral("2025-03-01")), QStringLiteral("2025-03-01"));
        QCOMPARE(adm::corta(QJsonValue(QJsonValue::Undefined)), QString());
    }

    // Parts joined with a separator only between the parts that are there; a missing figure as "—".
    void juntar_data()
    {
        QTest::addColumn<QStringList>("partes");
        QTest::addColumn<QString>("junto");
        QTest::newRow("todas") << QStringList{u"María"_s, u"2026-12-17 22:10"_s, u"2.0"_s} << u"María · 2026-12-17 22:10 · 2.0"_s;
        QTest::newRow("hueco en medio") << QStringList{u"María"_s, QString(), u"2026-12-17 22:10"_s} << u"María · 2026-12-17 22:10"_s;
        QTest::newRow("hueco al final") << QStringList{u"María"_s, u"2026-12-17 22:10"_s, QString()} << u"María · 2026-12-17 22:10"_s;
        QTest::newRow("hueco al principio") << QStringList{QString(), u"idea"_s} << u"idea"_s;
        // A part made only of spaces counts as absent, so it brings neither its blanks nor a
        // separator.
        QTest::newRow("solo espacios") << QStringList{u"  "_s, u"idea"_s} << u"idea"_s;
        QTest::newRow("ninguna") << QStringList{QString(), QString()} << QString();
        QTest::newRow("vacía") << QStringList{} << QString();
    }
    void juntar()
    {
        QFETCH(QStringList, partes);
        QFETCH(QString, junto);
        QCOMPARE(adm::juntar(partes), junto);
        // The two rows that join to nothing get the dash; the other texts must come back
        // unchanged.
        QCOMPARE(adm::oRaya(junto), junto.isEmpty() ? u"—"_s : junto);
    }

    // Strict reading of whole numbers: text may carry a sign, but a decimal part, a space or an
    // empty string gives no value. An empty optional is kept apart from 0, and the badge poll
    // relies on that difference.
    void entero_data()
    {
        QTest::addColumn<QString>("json");
        QTest::addColumn<std::optional<qint64>>("numero");
        QTest::newRow("texto") << "\"7\"" << std::optional<qint64>(7);
        QTest::newRow("número") << "7" << std::optional<qint64>(7);
        QTest::newRow("con más") << "\"+7\"" << std::optional<qint64>(7);
        QTest::newRow("negativo") << "\"-7\"" << std::optional<qint64>(-7);
        QTest::newRow("máximo") << "\"9223372036854775807\"" << std::optional<qint64>(std::numeric_limits<qint64>::max());
        QTest::newRow("mínimo") << "\"-9223372036854775808\"" << std::optional<qint64>(std::numeric_limits<qint64>::min());
        // Refused as text even though its value is whole: the form decides, not the amount.
        QTest::newRow("7.0") << "\"7.0\"" << std::optional<qint64>();
        QTest::newRow("espacio") << "\" 7\"" << std::optional<qint64>();
        QTest::newRow("vacío") << "\"\"" << std::optional<qint64>();
        QTest::newRow("solo signo") << "\"-\"" << std::optional<qint64>();
        // The loose reader of the catalogue would cut this to 7.
        QTest::newRow("7.5") << "7.5" << std::optional<qint64>();
        // One more than the largest qint64. It must give no value, neither wrapping to a negative
        // nor stopping at the maximum; the next row asks the same of the text form.
        QTest::newRow("2^63") << "9223372036854775808" << std::optional<qint64>();
        QTest::newRow("2^63 en texto") << "\"9223372036854775808\"" << std::optional<qint64>();
        QTest::newRow("nulo") << "null" << std::optional<qint64>();
        QTest::newRow("ausente") << "missing" << std::optional<qint64>();
    }
    void entero()
    {
        QFETCH(QString, json);
        QFETCH(std::optional<qint64>, numero);
        QCOMPARE(adm::entero(valor(json.toLatin1().constData())), numero);
    }

    void filasYEstados()
    {
        QCOMPARE(adm::filas(valor("[{\"a\":1},{\"b\":2}]")).size(), 2);
        // One element that is not an object empties the whole result. The good row before the 3 is
        // not kept.
        QVERIFY(adm::filas(valor("[{\"a\":1},3]")).isEmpty());
        QVERIFY(adm::filas(valor("{\"a\":1}")).isEmpty());
        QVERIFY(adm::filas(valor("missing")).isEmpty());
        QCOMPARE(adm::estadoTexto(QStringLiteral("pago")), QStringLiteral("🟢 De pago"));
        QCOMPARE(adm::estadoTexto(QStringLiteral("pase")), QStringLiteral("🎁 Pase"));
        QCOMPARE(adm::estadoTexto(QStringLiteral("gratis")), QStringLiteral("Gratis"));
        QCOMPARE(adm::estadoTexto(QStringLiteral("sin nivel")), QStringLiteral("Sin nivel"));
        // Case-sensitive: an unknown state shows as it came.
        QCOMPARE(adm::estadoTexto(QStringLiteral("Pago")), QStringLiteral("Pago"));
    }

    // One POST "soy" per check; only a 200 whose "admin" is true or exactly 1 opens the console,
    // and only an open console polls.
    void comprobar_data()
    {
        // `admin` is the JSON of the answer's field and `estado` its HTTP status, with 0 standing
        // for a connection that breaks before any HTTP answer. The 403 and 429 rows carry a 1 in
        // the body to show that the status outweighs it.
        QTest::addColumn<QString>("admin");
        QTest::addColumn<int>("estado");
        QTest::addColumn<bool>("esAdmin");
        QTest::newRow("true") << "true" << 200 << true;
        QTest::newRow("1") << "1" << 200 << true;
        QTest::newRow("1.0") << "1.0" << 200 << true;
        QTest::newRow("0") << "0" << 200 << false;
        QTest::newRow("false") << "false" << 200 << false;
        QTest::newRow("2") << "2" << 200 << false;
        QTest::newRow("texto true") << "\"true\"" << 200 << false;
        QTest::newRow("texto 1") << "\"1\"" << 200 << false;
        QTest::newRow("ausente") << "missing" << 200 << false;
        QTest::newRow("403") << "1" << 403 << false;
        QTest::newRow("sin conexión") << "1" << 0 << false;
        QTest::newRow("freno 429") << "1" << 429 << false;
    }
    void comprobar()
    {
        QFETCH(QString, admin);
        QFETCH(int, estado);
        QFETCH(bool, esAdmin);
        QJsonObject o;
        if (admin != QLatin1String("missing"))
            o.insert(QStringLiteral("admin"), valor(admin.toLatin1().constData()));
        // Status 0 cannot be sent, so that row builds an ordinary 200 and the noHttp mark below
        // turns it into a broken connection.
        RespuestaFalsa r = RespuestaFalsa::json(o, estado ? estado : 200);
        // A broken answer is tried again by the network layer: it stands for every try.
        r.noHttp = estado == 0;
        if (r.noHttp)
            m_b->falso.responder(QStringLiteral("soy"), r);
        else
            m_b->falso.encolar(QStringLiteral("soy"), r);
        // Made before the check so that it catches the change. A refused check must emit nothing,
        // since the flag was already false.
        QSignalSpy acceso(&m_b->nucleo.acceso, &AccesoAdmin::esAdminChanged);
        QVERIFY(m_b->comprobar());
        QCOMPARE(m_b->adm.esAdmin(), esAdmin);
        QCOMPARE(m_b->nucleo.acceso.esAdmin(), esAdmin);
        QCOMPARE(acceso.size(), esAdmin ? 1 : 0);
        QCOMPARE(m_b->adm.vigilando(), esAdmin);
        const QStringList esperadas = esAdmin ? QStringList{QStringLiteral("soy"), QStringLiteral("resumen")}
                                              : QStringList{QStringLiteral("soy")};
        // The network layer tries a broken answer again: the same question, more than once.
        const auto distintas = [this] {
            QStringList l = m_b->pedidas();
            l.removeDuplicates();
            return l;
        };
        // The check returns without waiting for the poll it starts, so the first summary may still
        // be on its way to the fake; hence the retrying comparison.
        QTRY_COMPARE(distintas(), esperadas);
        // Four minutes are enough for summaries at 0, 120 and 240 seconds when the console is
        // open. A closed console must stay at none, which the next line checks through the same
        // expression.
        m_b->minutos(4);
        QCOMPARE(m_b->cuantas(QStringLiteral("resumen")) > 1, esAdmin);
        // Retries make the count of the broken connection vary, so that row is left out. For the
        // others, 403 and 429 included, a refused "soy" does not lead to a second one.
        if (estado != 0)
            QCOMPARE(m_b->cuantas(QStringLiteral("soy")), 1);
        // No other kind of request may have appeared during those minutes.
        QCOMPARE(distintas().size(), esperadas.size());
    }

    // The summary at once and then every 120 s, the tick every 60 s; a second check starts no
    // second loop.
    void sondeo()
    {
        // Both checks ask "soy", hence the count of 2 below, but the second finds the loop already
        // running, hence the single summary.
        personal();
        personal();
        QCOMPARE(m_b->cuantas(QStringLiteral("soy")), 2);
        QTRY_COMPARE(m_b->cuantas(QStringLiteral("resumen")), 1);
        // The summary reaching the fake is not its reply reaching the poll: on a busy machine the
        // clock would otherwise move before the poll's next wait begins.
        m_b->calma();
        QSignalSpy tics(&m_b->adm, &Admin::ticChanged);
        m_b->reloj.avanzar(59s);
        QCOMPARE(m_b->adm.tic(), 0);
        m_b->reloj.avanzar(1s);
        QCOMPARE(m_b->adm.tic(), 1);
        // Real time, not the fake clock's: it gives a summary wrongly sent at the first minute the
        // chance to arrive before the count is read.
        QTest::qWait(30);
        QTRY_COMPARE(m_b->cuantas(QStringLiteral("resumen")), 1);
        m_b->reloj.avanzar(60s);
        QCOMPARE(m_b->adm.tic(), 2);
        QTRY_COMPARE(m_b->cuantas(QStringLiteral("resumen")), 2);
        m_b->calma();
        // These two steps need no calma between them: the first reaches 180 seconds, a minute that
        // only ticks, so there is no reply to wait for. The second reaches 240 seconds and brings
        // the third summary and the fourth tick.
        m_b->reloj.avanzar(60s);
        m_b->reloj.avanzar(60s);
        QTRY_COMPARE(m_b->cuantas(QStringLiteral("resumen")), 3);
        QCOMPARE(m_b->adm.tic(), 4);
        QCOMPARE(tics.size(), 4);
    }

    // A poll moves a badge only when its figure reads; a failed poll moves nothing.
    void insigniasDelSondeo_data()
    {
        // The first two columns make up the second summary, the last two the badges expected after
        // it. The first summary always sets 5 and 4, so a row expecting those says that the badge
        // was left alone.
        QTest::addColumn<QString>("comentarios");
        QTest::addColumn<QString>("reales");
        QTest::addColumn<int>("estado");
        QTest::addColumn<qint64>("pendientes");
        QTest::addColumn<qint64>("impago");
        QTest::newRow("textos") << "\"7\"" << "{\"impago\":\"9\"}" << 200 << qint64(7) << qint64(9);
        QTest::newRow("números") << "7" << "{\"impago\":9}" << 200 << qint64(7) << qint64(9);
        // Zero is a figure like any other and clears the badge, unlike the empty texts further
        // down, which leave it as it was.
        QTest::newRow("cero") << "0" << "{\"impago\":0}" << 200 << qint64(0) << qint64(0);
        QTest::newRow("7.0") << "\"7.0\"" << "{\"impago\":\"9.0\"}" << 200 << qint64(5) << qint64(4);
        QTest::newRow("espacio") << "\" 7\"" << "{\"impago\":\" 9\"}" << 200 << qint64(5) << qint64(4);
        QTest::newRow("vacíos") << "\"\"" << "{\"impago\":\"\"}" << 200 << qint64(5) << qint64(4);
        QTest::newRow("7.5") << "7.5" << "{\"impago\":9.5}" << 200 << qint64(5) << qint64(4);
        // The two badges move independently: the list hides `impago`, which keeps its 4, while the
        // comments figure still goes from 5 to 7.
        QTest::newRow("reales en lista") << "7" << "[{\"impago\":9}]" << 200 << qint64(7) << qint64(4);
        QTest::newRow("ausentes") << "missing" << "missing" << 200 << qint64(5) << qint64(4);
        // Both figures would read well; the 500 alone keeps them out.
        QTest::newRow("fallo 500") << "7" << "{\"impago\":9}" << 500 << qint64(5) << qint64(4);
    }
    void insigniasDelSondeo()
    {
        QFETCH(QString, comentarios);
        QFETCH(QString, reales);
        QFETCH(int, estado);
        QFETCH(qint64, pendientes);
        QFETCH(qint64, impago);
        // Queued before the console opens because the poll asks at once. Queued answers are used
        // in order: this one at the start, the row's own at 120 seconds.
        m_b->falso.encolar(QStringLiteral("resumen"), resumen("5", "{\"impago\":4}"));
        m_b->falso.encolar(QStringLiteral("resumen"),
                           resumen(comentarios.toLatin1().constData(), reales.toLatin1().constData(), estado));
        personal();
        QTRY_COMPARE(m_b->adm.pendientes(), qint64(5));
        QCOMPARE(m_b->adm.impago(), qint64(4));
        // Ends by waiting for calm, which matters for the rows expecting 5 and 4: those values are
        // already in place, so the checks below could otherwise pass before the second reply had
        // been read.
        m_b->minutos(2);
        QTRY_COMPARE(m_b->cuantas(QStringLiteral("resumen")), 2);
        QTRY_COMPARE(m_b->adm.pendientes(), pendientes);
        QCOMPARE(m_b->adm.impago(), impago);
        // The window's badges are the model's.
        QCOMPARE(m_b->nucleo.estado.adminPendientes(), pendientes);
        QCOMPARE(m_b->nucleo.estado.adminImpago(), impago);
    }

    // A wait called off (the program ending) ends the loop where it stands.
    void esperaAnuladaTerminaElBucle()
    {
        personal();
        QTRY_COMPARE(m_b->cuantas(QStringLiteral("resumen")), 1);
        // The poll's reply is in and its first wait begun.
        QVERIFY(prueba::calma());
        // The poll is inside its wait when this is called. The loop must take the cancelled wait
        // as its end and not as a minute gone by, so ten more minutes bring neither a tick nor a
        // request.
        Reloj::anularEsperas();
        QTest::qWait(30);
        m_b->reloj.avanzar(10min);
        QCOMPARE(m_b->adm.tic(), 0);
        QCOMPARE(m_b->cuantas(QStringLiteral("resumen")), 1);
    }

    // A member who is not staff: the service gets "soy" and nothing else, whatever the program
    // asks; the staff sections do not open.
    void miembroSoloPreguntaSoy()
    {
        // Dropped first on purpose: assigning directly would build the new bench while the old one
        // still lived, with two temporary homes, clocks and cores at once.
        m_b.reset();
        m_b = std::make_unique<BancoAdmin>(m_servicio, false);
        QVERIFY(m_b->leida && m_b->cuenta.dentro());
        QVERIFY(m_b->comprobar());
        QVERIFY(!m_b->adm.esAdmin());
        QVERIFY(!m_b->nucleo.acceso.esAdmin());
        // Calling the poll directly must not get round the staff check.
        m_b->adm.vigilar();
        QVERIFY(!m_b->adm.vigilando());
        // The 403 is made by the model itself: the list of requests compared below holds "soy" and
        // no "resumen".
        const auto r = prueba::terminar(m_b->adm.pedir(QStringLiteral("resumen")));
        QVERIFY(r);
        QCOMPARE(r->estado, 403);
        QVERIFY(r->respuesta.isEmpty());
        // Badges set by hand are ignored as well while the console is closed, so the window's
        // figure stays at 0.
        m_b->adm.ponerInsignias(3, 4);
        QCOMPARE(m_b->nucleo.estado.adminImpago(), qint64(0));
        m_b->reloj.avanzar(10min);
        QTest::qWait(30);
        QTRY_COMPARE(m_b->pedidas(), QStringList{QStringLiteral("soy")});
        m_b->nucleo.nav.setSeccion(Seccion::admin(PantallaAdmin::resumen));
        QCOMPARE(m_b->nucleo.nav.seccion(), std::optional<Seccion>(Seccion::de(Seccion::Caso::miVirtualDJ)));
    }

    // Signing out closes the console whole: no flag, no badges, no filter, no loop, no staff section.
    void salirCierraLaConsola()
    {
        m_b->falso.responder(QStringLiteral("resumen"), resumen("2", "{\"impago\":3}"));
        personal();
        // Waits until the badge is really set, and the filter and section are set next, so that
        // the empty values checked after the sign-out prove a clearing and not a starting state.
        QTRY_COMPARE(m_b->adm.impago(), qint64(3));
        m_b->adm.setFiltro(QStringLiteral("pase"));
        m_b->nucleo.nav.setSeccion(Seccion::admin(PantallaAdmin::resumen));
        QCOMPARE(m_b->nucleo.nav.seccion(), std::optional<Seccion>(Seccion::admin(PantallaAdmin::resumen)));
        // The checks that follow do not wait, so the model must close everything before salir()
        // returns.
        m_b->cuenta.salir();
        QVERIFY(!m_b->adm.esAdmin());
        QVERIFY(!m_b->nucleo.acceso.esAdmin());
        QCOMPARE(m_b->adm.impago(), qint64(0));
        QCOMPARE(m_b->adm.pendientes(), qint64(0));
        QCOMPARE(m_b->nucleo.estado.adminImpago(), qint64(0));
        QCOMPARE(m_b->nucleo.estado.adminPendientes(), qint64(0));
        QCOMPARE(m_b->adm.filtro(), QString());
        QVERIFY(!m_b->adm.vigilando());
        QCOMPARE(m_b->nucleo.nav.seccion(), std::optional<Seccion>(Seccion::de(Seccion::Caso::miVirtualDJ)));
        // Taken after the sign-out: ten minutes later the list must be the same, which shows that
        // the poll's loop ended and is not merely asking and being refused.
        const QStringList antes = m_b->pedidas();
        m_b->reloj.avanzar(10min);
        QTest::qWait(30);
        QCOMPARE(m_b->pedidas(), antes);
        QCOMPARE(m_b->adm.tic(), 0);
    }

    // A "yes" asked for the staff member that arrives after a member signed in opens nothing; nor
    // does a staff reply sent before the sign-out reach whoever follows.
    void respuestaDeOtraSesionDescartada()
    {
        RespuestaFalsa si = RespuestaFalsa::json({{QStringLiteral("admin"), 1}});
        si.retener = true;
        m_b->falso.encolar(QStringLiteral("soy"), si);
        auto tarde = m_b->adm.comprobar();
        // Until the fake holds the request, nothing shows that it left under the first session.
        // Changing the account earlier would not test a late reply.
        QTRY_COMPARE(m_servicio.retenidas(), 1);
        QVERIFY(m_b->entrarCon(prueba::kMiembro));
        m_servicio.soltarRetenidas();
        // The check still finishes, so whoever awaits it is not left hanging, but its "yes"
        // belongs to the earlier session and is dropped.
        QVERIFY(prueba::terminar(std::move(tarde)));
        QVERIFY(!m_b->adm.esAdmin());
        QVERIFY(!m_b->nucleo.acceso.esAdmin());
        QCOMPARE(m_b->cuantas(QStringLiteral("resumen")), 0);
        // The window asks again for the member now signed in.
        QVERIFY(m_b->comprobar());
        QVERIFY(!m_b->adm.esAdmin());
        // Counted by token: the member's own session sent this single question, and the one from
        // the staff session is not among them.
        QCOMPARE(m_b->falso.ordenDe(prueba::kMiembro), QStringList{QStringLiteral("soy")});

        // Staff again, with a staff reply in flight across a sign-out.
        QVERIFY(m_b->entrarCon(prueba::kPersonal));
        personal();
        QTRY_COMPARE(m_b->cuantas(QStringLiteral("resumen")), 1);
        RespuestaFalsa dj = RespuestaFalsa::json({{QStringLiteral("nombre"), QStringLiteral("Ana")}});
        dj.retener = true;
        m_b->falso.encolar(QStringLiteral("dj"), dj);
        auto pedida = m_b->adm.pedir(QStringLiteral("dj"), {{QStringLiteral("id"), QStringLiteral("5")}});
        QTRY_COMPARE(m_servicio.retenidas(), 1);
        m_b->cuenta.salir();
        m_servicio.soltarRetenidas();
        const auto r = prueba::terminar(std::move(pedida));
        QVERIFY(r);
        // The fake answered with a name, yet the caller gets a 401 and an empty body, because the
        // session that asked was gone when the reply came in.
        QCOMPARE(r->estado, 401);
        QVERIFY(r->respuesta.isEmpty());
    }

    // The service refusing a staff request asks "soy" again, once; its answer keeps or closes the
    // console. Other failures ask nothing.
    void rechazoVuelveAPreguntar_data()
    {
        // `sigue` is what the service says if "soy" is asked again, `soy` the total expected with
        // the opening question included, and `esAdmin` whether the console stays open.
        QTest::addColumn<int>("estado");
        QTest::addColumn<bool>("sigue");
        QTest::addColumn<int>("soy");
        QTest::addColumn<bool>("esAdmin");
        QTest::newRow("403, ya no") << 403 << false << 2 << false;
        QTest::newRow("401, ya no") << 401 << false << 2 << false;
        QTest::newRow("403, aún sí") << 403 << true << 2 << true;
        // Here the service would answer "no" if asked again. The console staying open, with "soy"
        // still at 1, shows that a plain failure does not trigger the question.
        QTest::newRow("500") << 500 << false << 1 << true;
        QTest::newRow("404") << 404 << false << 1 << true;
    }
    void rechazoVuelveAPreguntar()
    {
        QFETCH(int, estado);
        QFETCH(bool, sigue);
        QFETCH(int, soy);
        QFETCH(bool, esAdmin);
        personal();
        QTRY_COMPARE(m_b->cuantas(QStringLiteral("resumen")), 1);
        m_b->nucleo.nav.setSeccion(Seccion::admin(PantallaAdmin::dinero));
        // Changed only after the console has opened, so just a repeated question can see it.
        m_b->falso.responder(QStringLiteral("soy"), RespuestaFalsa::json({{QStringLiteral("admin"), sigue ? 1 : 0}}));
        m_b->falso.encolar(QStringLiteral("dinero"), RespuestaFalsa::json({}, estado));
        const auto r = prueba::terminar(m_b->adm.pedir(QStringLiteral("dinero")));
        QVERIFY(r);
        QCOMPARE(r->estado, estado);
        // The repeated question may go out after pedir has handed its answer back, so both its
        // arrival and its effect are waited for.
        QTRY_COMPARE(m_b->cuantas(QStringLiteral("soy")), soy);
        QTRY_COMPARE(m_b->adm.esAdmin(), esAdmin);
        // The open staff section shares the fate of the flag: kept when the service confirms, left
        // when it does not.
        QCOMPARE(m_b->nucleo.nav.seccion() == std::optional<Seccion>(Seccion::admin(PantallaAdmin::dinero)), esAdmin);
    }

    // Overlapping loads: the newest decides, an older reply never replaces it, and the indicator
    // ends with the newest.
    void cargaMasNuevaGana()
    {
        personal();
        CargaAdm carga(m_b->adm);
        RespuestaFalsa vieja = RespuestaFalsa::json({{QStringLiteral("n"), 1}});
        vieja.retener = true;
        RespuestaFalsa nueva = RespuestaFalsa::json({{QStringLiteral("n"), 2}});
        nueva.retener = true;
        m_b->falso.encolar(QStringLiteral("djs"), vieja);
        m_b->falso.encolar(QStringLiteral("djs"), nueva);
        auto a = carga.cargar(QStringLiteral("djs"));
        // The second load starts only once the first is held, so that the queued answers match the
        // calls: 1 for `a`, 2 for `b`.
        QTRY_COMPARE(m_servicio.retenidas(), 1);
        auto b = carga.cargar(QStringLiteral("djs"));
        QTRY_COMPARE(m_servicio.retenidas(), 2);
        QVERIFY(carga.cargando());
        m_servicio.soltarRetenidas(1);
        const auto ra = prueba::terminar(std::move(a));
        // Two levels: the outer value says that the task finished in time, the inner one whether
        // the load delivered. An overtaken load finishes but delivers nothing.
        QVERIFY(ra && !*ra);
        QVERIFY(carga.cargando());
        m_servicio.soltarRetenidas(1);
        const auto rb = prueba::terminar(std::move(b));
        QVERIFY(rb && *rb);
        QCOMPARE((*rb)->value(QStringLiteral("n")).toInt(), 2);
        QVERIFY(!carga.cargando());

        // The newer arrives first: the older one, later, changes nothing.
        RespuestaFalsa lenta = RespuestaFalsa::json({}, 500);
        lenta.retener = true;
        m_b->falso.encolar(QStringLiteral("djs"), lenta);
        m_b->falso.encolar(QStringLiteral("djs"), RespuestaFalsa::json({{QStringLiteral("n"), 3}}));
        auto c = carga.cargar(QStringLiteral("djs"));
        QTRY_COMPARE(m_servicio.retenidas(), 1);
        const auto rd = prueba::terminar(carga.cargar(QStringLiteral("djs")));
        QVERIFY(rd && *rd);
        // The older request is still held at this point, but the indicator follows the newest load
        // alone.
        QVERIFY(!carga.cargando());
        m_servicio.soltarRetenidas();
        const auto rc = prueba::terminar(std::move(c));
        QVERIFY(rc && !*rc);
        QVERIFY(!carga.cargando());
        // The late reply was a 500. Being overtaken, it must not leave an error line over the good
        // data already loaded.
        QCOMPARE(carga.fallo(), QString());
    }

    // A failed load says why in one line; the next good one clears it.
    void cargaFallida_data()
    {
        QTest::addColumn<int>("estado");
        QTest::addColumn<QString>("linea");
        QTest::addColumn<QByteArray>("cuerpo");
        // A row with an empty body makes the test send a small valid object, so there the status
        // or the broken connection alone causes the failure.
        const QByteArray objeto;
        QTest::newRow("sin conexión") << 0 << "Sin conexión con el servicio." << objeto;
        QTest::newRow("freno") << 429 << "No se pudo actualizar (error 429)." << objeto;
        QTest::newRow("401") << 401 << "No se pudo actualizar (error 401)." << objeto;
        QTest::newRow("403") << 403 << "No se pudo actualizar (error 403)." << objeto;
        QTest::newRow("500") << 500 << "No se pudo actualizar (error 500)." << objeto;
        QTest::newRow("503") << 503 << "No se pudo actualizar (error 503)." << objeto;
        // A 200 that does not read is a failed load, not an empty page.
        QTest::newRow("página web") << 200 << "La respuesta del servicio no se pudo leer." << QByteArray("<html>hola</html>");
        // The brackets balance, so the text is well-formed JSON, but its nesting goes far deeper
        // than Qt's parser accepts. The load must report it as unreadable.
        QTest::newRow("anidado sin fin") << 200 << "La respuesta del servicio no se pudo leer."
                                         << QByteArray(QByteArray(100000, '[') + QByteArray(100000, ']'));
    }
    void cargaFallida()
    {
        QFETCH(int, estado);
        QFETCH(QString, linea);
        QFETCH(QByteArray, cuerpo);
        personal();
        CargaAdm carga(m_b->adm);
        RespuestaFalsa r = cuerpo.isEmpty() ? RespuestaFalsa::json({{QStringLiteral("n"), 1}}, estado ? estado : 200)
                                            : RespuestaFalsa::crudo(cuerpo, estado);
        r.noHttp = estado == 0;
        // Set as the standing answer instead of queued once, since a broken connection is retried
        // and each try must meet the same failure.
        m_b->falso.responder(QStringLiteral("subidas"), r);
        const auto mala = prueba::terminar(carga.cargar(QStringLiteral("subidas")));
        QVERIFY(mala && !*mala);
        QCOMPARE(carga.fallo(), linea);
        QVERIFY(!carga.cargando());
        // The brake is a single shared object, restarted here so that the failed answers leave
        // nothing in it for the good load below.
        FrenoServidor::shared().reiniciar();
        // The refusals asked "soy" again; the service still says yes.
        QTRY_VERIFY(m_b->adm.esAdmin());
        // That question has its answer before the next load goes.
        QVERIFY(prueba::calma());
        m_b->falso.responder(QStringLiteral("subidas"), RespuestaFalsa::json({{QStringLiteral("n"), 1}}));
        const auto buena = prueba::terminar(carga.cargar(QStringLiteral("subidas")));
        QVERIFY(buena && *buena);
        QCOMPARE(carga.fallo(), QString());
    }
};

// Starts the application object that the waits and signals need and runs the private slots as
// tests. The Q_OBJECT class is defined in a .cpp, so its generated moc code has to be included
// after it.
QTEST_MAIN(TstAdmin)
#include "tst_admin.moc"
