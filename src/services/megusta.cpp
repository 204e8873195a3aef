// The likes store: what the hearts ask and what liking and unliking change. The file is in
// megusta_archivo.cpp, the sync with the service in megusta_sinc.cpp.
#include "services/megusta.h"

#include "app/avisos.h"
#include "app/cuenta.h"
#include "app/estadovecinos.h"
#include "app/idioma.h"
#include "app/red.h"
#include "app/servicio.h"
#include "base/escritorenfondo.h"
#include "base/programa.h"
#include "playlists/miplaylist.h"

#include <QCoreApplication>
#include <QGuiApplication>
#include <QSet>

#include <algorithm>

MeGusta& MeGusta::shared()
{
    return Programa::de<MeGusta>();
}

MeGusta::MeGusta(Cuenta& cuenta, Avisos& avisos, EstadoVecinos& estado, Red& red, QObject* parent)
    : QObject(parent), m_sesion(cuenta), m_avisos(avisos), m_estado(estado), m_red(red),
      m_archivo(appSupport() + QStringLiteral("/me-gusta.json")),
      m_escritor(new EscritorEnFondo([this] { return escritura(); }, this))
{
    // Each sign-in finds out whose likes these are before any pass sends them.
    connect(&m_sesion, &Cuenta::dentroChanged, this, [this] {
        if (m_sesion.dentro() && revisarDueno() == Dueno::reclamado)
            guardar();
    });
    connect(&m_red, &Red::volvioLaRed, this, [this] { programar(kAlVolverLaRed); });
    if (auto* app = qobject_cast<QGuiApplication*>(QCoreApplication::instance())) {
        connect(app, &QGuiApplication::applicationStateChanged, this, [this](Qt::ApplicationState estado) {
            if (estado == Qt::ApplicationActive)
                programar(kAlActivarse);
        });
    }
    if (auto* app = QCoreApplication::instance())
        connect(app, &QCoreApplication::aboutToQuit, this, &MeGusta::terminarGuardado);
    sincronizarCada();
}

MeGusta::~MeGusta()
{
    // A pass still waiting for the read ends here instead of staying parked for ever.
    m_esperaCarga.anular();
}

// --- Published state ------------------------------------------------------------------------------

void MeGusta::publicar()
{
    // Until the member's likes are read the count is not known.
    m_estado.setMeGusta(m_cargado ? std::optional<qint64>(cuantos()) : std::nullopt);
    ++m_revision;
    Q_EMIT itemsChanged();
}

void MeGusta::setSincronizando(bool v)
{
    if (m_sincronizando == v)
        return;
    m_sincronizando = v;
    m_estado.setSincronizandoMeGusta(v);
    Q_EMIT sincronizandoChanged();
}

QList<Tema> MeGusta::temas() const
{
    QList<const Item*> orden;
    orden.reserve(m_disco.items.size());
    for (const Item& i : m_disco.items)
        orden.append(&i);
    std::sort(orden.begin(), orden.end(), [](const Item* a, const Item* b) { return a->fecha > b->fecha; });
    QList<Tema> r;
    r.reserve(orden.size());
    for (const Item* i : std::as_const(orden))
        r.append(i->tema);
    return r;
}

// --- Liking and unliking --------------------------------------------------------------------------

void MeGusta::alternar(const Tema& tema)
{
    if (tiene(tema))
        quitar({tema}, true);
    else
        poner({tema}, true);
}

void MeGusta::poner(const QList<Tema>& temas, bool nota)
{
    const double fecha = MiPlaylist::ahora();
    QList<Cambio> nuevos;
    QSet<QString> claves;
    for (const Tema& t : temas) {
        const QString clave = t.clave();
        // The first of two values with one key is the one kept.
        if (m_disco.items.contains(clave) || t.esKaraoke())
            continue;
        m_disco.items.insert(clave, Item{t, fecha});
        claves.insert(clave);
        nuevos.append(Cambio{true, clave, t, fecha});
    }
    if (nuevos.isEmpty()) {
        // Only karaoke tracks: none of them was in the likes before either.
        const bool soloKaraoke = std::all_of(temas.cbegin(), temas.cend(), [](const Tema& t) { return t.esKaraoke(); });
        if (nota && !soloKaraoke)
            m_avisos.setNota(L("Ya estaba en Me gusta."));
        return;
    }
    registrarCambios(nuevos, claves);
    if (nota) {
        const qint64 n = nuevos.size();
        m_avisos.setNota(n == 1 ? L("♥ Añadida a Me gusta (no se baja).") : L("♥ %lld canciones añadidas a Me gusta.", n));
    }
}

void MeGusta::registrarCambios(const QList<Cambio>& nuevos, const QSet<QString>& claves)
{
    // One change per key: a new one takes the place of any older one, at the end.
    m_disco.pendientes.removeIf([&claves](const Cambio& c) { return claves.contains(c.clave); });
    m_disco.pendientes.append(nuevos);
    guardar();
    programar(kTrasCambio);
    publicar();
}

void MeGusta::quitar(const QList<Tema>& temas, bool nota)
{
    QList<Cambio> nuevos;
    QSet<QString> claves;
    for (const Tema& t : temas) {
        const QString clave = t.clave();
        if (!m_disco.items.remove(clave))
            continue;
        claves.insert(clave);
        nuevos.append(Cambio{false, clave, std::nullopt, MiPlaylist::ahora()});
    }
    if (nuevos.isEmpty())
        return;
    registrarCambios(nuevos, claves);
    if (nota) {
        const qint64 n = nuevos.size();
        m_avisos.setNota(n == 1 ? L("Quitada de Me gusta.") : L("%lld quitadas de Me gusta.", n));
    }
}
