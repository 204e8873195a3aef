/*
 * Puts made-up decks on the bridge and logs what the companion's compatible list answers to each.
 * The steps run in a fixed order: wait for the library, load without a test deck, then Am at 96
 * with a picture, Dm at 95, a search over that same deck, and a deck without key. Each step sets
 * its state first, loads through cargar and reads the list model at once, with no wait in between,
 * because the companion's own list can reload that model at any later wait.
 */
#include "walkthroughs/guionapp_compat.h"

#include "app/producto.h"
#include "companion/navegador/filadato.h"
#include "companion/navegador/listacompa.h"
#include "companion/navegador/modelocentro.h"
#include "companion/navegador/refcompat.h"
#include "companion/navegador/vistas/delegadocentro.h"
#include "companion/navegador/vistas/franjacompat.h"
#include "vdj/bridge/estadovdj.h"
#include "vdj/bridge/puentevdj.h"
#include "vdj/library/mivirtualdj.h"
#include "walkthroughs/describir.h"
#include "walkthroughs/guion.h"
#include "walkthroughs/guionapp.h"
#include "walkthroughs/textoswift.h"

#include <QListView>
#include <QPointer>
#include <QVBoxLayout>

namespace {

const QString kPuntoCompat = QStringLiteral(" \u00B7 ");
constexpr int kEsperasBiblioteca = 80;
constexpr int kFilasFoto = 12;
constexpr int kFilasDm = 6;
constexpr int kAnchoCompat = 1200;
// How often a load the companion's list superseded is asked again.
constexpr int kVecesCarga = 5;

} // namespace

namespace compat {

EstadoVDJ deckPrueba(const QString& key, double bpm, const QString& ruta)
{
    DeckVDJ a;
    a.deck = 1;
    a.titulo = QStringLiteral("Ref");
    a.artista = QStringLiteral("Prueba");
    a.ruta = ruta;
    // Loaded, playing and audible together, so this deck stands out from the second, which gets
    // nothing but its number.
    a.cargado = a.sonando = a.audible = true;
    a.bpm = bpm;
    a.key = key;
    DeckVDJ b;
    b.deck = 2;
    EstadoVDJ e;
    e.decks = {a, b};
    // The deck's number, counted from 1, not its place in the list.
    e.master = 1;
    return e;
}

QString referencia(const std::optional<RefCompat>& ref)
{
    // The dash keeps the log line's shape when the list has no reference.
    if (!ref)
        return QStringLiteral("-");
    return QStringLiteral("\u00AB") + ref->titulo + QStringLiteral("\u00BB ") + ref->letra() + u' ' + ref->key + u' '
           + textoSwift::doble(ref->bpm);
}

QString tonoYTempo(const std::optional<RefCompat>& ref)
{
    return ref ? ref->key + u' ' + textoSwift::doble(ref->bpm) : QStringLiteral("-");
}

QString tituloSugerido(const QList<FilaDato>& filas, const std::optional<QString>& sugerido)
{
    if (!sugerido)
        return QStringLiteral("-");
    // The suggestion is an id, so its title is looked up among the rows. They must come from the
    // same load: an id that is not among them reads as a dash, just like no suggestion.
    for (const FilaDato& f : filas) {
        if (f.id == *sugerido)
            return f.titulo;
    }
    return QStringLiteral("-");
}

} // namespace compat

FaseCompat::FaseCompat(Guion& guion, MiVirtualDJ& biblioteca, PuenteVDJ& puente, ListaCompa& lista,
                       Preferencias& preferencias, QObject* parent)
    : QObject(parent), m_guion(guion), m_biblioteca(biblioteca), m_puente(puente), m_lista(lista),
      m_preferencias(preferencias)
{
}

FaseCompat::~FaseCompat() = default;

void FaseCompat::poner(GuionApp& app)
{
    // Captures `this`, so the phase has to outlive its place in the walkthrough's table.
    app.ponerFase(QStringLiteral("compat"), [this] { return correr(); });
}

bool FaseCompat::bibliotecaLista() const
{
    // Both are needed: an idle library with no tracks does not count as ready, nor does one with
    // tracks that is still working.
    return !m_biblioteca.trabajo() && m_biblioteca.total() >= 1;
}

QCoro::Task<> FaseCompat::cargar(QString q)
{
    QPointer<FaseCompat> yo(this);
    // The companion's own list shares this model and reloads it with its own search when the
    // library or the bridge moves: a load of ours it superseded is asked again.
    for (int vez = 0; vez < kVecesCarga; ++vez) {
        // Read before the load starts, to tell afterwards whether another one came in meanwhile.
        const quint64 antes = m_lista.cargas();
        QCoro::Task<> carga = m_lista.cargar(NodoCompa::de(NodoCompa::Caso::compatibles), q);
        co_await std::move(carga);
        // Exactly one more load means ours was the only one: 7 before and 8 after is ours, 9 means
        // another came in and we ask again. After the fifth try it returns with whatever the list
        // holds. The pointer is tested first because m_lista belongs to an object that may be
        // gone.
        if (!yo || m_lista.cargas() == antes + 1)
            co_return;
    }
}

