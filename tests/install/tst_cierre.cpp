/*
 * Runs Cierre through short sessions in a temporary home with a fake clock, and judges it mostly
 * by three files: the log, the marker of an open session and the saved report. A test plants what
 * an earlier run would have left, connects a report builder if it needs one, and only then calls
 * alArrancar(), which reads those files. alCerrar() ends the session cleanly and takes the marker
 * away, so a test with two runs depends on it to decide what the second one finds.
 */
#include "app/informacion.h"
#include "app/servicio.h"
#include "base/anotar.h"
#include "install/cierre.h"
#include "support/archivos_prueba.h"
#include "support/entorno.h"
#include "support/reloj_falso.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QJsonDocument>
#include <QSignalSpy>
#include <QTest>

using namespace std::chrono_literals;

class TstCierre : public QObject
{
    Q_OBJECT
    std::unique_ptr<HogarTemporal> m_hogar;
    std::unique_ptr<RelojFalso> m_reloj;

    // A file that does not open reads the same as an empty one, so tests that must tell them apart
    // ask QFile::exists() as well. Bytes that are not UTF-8 come back as replacement characters,
    // so this cannot serve for an exact comparison of such a file.
    static QString leer(const QString& ruta)
    {
        QFile f(ruta);
        return f.open(QIODevice::ReadOnly) ? QString::fromUtf8(f.readAll()) : QString();
    }
    QString registro() const { return appSupport() + QStringLiteral("/acciones.log"); }
    QString marca() const { return appSupport() + QStringLiteral("/sesion-abierta.json"); }
    QString guardado() const { return appSupport() + QStringLiteral("/cierre-pendiente.txt"); }

private Q_SLOTS:
    void init()
    {
        m_hogar = std::make_unique<HogarTemporal>();
        // Month, day, minute and second have one digit each, so the expected "2026-05-04 21:07:09"
        // also proves the padding with zeros.
        m_reloj = std::make_unique<RelojFalso>(QDateTime(QDate(2026, 5, 4), QTime(21, 7, 9)));
    }
    void cleanup()
    {
        // Reverse order of init(): the clock goes while the home still stands.
        m_reloj.reset();
        m_hogar.reset();
    }

    // What is logged before the log first opens (the state files are read first) is written when it
    // opens, after its first line, at the moment it was said; after the log closes, nothing is.
    void loDeAntesSeEscribeLoDeDespuesNo()
    {
        {
            Cierre c;
            anotar(QStringLiteral("temprano"));
            // Neither building a Cierre nor logging through it touches the disk: even the folder
            // is missing until alArrancar().
            QVERIFY(!QFile::exists(registro()));
            QVERIFY(!QDir(appSupport()).exists());
            // Sets the moment a line was said (21:07:09) apart from the moment the log opens
            // (21:07:12); without it the two stamps would be equal and prove nothing.
            m_reloj->avanzar(3s);
            c.alArrancar();
            anotar(QStringLiteral("durante"));
            c.alCerrar();
            anotar(QStringLiteral("tarde"));
            c.anotar(QStringLiteral("tarde"));
        }
        // Here c is destroyed, so the free function has to cope with no log at all.
        anotar(QStringLiteral("sin registro"));
        const QStringList lineas = leer(registro()).split(u'\n', Qt::SkipEmptyParts);
        // Lines stand in the order of writing, not of time: the opening line at :12 comes before
        // the held one at :09.
        QCOMPARE(lineas, (QStringList{
                             QStringLiteral("2026-05-04 21:07:12  — La app abrió (versión ") + informacion::version() + u')',
                             QStringLiteral("2026-05-04 21:07:09  temprano"),
                             QStringLiteral("2026-05-04 21:07:12  durante"),
                             QStringLiteral("2026-05-04 21:07:12  — La app se cerró bien"),
                         }));
        QVERIFY(!QFile::exists(marca()));
        // The split above skips empty parts and would hide a missing last line feed.
        QVERIFY(leer(registro()).endsWith(u'\n'));
    }

    void formatoDeLinea_data()
    {
        QTest::addColumn<QString>("texto");
        QTest::addColumn<QString>("esperado");
        // Each line feed becomes one space, the last one too, so an entry stays on one line and
        // ends here in a blank.
        QTest::newRow("saltos") << "uno\ndos\n" << "2026-05-04 21:07:09  uno dos ";
        QTest::newRow("vacio") << "" << "2026-05-04 21:07:09  ";
        QTest::newRow("retorno y tab quedan") << "a\rb\tc" << "2026-05-04 21:07:09  a\rb\tc";
    }
    void formatoDeLinea()
    {
        QFETCH(QString, texto);
        QFETCH(QString, esperado);
        Cierre c;
        c.alArrancar();
        c.anotar(texto);
        const QString todo = leer(registro());
        // Only the end is compared, because the opening line written by alArrancar() comes first.
        QVERIFY(todo.endsWith(esperado + u'\n'));
        QCOMPARE(Cierre::linea(m_reloj->ahora(), texto), esperado);
    }

