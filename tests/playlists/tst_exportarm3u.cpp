/*
 * Runs exportarM3U against a temporary home, a fake service and fake save panels, then compares
 * the written playlist byte for byte. A test writes a library with escribirDisco, opens it with
 * abrir, and only then gives some tracks a file on disk. The panel's answer is set before the
 * export is called. The outcome comes later as a note or a warning, so the tests poll for it
 * instead of reading it once.
 */
#include "banco_copias.h"
#include "support/direcciones.h"
#include "playlists/vistas/exportarm3u.h"
#include "support/entorno.h"
#include "support/captura.h"
#include "support/paneles_falsos.h"

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QFileDialog>
#include <QFileInfo>
#include <QLineEdit>
#include <QTest>
#include <QTimer>

namespace {

const QString P = QStringLiteral("P");

using prueba::leer;

} // namespace

// A playlist written as an M3U file where the member chooses: the save panel's question, the exact
// bytes, and what the member is told when nothing is on disk, when they cancel or when the place
// cannot be written.
class TstExportarM3U : public QObject
{
    Q_OBJECT
    ServicioFalso m_servicio;
    // The home is built first and dropped last, because the bench and the panels work on paths
    // inside it.
    std::unique_ptr<HogarTemporal> m_hogar;
    std::unique_ptr<BancoCopias> m_b;
    std::unique_ptr<PanelesFalsos> m_paneles;

    // Valid only between init() and cleanup(), while m_b holds a bench.
    BancoCopias& b() { return *m_b; }

private Q_SLOTS:
    // One service for the whole class. If this check fails, Qt Test runs none of the tests.
    void initTestCase() { QVERIFY(prueba::arrancarServicio(m_servicio)); }
    void init()
    {
        // init() and cleanup() run around every data row, so a boda.m3u written by one row is
        // never seen by the next.
        m_hogar = std::make_unique<HogarTemporal>();
        m_b = std::make_unique<BancoCopias>(m_servicio);
        m_paneles = std::make_unique<PanelesFalsos>();
        QVERIFY(m_b->b.c.cargada);
    }
    void cleanup()
    {
        // A test that stops before abrir() may have no playlists object, so it is asked to finish
        // saving only when there is one.
        if (m_b->b.mis)
            QVERIFY(prueba::terminar(m_b->mis().esperarGuardado()));
        // Both saves must have ended before the home goes; one still running would write into a
        // folder that is being removed.
        QVERIFY(prueba::terminar(m_b->dl().esperarGuardado()));
        m_paneles.reset();
        m_b.reset();
        m_hogar.reset();
    }

