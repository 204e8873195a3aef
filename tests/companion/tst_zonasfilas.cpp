#include "app/avisos.h"
#include "community/vistas/filatemadj.h"
#include "companion/cola/listacolavdj.h"
#include "companion/columna/listacompacta.h"
#include "console/arrastrecompa.h"
#include "platform/procesos.h"
#include "support/archivos_prueba.h"
#include "support/entorno.h"
#include "support/esperar.h"
#include "support/gestos_falsos.h"
#include "support/temas.h"
#include "support/vecinos_fila_falsos.h"
#include "tracks/banco_filas.h"
#include "tracks/listatemas.h"
#include "ui/apariencia.h"
#include "vdj/bridge/colavdj.h"
#include "vdj/bridge/puentevdj.h"
#include "vdj/bridge/vivovdj.h"

#include <QSignalSpy>
#include <QTest>

#include <cmath>
#include <functional>
#include <memory>

namespace {

// The long-track question as a test answers it: always "no", writing down each track asked about. A
// load or a Mix now of a long track asks it first, so the question tells which of them a click began.
class PreguntaNo final : public PreguntaLargoVDJ
{
public:
    QList<Tema> preguntas;
    QCoro::Task<bool> confirmar(Tema tema) override
    {
        preguntas << tema;
        co_return false;
    }
};

} // namespace

// Every painted track row, each of its buttons: a click in the middle of the rectangle the row paints
// the button in is that button's, and one just outside each of its edges is not. The row's lent
// buttons are found where their colour is painted; its own ones where the row says it paints them.
class TstZonasFilas : public QObject
{
    Q_OBJECT

    // What the rows follow, built in a temporary home and gone with it: the track rows' models,
    // the console's drag, and VirtualDJ's queue over a bridge that never connects.
    struct Banco
    {
        HogarTemporal hogar;
        BancoFilas filas;
        ArrastreCompa arrastre{filas.dl};
        Avisos avisos;
        plataforma::Procesos procesos;
        VivoVDJ vivo;
        PuenteVDJ puente{vivo, procesos, avisos};
        ColaVDJ cola{puente, filas.dl, avisos, filas.nucleo.preferencias};
    };
    std::unique_ptr<Banco> m_banco;
    PreguntaNo m_pregunta;
    BotonFalso m_corazon;
    BotonFalso m_masCola;
    BotonFalso m_menu;

    // A video (so that it has its MP3 handle) longer than VirtualDJ loads without asking, with both
    // of its files on disk.
    Tema m_tema;
    QString m_video;
    QString m_mp3;

    // One row kind under test: its list, shown, with the track on its first row.
    struct Caso
    {
        std::unique_ptr<QListView> lista;
        // The button's rectangle as the row lays it out, in the viewport.
        std::function<QRectF()> rect;
    };

    template <class Lista>
    static std::function<QRectF()> rectDe(Lista* l, typename Lista::Zona zona)
    {
        return [l, zona] { return l->fila(0).rectDe(zona, l->rectDeFila(l->model()->index(0, 0)), l->font()); };
    }

    Caso caso(const QString& fila, int zona)
    {
        Caso c;
        if (fila == QLatin1String("tema")) {
            auto* l = new ListaTemas({.titulo = QStringLiteral("L"), .temas = {m_tema}}, nullptr, m_banco->filas.modelos());
            c.rect = rectDe(l, FilaTema::Zona(zona));
            c.lista.reset(l);
        } else if (fila == QLatin1String("dj")) {
            auto* l = new ListaTemasDJ(nullptr, m_banco->filas.modelos());
            PlaylistDJ p;
            p.nombre = QStringLiteral("P");
            p.temas = QList<Tema>{m_tema};
            l->modelo()->setPlaylist(p);
            c.rect = rectDe(l, FilaTemaDJ::Zona(zona));
            c.lista.reset(l);
        } else if (fila == QLatin1String("compacta")) {
            ModelosCompacta m;
            m.fila = m_banco->filas.modelos();
            m.hacia.rep = &m_banco->filas.rep;
            m.hacia.pre = &*m_banco->filas.pre;
            m.hacia.dl = &m_banco->filas.dl;
            m.arrastre = &m_banco->arrastre;
            auto* l = new ListaCompacta(m);
            l->setTemas({m_tema});
            c.rect = rectDe(l, FilaCompacta::Zona(zona));
            c.lista.reset(l);
        } else {
            const ModelosCola m{&m_banco->puente, &m_banco->cola, &m_banco->filas.dl, &*m_banco->filas.pre, &m_banco->arrastre};
            auto* l = new ListaColaVDJ(m);
            l->setTemas(m_banco->cola.temas());
            c.rect = rectDe(l, FilaColaVDJ::Zona(zona));
            c.lista.reset(l);
        }
        c.lista->resize(fila == QLatin1String("tema") || fila == QLatin1String("dj") ? 760 : 360, 300);
        c.lista->show();
        return c;
    }

