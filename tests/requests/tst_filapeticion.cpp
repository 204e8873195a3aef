#include "banco_peticiones.h"
#include "player/preescucha.h"
#include "requests/vistas/avisoath.h"
#include "requests/vistas/filapeticion.h"
#include "requests/vistas/listapeticiones.h"
#include "requests/vistas/vecinospeticiones.h"
#include "requests/vistas/vistapeticiones.h"
#include "support/captura.h"
#include "support/direcciones.h"
#include "support/gestos_falsos.h"
#include "support/menus.h"
#include "support/motor_falso.h"
#include "support/plazos.h"
#include "support/servicio_peticiones.h"
#include "support/textos_pintados.h"
#include "support/vecinos_fila_falsos.h"
#include "tracks/portada.h"
#include "ui/cargadorimagenes.h"
#include "ui/colores.h"

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QMouseEvent>
#include <QPainter>
#include <QScrollBar>
#include <QTest>
#include <QWheelEvent>
#include <QtTest/qtestspontaneevent.h>

#include <memory>

namespace {

using SP = ServicioPeticionesFalso;
using Z = FilaPeticion::Zona;
using M = FilaPeticion::Marca;

QString s(const char* t)
{
    return QString::fromUtf8(t);
}

// What a request's track is in a case: none, one of the pool, a VirtualDJ file that is there or
// one that was removed, a pool video.
enum Pista { sinPista, delPool, vdjEsta, vdjFalta, video };

QColor conAlfa(QColor c, float alfa)
{
    c.setAlphaF(alfa);
    return c;
}

QList<int> enteros(const QList<M>& marcas)
{
    QList<int> r;
    for (const M m : marcas)
        r << int(m);
    return r;
}

QList<int> enteros(const QList<Z>& zonas)
{
    QList<int> r;
    for (const Z z : zonas)
        r << int(z);
    return r;
}

// Whether a painted text holds `trozo`, and the colour of the first that does: an emoji comes in a
// text of its own font, so a line may be painted in several runs.
std::optional<QColor> pintado(const prueba::LienzoTextos& lienzo, const QString& trozo)
{
    for (const auto& t : lienzo.textos())
        if (t.texto.contains(trozo))
            return t.color;
    return std::nullopt;
}

// A press at `desde` moved to `hasta` with the button held.
void arrastrarEn(QWidget* w, const QPoint& desde, const QPoint& hasta)
{
    QTest::mousePress(w, Qt::LeftButton, {}, desde);
    QMouseEvent mover(QEvent::MouseMove, QPointF(hasta), QPointF(w->mapToGlobal(hasta)), Qt::NoButton, Qt::LeftButton,
                      Qt::NoModifier);
    QApplication::sendEvent(w, &mover);
    QTest::mouseRelease(w, Qt::LeftButton, {}, hasta);
}

} // namespace

// The request row's track and the shared track widgets it uses: the cover or the kind's placeholder with the votes
// and playing badges, the first line's marks (found in VirtualDJ, on disk, pre-listen, the karaoke
// search), "+ Cola" and the VirtualDJ menu items lent by the deck queue, the handle and the row's
// drag, the ATH tips painted in pending rows, one row repainted by a download's progress, and the
// mouse wheel over the rows scrolling the screen.
class TstFilaPeticion : public QObject
{
    Q_OBJECT
    ServicioFalso m_servicio;
    std::unique_ptr<HogarTemporal> m_hogar;
    std::unique_ptr<SP> m_web;
    std::unique_ptr<BancoPeticiones> m_b;
    std::unique_ptr<PreEscucha> m_pre;
    std::unique_ptr<VecinosFila> m_filas;
    BotonFalso m_masCola;
    EntradasFalsas m_menuMasCola{s("+ Cola de VirtualDJ")};
    std::unique_ptr<CargadorImagenes> m_cargador;
    QStringList m_buscadas;

