// The compact column's drag handles against a real download: without a file a handle is a download
// button (the track's own, and beside a pool video's the MP3's); once the file is there it drags it.
#include "catalogue/bajar_entorno.h"
#include "companion/columna/filacompacta.h"
#include "companion/columna/listacompacta.h"
#include "support/gestos_falsos.h"
#include "support/interfaz_prueba.h"
#include "tracks/agarradera.h"
#include "tracks/listatemas.h"
#include "ui/apariencia.h"

#include <QTest>

class TstAgarraderaCompacta : public QObject
{
    Q_OBJECT
    ServicioFalso m_servicio;
    std::unique_ptr<prueba::EntornoBajar> e;

    ModelosCompacta modelos() const
    {
        ModelosCompacta m;
        m.fila.dl = e->dl.get();
        return m;
    }

private Q_SLOTS:
    void initTestCase()
    {
        aplicarAparienciaOscura(*qApp);
        prueba::EntornoBajar::prepararServicio(m_servicio);
    }
    void init()
    {
        e = std::make_unique<prueba::EntornoBajar>(m_servicio);
        // The rows paint covers.
        partes::interfaz::instalar(e->nucleo->programa);
        QVERIFY(e->listo());
    }
    void cleanup()
    {
        QTRY_VERIFY(e->dl->enCurso().isEmpty());
        e.reset();
    }

    void bajanYLuegoArrastran()
    {
        e->servirPool(QStringLiteral("1"));
        e->servirPool(QStringLiteral("2"));
        const Tema audio = prueba::tema(Origen::pool, QStringLiteral("1"), QStringLiteral("Uno"), QStringLiteral("Ana"));
        Tema clip = prueba::tema(Origen::pool, QStringLiteral("2"), QStringLiteral("Dos"), QStringLiteral("Bea"), {},
                                 QStringLiteral("mp4"));
        clip.esVideo = true;
        ListaCompacta lista(modelos());
        lista.setTemas({audio, clip});
        lista.resize(360, 300);
        lista.show();
        QVERIFY(QTest::qWaitForWindowExposed(&lista));
        const auto rect = [&](int fila, FilaCompacta::Zona z) {
            return lista.fila(fila).rectDe(z, lista.rectDeFila(lista.modelo()->index(fila)), lista.font());
        };

        // An audio track has one handle; a pool video the MP4 and MP3 pair, inside its row.
        QVERIFY(rect(0, FilaCompacta::Zona::agarraderaMP3).isEmpty());
        const QRectF mp4 = rect(1, FilaCompacta::Zona::agarradera);
        const QRectF mp3 = rect(1, FilaCompacta::Zona::agarraderaMP3);
        QVERIFY(mp4.right() < mp3.left());
        QVERIFY(lista.rectDeFila(lista.modelo()->index(1)).contains(mp3.toAlignedRect()));
        QCOMPARE(lista.fila(1).zona(lista.rectDeFila(lista.modelo()->index(1)), mp3.center().toPoint(), lista.font()),
                 FilaCompacta::Zona::agarraderaMP3);
        QCOMPARE(lista.fila(0).ayuda(FilaCompacta::Zona::agarradera), QStringLiteral("Bajar (luego lo arrastras de aquí mismo)"));
        QCOMPARE(lista.fila(1).ayuda(FilaCompacta::Zona::agarraderaMP3), QStringLiteral("Bajar solo el audio en MP3"));

        // A click downloads the file to disk; the handle then offers the drag.
        QTest::mouseClick(lista.viewport(), Qt::LeftButton, {}, rect(0, FilaCompacta::Zona::agarradera).center().toPoint());
        QTRY_COMPARE(estadoAgarradera(audio, *e->dl, false).tipo, EstadoAgarradera::Tipo::enDisco);
        QCOMPARE(lista.fila(0).ayuda(FilaCompacta::Zona::agarradera),
                 QStringLiteral("Arrástralo al deck de Serato, rekordbox, Traktor o VirtualDJ"));
        QTest::mouseClick(lista.viewport(), Qt::LeftButton, {}, mp4.center().toPoint());
        QTRY_COMPARE(estadoAgarradera(clip, *e->dl, false).tipo, EstadoAgarradera::Tipo::enDisco);

        // The MP3 comes out of the engine's ffmpeg, which this home lacks: the member is told so.
        QVERIFY(!e->nucleo->avisos.aviso());
        QTest::mouseClick(lista.viewport(), Qt::LeftButton, {}, mp3.center().toPoint());
        QVERIFY(e->nucleo->avisos.aviso());
        QVERIFY(e->nucleo->avisos.aviso()->startsWith(QStringLiteral("Para sacar el MP3")));

        // With the MP3 on record its handle drags that file alone; a short pull drags nothing.
        const QString archivo = e->musica(QStringLiteral("dos.mp3"));
        prueba::escribir(archivo, "x");
        e->dl->apuntar(clip, Descargas::claveMP3(clip), archivo);
        GestosFalsos gestos;
        const QPoint donde = mp3.center().toPoint();
        QTest::mousePress(lista.viewport(), Qt::LeftButton, {}, donde);
        QTest::mouseMove(lista.viewport(), donde + QPoint(1, 0));
        QCOMPARE(gestos.arrastres.size(), 0);
        QTest::mouseMove(lista.viewport(), donde + QPoint(20, 6));
        QTest::mouseRelease(lista.viewport(), Qt::LeftButton, {}, donde + QPoint(20, 6));
        QCOMPARE(gestos.arrastres.size(), 1);
        QCOMPARE(gestos.arrastres.first().urls, QList<QUrl>{QUrl::fromLocalFile(archivo)});
    }
};

QTEST_MAIN(TstAgarraderaCompacta)
#include "tst_agarraderacompacta.moc"