    void marcaNueva()
    {
        Cierre c;
        c.alArrancar();
        const QJsonObject o = QJsonDocument::fromJson(leer(marca()).toUtf8()).object();
        // The start is kept in seconds, with milliseconds as the fraction, hence the division by
        // 1000.0 and not by 1000.
        QCOMPARE(o.value(QStringLiteral("inicio")).toDouble(), m_reloj->ahora().toMSecsSinceEpoch() / 1000.0);
        QCOMPARE(o.value(QStringLiteral("version")).toString(), informacion::version());
        QCOMPARE(o.value(QStringLiteral("pid")).toInteger(), QCoreApplication::applicationPid());
    }

    void recorte_data()
    {
        QTest::addColumn<int>("lineas");
        QTest::addColumn<int>("vacias");
        QTest::addColumn<bool>("seRecorta");
        QTest::newRow("401") << 401 << 0 << true;
        // The file has 425 line feeds, but blank lines do not count towards the limit of 400, so
        // it must stay byte for byte.
        QTest::newRow("400 y vacias") << 400 << 25 << false;
        QTest::newRow("1000 y vacias") << 1000 << 10 << true;
    }
    void recorte()
    {
        QFETCH(int, lineas);
        QFETCH(int, vacias);
        QFETCH(bool, seRecorta);
        QByteArray antes;
        for (int i = 1; i <= lineas; ++i) {
            antes += "linea " + QByteArray::number(i) + '\n';
            if (i <= vacias)
                antes += '\n';
        }
        prueba::escribir(registro(), antes);
        Cierre c;
        c.alArrancar();
        c.alCerrar();
        const QString despues = leer(registro());
        const QString propio = QStringLiteral("— La app abrió");
        // The planted lines carry no date, so the first stamp marks where this session's own lines
        // begin.
        const QString previo = despues.left(despues.indexOf(QStringLiteral("2026-05-04")));
        if (!seRecorta) {
            QCOMPARE(previo.toUtf8(), antes);
            return;
        }
        const QStringList quedan = previo.split(u'\n');
        QCOMPARE(quedan.size(), 401); // 400 lines and the empty rest after the last line feed
        // The newest 400 stay: 401 lines leave 2 to 401, and 1000 leave 601 to 1000.
        QCOMPARE(quedan.first(), QStringLiteral("linea %1").arg(lineas - 399));
        QCOMPARE(quedan.at(399), QStringLiteral("linea %1").arg(lineas));
        QVERIFY(!previo.contains(QStringLiteral("\n\n")));
        QVERIFY(despues.contains(propio));
    }

    void registroQueNoEsUtf8NoSeRecorta()
    {
        QByteArray antes;
        // 500 lines are over the limit, so only the bytes 0xff and 0xfe, which never occur in
        // UTF-8, can keep the log from being trimmed.
        for (int i = 0; i < 500; ++i)
            antes += "x\xff\xfe\n";
        prueba::escribir(registro(), antes);
        Cierre c;
        c.alArrancar();
        QVERIFY(leer(registro()).size() > 0);
        // Read raw, since leer() would replace the very bytes being compared.
        QFile f(registro());
        QVERIFY(f.open(QIODevice::ReadOnly));
        QVERIFY(f.readAll().startsWith(antes));
    }

    // A marker that does not read is said in the log, never taken silently for no earlier run.
    void marcaDejada_data()
    {
        QTest::addColumn<QByteArray>("contenido");
        QTest::addColumn<bool>("cuenta");
        // Being a JSON object is enough; no field is required.
        QTest::newRow("objeto vacio") << QByteArrayLiteral("{}") << true;
        QTest::newRow("objeto") << QByteArrayLiteral("{\"inicio\":1700000000.5,\"version\":\"0.0.9\",\"pid\":7}") << true;
        QTest::newRow("lista") << QByteArrayLiteral("[]") << false;
        QTest::newRow("no json") << QByteArrayLiteral("hola") << false;
        QTest::newRow("vacía") << QByteArray() << false;
        // Spaces before "{}" are valid JSON, so this row fails for its size of just over 1 MiB and
        // not for its content.
        QTest::newRow("enorme") << QByteArray(QByteArray(1 << 20, ' ') + "{}") << false;
    }
    void marcaDejada()
    {
        QFETCH(QByteArray, contenido);
        QFETCH(bool, cuenta);
        prueba::escribir(marca(), contenido);
        Cierre c;
        c.alArrancar();
        QCOMPARE(c.anterior().has_value(), cuenta);
        if (cuenta)
            QCOMPARE(*c.anterior(), QJsonDocument::fromJson(contenido).object());
        const QString nota = QStringLiteral("  La marca de la sesión anterior no se pudo leer (") + marca() + u')';
        // Holds both ways: the note appears for a marker that is refused and is absent for one
        // that counts.
        QCOMPARE(leer(registro()).contains(nota), !cuenta);
        // Without the report's builder nothing is made up in its place.
        QVERIFY(!c.pendiente());
        QVERIFY(!QFile::exists(guardado()));
    }