    Peticiones& pet() { return m_b->pet; }
    ModelosFila modelos()
    {
        return ModelosFila{.rep = &m_b->rep, .dl = &m_b->dl, .pre = m_pre.get(), .vecinos = m_filas.get()};
    }
    // A file in the test's home.
    QString archivo(const QString& nombre)
    {
        const QString ruta = QDir::home().filePath(nombre);
        QFile f(ruta);
        f.open(QIODevice::WriteOnly);
        f.write("ID3");
        return ruta;
    }
    Peticion peticion(const char* id, const char* estado = "nueva", const char* tipo = "musica", Pista pista = sinPista)
    {
        Peticion p;
        p.id = s(id);
        p.estado = s(estado);
        p.tipo = s(tipo);
        p.cancion = s("la que dice");
        p.fecha = QDateTime::currentDateTimeUtc();
        if (pista == sinPista)
            return p;
        p.titulo = s("Título ") + p.id;
        p.artista = s("Artista");
        if (pista == delPool || pista == video) {
            p.temaId = s("9") + p.id;
            p.video = pista == video;
        } else {
            Tema t;
            t.origen = Origen::vdj;
            t.titulo = p.titulo;
            t.id = pista == vdjEsta ? archivo(s("pista.mp3")) : QDir::home().filePath(s("borrada.mp3"));
            p.pista = t;
        }
        return p;
    }
    FilaPeticion fila(const Peticion& p, std::optional<int> posicion = std::nullopt)
    {
        return FilaPeticion(p, posicion, false, false, &pet(), [this](const Peticion& x) { m_buscadas << x.id; },
                            modelos());
    }
    std::unique_ptr<ListaPeticiones> lista(const QList<Peticion>& ps, bool esCola = false)
    {
        auto l = std::make_unique<ListaPeticiones>(&pet(), esCola, [this](const Peticion& x) { m_buscadas << x.id; },
                                                   modelos());
        l->setPeticiones(ps);
        l->resize(800, l->height());
        l->show();
        return l;
    }
    static bool dispuesta(ListaPeticiones& l)
    {
        return QTest::qWaitFor([&l] { return l.isVisible() && l.viewport()->width() >= 780; }, prueba::kPlazoCuelgue);
    }
    // What painting the row writes and fills, at 800 points wide.
    static void pintar(const FilaPeticion& f, prueba::LienzoTextos& lienzo)
    {
        QPainter p(&lienzo);
        const QFont base = QApplication::font();
        f.pintar(p, QRect(0, 0, 800, f.alto(base, 800)), QApplication::palette(), base, Z::nada);
    }
    static QColor secundario() { return QApplication::palette().color(QPalette::PlaceholderText); }
    QList<PeticionRecibida> acciones(const char* a) const { return m_web->acciones(s(a)); }

private Q_SLOTS:
    void initTestCase() { QVERIFY(prueba::arrancarServicio(m_servicio)); }
    void init()
    {
        QVERIFY(prueba::nuevaNoche(m_servicio, m_hogar, m_web, m_b));
        m_b->vecinos.todoEnDisco = true;
        m_pre = std::make_unique<PreEscucha>(m_b->fabrica, m_b->rep, m_b->vecinos, m_b->nucleo.avisos);
        m_filas = std::make_unique<VecinosFila>();
        m_masCola = BotonFalso();
        m_masCola.visible = false;
        m_menuMasCola.pedidas.clear();
        m_filas->masCola.conectar(&m_masCola);
        m_filas->menuMasCola.conectar(&m_menuMasCola);
        m_cargador = std::make_unique<CargadorImagenes>(QString());
        Portada::fijarCargador(m_cargador.get());
        m_buscadas.clear();
    }
    void cleanup()
    {
        Portada::fijarCargador(nullptr);
        m_cargador.reset();
        m_filas.reset();
        m_pre.reset();
        m_b.reset();
        m_web.reset();
        m_hogar.reset();
    }

