/*
 * Drives Avisos on a fake clock and checks the note, the notice, their change signals and the
 * lines that reach the log. The note test is a small interpreter: each data row is a script of
 * writes, clearings and expectations with their times. The log goes to m_log through a callback
 * that holds the test object, so init sets it and cleanup takes it away.
 */
#include "app/avisos.h"
#include "base/anotar.h"
#include "support/entorno.h"
#include "support/reloj_falso.h"

#include <QSignalSpy>
#include <QTest>

using namespace std::chrono_literals;

class TstAvisos : public QObject
{
    Q_OBJECT
    QStringList m_log;

private Q_SLOTS:
    void init()
    {
        m_log.clear();
        fijarDestinoAnotar([this](const QString& t) { m_log << t; });
    }
    void cleanup() { fijarDestinoAnotar(nullptr); }

    void nota_data()
    {
        // Steps: "+X@s" writes X at s seconds, "-@s" clears at s, "?X@s" expects X at s ("?@s": none).
        QTest::addColumn<QStringList>("pasos");
        const auto pasos = [](const char* texto) { return QString::fromUtf8(texto).split(u' '); };
        QTest::newRow("sola") << pasos("+A@0 ?A@2.9 ?@3");
        // B gets its own three seconds from 1 s: it outlives the moment A was due to go and ends
        // at 4 s.
        QTest::newRow("otra la reemplaza") << pasos("+A@0 +B@1 ?B@3 ?B@3.9 ?@4");
        QTest::newRow("la misma no alarga") << pasos("+A@0 +A@2 ?@3");
        // The clearing set by the first A still runs: the same text put back at 2.5 s goes at 3 s,
        // not at 5.5.
        QTest::newRow("borrada y vuelta a poner") << pasos("+A@0 -@1 ?@1 +A@2.5 ?@3");
        QTest::newRow("borrada a mano") << pasos("+A@0 -@0.5 ?@0.5 ?@5");
    }
    void nota()
    {
        QFETCH(QStringList, pasos);
        RelojFalso reloj;
        Avisos a;
        Avisos* d = &a;
        QSignalSpy cambios(d, &Avisos::notaChanged);
        double ahora = 0;
        for (const QString& paso : pasos) {
            const QString cuerpo = paso.mid(1).section(u'@', 0, 0);
            const double en = paso.section(u'@', 1).toDouble();
            // Step times count from the start, so the clock moves by the difference: "@1" then
            // "@3" advances 2000 ms.
            reloj.avanzar(std::chrono::milliseconds(qRound64((en - ahora) * 1000)));
            ahora = en;
            switch (paso.at(0).unicode()) {
            case u'+':
                d->setNota(cuerpo);
                break;
            case u'-':
                d->setNota(std::nullopt);
                break;
            default:
                QCOMPARE(d->nota(), cuerpo.isEmpty() ? std::nullopt : std::optional<QString>(cuerpo));
            }
        }
        QVERIFY(cambios.count() > 0);
        // Every clearing that still waits runs out, so none outlives the test.
        reloj.avanzar(10s);
    }

    void avisoVaAlRegistro()
    {
        Avisos a;
        Avisos* d = &a;
        QSignalSpy cambios(d, &Avisos::avisoChanged);
        d->setAviso(QStringLiteral("No se pudo bajar «X». Intenta otra vez."));
        d->setAviso(QStringLiteral("No se pudo bajar «X». Intenta otra vez."));
        d->setAviso(std::nullopt);
        QCOMPARE(m_log, (QStringList{QStringLiteral("Aviso: No se pudo bajar «X». Intenta otra vez."),
                                     QStringLiteral("Aviso: No se pudo bajar «X». Intenta otra vez.")}));
        // Three calls, two signals: repeating the same text is logged again but is no change.
        QCOMPARE(cambios.count(), 2);
        QVERIFY(!d->aviso());
    }
};

VRLN_TEST_MAIN(TstAvisos)
#include "tst_avisos.moc"
