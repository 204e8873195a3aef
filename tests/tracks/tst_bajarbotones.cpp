/*
 * Follows a pool track through the download manager as the handle, the download button and the
 * hover preparation show it: not downloaded, running, prepared ahead, on disk. One fake service
 * lasts the whole run, and each test gets a fresh environment around it whose manager the widgets
 * read. Some tests write the manager's maps directly; others serve a track from the fake service,
 * click and wait with QTRY, since those results arrive through the event loop.
 */
#include "catalogue/bajar_entorno.h"
#include "support/captura.h"
#include "support/reloj_falso.h"
#include "tracks/agarradera.h"
#include "tracks/asa.h"
#include "tracks/botonbajar.h"
#include "ui/apariencia.h"

#include <QDir>
#include <QEnterEvent>
#include <QLabel>
#include <QPushButton>

using namespace std::chrono_literals;

using prueba::captura;

namespace {

// A pool video: dobleAgarradera needs one to get two handles, and estados to follow the separate
// MP3 key.
Tema video(const QString& id)
{
    Tema t = prueba::tema(Origen::pool, id, QStringLiteral("Clip"), QStringLiteral("Artista"), {}, QStringLiteral("mp4"));
    t.esVideo = true;
    return t;
}

// Delivered directly and synchronously, so the pointer need not move and the widget need not be on
// screen; whatever reacts to the event has run on return.
void entrar(QWidget* w)
{
    QEnterEvent e(QPointF(1, 1), QPointF(1, 1), w->mapToGlobal(QPointF(1, 1)));
    QCoreApplication::sendEvent(w, &e);
}

void salir(QWidget* w)
{
    QEvent e(QEvent::Leave);
    QCoreApplication::sendEvent(w, &e);
}

} // namespace

class TstBajarBotones : public QObject
{
    Q_OBJECT
    ServicioFalso m_servicio;
    // Declared after the service it refers to, so it is destroyed first. Widgets hold its manager
    // by reference and must be gone before cleanup.
    std::unique_ptr<prueba::EntornoBajar> e;

private Q_SLOTS:
    void initTestCase()
    {
        aplicarAparienciaOscura(*qApp);
        prueba::EntornoBajar::prepararServicio(m_servicio);
    }
    void init()
    {
        e = std::make_unique<prueba::EntornoBajar>(m_servicio);
        QVERIFY(e->listo());
    }
    void cleanup()
    {
        // A key left in the running map by a test makes this wait time out, so tests that fill the
        // map by hand also empty it.
        QTRY_VERIFY(e->dl->enCurso().isEmpty());
        e.reset();
    }