    // The first line's items after the kind tag, for each state, kind and track.
    void marcas_data()
    {
        QTest::addColumn<QString>("estado");
        QTest::addColumn<QString>("tipo");
        QTest::addColumn<int>("pista");
        QTest::addColumn<double>("propina");
        QTest::addColumn<bool>("clean");
        QTest::addColumn<int>("ronda");
        QTest::addColumn<QList<int>>("marcas");
        QTest::newRow("nueva del pool") << s("nueva") << s("musica") << int(delPool) << 0.0 << false << 0
                                        << enteros({M::bajada, M::pre});
        QTest::newRow("escrita a mano") << s("nueva") << s("musica") << int(sinPista) << 0.0 << false << 0
                                        << enteros({M::escritaAMano});
        QTest::newRow("en tu VirtualDJ") << s("en_cola") << s("musica") << int(vdjEsta) << 0.0 << false << 0
                                         << enteros({M::enTuVirtualDJ, M::pre});
        QTest::newRow("VirtualDJ borrado") << s("nueva") << s("musica") << int(vdjFalta) << 0.0 << false << 0
                                           << enteros({M::pre});
        QTest::newRow("tocada con propina") << s("tocada") << s("musica") << int(delPool) << 5.0 << false << 0
                                            << enteros({M::propina});
        QTest::newRow("karaoke descartado") << s("descartada") << s("karaoke") << int(delPool) << 0.0 << false << 1
                                            << QList<int>{};
        QTest::newRow("karaoke con ronda y clean") << s("nueva") << s("karaoke") << int(sinPista) << 0.0 << true << 2
                                                   << enteros({M::turno, M::escritaAMano, M::buscaClean});
    }
    void marcas()
    {
        QFETCH(QString, estado);
        QFETCH(QString, tipo);
        QFETCH(int, pista);
        QFETCH(double, propina);
        QFETCH(bool, clean);
        QFETCH(int, ronda);
        QFETCH(QList<int>, marcas);
        Peticion p = peticion("1", estado.toUtf8().constData(), tipo.toUtf8().constData(), Pista(pista));
        p.propina = propina;
        p.buscarClean = clean;
        p.ronda = ronda;
        const FilaPeticion f = fila(p);
        QCOMPARE(enteros(f.marcas()), marcas);
        // The texts among them are painted, the tip in the model's currency and in green.
        prueba::LienzoTextos lienzo;
        pintar(f, lienzo);
        const QStringList textos = lienzo.soloTextos();
        QCOMPARE(textos.contains(s("✓ en tu VirtualDJ")), marcas.contains(int(M::enTuVirtualDJ)));
        QCOMPARE(textos.contains(s("escrita a mano")), marcas.contains(int(M::escritaAMano)));
        QCOMPARE(textos.contains(s("⚠︎ busca la clean")), marcas.contains(int(M::buscaClean)));
        const std::optional<QColor> tip = pintado(lienzo, dolares(5, s("USD")));
        QCOMPARE(tip.has_value(), propina > 0);
        if (propina > 0)
            QCOMPARE(*tip, colores::verde());
        if (marcas.contains(int(M::turno)))
            QCOMPARE(lienzo.colorDe(s("ronda 2 · 2ª de Invitado")), colores::karaoke());
        // The tip and the clean warning explain themselves under the pointer.
        const QFont base = QApplication::font();
        const QRect r(0, 0, 800, f.alto(base, 800));
        const QRectF enPropina = f.rectDe(M::propina, r, base);
        QCOMPARE(f.ayudaEn(r, enPropina.center().toPoint(), base),
                 propina > 0 ? s("Propina verificada (PayPal o ATH que confirmaste): sube con las reglas de «Con propina va primero»")
                             : QString());
        const QRectF enClean = f.rectDe(M::buscaClean, r, base);
        QCOMPARE(f.ayudaEn(r, enClean.center().toPoint(), base),
                 clean ? s("Este venue es solo de versiones clean y la pidieron en la explícita") : QString());
        // Only a pending row with a track offers pre-listening.
        QCOMPARE(f.rectDe(Z::pre, QRect(0, 0, 800, f.alto(QApplication::font(), 800)), QApplication::font())
                         .width() < 40,
                 marcas.contains(int(M::pre)));
    }

