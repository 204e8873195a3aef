/*
 * Launches the real program on the real clock with the phase "cancelar" and deletes its playlist
 * in the middle of the resumed copy. Fake playlists and pool services share one server, while a
 * second server hands out the files and can hold them halfway. A line written by the walkthrough
 * triggers the deletion, and the files are released right after it. The end of the script is then
 * compared with a count worked out again from the requests the service recorded.
 */
#include "base/programa.h"
#include "playlists/misplaylists.h"
#include "support/direcciones.h"
#include "support/entorno.h"
#include "support/nucleo_prueba.h"
#include "support/plazos.h"
#include "support/programa_lanzado.h"
#include "support/servicio_playlists.h"
#include "support/servicio_pool.h"
#include "support/servidor_bajadas.h"
#include "vdj/bridge/puentevdj.h"
#include "walkthroughs/guion.h"
#include "walkthroughs/guionapp.h"

#include <QTest>
#include <QTimer>

#include <memory>

// The phase "cancelar" in the program's own wiring, on the real clock, when its playlist is deleted
// while the resumed copy downloads: the run reports it and still ends with its checks.
class TstGuionAppComprobacionesPrograma : public QObject
{
    Q_OBJECT
    ServicioFalso m_servicio;
    // Both fakes are built on m_servicio, so it is declared first and outlives them.
    std::unique_ptr<ServicioPlaylistsFalso> m_playlists;
    std::unique_ptr<ServicioPoolFalso> m_pool;
    ServidorBajadas m_archivos;
    // Looked at each time a track's address is given out: changing it affects later addresses,
    // while files already held wait for soltar.
    bool m_pausar = true;

    QString ruta(const QString& r) const { return ServicioPlaylistsFalso::kBase + r; }
    // Counts the recorded resolve requests that carry bajar=1; resolves without it are not
    // counted.
    int resoluciones() const
    {
        int n = 0;
        for (const PeticionRecibida& p : m_servicio.recibidasEn(ruta(QStringLiteral("/vdj/resolve"))))
            n += p.consulta.queryItemValue(QStringLiteral("bajar")) == QStringLiteral("1") ? 1 : 0;
        return n;
    }

private Q_SLOTS:
    void initTestCase()
    {
        QVERIFY(prueba::cerrarAfuera());
        QVERIFY(prueba::arrancarServicio(m_servicio));
        QVERIFY(m_archivos.escuchar());
        m_playlists = std::make_unique<ServicioPlaylistsFalso>(m_servicio);
        m_pool = std::make_unique<ServicioPoolFalso>(m_servicio, ServicioPlaylistsFalso::kBase);
        for (int i = 1; i <= 22; ++i) {
            const QString n = QString::number(i);
            m_pool->temas << ServicioPoolFalso::tema(QStringLiteral("qa") + n, QStringLiteral("Cancelar ") + n,
                                                     QStringLiteral("QA"), QStringLiteral("qa"));
        }
        m_pool->direccion = [this](const QString& id, const QString& ext) {
            const QString r = u'/' + id + u'.' + ext;
            // Skips the two letters of the id, so "qa4" gives 4.
            const int n = id.mid(2).toInt();
            ServidorBajadas::Cuerpo cuerpo{.tamano = 4096};
            // Tracks 4 to 21 stop at 2048 of their 4096 bytes while the pause is on; 1, 2, 3 and
            // 22 arrive whole, so the copy finishes some tracks and then hangs on others.
            if (m_pausar && n >= 4 && n <= 21)
                cuerpo.pausarEn = 2048;
            // The body is registered before its address is returned, so a download that starts at
            // once finds it.
            m_archivos.servir(r, cuerpo);
            return m_archivos.url(r);
        };
        // The number is worked out when the request arrives, so each reading reflects the resolves
        // recorded up to then.
        m_servicio.ruta(QStringLiteral("GET"), ruta(QStringLiteral("/qa/contador")), [this](const PeticionRecibida&) {
            return RespuestaFalsa::json(QJsonObject{{QStringLiteral("resolve_bajar"), resoluciones()}});
        });
    }

