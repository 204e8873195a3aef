/*
 * Loads the column's list with coroutines that can be overtaken at each suspension. Changes of
 * text or tab end in claveCambiada(), which builds the key and, if it is new, calls superar() for
 * a fresh load number and hands it to cargar(). That number is the shared guard: after a wait, a
 * load publishes only if the object still lives and vigente() accepts its number. A search fills
 * the list in steps, so quick sources show before slow ones.
 */
#include "companion/columna/columnacompa.h"

#include "app/cuenta.h"
#include "app/idioma.h"
#include "base/reloj.h"
#include "catalogue/catalogo.h"
#include "catalogue/zenobra.h"
#include "companion/navegador/listacompa.h"
#include "vdj/library/mivirtualdj.h"

#include <QPointer>

using busquedaCompa::caracteres;
using busquedaCompa::recortar;
using busquedaCompa::sinKaraoke;

ColumnaCompa::ColumnaCompa(Catalogo& catalogo, MiVirtualDJ& biblioteca, Cuenta& cuenta, bool ostrial, QObject* parent)
    : QObject(parent)
    , m_catalogo(catalogo)
    , m_biblioteca(biblioteca)
    , m_cuenta(cuenta)
    , m_ostrial(ostrial)
    , m_vista(ostrial ? Vista::buscar : Vista::hot)
{
}

ColumnaCompa::~ColumnaCompa()
{
    // Calls off a running engine search; loads still suspended find their QPointer null and stop.
    superar();
}

QString ColumnaCompa::valor(Vista v)
{
    switch (v) {
    case Vista::hot:
        return QStringLiteral("Hot");
    case Vista::nuevos:
        return QStringLiteral("Nuevos");
    case Vista::buscar:
        break;
    }
    return QStringLiteral("Buscar");
}

QString ColumnaCompa::nombre(Vista v)
{
    switch (v) {
    case Vista::hot:
        return L("Hot");
    case Vista::nuevos:
        return L("Nuevos");
    case Vista::buscar:
        break;
    }
    return L("Buscar");
}

QString ColumnaCompa::textoVacio() const
{
    if (m_vista != Vista::buscar)
        return L("Nada por aquí.");
    // The text as typed, spaces included.
    if (m_q.size() > 1)
        return L("Nada con “%@”.", m_q);
    return L("Escribe arriba y dale Enter.");
}

void ColumnaCompa::setQ(const QString& q)
{
    if (q == m_q)
        return;
    m_q = q;
    Q_EMIT qChanged();
    // The tab is set directly and not through setVista(), so that claveCambiada() runs once, with
    // text and tab both in place. Shortening the text later does not switch the tab back.
    if (caracteres(recortar(q)) >= 2 && m_vista != Vista::buscar) {
        m_vista = Vista::buscar;
        Q_EMIT vistaChanged();
    }
    claveCambiada();
}

void ColumnaCompa::setVista(Vista v)
{
    if (m_ostrial || v == m_vista)
        return;
    m_vista = v;
    Q_EMIT vistaChanged();
    claveCambiada();
}

void ColumnaCompa::enter()
{
    // Does nothing when the search tab is already showing, so a repeated Enter does not reload.
    setVista(Vista::buscar);
}

void ColumnaCompa::limpiar()
{
    if (!m_q.isEmpty()) {
        m_q.clear();
        Q_EMIT qChanged();
    }
    const Vista v = m_ostrial ? Vista::buscar : Vista::hot;
    if (v != m_vista) {
        m_vista = v;
        Q_EMIT vistaChanged();
    }
    claveCambiada();
}

void ColumnaCompa::mostrar()
{
    m_visible = true;
    // A real key contains '|', so an empty one matches none and the load runs even if tab and text
    // are unchanged.
    m_clave.clear();
    claveCambiada();
}

void ColumnaCompa::ocultar()
{
    m_visible = false;
    m_clave.clear();
    superar();
}

void ColumnaCompa::olvidar()
{
    // Hiding comes first: the running load can no longer refill the list emptied below, and the
    // next load waits for mostrar().
    ocultar();
    if (!m_q.isEmpty()) {
        m_q.clear();
        Q_EMIT qChanged();
    }
    const Vista v = m_ostrial ? Vista::buscar : Vista::hot;
    if (v != m_vista) {
        m_vista = v;
        Q_EMIT vistaChanged();
    }
    setTemas({});
}

void ColumnaCompa::claveCambiada()
{
    // Changes made while hidden are kept in the members and loaded by mostrar().
    if (!m_visible)
        return;
    const QString clave = valor(m_vista) + u'|' + m_q;
    if (clave == m_clave)
        return;
    m_clave = clave;
    // A QCoro task starts at once and runs on after its Task object is dropped, so nothing is
    // awaited here.
    cargar(superar());
}