    // The karaoke track search's state under a pending karaoke request without a track, from the
    // model: searching, not found, not found while the pool's karaokes are paused; a song never.
    void busquedaDeKaraoke()
    {
        MotorFalso motor;
        motor.responder(s("search"), QJsonObject{{s("salida"), s("{\"tracks\":[]}")}});
        QJsonObject estado = SP::noche({SP::peticion(s("k"), s("nueva"), s("karaoke"), {{s("titulo"), s("Bamboleo")}}),
                                        SP::peticion(s("m"), s("nueva"), s("musica"), {{s("cancion"), s("algo")}})});
        pet().aplicar(estado);
        const auto de = [this](const char* id) { return fila(prueba::peticionDe(pet().lista(), s(id))); };
        QCOMPARE(pet().buscandoPista(), std::optional<QString>(s("k")));
        QCOMPARE(de("k").textoBusqueda(), s("buscando la pista…"));
        QVERIFY(de("k").marcas().contains(M::busqueda));
        prueba::LienzoTextos buscando;
        pintar(de("k"), buscando);
        QCOMPARE(buscando.colorDe(s("buscando la pista…")), secundario());
        QVERIFY(de("m").textoBusqueda().isEmpty());

        // The fake engine finds nothing.
        QTRY_VERIFY(pet().sinPista().contains(s("k")));
        QCOMPARE(de("k").textoBusqueda(), s("No encontré la pista: búscala"));
        prueba::LienzoTextos falta;
        pintar(de("k"), falta);
        QCOMPARE(falta.colorDe(s("No encontré la pista: búscala")), QColor(255, 159, 10));
        estado.insert(s("karaoke_pausa"), true);
        pet().aplicar(estado);
        QTRY_VERIFY(pet().karaokePausa());
        QCOMPARE(de("k").textoBusqueda(),
                 s("Sin pista en la Cinarium; los karaokes del Pool vuelven el 7 de octubre"));
        QVERIFY(de("m").textoBusqueda().isEmpty());
        QVERIFY(!de("m").marcas().contains(M::busqueda));
    }

    // The cover block: the kind's placeholder without a cover address or a track, its colours by
    // kind and state; else the cover, made from the address when there is no track.
    void portada_data()
    {
        QTest::addColumn<QString>("estado");
        QTest::addColumn<QString>("tipo");
        QTest::addColumn<bool>("conDireccion");
        QTest::addColumn<bool>("conPista");
        QTest::addColumn<QColor>("relleno");
        QTest::newRow("música nueva") << s("nueva") << s("musica") << false << false << conAlfa(colores::pool(), 0.18f);
        QTest::newRow("karaoke en cola") << s("en_cola") << s("karaoke") << false << false
                                         << conAlfa(colores::karaoke(), 0.18f);
        QTest::newRow("tocada") << s("tocada") << s("musica") << false << false << conAlfa(secundario(), 0.12f);
        QTest::newRow("dirección sin pista") << s("nueva") << s("musica") << true << false << QColor();
        QTest::newRow("con pista") << s("nueva") << s("musica") << true << true << QColor();
    }
    void portada()
    {
        QFETCH(QString, estado);
        QFETCH(QString, tipo);
        QFETCH(bool, conDireccion);
        QFETCH(bool, conPista);
        QFETCH(QColor, relleno);
        Peticion p = peticion("1", estado.toUtf8().constData(), tipo.toUtf8().constData(), conPista ? delPool : sinPista);
        const QString direccion = m_servicio.url(s("/portadas/1.jpg")).toString();
        if (conDireccion)
            p.portada = direccion;
        const FilaPeticion f = fila(p);
        const std::optional<Tema> cubierta = f.temaPortada();
        QCOMPARE(cubierta.has_value(), conDireccion);
        prueba::LienzoTextos lienzo;
        pintar(f, lienzo);
        if (!conDireccion) {
            // The placeholder is the first thing filled.
            QVERIFY(!lienzo.rellenos().isEmpty());
            QCOMPARE(lienzo.rellenos().first(), relleno);
            return;
        }
        QCOMPARE(cubierta->portada, direccion);
        if (conPista) {
            QCOMPARE(cubierta, p.tema());
        } else {
            Tema hecho;
            hecho.id = p.id;
            hecho.origen = Origen::pool;
            hecho.portada = direccion;
            QCOMPARE(*cubierta, hecho);
        }
        // The cover is asked of the picture loader.
        QVERIFY(m_cargador->cargando(QUrl(direccion)));
    }