    void informePendiente()
    {
        // A marker found with the builder installed: its report replaces an older one.
        prueba::escribir(guardado(), "informe viejo");
        prueba::escribir(marca(), "{\"version\":\"0.0.9\"}");
        // The report's part: builds a text from the marker and counts the questions.
        struct Informe final : InformeCierre
        {
            // Tells in the resulting text which builder made it.
            QString prefijo;
            int preguntas = 0;
            QString armar(const QJsonObject& o) override { return prefijo + o.value(QStringLiteral("version")).toString(); }
            void quizasPreguntar() override { ++preguntas; }
        };
        Informe informe;
        informe.prefijo = QStringLiteral("informe de ");
        int& preguntas = informe.preguntas;
        {
            Cierre c;
            // Before alArrancar(), because the report is built during that call and is already
            // there when it returns.
            c.informe.conectar(&informe);
            QSignalSpy cambio(&c, &Cierre::pendienteChanged);
            c.alArrancar();
            QCOMPARE(c.pendiente().value_or(QString()), QStringLiteral("informe de 0.0.9"));
            // One signal for the new report; the old saved one is not announced on its way out.
            QCOMPARE(cambio.size(), 1);
            QCOMPARE(leer(guardado()), QStringLiteral("informe de 0.0.9"));
            // Asked 2.5 s after start.
            m_reloj->avanzar(2400ms);
            // At 2.4 s the question must not have come; the next 100 ms complete the 2.5 s.
            QCOMPARE(preguntas, 0);
            m_reloj->avanzar(100ms);
            QTRY_COMPARE(preguntas, 1);
            c.alCerrar();
        }
        // No marker after a clean quit: the saved report is offered again...
        {
            Cierre c;
            Informe otro;
            // Would show up in the text if the builder were used without a marker.
            otro.prefijo = QStringLiteral("no debe usarse");
            c.informe.conectar(&otro);
            c.alArrancar();
            QCOMPARE(c.pendiente().value_or(QString()), QStringLiteral("informe de 0.0.9"));
            QVERIFY(!c.anterior());
            c.alCerrar();
        }
        // ...but an empty one is not.
        prueba::escribir(guardado(), "");
        Cierre c;
        c.alArrancar();
        QVERIFY(!c.pendiente());
    }

    // The pending report stays small: cut when written, and a file larger than any written here is
    // not read into memory but dropped, with a line in the log.
    void informePendienteAcotado()
    {
        struct Largo final : InformeCierre
        {
            // Three times the limit, in a letter that takes two bytes in UTF-8, so the test can
            // tell a limit in characters from one in bytes.
            QString armar(const QJsonObject&) override { return QString(Cierre::kLargoPendiente * 3, u'é'); }
            void quizasPreguntar() override {}
        };
        Largo largo;
        prueba::escribir(marca(), "{\"version\":\"0.0.9\"}");
        {
            Cierre c;
            c.informe.conectar(&largo);
            c.alArrancar();
            QCOMPARE(c.pendiente().value_or(QString()).size(), Cierre::kLargoPendiente);
            // The cut counts characters: kLargoPendiente of them take twice as many bytes on disk.
            QCOMPARE(QFileInfo(guardado()).size(), 2 * Cierre::kLargoPendiente);
            c.alCerrar();
        }
        // One byte over the maximum, the smallest size that is refused. The clean quit above left
        // no marker, so this file is the only possible source of a report.
        prueba::escribir(guardado(), QByteArray(Cierre::kMaximoPendiente + 1, 'x'));
        Cierre c;
        c.alArrancar();
        QVERIFY(!c.pendiente());
        // Removed as well as ignored, so the next start does not meet it again.
        QVERIFY(!QFile::exists(guardado()));
        QVERIFY(leer(registro()).contains(QStringLiteral("  El informe pendiente de un cierre no se pudo leer o pasa de 256 KB; se descartó: ")
                                          + guardado()));
    }
};

VRLN_TEST_MAIN(TstCierre)
#include "tst_cierre.moc"