    // Where a colour is painted in the first row of the list.
    static QRect pintadoDe(QListView& lista, const QColor& color)
    {
        const QImage img = lista.viewport()->grab().toImage();
        const QRect fila = lista.visualRect(lista.model()->index(0, 0));
        QRect r;
        for (int y = std::max(0, fila.top()); y <= std::min(img.height() - 1, fila.bottom()); ++y)
            for (int x = 0; x < img.width(); ++x)
                if (img.pixelColor(x, y) == color)
                    r |= QRect(x, y, 1, 1);
        return r;
    }

private Q_SLOTS:
    void initTestCase() { aplicarAparienciaOscura(*qApp); }

    void init()
    {
        m_banco = std::make_unique<Banco>();
        QVERIFY(prueba::terminar(m_banco->cola.esperarCarga()));
        m_banco->cola.pregunta.conectar(&m_pregunta);
        m_pregunta.preguntas.clear();
        for (BotonFalso* b : {&m_corazon, &m_masCola, &m_menu})
            b->pulsados.clear();
        m_banco->filas.vecinos().meGusta.conectar(&m_corazon);
        m_banco->filas.vecinos().masCola.conectar(&m_masCola);
        m_banco->filas.vecinos().menuFila.conectar(&m_menu);
        m_corazon.color = QColor(255, 0, 0);
        m_masCola.color = QColor(0, 255, 0);
        m_menu.color = QColor(0, 0, 255);
        // Pre-listening shows its button in companion mode only.
        m_banco->filas.nucleo.estado.setCompa(true);

        m_tema = prueba::tema(Origen::pool, QStringLiteral("v1"), QStringLiteral("Video"), QStringLiteral("Ana"));
        m_tema.esVideo = true;
        m_tema.ext = QStringLiteral("mp4");
        m_tema.duracion = ColaVDJ::largo + 60;
        m_video = m_banco->filas.enDisco(m_tema);
        QVERIFY(!m_video.isEmpty());
        m_mp3 = m_banco->hogar.en(QStringLiteral("Music/v1.mp3"));
        prueba::escribir(m_mp3, "mp3");
        m_banco->filas.dl.apuntar(m_tema.comoMP3(), Descargas::claveMP3(m_tema), m_mp3);
        m_banco->cola.anadir(m_tema);
    }
    void cleanup()
    {
        m_banco->filas.vecinos().meGusta.conectar(nullptr);
        m_banco->filas.vecinos().masCola.conectar(nullptr);
        m_banco->filas.vecinos().menuFila.conectar(nullptr);
        m_banco->cola.pregunta.conectar(nullptr);
        QVERIFY(prueba::terminar(m_banco->cola.esperarGuardado()));
        m_banco.reset();
    }