    // The votes badge from 2 votes, the playing badge over it while the request's track plays, and
    // the title in the pool colour then.
    void insignias_data()
    {
        QTest::addColumn<int>("votos");
        QTest::addColumn<bool>("suena");
        QTest::newRow("un voto") << 1 << false;
        QTest::newRow("dos votos") << 2 << false;
        QTest::newRow("sonando con tres votos") << 3 << true;
        QTest::newRow("sonando sin votos") << 0 << true;
    }
    void insignias()
    {
        QFETCH(int, votos);
        QFETCH(bool, suena);
        Peticion p = peticion("1", "nueva", "musica", delPool);
        p.votos = votos;
        if (suena)
            m_b->rep.tocar(*p.tema());
        const FilaPeticion f = fila(p);
        QCOMPARE(f.sonando(), suena);
        prueba::LienzoTextos lienzo;
        pintar(f, lienzo);
        const QString n = QString::number(votos);
        QCOMPARE(lienzo.soloTextos().contains(n), votos >= 2);
        QCOMPARE(f.ayuda(Z::fila), votos >= 2 ? s("%1 votos").arg(votos) : QString());
        // The music tag is filled with the pool colour too: the capsule is one fill more than a
        // row of one vote has, and the first of them (the cover block is painted first).
        Peticion solo = p;
        solo.votos = 1;
        prueba::LienzoTextos base;
        pintar(fila(solo), base);
        const QList<QColor> rellenos = lienzo.rellenos();
        QCOMPARE(rellenos.count(colores::pool()), base.rellenos().count(colores::pool()) + (votos >= 2 ? 1 : 0));
        const qsizetype capsula = rellenos.indexOf(colores::pool());
        const qsizetype circulo = rellenos.indexOf(QColor(0, 0, 0, 153));
        QCOMPARE(circulo >= 0, suena);
        // The speaker is drawn after the votes, over them.
        if (votos >= 2 && suena)
            QVERIFY(circulo > capsula);
        QCOMPARE(lienzo.colorDe(p.titulo), suena ? colores::pool() : QApplication::palette().color(QPalette::WindowText));
    }

    // The button block with a track: play, "+ Cola" only while VirtualDJ's queue lends it, the
    // handle (a pair for a video); without a track the find button.
    void botones_data()
    {
        QTest::addColumn<int>("pista");
        QTest::addColumn<bool>("vdj");
        QTest::addColumn<QList<int>>("botones");
        QTest::newRow("del pool") << int(delPool) << false
                                  << enteros({Z::tocar, Z::agarradera, Z::aLaCola, Z::tocada, Z::descartar});
        QTest::newRow("con VirtualDJ") << int(delPool) << true
                                       << enteros({Z::tocar, Z::masCola, Z::agarradera, Z::aLaCola, Z::tocada,
                                                   Z::descartar});
        QTest::newRow("vídeo") << int(video) << false
                               << enteros({Z::tocar, Z::agarradera, Z::agarraderaMP3, Z::aLaCola, Z::tocada,
                                           Z::descartar});
        QTest::newRow("sin pista con VirtualDJ") << int(sinPista) << true
                                                 << enteros({Z::buscar, Z::aLaCola, Z::tocada, Z::descartar});
    }
    void botones()
    {
        QFETCH(int, pista);
        QFETCH(bool, vdj);
        QFETCH(QList<int>, botones);
        m_masCola.visible = vdj;
        const Peticion p = peticion("1", "nueva", "musica", Pista(pista));
        QCOMPARE(enteros(fila(p).botones()), botones);
        if (!botones.contains(int(Z::masCola)))
            return;
        QCOMPARE(fila(p).ayuda(Z::masCola), s("A la cola de VirtualDJ"));
        auto l = lista({p});
        QVERIFY(dispuesta(*l));
        QTest::mouseClick(l->viewport(), Qt::LeftButton, {}, l->rectDe(0, Z::masCola).center());
        QCOMPARE(m_masCola.pulsados, QList<Tema>{*p.tema()});
    }