quint64 ColumnaCompa::superar()
{
    // The number goes up before the engine is cut, so whatever wakes from the cut already finds
    // itself out of date. The flags are lowered here because an overtaken load leaves them alone.
    ++m_carga;
    if (m_corte) {
        m_corte->cortar();
        m_corte.reset();
    }
    setBuscandoZenobra(false);
    setCargando(false);
    return m_carga;
}

QCoro::Task<> ColumnaCompa::cargar(quint64 n)
{
    QPointer<ColumnaCompa> yo(this);
    if (!m_cuenta.dentro()) {
        setTemas({});
        co_return;
    }
    setCargando(true);
    if (m_vista != Vista::buscar) {
        setBuscandoZenobra(false);
        // A plain local: GCC 12 destroys temporaries of an awaited expression twice.
        const std::optional<QString> carpeta = m_vista == Vista::hot ? QStringLiteral("@hot") : QStringLiteral("@nuevos");
        const QList<Tema> temas = co_await m_catalogo.temasDePool(carpeta, std::nullopt, kHotNuevos);
        if (!yo || !vigente(n))
            co_return;
        setTemas(temas);
        setCargando(false);
        co_return;
    }
    co_await buscar(n, recortar(m_q));
    // An overtaken load must not lower the flag, which by now belongs to its successor.
    if (yo && vigente(n))
        setCargando(false);
}

// `t` is taken by value so that it outlives the suspensions; m_q may change meanwhile.
QCoro::Task<> ColumnaCompa::buscar(quint64 n, QString t)
{
    QPointer<ColumnaCompa> yo(this);
    const int largo = caracteres(t);
    if (m_ostrial) {
        setBuscandoZenobra(false);
        // Short text: the tracks added last, at once.
        const bool recientes = largo < 2;
        if (!recientes) {
            const bool cumplida = co_await Reloj::actual().esperar(kPausaOstrial);
            if (!cumplida || !yo || !vigente(n))
                co_return;
        }
        const QString texto = recientes ? QString() : t;
        const QPair<QList<Tema>, qint64> r = co_await m_biblioteca.buscar(
            texto, FiltroVDJ::todo, recientes ? OrdenVDJ::recientes : OrdenVDJ::artista, kBibliotecaOstrial, true);
        if (!yo || !vigente(n))
            co_return;
        setTemas(r.first);
        co_return;
    }
    if (largo < 2) {
        setTemas({});
        co_return;
    }
    // Each new key overtakes this load during the pause, so fast typing ends here without asking a
    // source.
    const bool cumplida = co_await Reloj::actual().esperar(kPausa);
    if (!cumplida || !yo || !vigente(n))
        co_return;

    // The engine is the slowest: it starts first and runs beside the library and the pool.
    m_corte = std::make_shared<CorteMotor>();
    // The local copy keeps the cut usable after superar() has reset the member.
    std::shared_ptr<CorteMotor> corte = m_corte;
    QCoro::Task<QList<Tema>> motor = m_catalogo.temasDeZenobra(t, true, corte);

    const QPair<QList<Tema>, qint64> r = co_await m_biblioteca.buscar(t, FiltroVDJ::todo, OrdenVDJ::artista, kBiblioteca, true);
    // `yo` is tested before vigente(), which reads a member. The engine's task is cut and then
    // awaited, so that it finishes before this coroutine does.
    if (!yo || !vigente(n)) {
        corte->cortar();
        co_await motor;
        co_return;
    }
    const QList<Tema> biblioteca = r.first;
    setTemas(biblioteca);

    const std::optional<QString> sinCarpeta;
    const std::optional<QString> consulta = t;
    const QList<Tema> delPool = co_await m_catalogo.temasDePool(sinCarpeta, consulta, kPool);
    if (!yo || !vigente(n)) {
        corte->cortar();
        co_await motor;
        co_return;
    }
    const QList<Tema> pool = sinKaraoke(delPool);
    setTemas(biblioteca + pool);
    // Raised once the engine is the one source still awaited.
    setBuscandoZenobra(true);

    const QList<Tema> delMotor = co_await motor;
    // m_corte is not touched on this path: it may already hold a newer load's cut.
    if (!yo || !vigente(n))
        co_return;
    m_corte.reset();
    // The engine's tracks go between the library's and the pool's, so the pool's rows move down
    // when they arrive.
    setTemas(biblioteca + sinKaraoke(delMotor) + pool);
    setBuscandoZenobra(false);
}

void ColumnaCompa::setTemas(const QList<Tema>& v)
{
    if (v == m_temas)
        return;
    m_temas = v;
    Q_EMIT temasChanged();
}

void ColumnaCompa::setCargando(bool v)
{
    if (v == m_cargando)
        return;
    m_cargando = v;
    Q_EMIT cargandoChanged();
}

void ColumnaCompa::setBuscandoZenobra(bool v)
{
    if (v == m_buscandoZenobra)
        return;
    m_buscandoZenobra = v;
    Q_EMIT buscandoZenobraChanged();
}
