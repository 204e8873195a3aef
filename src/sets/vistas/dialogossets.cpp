#include "sets/vistas/dialogossets.h"

#include "app/idioma.h"
#include "app/navegacion.h"
#include "base/enfondo.h"
#include "playlists/soltar.h"
#include "playlists/vistas/dialogosplaylist.h"
#include "sets/missets.h"
#include "ui/hojaconidioma.h"
#include "ui/textoplano.h"
#include "vdj/library/mivirtualdj.h"

#include <QApplication>
#include <QFutureWatcher>
#include <QLineEdit>
#include <QMessageBox>
#include <QMimeData>
#include <QPointer>
#include <QPushButton>
#include <QTimer>
#include <QtConcurrent/QtConcurrentRun>

#include <algorithm>

namespace sets {

namespace {

QWidget* ventanaDe(QWidget* padre)
{
    return padre ? padre->window() : QApplication::activeWindow();
}

} // namespace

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
    QTimer::singleShot(0, m.sets, [pistas, m, donde, conPadre = padre != nullptr] {
        if (conPadre && !donde)
            return;
        pedirNombreSet(
            [] { return L("Nuevo set"); }, {},
            [pistas, m](const QString& nombre) {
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
    const QString id = s.id;
    const QString nombre = s.nombre;
    QPointer<MisSets> sets = m.sets;
    QPointer<Navegacion> nav = m.nav;
    HojaConIdioma::abrir(
        ventanaDe(padre),
        [id, nombre, sets, nav](QWidget* ventana) -> QDialog* {
            auto* caja = new QMessageBox(ventana);
            caja->setObjectName(QStringLiteral("confirmarBorrarSet"));
            caja->setIcon(QMessageBox::Warning);
            const QString titulo = L("¿Borrar el set «%@»?", nombre);
            caja->setWindowTitle(titulo);
            // The name is the DJ's own.
            textoPlano::caja(caja, titulo,
                             L("Se borra de Sigmix. Tu música y la lista que mandaste a VirtualDJ no se tocan."));
            QPushButton* borrar = caja->addButton(L("Borrar"), QMessageBox::DestructiveRole);
            QPushButton* cancelar = caja->addButton(L("Cancelar"), QMessageBox::RejectRole);
            // Return does not delete.
            caja->setDefaultButton(cancelar);
            caja->setEscapeButton(cancelar);
            QObject::connect(borrar, &QPushButton::clicked, caja, [sets, nav, id] {
                if (!sets)
                    return;
                // The screen goes before the set, so it never shows a set that is gone.
                if (nav && nav->seccion() == Seccion::set(id))
                    nav->setSeccion(Seccion::de(Seccion::Caso::miVirtualDJ));
                sets->borrar(id);
            });
            return caja;
        },
        nullptr);
}

bool sonTemas(const QMimeData* datos)
{
    if (!datos)
        return false;
    const QStringList tipos = soltar::tipos();
    return std::any_of(tipos.cbegin(), tipos.cend(), [datos](const QString& t) { return datos->hasFormat(t); });
}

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
    auto* vigia = new QFutureWatcher<Mapa>(contexto);
    QObject::connect(vigia, &QFutureWatcher<Mapa>::finished, contexto, [vigia, listo = std::move(listo)] {
        const Mapa mapa = vigia->result();
        vigia->deleteLater();
        listo(mapa);
    });
    vigia->setFuture(QtConcurrent::run(&enFondo(), [rutas] {
        const auto indice = MiVirtualDJ::biblioteca();
        return indice ? indice->pistas(rutas) : Mapa();
    }));
}

void pistasSoltadas(const QList<Tema>& temas, QObject* contexto, std::function<void(QList<PistaVDJ>)> listo)
{
    const QStringList rutas = rutasDeBiblioteca(temas);
    if (rutas.isEmpty())
        return;
    buscarEnBiblioteca(rutas, contexto, [rutas, listo = std::move(listo)](const QHash<QString, PistaVDJ>& mapa) {
        QList<PistaVDJ> pistas;
        for (const QString& r : rutas)
            if (const auto it = mapa.constFind(r); it != mapa.cend())
                pistas << *it;
        // A drop of files the library does not know says nothing.
        if (!pistas.isEmpty())
            listo(pistas);
    });
}

} // namespace sets