    // The context menu with and without a track, the VirtualDJ items lent by the deck queue.
    void menu_data()
    {
        QTest::addColumn<QString>("estado");
        QTest::addColumn<bool>("conPista");
        QTest::addColumn<QStringList>("textos");
        QTest::newRow("nueva con pista") << s("nueva") << true
                                         << QStringList{s("Tocar"), s("+ Cola de VirtualDJ"), s("Buscar…"), s("---"),
                                                        s("Copiar «Título 1»")};
        QTest::newRow("en cola con pista") << s("en_cola") << true
                                           << QStringList{s("Tocar"), s("+ Cola de VirtualDJ"), s("Buscar…"),
                                                          s("Devolver a nuevas"), s("---"), s("Copiar «Título 1»")};
        QTest::newRow("sin pista") << s("nueva") << false
                                   << QStringList{s("Buscar…"), s("---"), s("Copiar «la que dice»")};
    }
    void menu()
    {
        QFETCH(QString, estado);
        QFETCH(bool, conPista);
        QFETCH(QStringList, textos);
        const Peticion p = peticion("1", estado.toUtf8().constData(), "musica", conPista ? delPool : sinPista);
        QMenu menu;
        fila(p).llenarMenu(menu);
        QCOMPARE(prueba::textos(menu), textos);
        QCOMPARE(m_menuMasCola.pedidas, conPista ? QList<QList<Tema>>{{*p.tema()}} : QList<QList<Tema>>{});
        if (conPista) {
            prueba::accion(menu, s("Tocar"))->trigger();
            QCOMPARE(m_b->rep.actual(), p.tema());
        }
    }

    // Dragging a row: with a track, what the download manager builds (the file on disk and the
    // program's own type) under the track's card; without one, an empty item and no picture. The
    // handle drags the file itself.
    void arrastre_data()
    {
        QTest::addColumn<bool>("conPista");
        QTest::newRow("con pista") << true;
        QTest::newRow("sin pista") << false;
    }
    void arrastre()
    {
        QFETCH(bool, conPista);
        GestosFalsos gestos;
        const Peticion p = peticion("1", "nueva", "musica", conPista ? delPool : sinPista);
        const QString ruta = archivo(s("bajada.mp3"));
        if (conPista)
            m_b->dl.apuntar(*p.tema(), p.tema()->clave(), ruta);
        auto l = lista({p});
        QVERIFY(dispuesta(*l));
        const QRect r = l->rectDeFila(l->modelo()->index(0));
        const QPoint enLaFila(r.left() + 200, r.top() + 30);
        QCOMPARE(l->fila(0).zona(r, enLaFila, l->font()), Z::fila);
        arrastrarEn(l->viewport(), enLaFila, enLaFila + QPoint(40, 0));
        QCOMPARE(gestos.arrastres.size(), 1);
        const GestosFalsos::Arrastre& a = gestos.arrastres.first();
        if (!conPista) {
            QVERIFY(a.formatos.isEmpty());
            QVERIFY(a.imagen.isNull());
            return;
        }
        QCOMPARE(a.urls, QList<QUrl>{QUrl::fromLocalFile(ruta)});
        QCOMPARE(a.datos.value(Descargas::tipoTema), p.tema()->clave().toUtf8());
        QVERIFY(!a.imagen.isNull());

        QCOMPARE(l->fila(0).ayuda(Z::agarradera), s("Arrástralo al deck de Serato, rekordbox, Traktor o VirtualDJ"));
        const QPoint asa = l->rectDe(0, Z::agarradera).center();
        arrastrarEn(l->viewport(), asa, asa + QPoint(0, 10));
        QCOMPARE(gestos.arrastres.size(), 2);
        QCOMPARE(gestos.arrastres.last().urls, QList<QUrl>{QUrl::fromLocalFile(ruta)});
        QVERIFY(!gestos.arrastres.last().formatos.contains(Descargas::tipoTema));
    }

