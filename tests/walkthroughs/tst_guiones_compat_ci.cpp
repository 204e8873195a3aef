#include "support/archivos_prueba.h"
#include "support/captura.h"
#include "support/corrida_guion.h"
#include "support/servicio_falso.h"
#include "support/servicio_playlists.h"

#include "../console/audio_prueba.h"

#include <QFileInfo>
#include <QImageReader>
#include <QRegularExpression>
#include <QStandardPaths>
#include <QTemporaryDir>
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

// One track of the library the run reads: an empty key is left out, as VirtualDJ does.
struct PistaFixture
{
    QString archivo;
    QString titulo;
    double bpm;
    QString key;
};

QStringList sinMarcas(const QString& linea, const QString& inicio)
{
    return linea.mid(inicio.size()).split(QStringLiteral(" | "), Qt::SkipEmptyParts);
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

    // A library of its own ("VRLN_VDJ_SOLO") of short files made by ffmpeg, keys in several notations
    // and tempos around 96 and 95; the test deck plays its first track, which never counts as a
    // candidate. Am (8A) at 96 takes 8A, 7A, 9A and 8B within 6 % of the tempo; Dm (7A) at 95 takes
    // 7A, 6A, 8A and 7B; the search keeps the titles with "vecina".
    void conBiblioteca()
    {
        if (QStandardPaths::findExecutable(QStringLiteral("ffmpeg")).isEmpty())
            QSKIP("ffmpeg makes the library's files");
        QTemporaryDir fixture;
        const QString carpeta = fixture.filePath(QStringLiteral("VirtualDJ"));
        const QList<PistaFixture> pistas{
            {QStringLiteral("ref.wav"), QStringLiteral("Referencia"), 96, QStringLiteral("Am")},
            {QStringLiteral("dos.wav"), QStringLiteral("Dos"), 97, QStringLiteral("Am")},
            {QStringLiteral("tres.wav"), QStringLiteral("Tres"), 95, QStringLiteral("Em")},
            {QStringLiteral("cuatro.wav"), QStringLiteral("Cuatro"), 96, QStringLiteral("C")},
            {QStringLiteral("cinco.wav"), QStringLiteral("Cinco"), 95, QStringLiteral("Dm")},
            {QStringLiteral("vecina.wav"), QStringLiteral("La vecina"), 95, QStringLiteral("7A")},
            {QStringLiteral("vecindario.wav"), QStringLiteral("Vecindario"), 94, QStringLiteral("7a")},
            {QStringLiteral("siete.wav"), QStringLiteral("Siete"), 96, QStringLiteral("8A")},
            {QStringLiteral("quinto.wav"), QStringLiteral("Vecina del quinto"), 95.5, QStringLiteral("Gm")},
            {QStringLiteral("fmayor.wav"), QStringLiteral("F mayor"), 94, QStringLiteral("Fmaj")},
            {QStringLiteral("lejana.wav"), QStringLiteral("Vecina lejana"), 96, QStringLiteral("3A")},
            {QStringLiteral("rapida.wav"), QStringLiteral("Rápida"), 128, QStringLiteral("8A")},
            {QStringLiteral("sinkey.wav"), QStringLiteral("Sin key"), 96, QString()}};
        QByteArray xml = "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<VirtualDJ_Database Version=\"2023\">\n";
        for (const PistaFixture& p : pistas) {
            const QString ruta = fixture.filePath(QStringLiteral("Musica/") + p.archivo);
            // A minute and a second, the shortest the compatible list takes (shorter ones are jingles),
            // at a low rate to stay small.
            QVERIFY2(prueba::sonido(ruta, QStringLiteral("sine=frequency=440:sample_rate=8000:duration=61"),
                                    {QStringLiteral("-c:a"), QStringLiteral("pcm_s16le"), QStringLiteral("-ac"), QStringLiteral("1")}),
                     qPrintable(ruta));
            xml += "<Song FilePath=\"" + ruta.toUtf8() + "\"><Tags Author=\"QA\" Title=\"" + p.titulo.toUtf8() + "\" Bpm=\""
                   + QByteArray::number(p.bpm, 'g', 10) + '"';
            if (!p.key.isEmpty())
                xml += " Key=\"" + p.key.toUtf8() + '"';
            xml += " /><Infos SongLength=\"61\" /></Song>\n";
        }
        prueba::escribir(carpeta + QStringLiteral("/database.xml"), xml + "</VirtualDJ_Database>\n");

        prueba::CorridaGuion corrida(QStringLiteral(VRLN_PROGRAMA_PRUEBA));
        corrida.poner(QStringLiteral("VRLN_PRUEBA_SERVICIO"), m_servicio.url().toString());
        corrida.poner(QStringLiteral("VRLN_VDJ_SOLO"), carpeta);
        corrida.poner(QStringLiteral("VRLN_PRUEBA_DECK"), fixture.filePath(QStringLiteral("Musica/ref.wav")));
        QVERIFY(corrida.empezar(QStringLiteral("compat"), api()));
        const QStringList lineas = corrida.esperarLinea(QStringLiteral("== fin fase compat"), 150'000);
        const QString v = volcado(lineas, corrida);
        QVERIFY2(lineas.contains(QStringLiteral("== fin fase compat")), qPrintable(v));

        QVERIFY2(lineas.at(empieza(lineas, QStringLiteral("biblioteca: "))).startsWith(QStringLiteral("biblioteca: 13 pistas \u00B7 activo true")),
                 qPrintable(v));
        // Without a deck the list says how it works.
        QVERIFY2(lineas.at(empieza(lineas, QStringLiteral("sin deck: "))).size() > QStringLiteral("sin deck: ").size(), qPrintable(v));

        const QString filasAm = lineas.value(empieza(lineas, QStringLiteral("Am 96 filas: ")));
        const QStringList am = sinMarcas(filasAm, QStringLiteral("Am 96 filas: "));
        // Each row "<title> [<Camelot key> <tempo>]", all of them neighbours of 8A near 96.
        static const QRegularExpression fila(QStringLiteral("^(.+) \\[(8A|7A|9A|8B) (9[4-7])\\]$"));
        QStringList titulosAm;
        for (const QString& f : am) {
            const auto m = fila.match(f);
            QVERIFY2(m.hasMatch(), qPrintable(f + u'\n' + v));
            titulosAm << m.captured(1);
        }
        QStringList esperadosAm{QStringLiteral("Dos"), QStringLiteral("Siete"), QStringLiteral("Tres"), QStringLiteral("Cuatro"),
                                QStringLiteral("Cinco"), QStringLiteral("La vecina"), QStringLiteral("Vecindario")};
        QStringList ordenados = titulosAm;
        ordenados.sort();
        esperadosAm.sort();
        QVERIFY2(ordenados == esperadosAm, qPrintable(v));
        // Same key first: the reference's own key leads.
        QVERIFY2(am.at(0).contains(QStringLiteral(" [8A ")), qPrintable(filasAm));
        // The reference's key as the list keeps it, in Camelot form.
        QCOMPARE(lineas.at(empieza(lineas, QStringLiteral("Am 96: con "))),
                 QStringLiteral("Am 96: con \u00ABRef\u00BB A 8A 96.0 \u00B7 sugerido ") + titulosAm.at(0));

        // The first six of seven.
        const QString dm = lineas.value(empieza(lineas, QStringLiteral("Dm 95: con ")));
        QVERIFY2(dm.startsWith(QStringLiteral("Dm 95: con 7A 95.0 \u00B7 filas: ")), qPrintable(dm));
        const QStringList filasDm = sinMarcas(dm, QStringLiteral("Dm 95: con 7A 95.0 \u00B7 filas: "));
        QVERIFY2(filasDm.size() == 6, qPrintable(v));
        static const QRegularExpression filaDm(QStringLiteral("^(.+) \\[(7A|6A|8A|7B) (9[4-7])\\]$"));
        for (const QString& f : filasDm)
            QVERIFY2(filaDm.match(f).hasMatch(), qPrintable(f + u'\n' + dm));
        QVERIFY2(filasDm.at(0).contains(QStringLiteral(" [7A ")), qPrintable(dm));

        // Only the compatible titles with the word, and no suggestion while searching.
        const QString buscar = lineas.value(empieza(lineas, QStringLiteral("buscar \u00ABvecina\u00BB: ")));
        QVERIFY2(buscar == QStringLiteral("buscar \u00ABvecina\u00BB: La vecina | Vecina del quinto \u00B7 sugerido ninguno"),
                 qPrintable(v));
        QVERIFY2(lineas.at(empieza(lineas, QStringLiteral("sin key: "))).size() > QStringLiteral("sin key: ").size(), qPrintable(v));

        // The strip over the seven rows.
        const QSize foto = QImageReader(corrida.fotos() + QStringLiteral("/compat.png")).size();
        QCOMPARE(foto.width(), 1220);
        QVERIFY2(foto.height() > 7 * 30, qPrintable(QString::number(foto.height())));
        // Kept under the build's pictures, to be looked at.
        prueba::guardarCaptura(QPixmap(corrida.fotos() + QStringLiteral("/compat.png")), QStringLiteral("guion-compat-biblioteca.png"));
        QVERIFY(corrida.terminar());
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