    // What a handle and a download button show, from the manager's maps.
    void estados()
    {
        Descargas& dl = *e->dl;
        const Tema t = prueba::tema(Origen::pool, QStringLiteral("7"));
        using A = EstadoAgarradera::Tipo;
        using B = BotonBajar::Estado;
        // The two false arguments differ: for the handle it means the track's own file instead of
        // its MP3, for the button the normal form instead of the compact one.
        QCOMPARE(estadoAgarradera(t, dl, false), (EstadoAgarradera{A::boton, std::nullopt}));
        QCOMPARE(BotonBajar::estadoDe(t, false, dl), B::bajar);

        // Running downloads are kept by key, with progress from 0 to 1.
        dl.ponerEnCurso(t.clave(), 0);
        // A download that just started shows a sliver.
        QCOMPARE(estadoAgarradera(t, dl, false), (EstadoAgarradera{A::bajando, 0.03}));
        QCOMPARE(BotonBajar::estadoDe(t, false, dl), B::bajando);
        // Built once and kept: the checks below show that it follows later changes in the manager
        // by itself.
        BotonBajar boton(t, false, dl);
        QCOMPARE(boton.porcentaje(), QStringLiteral("0%"));
        dl.ponerEnCurso(t.clave(), 1.0);
        QCOMPARE(boton.porcentaje(), QStringLiteral("100%"));
        // Cut, not rounded: 0.999 is 99.9 per cent and shows 99%, so 100% appears only at 1.0.
        dl.ponerEnCurso(t.clave(), 0.999);
        QCOMPARE(boton.porcentaje(), QStringLiteral("99%"));

        // On disk wins over a new download of the same file.
        const QString archivo = e->musica(QStringLiteral("t.mp3"));
        prueba::escribir(archivo, "x");
        // The running entry from above is still in the map, so both facts hold at once here.
        dl.apuntar(t, t.clave(), archivo);
        QCOMPARE(estadoAgarradera(t, dl, false).tipo, A::enDisco);
        QCOMPARE(boton.estado(), B::enDisco);
        dl.quitarEnCurso(t.clave());

        // The MP3 handle follows its own key and shows no value while it runs.
        const Tema v = video(QStringLiteral("8"));
        QCOMPARE(estadoAgarradera(v, dl, true).tipo, A::boton);
        dl.ponerEnCurso(Descargas::claveMP3(v), 0.5);
        QCOMPARE(estadoAgarradera(v, dl, true), (EstadoAgarradera{A::bajando, std::nullopt}));
        dl.quitarEnCurso(Descargas::claveMP3(v));

        // A library file on disk is on disk.
        const QString propio = e->hogar->en(QStringLiteral("Music/propio.mp3"));
        // Nothing is recorded in the manager for this path; the library origin and the file are
        // enough.
        prueba::escribir(propio, "x");
        QCOMPARE(BotonBajar::estadoDe(prueba::tema(Origen::vdj, propio), false, dl), B::enDisco);
    }

    // A video from the pool gets two handles; a library video one.
    void dobleAgarradera()
    {
        Agarradera doble(video(QStringLiteral("8")), 26, *e->dl);
        QCOMPARE(doble.findChildren<AgarraderaSimple*>().size(), 2);
        QStringList pies;
        for (const QLabel* l : doble.findChildren<QLabel*>())
            pies << l->text();
        QCOMPARE(pies, (QStringList{QStringLiteral("MP4"), QStringLiteral("MP3")}));
        // A library track's id is its path. video() makes pool tracks, so the origin is changed
        // afterwards.
        Tema propio = video(e->hogar->en(QStringLiteral("Music/v.mp4")));
        propio.origen = Origen::vdj;
        Agarradera sola(propio, 26, *e->dl);
        QCOMPARE(sola.findChildren<AgarraderaSimple*>().size(), 1);
        // The captions come with the second handle; a single one has no label.
        QVERIFY(sola.findChildren<QLabel*>().isEmpty());
    }

    // The handle's button downloads; once the file is recorded the handle drags it.
    void agarraderaBajaYLuegoArrastra()
    {
        // Served before the click, so that the service has an answer for this id when the download
        // asks.
        e->servirPool(QStringLiteral("7"));
        const Tema t = prueba::tema(Origen::pool, QStringLiteral("7"), QStringLiteral("Tema"), QStringLiteral("Artista"));
        QWidget ventana;
        auto* h = new AgarraderaSimple(t, 28, *e->dl, false, &ventana);
        h->resize(h->sizeHint());
        ventana.resize(40, 40);
        ventana.show();
        QVERIFY(QTest::qWaitForWindowExposed(&ventana));
        Asa* asa = h->findChild<Asa*>();
        QVERIFY(asa);
        QVERIFY(!asa->hayArchivo());
        QCOMPARE(h->toolTip(), QStringLiteral("Bajar (luego lo arrastras de aquí mismo)"));
        captura(ventana, QStringLiteral("agarradera-bajar.png"));

        // Sent to the window, not to a widget, so Qt picks the target by position as for a real
        // click. The point is the middle of a handle of size 28.
        QTest::mouseClick(ventana.windowHandle(), Qt::LeftButton, {}, QPoint(14, 14));
        QTRY_COMPARE(h->estado().tipo, EstadoAgarradera::Tipo::enDisco);
        QVERIFY(asa->hayArchivo());
        // With the attribute off, presses reach the drag area itself, which a drag needs.
        QVERIFY(!asa->testAttribute(Qt::WA_TransparentForMouseEvents));
        QCOMPARE(h->toolTip(), QStringLiteral("Arrástralo al deck de Serato, rekordbox, Traktor o VirtualDJ"));
        captura(ventana, QStringLiteral("agarradera-en-disco.png"));
    }