std::unique_ptr<QWidget> FaseCompat::vista() const
{
    auto vista = std::make_unique<QWidget>();
    auto* capa = new QVBoxLayout(vista.get());
    capa->setContentsMargins(0, 0, 0, 0);
    capa->setSpacing(0);
    // The strip describes the reference, so without one the picture has none.
    if (const auto& ref = m_lista.compat()) {
        auto* franja = new FranjaCompat(m_lista, m_preferencias, Producto::esOstrial(), vista.get());
        franja->mostrar(*ref);
        capa->addWidget(franja);
    }
    // Only the picture is limited to twelve rows; with fewer, all of them are taken.
    const QList<FilaDato> filas = m_lista.filas().mid(0, kFilasFoto);
    if (!filas.isEmpty()) {
        // A view does not take ownership of its model or its delegate, so each is given a parent
        // here and goes away with the picture's widgets.
        auto* modelo = new ModeloCentro(vista.get());
        modelo->setFilas(filas);
        auto* lista = new QListView(vista.get());
        lista->setModel(modelo);
        lista->setItemDelegate(new DelegadoCentro(lista));
        // Striped from the first row, as the companion's list.
        lista->setAlternatingRowColors(true);
        // Called once the model and delegate are set, since the height is measured through them,
        // and needed here because Guion::foto stretches only the outermost widget.
        Guion::todasLasFilas(*lista);
        capa->addWidget(lista);
    }
    capa->addStretch(1);
    return vista;
}

QCoro::Task<bool> FaseCompat::correr()
{
    QPointer<FaseCompat> yo(this);
    // Tested before each wait, so a library that is ready costs no time. Otherwise 80 waits of
    // half a second give it up to 40 seconds, and then the phase goes on anyway.
    for (int i = 0; i < kEsperasBiblioteca && !bibliotecaLista(); ++i) {
        QCoro::Task<bool> espera = m_guion.esperar(0.5);
        if (!co_await std::move(espera) || !yo)
            co_return false;
    }
    // Written even when the wait ran out, so the total shows what the later lines were worked out
    // from.
    m_guion.log(QStringLiteral("biblioteca: ") + QString::number(m_biblioteca.total()) + QStringLiteral(" pistas")
                + kPuntoCompat + QStringLiteral("activo ") + textoSwift::si(MiVirtualDJ::activo()) + kPuntoCompat
                + QStringLiteral("carpeta ") + m_biblioteca.carpetaExtra());
    // Shared by all the test decks; empty when the variable is not set.
    const QString ruta = qEnvironmentVariable("VRLN_PRUEBA_DECK");

    {
        // Has to come before the first ponerPrueba, since no later step takes the test deck away
        // again.
        QCoro::Task<> carga = cargar(QString());
        co_await std::move(carga);
        if (!yo)
            co_return false;
    }
    m_guion.log(QStringLiteral("sin deck: ") + m_lista.pista());

    // The deck goes in before the load, so that the list is worked out against it.
    m_puente.ponerPrueba(compat::deckPrueba(QStringLiteral("Am"), 96, ruta));
    {
        QCoro::Task<> carga = cargar(QString());
        co_await std::move(carga);
        if (!yo)
            co_return false;
    }
    m_guion.log(QStringLiteral("Am 96: con ") + compat::referencia(m_lista.compat()) + QStringLiteral(" \u00B7 sugerido ")
                + compat::tituloSugerido(m_lista.filas(), m_lista.sugerido()));
    m_guion.log(QStringLiteral("Am 96 filas: ") + describir::compatibles(m_lista.filas()).join(QStringLiteral(" | ")));
    // Comes after both lines because drawing a picture processes pending events, which could let
    // the companion reload the list under them.
    m_guion.foto(QStringLiteral("compat"), vista(), kAnchoCompat);

    m_puente.ponerPrueba(compat::deckPrueba(QStringLiteral("Dm"), 95, ruta));
    {
        QCoro::Task<> carga = cargar(QString());
        co_await std::move(carga);
        if (!yo)
            co_return false;
    }
    // The short form of the reference, without title, and only the first six rows.
    m_guion.log(QStringLiteral("Dm 95: con ") + compat::tonoYTempo(m_lista.compat()) + QStringLiteral(" \u00B7 filas: ")
                + describir::compatibles(m_lista.filas().mid(0, kFilasDm)).join(QStringLiteral(" | ")));

    {
        // No new deck is set, so the search runs over the Dm 95 reference of the step before.
        QCoro::Task<> carga = cargar(QStringLiteral("vecina"));
        co_await std::move(carga);
        if (!yo)
            co_return false;
    }
    // The suggestion is logged here as its raw id, not as a title as in the Am line.
    m_guion.log(QStringLiteral("buscar \u00ABvecina\u00BB: ") + describir::titulos(m_lista.filas()).join(QStringLiteral(" | "))
                + QStringLiteral(" \u00B7 sugerido ") + m_lista.sugerido().value_or(QStringLiteral("ninguno")));

    // A tempo but no key: this step logs the list's hint instead of rows.
    m_puente.ponerPrueba(compat::deckPrueba(QString(), 96, ruta));
    {
        QCoro::Task<> carga = cargar(QString());
        co_await std::move(carga);
        if (!yo)
            co_return false;
    }
    m_guion.log(QStringLiteral("sin key: ") + m_lista.pista());
    co_return true;
}