    // Ten tracks, four with a file: a name with two dots, a track listed twice, one of the DJ's own
    // files. Left out: tracks not downloaded, a library file moved away, a file whose path holds a
    // line break (it cannot be one line of the playlist).
    void exportar_data()
    {
        // Relative to the temporary home. Empty stands for a member who cancels the panel.
        QTest::addColumn<QString>("destino");
        QTest::addColumn<bool>("yaHabia");
        QTest::addColumn<QStringList>("notas");
        QTest::addColumn<QStringList>("avisos");

        // The four are a, c, a again and the DJ's own file: a track listed twice counts twice. The
        // ten also include b, e, f, g, the moved file and the one with a line break.
        const QStringList hecho{QStringLiteral("✓ Exportadas 4 de 10 a «boda.m3u».")};
        QTest::newRow("guardada") << "Exportadas/boda.m3u" << false << hecho << QStringList{};
        QTest::newRow("reemplaza la que había") << "Exportadas/boda.m3u" << true << hecho << QStringList{};
        QTest::newRow("cancelado") << QString() << false << QStringList{} << QStringList{};
        QTest::newRow("carpeta que no existe") << "No existe/boda.m3u" << false << QStringList{}
                                               << QStringList{QStringLiteral("No se pudo guardar el .m3u.")};
    }
    void exportar()
    {
        QFETCH(QString, destino);
        QFETCH(bool, yaHabia);
        QFETCH(QStringList, notas);
        QFETCH(QStringList, avisos);

        const Tema a = prueba::pool(QStringLiteral("a"));
        const Tema c = prueba::pool(QStringLiteral("c"));
        const Tema roto = prueba::pool(QStringLiteral("roto"));
        const QString propio = m_hogar->en(QStringLiteral("Music/Bad Bunny - Tití.mp3"));
        prueba::escribir(propio, "id3");
        const Tema local = prueba::tema(Origen::vdj, propio);
        // The path is never written, so this track names a file that is not there.
        const Tema movido = prueba::tema(Origen::vdj, m_hogar->en(QStringLiteral("Music/Se fue.mp3")));
        QList<Tema> temas{a, prueba::pool(QStringLiteral("b")), c, a, local, movido, roto};
        for (const QString& id : {QStringLiteral("e"), QStringLiteral("f"), QStringLiteral("g")})
            temas << prueba::pool(id);
        MisPlaylists::Disco d;
        // The colon and the slash cannot stay in a file name. Each becomes a space, which next to
        // the space already there gives the two spaces in "Boda  2024 Mayo.m3u".
        d.lista = {prueba::miPlaylist(P, QStringLiteral("Boda: 2024/Mayo"), temas)};
        b().b.escribirDisco(d);
        QVERIFY(b().abrir());
        QCOMPARE(b().mis().playlist(P)->temas.size(), 10);

        b().enDisco(a);
        // The label expected below is "Ana - Tema c.final": it follows the file's name and loses
        // only the last suffix, not everything after the first dot.
        const QString rutaC = m_hogar->en(QStringLiteral("Music/Vireluna/Ana - Tema c.final.mp3"));
        prueba::escribir(rutaC, "c");
        b().dl().apuntar(c, c.clave(), rutaC);
        // Written out as it is, this path would split in two and its second half would read as an
        // #EXTINF line of its own.
        const QString rutaRota = m_hogar->en(QStringLiteral("Music/Vireluna/Ana\n#EXTINF:-1,otra.mp3"));
        prueba::escribir(rutaRota, "r");
        b().dl().apuntar(roto, roto.clave(), rutaRota);

        const QString ruta = destino.isEmpty() ? QString() : m_hogar->en(destino);
        // The old file must be replaced whole. Otherwise the folder is made beforehand, except for
        // "No existe", where its absence is what makes the write fail.
        if (yaHabia)
            prueba::escribir(ruta, "#EXTM3U\nvieja\n");
        else if (!destino.isEmpty() && !destino.startsWith(QStringLiteral("No existe")))
            QVERIFY(QDir().mkpath(QFileInfo(ruta).path()));
        m_paneles->respuesta = destino.isEmpty() ? std::nullopt : std::optional(ruta);

        exportarM3U(*b().copias, P);
        // Compared straight after the call, without polling, in all the rows: the question comes
        // before the answer, so a cancelled export has asked it too.
        QCOMPARE(m_paneles->preguntas,
                 (QStringList{QStringLiteral("Se exportan las 4 canciones que ya están en tu disco."),
                              QStringLiteral("Boda  2024 Mayo.m3u"), QStringLiteral("m3u")}));
        QTRY_COMPARE(b().notas(), notas);
        QTRY_COMPARE(b().b.notas.avisos, avisos);
        // With no note expected, the poll above passes at once. The pause gives a late note time
        // to appear before the second look.
        if (notas.isEmpty())
            QTest::qWait(50);
        QTRY_COMPARE(b().notas(), notas);

        const QString pa = *b().dl().ruta(a);
        // Playlist order, with a written both times it is listed, and a line break after the last
        // path.
        const QByteArray esperado = "#EXTM3U\n#EXTINF:-1,Ana - Tema a\n" + pa.toUtf8()
                                    + "\n#EXTINF:-1,Ana - Tema c.final\n" + rutaC.toUtf8()
                                    + "\n#EXTINF:-1,Ana - Tema a\n" + pa.toUtf8()
                                    + "\n#EXTINF:-1,Bad Bunny - Tití\n" + propio.toUtf8() + '\n';
        if (!notas.isEmpty())
            QCOMPARE(leer(ruta), esperado);
        else if (!ruta.isEmpty())
            QVERIFY(!QFileInfo::exists(ruta));
        // Nothing left beside the file, whatever happened.
        const QString carpeta = m_hogar->en(QStringLiteral("Exportadas"));
        // Hidden files are listed as well, so a leftover temporary file would show. When the
        // folder was never made the list is simply empty.
        QCOMPARE(QDir(carpeta).entryList(QDir::Files | QDir::Hidden), notas.isEmpty() ? QStringList{} : QStringList{QStringLiteral("boda.m3u")});
    }

