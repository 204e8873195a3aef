/*
 * Builds a track's context menu from the state of the bridge, the deck queue and the downloads.
 * poner fills it through llenar and then empties and refills it on each change those models
 * signal. The entries work on copies of the track and of the model pointers, so they do not need
 * the MenuVDJ that made them.
 */
#include "menuvdj.h"

#include "app/idioma.h"
#include "catalogue/descargas.h"
#include "player/preescucha.h"
#include "player/reproductor.h"
#include "player/vistas/vecinospantallasreproductor.h"
#include "tracks/vecinosfila.h"
#include "vdj/bridge/puentevdj.h"

#include <QAction>
#include <QMenu>
#include <QPointer>

MenuVDJ::MenuVDJ(const Tema& tema, const HaciaVDJ::Modelos& m) : m_tema(tema), m_m(m) {}

void MenuVDJ::llenar(QMenu& menu) const
{
    // Copied for the entries to capture by value: they run when the user picks them, when this
    // object may be gone. The models behind the pointers must still exist then.
    const Tema t = m_tema;
    const HaciaVDJ::Modelos m = m_m;
    auto entrada = [&menu](const QString& texto, bool activa, std::function<void()> accion) {
        QAction* a = menu.addAction(texto);
        a->setEnabled(activa);
        QObject::connect(a, &QAction::triggered, &menu, std::move(accion));
    };

    if (!HaciaVDJ::activo(m)) {
        entrada(L("Reproducir"), true, [m, t] {
            if (m.rep)
                m.rep->tocar(t, QList<Tema>{t}, false, false, std::nullopt);
        });
    } else {
        const bool hayCola = HaciaVDJ::cola(m) != nullptr;
        // If deck 1 plays and deck 2 does not, A is greyed out and marked as playing, while B can
        // be chosen provided there is a queue.
        for (int deck : {1, 2}) {
            const bool suena = !HaciaVDJ::libre(deck, m);
            QString texto;
            if (deck == 1)
                texto = suena ? L("Cargar en Deck A (está sonando)") : L("Cargar en Deck A");
            else
                texto = suena ? L("Cargar en Deck B (está sonando)") : L("Cargar en Deck B");
            entrada(texto, !suena && hayCola, [m, t, deck] {
                // Asked for again at the click, since the queue may have changed since the menu
                // was filled.
                if (MandosColaVDJ* c = HaciaVDJ::cola(m))
                    c->cargar(t, deck, false);
            });
        }
        entrada(L("▶︎ Mix now"), hayCola, [m, t] {
            if (MandosColaVDJ* c = HaciaVDJ::cola(m))
                c->mixNow(t);
        });
        entrada(L("+ Cola"), hayCola, [m, t] {
            if (MandosColaVDJ* c = HaciaVDJ::cola(m))
                c->anadir(t);
        });
    }

    entrada(L("🎧 Pre-escuchar (espacio)"), true, [m, t] {
        if (m.pre)
            m.pre->escuchar(t);
    });
    const QList<Tema> solo{t};
    // The likes and the member's playlists lend their entries once they exist, as they do to rows.
    if (m.filas && m.filas->opcionMeGusta)
        m.filas->opcionMeGusta->anadir(menu, solo);
    if (m.filas && m.filas->menuAnadirPlaylist)
        m.filas->menuAnadirPlaylist->anadir(menu, solo);
    menu.addSeparator();

    // True only with a non-null dl, which is why the folder entry below can use dl without a test.
    const bool enDisco = m.dl && m.dl->ruta(t).has_value();
    Descargas* dl = m.dl;
    entrada(L("Bajar"), dl && !enDisco, [dl, t] {
        if (dl)
            dl->bajar(t);
    });
    if (enDisco)
        entrada(L("Mostrar en la carpeta"), true, [dl, t] { dl->mostrarEnFinder(t); });
}

void MenuVDJ::poner(QMenu& menu) const
{
    llenar(menu);
    // Rebuilt after the change has been handled (queued): an entry may be what caused it, and
    // must not be deleted while its own action runs.
    QPointer<QMenu> cual(&menu);
    // The connections outlive this object, so the refill works on a copy.
    const MenuVDJ yo = *this;
    auto rehacer = [cual, yo] {
        if (!cual)
            return;
        // Without this each refill would append a second set of entries. It also removes whatever
        // the caller added to the menu.
        cual->clear();
        yo.llenar(*cual);
    };
    if (m_m.p) {
        QObject::connect(m_m.p, &PuenteVDJ::conectadoChanged, &menu, rehacer, Qt::QueuedConnection);
        QObject::connect(m_m.p, &PuenteVDJ::cambiado, &menu, rehacer, Qt::QueuedConnection);
    }
    if (m_m.dl) {
        QObject::connect(m_m.dl, &Descargas::hechasChanged, &menu, rehacer, Qt::QueuedConnection);
    }
}