    void botones_data()
    {
        QTest::addColumn<QString>("fila");
        QTest::addColumn<int>("zona");
        // The lent button's colour, or none for the row's own buttons.
        QTest::addColumn<QColor>("color");
        // A handle's file ("mp4" or "mp3"), which a press there and a pull drag alone; none for a
        // button, which takes a click.
        QTest::addColumn<QString>("arrastra");
        const QColor propio;
        const QColor rojo(255, 0, 0), verde(0, 255, 0), azul(0, 0, 255);
        const QString clic;
        const QString mp4 = QStringLiteral("mp4"), mp3 = QStringLiteral("mp3");
        QTest::newRow("tema pre") << "tema" << int(FilaTema::Zona::pre) << propio << clic;
        QTest::newRow("tema meGusta") << "tema" << int(FilaTema::Zona::meGusta) << rojo << clic;
        QTest::newRow("tema cola") << "tema" << int(FilaTema::Zona::cola) << verde << clic;
        QTest::newRow("tema agarradera") << "tema" << int(FilaTema::Zona::agarradera) << propio << mp4;
        QTest::newRow("tema agarraderaMP3") << "tema" << int(FilaTema::Zona::agarraderaMP3) << propio << mp3;
        QTest::newRow("tema menu") << "tema" << int(FilaTema::Zona::menu) << azul << clic;
        QTest::newRow("dj pre") << "dj" << int(FilaTemaDJ::Zona::pre) << propio << clic;
        QTest::newRow("dj meGusta") << "dj" << int(FilaTemaDJ::Zona::meGusta) << rojo << clic;
        QTest::newRow("dj agarradera") << "dj" << int(FilaTemaDJ::Zona::agarradera) << propio << mp4;
        QTest::newRow("dj menu") << "dj" << int(FilaTemaDJ::Zona::menu) << azul << clic;
        QTest::newRow("compacta pre") << "compacta" << int(FilaCompacta::Zona::pre) << propio << clic;
        QTest::newRow("compacta cola") << "compacta" << int(FilaCompacta::Zona::cola) << verde << clic;
        QTest::newRow("compacta agarraderaMP3") << "compacta" << int(FilaCompacta::Zona::agarraderaMP3) << propio << mp3;
        QTest::newRow("cola pre") << "cola" << int(FilaColaVDJ::Zona::pre) << propio << clic;
        QTest::newRow("cola cargar") << "cola" << int(FilaColaVDJ::Zona::cargar) << propio << clic;
        QTest::newRow("cola mixNow") << "cola" << int(FilaColaVDJ::Zona::mixNow) << propio << clic;
        QTest::newRow("cola quitar") << "cola" << int(FilaColaVDJ::Zona::quitar) << propio << clic;
    }
    void botones()
    {
        QFETCH(QString, fila);
        QFETCH(int, zona);
        QFETCH(QColor, color);
        QFETCH(QString, arrastra);
        Caso c = caso(fila, zona);
        QVERIFY(QTest::qWaitForWindowExposed(c.lista.get()));
        QWidget* vp = c.lista->viewport();
        const QRectF rect = c.rect();
        QVERIFY(!rect.isEmpty());
        QRectF donde = rect;
        if (color.isValid()) {
            // A lent button paints its whole rectangle: it stands where the row hit-tests it.
            const QRect pintado = pintadoDe(*c.lista, color);
            QVERIFY(!pintado.isEmpty());
            QVERIFY(rect.toAlignedRect().contains(pintado));
            QVERIFY(pintado.width() >= rect.width() - 2 && pintado.height() >= rect.height() - 2);
            donde = QRectF(pintado);
        }

        GestosFalsos gestos;
        QSignalSpy esperando(&m_banco->cola, &ColaVDJ::esperandoChanged);
        // What the button does: a handle drags its file alone (a row drags the track with its key).
        const auto gesto = [&](const QPoint& p) {
            if (arrastra.isEmpty()) {
                QTest::mouseClick(vp, Qt::LeftButton, {}, p);
                return;
            }
            QTest::mousePress(vp, Qt::LeftButton, {}, p);
            const QPoint lejos = p + QPoint(12, 4);
            QMouseEvent mover(QEvent::MouseMove, lejos, vp->mapToGlobal(lejos), Qt::NoButton, Qt::LeftButton, {});
            QApplication::sendEvent(vp, &mover);
            QTest::mouseRelease(vp, Qt::LeftButton, {}, lejos);
        };
        const auto hizo = [&]() -> bool {
            if (!arrastra.isEmpty()) {
                const QString archivo = arrastra == QLatin1String("mp3") ? m_mp3 : m_video;
                for (const auto& a : std::as_const(gestos.arrastres))
                    if (a.urls == QList<QUrl>{QUrl::fromLocalFile(archivo)} && !a.formatos.contains(Descargas::tipoTema))
                        return true;
                return false;
            }
            if (color == m_corazon.color)
                return !m_corazon.pulsados.isEmpty();
            if (color == m_masCola.color)
                return !m_masCola.pulsados.isEmpty();
            if (color == m_menu.color)
                return !m_menu.pulsados.isEmpty();
            if (fila == QLatin1String("cola")) {
                switch (FilaColaVDJ::Zona(zona)) {
                case FilaColaVDJ::Zona::cargar:
                    return !m_pregunta.preguntas.isEmpty() && esperando.isEmpty();
                case FilaColaVDJ::Zona::mixNow:
                    return !m_pregunta.preguntas.isEmpty() && !esperando.isEmpty();
                case FilaColaVDJ::Zona::quitar:
                    return !m_banco->cola.temas().contains(m_tema);
                default:
                    break;
                }
            }
            return m_banco->filas.pre->tema() == std::optional<Tema>(m_tema);
        };

        // Just outside each edge: the row's, never the button's.
        const QPoint centro = donde.center().toPoint();
        const QList<QPoint> fuera{
            QPoint(static_cast<int>(std::floor(donde.left())) - 1, centro.y()),
            QPoint(static_cast<int>(std::ceil(donde.right())) + 1, centro.y()),
            QPoint(centro.x(), static_cast<int>(std::floor(donde.top())) - 1),
            QPoint(centro.x(), static_cast<int>(std::ceil(donde.bottom())) + 1),
        };
        for (const QPoint& p : fuera) {
            QVERIFY(!rect.contains(QPointF(p)));
            QVERIFY(c.lista->visualRect(c.lista->model()->index(0, 0)).contains(p));
            gesto(p);
            QVERIFY2(!hizo(), qPrintable(QStringLiteral("(%1, %2)").arg(p.x()).arg(p.y())));
        }
        // In the middle: the button's.
        gesto(centro);
        QVERIFY(hizo());
        m_banco->filas.pre->parar();
    }
};

QTEST_MAIN(TstZonasFilas)
#include "tst_zonasfilas.moc"