    // The system's save panel: the message, the proposed name, M3U files, and ".m3u" added to a name
    // typed without it.
    void panelDelSistema()
    {
        const Tema a = prueba::pool(QStringLiteral("a"));
        MisPlaylists::Disco d;
        d.lista = {prueba::miPlaylist(P, QStringLiteral("Boda: 2024/Mayo"), {a, prueba::pool(QStringLiteral("b"))})};
        b().b.escribirDisco(d);
        QVERIFY(b().abrir());
        b().enDisco(a);
        // Without the fake panels the export opens the real dialog. The second reset in cleanup()
        // then finds nothing to drop.
        m_paneles.reset();
        QString titulo;
        QString propuesto;
        QStringList filtros;
        QFileDialog::AcceptMode modo = QFileDialog::AcceptOpen;
        QString sufijo;
        // Queued before the export because the dialog blocks inside that call. Its own event loop
        // runs this function, while the captured locals are still alive.
        QTimer::singleShot(0, this, [&] {
            auto* panel = qobject_cast<QFileDialog*>(QApplication::activeModalWidget());
            QVERIFY(panel);
            titulo = panel->windowTitle();
            propuesto = panel->selectedFiles().value(0);
            filtros = panel->nameFilters();
            modo = panel->acceptMode();
            sufijo = panel->defaultSuffix();
            panel->resize(720, 480);
            prueba::captura(*panel, QStringLiteral("exportar_m3u_panel.png"));
            // The member types a name without its extension.
            auto* nombre = panel->findChild<QLineEdit*>(QStringLiteral("fileNameEdit"));
            // "fileNameEdit" is the object name inside Qt's own dialog; a native one would have no
            // such child.
            QVERIFY(nombre);
            nombre->setText(QStringLiteral("boda"));
            // accept() is protected in QFileDialog but public in QDialog. The call is virtual, so
            // the file dialog's own version still runs.
            static_cast<QDialog*>(panel)->accept();
        });
        exportarM3U(*b().copias, P);
        QCOMPARE(titulo, QStringLiteral("Se exportan las 1 canciones que ya están en tu disco."));
        QCOMPARE(QFileInfo(propuesto).fileName(), QStringLiteral("Boda  2024 Mayo.m3u"));
        QCOMPARE(filtros, QStringList{QStringLiteral("M3U (*.m3u *.M3U)")});
        QCOMPARE(modo, QFileDialog::AcceptSave);
        QCOMPARE(sufijo, QStringLiteral("m3u"));
        // The typed "boda" reaches the note as "boda.m3u" through the default suffix read above.
        QTRY_COMPARE(b().notas(), QStringList{QStringLiteral("✓ Exportadas 1 de 2 a «boda.m3u».")});
        QCOMPARE(leer(m_hogar->en(QStringLiteral("boda.m3u"))),
                 "#EXTM3U\n#EXTINF:-1,Ana - Tema a\n" + b().dl().ruta(a)->toUtf8() + '\n');
    }

    // Nothing of the playlist on disk: the warning, and no panel at all.
    void nadaEnDisco()
    {
        MisPlaylists::Disco d;
        d.lista = {prueba::miPlaylist(P, QStringLiteral("Boda"), {prueba::pool(QStringLiteral("a"))})};
        b().b.escribirDisco(d);
        QVERIFY(b().abrir());
        // An answer is ready on purpose: if a panel were asked for, the file would be written and
        // the last checks would catch it.
        m_paneles->respuesta = m_hogar->en(QStringLiteral("boda.m3u"));
        exportarM3U(*b().copias, P);
        // An id that belongs to no playlist gives neither a question nor a warning, so the single
        // warning below comes from the first call.
        exportarM3U(*b().copias, QStringLiteral("nadie"));
        QCOMPARE(m_paneles->preguntas, QStringList{});
        QCOMPARE(b().b.notas.avisos,
                 QStringList{QStringLiteral("Todavía no hay nada de «Boda» en tu disco. Usa «Bajar solo lo que falta» primero.")});
        QTest::qWait(30);
        QVERIFY(!QFileInfo::exists(m_hogar->en(QStringLiteral("boda.m3u"))));
        QCOMPARE(b().notas(), QStringList{});
    }
};

// The class with Q_OBJECT lives in a .cpp, so its generated moc code has to be included at the
// end.
VRLN_TEST_MAIN(TstExportarM3U)
#include "tst_exportarm3u.moc"
