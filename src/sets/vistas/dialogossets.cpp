/*
 * Connects the set store and the navigation with the name prompt, the delete question and tracks
 * dropped from elsewhere. Prompts answer through callbacks, and drops are cut down to library
 * paths, looked up on a background pool and handed back through a callback too. Since the answer
 * comes later, the code guards against a widget, store or navigation that has gone by then.
 */
#include "sets/vistas/dialogossets.h"

#include "app/idioma.h"
#include "app/navegacion.h"
#include "base/enfondo.h"
#include "playlists/soltar.h"
#include "playlists/vistas/dialogosplaylist.h"
#include "sets/missets.h"
#include "vdj/library/mivirtualdj.h"

#include <QFutureWatcher>
#include <QMimeData>
#include <QPointer>
#include <QTimer>
#include <QtConcurrent/QtConcurrentRun>

#include <algorithm>

namespace sets {

void pedirNombreSet(std::function<QString()> titulo, const QString& inicial, std::function<void(QString)> listo,
                    std::function<QString()> boton, QWidget* padre)
{
    playlists::PedidoNombre pedido;
    pedido.titulo = std::move(titulo);
    pedido.indicacion = [] { return L("Nombre del set"); };
    pedido.boton = std::move(boton);
    pedido.nombreObjeto = QStringLiteral("nombreSet");
    playlists::abrirNombre(std::move(pedido), inicial, [listo = std::move(listo)](const QString& texto) {
        if (const auto nombre = playlists::nombreEscrito(texto))
            listo(*nombre);
    }, padre);
}

void nuevoSet(const QList<PistaVDJ>& pistas, const ModelosSets& m, QWidget* padre)
{
    if (!m.sets)
        return;
    QPointer<QWidget> donde = padre;
    // The store is the timer's context, so nothing runs if it is destroyed first. `conPadre` is
    // needed because a null `donde` alone cannot tell a parent that has gone from one that was not
    // given.
    QTimer::singleShot(0, m.sets, [pistas, m, donde, conPadre = padre != nullptr] {
        if (conPadre && !donde)
            return;
        pedirNombreSet(
            [] { return L("Nuevo set"); }, {},
            [pistas, m](const QString& nombre) {
                // The set is created before navigating, because the section is named by the id
                // that crear() returns.
                const SetSigmix s = m.sets->crear(nombre, pistas);
                if (m.nav)
                    m.nav->setSeccion(Seccion::set(s.id));
            },
            [] { return L("Crear"); }, donde);
    });
}

void confirmarBorrarSet(const SetSigmix& s, const ModelosSets& m, QWidget* padre)
{
    if (!m.sets)
        return;
    // The answer comes after this call may have returned, so the callbacks hold copies of the id
    // and name, not the reference `s`.
    const QString id = s.id;
    const QString nombre = s.nombre;
    QPointer<MisSets> sets = m.sets;
    QPointer<Navegacion> nav = m.nav;
    playlists::preguntarBorrar(
        QStringLiteral("confirmarBorrarSet"), [nombre] { return L("¿Borrar el set «%@»?", nombre); },
        [] { return L("Se borra de Sigmix. Tu música y la lista que mandaste a VirtualDJ no se tocan."); },
        [sets, nav, id] {
            if (!sets)
                return;
            // The screen goes before the set, so it never shows a set that is gone.
            if (nav && nav->seccion() == Seccion::set(id))
                nav->setSeccion(Seccion::de(Seccion::Caso::miVirtualDJ));
            sets->borrar(id);
        },
        padre);
}

bool sonTemas(const QMimeData* datos)
{
    if (!datos)
        return false;
    const QStringList tipos = soltar::tipos();
    return std::any_of(tipos.cbegin(), tipos.cend(), [datos](const QString& t) { return datos->hasFormat(t); });
}

// Repeats are kept: a path dropped twice is listed twice, and pistasSoltadas() then hands its
// track over twice.
QStringList rutasDeBiblioteca(const QList<Tema>& temas)
{
    QStringList rutas;
    for (const Tema& t : temas)
        if (t.origen == Origen::vdj && !t.id.isEmpty())
            rutas << t.id;
    return rutas;
}

void buscarEnBiblioteca(const QStringList& rutas, QObject* contexto,
                        std::function<void(QHash<QString, PistaVDJ>)> listo)
{
    using Mapa = QHash<QString, PistaVDJ>;
    // `contexto` owns the watcher and is the connection's receiver, so it must not be null. If it
    // is destroyed first, the lookup may still finish but `listo` is not called.
    auto* vigia = new QFutureWatcher<Mapa>(contexto);
    QObject::connect(vigia, &QFutureWatcher<Mapa>::finished, contexto, [vigia, listo = std::move(listo)] {
        const Mapa mapa = vigia->result();
        // Deferred because this runs inside the watcher's own signal.
        vigia->deleteLater();
        listo(mapa);
    });
    // Started only after finished is connected, so a quick lookup cannot be missed. The worker has
    // its own copy of the paths and touches no widget.
    vigia->setFuture(QtConcurrent::run(&enFondo(), [rutas] {
        const auto indice = MiVirtualDJ::biblioteca();
        return indice ? indice->pistas(rutas) : Mapa();
    }));
}

void pistasSoltadas(const QList<Tema>& temas, QObject* contexto, std::function<void(QList<PistaVDJ>)> listo)
{
    // With no library path among the tracks, `listo` is not called, so a caller must not wait for
    // it.
    const QStringList rutas = rutasDeBiblioteca(temas);
    if (rutas.isEmpty())
        return;
    buscarEnBiblioteca(rutas, contexto, [rutas, listo = std::move(listo)](const QHash<QString, PistaVDJ>& mapa) {
        QList<PistaVDJ> pistas;
        // The hash has no order, so the paths are walked instead: A, B, C with B unknown gives A,
        // C.
        for (const QString& r : rutas)
            if (const auto it = mapa.constFind(r); it != mapa.cend())
                pistas << *it;
        // A drop of files the library does not know says nothing.
        if (!pistas.isEmpty())
            listo(pistas);
    });
}

} // namespace sets