    void botonBajarHastaElDisco_data()
    {
        QTest::addColumn<bool>("compacto");
        QTest::newRow("normal") << false;
        QTest::newRow("compacto") << true;
    }
    void botonBajarHastaElDisco()
    {
        QFETCH(bool, compacto);
        e->servirPool(QStringLiteral("9"));
        const Tema t = prueba::tema(Origen::pool, QStringLiteral("9"), QStringLiteral("Tema"), QStringLiteral("Artista"));
        BotonBajar boton(t, compacto, *e->dl);
        // isVisible() is true only when the parents are shown too, so the search below needs this
        // first.
        boton.show();
        const QList<QPushButton*> botones = boton.findChildren<QPushButton*>();
        QPushButton* bajar = nullptr;
        // Takes the button that can be seen, whichever children the widget keeps hidden.
        for (QPushButton* b : botones) {
            if (b->isVisible())
                bajar = b;
        }
        QVERIFY(bajar);
        QCOMPARE(bajar->text(), compacto ? QString() : QStringLiteral("Bajar"));
        QVERIFY(bajar->toolTip().startsWith(QStringLiteral("Bajar a ") + e->musica()));
        bajar->click();
        QTRY_COMPARE(boton.estado(), BotonBajar::Estado::enDisco);
        captura(boton, compacto ? QStringLiteral("boton-bajar-compacto.png") : QStringLiteral("boton-bajar.png"));
    }

    // Resting 0.35 s prepares once; leaving first prepares nothing.
    void preparaAlPasar()
    {
        // In place before the pointer enters, so the rest time is counted on this clock and not in
        // real time.
        RelojFalso reloj;
        e->servirPool(QStringLiteral("11"));
        e->servirPool(QStringLiteral("12"));
        const Tema quieto = prueba::tema(Origen::pool, QStringLiteral("11"));
        const Tema deLado = prueba::tema(Origen::pool, QStringLiteral("12"));
        // The calls below need their leading "::": inside the class, the test's own name hides the
        // free function.
        QWidget a;
        QWidget b;
        ::preparaAlPasar(&a, quieto, *e->dl);
        ::preparaAlPasar(&b, deLado, *e->dl);
        entrar(&a);
        entrar(&b);
        reloj.avanzar(200ms);
        salir(&b);
        // At 200 ms neither widget has reached 350. The next 150 ms bring the first to exactly
        // 350, while the second was left at 200.
        QVERIFY(e->servicio.recibidasEn(prueba::kResolver).isEmpty());
        reloj.avanzar(150ms);
        QTRY_VERIFY(e->dl->listos().contains(quieto.clave()));
        QCOMPARE(e->servicio.recibidasEn(prueba::kResolver).size(), 1);
        QVERIFY(!e->dl->listos().contains(deLado.clave()));

        BotonBajar boton(quieto, false, *e->dl);
        QCOMPARE(boton.estado(), BotonBajar::Estado::preparado);
        BotonBajar compacto(quieto, true, *e->dl);
        // The compact form does not show the prepared state: the same track still reads as one to
        // download.
        QCOMPARE(compacto.estado(), BotonBajar::Estado::bajar);
    }
};

VRLN_TEST_MAIN(TstBajarBotones)
#include "tst_bajarbotones.moc"