    void playlistBorradaAlReanudar()
    {
        // On the real clock: the copy waits on real transfers.
        ProgramaLanzado lanzado({.nombre = QStringLiteral("vireluna-comprobaciones-"), .relojFalso = false});
        lanzado.sesionDePrueba("prueba", m_servicio.url(ServicioPlaylistsFalso::kBase));
        // Set before launching, since the program picks the walkthrough's phase from the
        // environment.
        qputenv("VRLN_GUION", "cancelar");
        lanzado.lanzar();

        // The stop is done and checked; the copy is on again and has asked for two more tracks: the
        // member deletes the playlist, and what was held may finish.
        Guion& guion = Guion::shared();
        MisPlaylists& mis = MisPlaylists::shared();
        bool borrada = false;
        connect(&guion, &Guion::lineaEscrita, this, [&](const QString& linea) {
            if (!linea.startsWith(QStringLiteral("CHEQUEO servidor no sube")))
                return;
            // Put off to the next turn of the event loop: the wait inside runs events itself, and
            // doing that within the signal would hold up the walkthrough in the middle of writing
            // its line.
            QTimer::singleShot(0, this, [&] {
                // The count covers the whole run, with the resolves made before the stop included.
                QVERIFY(QTest::qWaitFor([&] { return resoluciones() >= 8; }, prueba::kPlazoCuelgue));
                // A copy: deleting replaces the list, and the one being walked may be freed meanwhile.
                const QList<MiPlaylist> lista = mis.lista();
                for (const MiPlaylist& p : lista) {
                    if (p.nombre == QStringLiteral("qa- Cancelar"))
                        mis.borrar(p.id);
                }
                // Set after the wait has succeeded and the deletion was asked for; a failed wait
                // leaves this function early and the flag stays false.
                borrada = true;
                // Later addresses are now served whole and soltar frees the ones already held;
                // with just one of the two, the copy could hang on some track.
                m_pausar = false;
                m_archivos.soltar();
            });
        });
        // Real transfers and waits take real time, hence a limit of two minutes.
        QTRY_VERIFY_WITH_TIMEOUT(GuionApp::shared().termino(), 120'000);
        // Without this, a run that ended before the deletion could pass as if it had met it.
        QVERIFY(borrada);
        const QStringList lineas = guion.lineas();
        const QString pista = lineas.join(u'\n');
        QCOMPARE(lineas.constLast(), QStringLiteral("== fin fase cancelar"));
        const auto reanudar = std::find_if(lineas.cbegin(), lineas.cend(),
                                           [](const QString& l) { return l.startsWith(QStringLiteral("reanudar: ")); });
        QVERIFY2(reanudar != lineas.cend(), qPrintable(pista));
        // The third counter, as the service counted when it was asked.
        const int tercero = [&] {
            int resueltas = 0;
            // Stays at -1 if the counter was not asked for, a value that cannot match the line.
            int alPedir = -1;
            // Replays the requests in order, adding one per download resolve and keeping the sum
            // at each counter request, so the last reading wins. With 3 resolves, a reading, 2
            // more and another reading, the result is 5.
            for (const PeticionRecibida& p : m_servicio.recibidas()) {
                if (p.ruta == ruta(QStringLiteral("/qa/contador")))
                    alPedir = resueltas;
                else if (p.ruta == ruta(QStringLiteral("/vdj/resolve"))
                         && p.consulta.queryItemValue(QStringLiteral("bajar")) == QStringLiteral("1"))
                    ++resueltas;
            }
            return alPedir;
        }();
        // The line must say that the playlist is gone, give that same count and report no
        // downloads.
        QCOMPARE(*reanudar, QStringLiteral("reanudar: no est\u00E1 la playlist \u00B7 servidor [\"resolve_bajar\": ")
                                + QString::number(tercero) + QStringLiteral("] \u00B7 bajadas 0"));
        // Then the check, and the end.
        QVERIFY2(std::next(reanudar) != lineas.cend()
                     && std::next(reanudar)->startsWith(QStringLiteral("CHEQUEO reanuda limpio: ")),
                 qPrintable(pista));
        // Three lines from here to the end: this one, its check and the end line. At index 10 the
        // total would be 13, so nothing else may be written between or after them.
        QCOMPARE(lineas.size(), std::distance(lineas.cbegin(), reanudar) + 3);

        qunsetenv("VRLN_GUION");
    }
};

VRLN_TEST_MAIN(TstGuionAppComprobacionesPrograma)
#include "tst_guionapp_comprobaciones_programa.moc"