    // The row's gestures on a track: the headphones pre-listen, a double click plays it.
    void preEscucharYTocar()
    {
        const Peticion p = peticion("1", "nueva", "musica", delPool);
        auto l = lista({p});
        QVERIFY(dispuesta(*l));
        QTest::mouseClick(l->viewport(), Qt::LeftButton, {}, l->rectDe(0, Z::pre).center());
        QTRY_COMPARE(m_pre->tema(), p.tema());
        const QRect r = l->rectDeFila(l->modelo()->index(0));
        QTest::mouseDClick(l->viewport(), Qt::LeftButton, {}, QPoint(r.left() + 200, r.top() + 30));
        QTRY_COMPARE(m_b->rep.actual(), p.tema());
        QVERIFY(m_buscadas.isEmpty());
    }

    // A pending row's ATH tips: a line each, each button acting on its own tip; an attended row
    // shows none.
    void avisoATH_data()
    {
        QTest::addColumn<QString>("estado");
        QTest::newRow("nueva") << s("nueva");
        QTest::newRow("tocada") << s("tocada");
    }
    void avisoATH()
    {
        QFETCH(QString, estado);
        const QJsonArray ath{QJsonObject{{s("id"), s("a1")}, {s("monto"), 20}, {s("ult4"), s("4321")}},
                             QJsonObject{{s("id"), s("a2")}, {s("monto"), 5}, {s("nombre"), s("Eva")}}};
        pet().aplicar(SP::noche({SP::peticion(s("p"), estado, s("musica"), {{s("ath"), ath}})}));
        const Peticion p = pet().lista().first();
        QCOMPARE(p.ath.size(), 2);
        prueba::LienzoTextos lienzo;
        pintar(fila(p), lienzo);
        const QString uno = s("por ATH Móvil");
        QCOMPARE(pintado(lienzo, uno).has_value(), p.pendiente());
        Peticion sin = p;
        sin.ath.clear();
        const QFont base = QApplication::font();
        QCOMPARE(fila(p).alto(base, 800) > fila(sin).alto(base, 800), p.pendiente());
        if (!p.pendiente())
            return;
        QCOMPARE(*pintado(lienzo, uno), QColor(255, 159, 10));
        QVERIFY(lienzo.soloTextos().contains(s("✓ Verificado")));
        QVERIFY(lienzo.soloTextos().contains(s("✗ No llegó")));

        auto l = lista({p});
        QVERIFY(dispuesta(*l));
        QCOMPARE(l->fila(0).ayuda(Z::athSi), s("Ya la vi en mi ATH: cuenta desde ahora y sube"));
        QTest::mouseClick(l->viewport(), Qt::LeftButton, {}, l->rectATH(0, 1, true).center());
        QTRY_COMPARE(acciones("propina/verificar").size(), 1);
        QCOMPARE(acciones("propina/verificar").last().campo(s("id")), s("a2"));
        QCOMPARE(acciones("propina/verificar").last().campo(s("ok")), s("1"));
        QTest::mouseClick(l->viewport(), Qt::LeftButton, {}, l->rectATH(0, 0, false).center());
        QTRY_COMPARE(acciones("propina/verificar").size(), 2);
        QCOMPARE(acciones("propina/verificar").last().campo(s("id")), s("a1"));
        QCOMPARE(acciones("propina/verificar").last().campo(s("ok")), s("0"));
        // A press that starts on one tip's button and ends on the other's sends nothing.
        QTest::mousePress(l->viewport(), Qt::LeftButton, {}, l->rectATH(0, 0, true).center());
        QTest::mouseRelease(l->viewport(), Qt::LeftButton, {}, l->rectATH(0, 1, true).center());
        QTest::qWait(100);
        QTRY_COMPARE(acciones("propina/verificar").size(), 2);
    }

