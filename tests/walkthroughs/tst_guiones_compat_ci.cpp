#include "support/corrida_guion.h"
#include "support/servicio_falso.h"
#include "support/servicio_playlists.h"

#include <QFileInfo>
#include <QImageReader>
#include <QTest>

#include <memory>

namespace {

QString volcado(const QStringList& lineas, const prueba::CorridaGuion& corrida)
{
    return lineas.join(u'\n') + QStringLiteral("\n---\n") + QString::fromUtf8(corrida.salida().right(4000));
}

qsizetype empieza(const QStringList& lineas, const QString& inicio)
{
    for (qsizetype i = 0; i < lineas.size(); ++i) {
        if (lineas.at(i).startsWith(inicio))
            return i;
    }
    return -1;
}

} // namespace

// The compatible tracks phase as CI runs it, with no VirtualDJ library in the child's home: the
// index never gets ready, so the loads start after the bounded wait, the made-up deck is still the
// reference, the lists are empty and every line comes in its order.
class TstGuionesCompatCI : public QObject
{
    Q_OBJECT
    ServicioFalso m_servicio;
    std::unique_ptr<ServicioPlaylistsFalso> m_playlists;

    QString api() const { return m_servicio.url(ServicioPlaylistsFalso::kBase).toString(); }

private Q_SLOTS:
    void initTestCase()
    {
        QVERIFY(m_servicio.escuchar());
        m_playlists = std::make_unique<ServicioPlaylistsFalso>(m_servicio);
    }

    void sinBiblioteca()
    {
        prueba::CorridaGuion corrida(QStringLiteral(VRLN_PROGRAMA_PRUEBA));
        corrida.poner(QStringLiteral("VRLN_PRUEBA_SERVICIO"), m_servicio.url().toString());
        corrida.poner(QStringLiteral("VRLN_PRUEBA_DECK"), corrida.home() + QStringLiteral("/ref.mp3"));
        QVERIFY(corrida.empezar(QStringLiteral("compat"), api()));
        const QStringList lineas = corrida.esperarLinea(QStringLiteral("== fin fase compat"), 150'000);
        const QString v = volcado(lineas, corrida);
        QVERIFY2(lineas.contains(QStringLiteral("== fin fase compat")), qPrintable(v));

        const QStringList inicios{QStringLiteral("biblioteca: 0 pistas \u00B7 activo "), QStringLiteral("sin deck: "),
                                  QStringLiteral("Am 96: con \u00ABRef\u00BB A "),   QStringLiteral("Am 96 filas: "),
                                  QStringLiteral("Dm 95: con "),                     QStringLiteral("buscar \u00ABvecina\u00BB: "),
                                  QStringLiteral("sin key: "),                       QStringLiteral("== fin fase compat")};
        qsizetype antes = -1;
        for (const QString& inicio : inicios) {
            const qsizetype i = empieza(lineas, inicio);
            QVERIFY2(i > antes, qPrintable(inicio + QStringLiteral("\n") + v));
            antes = i;
        }
        // Nothing to suggest in an empty list.
        QVERIFY2(lineas.at(empieza(lineas, QStringLiteral("Am 96: con "))).endsWith(QStringLiteral(" \u00B7 sugerido -")), qPrintable(v));
        QCOMPARE(lineas.at(empieza(lineas, QStringLiteral("Am 96 filas: "))), QStringLiteral("Am 96 filas: "));
        QVERIFY2(lineas.at(empieza(lineas, QStringLiteral("buscar "))).endsWith(QStringLiteral(" \u00B7 sugerido ninguno")),
                 qPrintable(v));
        // The list says why it is empty, with and without a deck.
        QVERIFY(lineas.at(empieza(lineas, QStringLiteral("sin deck: "))).size() > QStringLiteral("sin deck: ").size());
        QVERIFY(lineas.at(empieza(lineas, QStringLiteral("sin key: "))).size() > QStringLiteral("sin key: ").size());
        // The strip alone, 1200 px plus the margins.
        QCOMPARE(QImageReader(corrida.fotos() + QStringLiteral("/compat.png")).size().width(), 1220);
        QVERIFY(corrida.terminar());
    }
};

QTEST_MAIN(TstGuionesCompatCI)
#include "tst_guiones_compat_ci.moc"