    // A download's progress repaints the row of its track and no other.
    void progresoRepintaSuFila()
    {
        const QList<Peticion> ps{peticion("a", "nueva", "musica", delPool), peticion("b", "nueva", "musica", delPool),
                                 peticion("c", "nueva", "musica", delPool)};
        auto l = lista(ps);
        QVERIFY(dispuesta(*l));
        QTest::qWait(50);
        QStringList pintadas;
        l->delegado()->alPintar = [&pintadas](const Peticion& p) { pintadas << p.id; };
        const QString clave = ps.at(1).tema()->clave();
        for (const double f : {0.2, 0.4, 0.6}) {
            m_b->dl.ponerEnCurso(clave, f);
            QTRY_VERIFY(!pintadas.isEmpty());
            QCOMPARE(pintadas, QStringList{s("b")});
            pintadas.clear();
        }
        // And the row shows the percentage.
        prueba::LienzoTextos lienzo;
        pintar(l->fila(1), lienzo);
        QVERIFY(lienzo.soloTextos().contains(s("60%")));
        m_b->dl.quitarEnCurso(clave);
        l->delegado()->alPintar = {};
    }

    // The wheel over the rows scrolls the screen: the lists are as tall as their rows.
    void ruedaSobreLasFilas()
    {
        VecinosPeticiones vecinos;
        VistaPeticiones v(pet(), m_b->nucleo.preferencias, m_b->nucleo.avisos, m_b->cat, modelos(), vecinos);
        v.resize(900, 500);
        v.show();
        QJsonArray muchas;
        for (int i = 0; i < 30; ++i)
            muchas.append(SP::peticion(QString::number(i), s("nueva"), s("musica"), {{s("titulo"), s("Tema")}}));
        const QJsonObject noche = SP::noche(muchas);
        // The poll of the showing gets the same night.
        m_web->estado = noche;
        pet().aplicar(noche);
        v.reconstruir();
        ListaPeticiones* filas = nullptr;
        QTRY_VERIFY((filas = v.widget()->findChild<ListaPeticiones*>(s("filasMusica"))) && filas->isVisible());
        QTRY_VERIFY(v.verticalScrollBar()->maximum() > 0);
        const QRect r = filas->rectDeFila(filas->modelo()->index(0));
        QVERIFY(v.viewport()->rect().contains(filas->viewport()->mapTo(v.viewport(), r.center())));
        QCOMPARE(v.verticalScrollBar()->value(), 0);
        const QPoint donde = r.center();
        QWheelEvent rueda(QPointF(donde), QPointF(filas->viewport()->mapToGlobal(donde)), QPoint(), QPoint(0, -120),
                          Qt::NoButton, Qt::NoModifier, Qt::NoScrollPhase, false);
        // As the system delivers it: only such an event travels on to the widgets around when refused.
        QSpontaneKeyEvent::setSpontaneous(&rueda);
        qApp->notify(filas->viewport(), &rueda);
        QTRY_VERIFY(v.verticalScrollBar()->value() > 0);
    }

    // Rows to look at: covers, badges, marks, the handle, tips waiting.
    void captura()
    {
        m_masCola.visible = true;
        Peticion uno = peticion("1", "nueva", "musica", delPool);
        uno.votos = 3;
        uno.propina = 5;
        m_b->rep.tocar(*uno.tema());
        Peticion dos = peticion("2", "nueva", "karaoke", sinPista);
        dos.ronda = 1;
        dos.nota = s("<b>x</b>");
        pet().aplicar(SP::noche({SP::peticion(s("3"), s("nueva"), s("musica"),
                                              {{s("titulo"), s("Con ATH")},
                                               {s("ath"), QJsonArray{QJsonObject{{s("id"), s("a1")}, {s("monto"), 20},
                                                                                 {s("ult4"), s("4321")}}}}})}));
        const Peticion tres = pet().lista().first();
        Peticion cuatro = peticion("4", "en_cola", "musica", video);
        Peticion cinco = peticion("5", "descartada", "musica", vdjEsta);
        auto l = lista({uno, dos, tres, cuatro, cinco});
        QVERIFY(dispuesta(*l));
        m_b->dl.ponerEnCurso(cuatro.tema()->clave(), 0.42);
        QTest::qWait(100);
        prueba::captura(*l, s("peticiones_filas.png"));
        m_b->dl.quitarEnCurso(cuatro.tema()->clave());
    }
};

VRLN_TEST_MAIN(TstFilaPeticion)
#include "tst_filapeticion.moc"
