/*
 * Builds the requests pane and keeps it in step with its models. A change travels by one of three
 * paths, from heavy to light: `actualizar` refills both lists and ends in the header refresh,
 * `actualizarCabecera` redoes the header alone, and a plain repaint serves changes that affect
 * only how the rows are drawn. The rows are values built from the list's model when asked for, by
 * index, and they carry the search that the embedder supplied.
 */
#include "companion/peticiones/peticionescompactas.h"

#include "app/idioma.h"
#include "base/programa.h"
#include "companion/columna/peticionbuscada.h"
#include "requests/karaokepeticiones.h"
#include "requests/peticiones.h"
#include "requests/vistas/listafilaspeticion_def.h"
#include "ui/colores.h"
#include "ui/iconos.h"
#include "ui/letras.h"
#include "venues/venues.h"

#include <QEvent>
#include <QHBoxLayout>
#include <QLabel>
#include <QPainter>
#include <QScrollArea>
#include <QToolButton>
#include <QVBoxLayout>

namespace {

constexpr int kAnchoMinimo = 200;

// Sets both text roles because labels draw with WindowText and tool buttons with ButtonText; the
// rest of the widget's palette stays as it was.
void colorTexto(QWidget* w, const QColor& c)
{
    QPalette p = w->palette();
    p.setColor(QPalette::WindowText, c);
    p.setColor(QPalette::ButtonText, c);
    w->setPalette(p);
}

// Without focus, a click on one of these buttons leaves the keyboard where it was, for example in
// a search field.
QToolButton* botonPlano(QWidget* padre)
{
    auto* b = new QToolButton(padre);
    b->setAutoRaise(true);
    b->setFocusPolicy(Qt::NoFocus);
    b->setCursor(Qt::PointingHandCursor);
    return b;
}

} // namespace

// --- ListaPeticionesCompactas ----------------------------------------------------------------------

template class DelegadoFilasPeticion<FilaPeticionCompacta>;
// Answers the header's `extern template`, which keeps other units from instantiating the list for
// this row type; without it they would lack its definitions at link time.
template class ListaFilasPeticion<FilaPeticionCompacta>;

ListaPeticionesCompactas::ListaPeticionesCompactas(Peticiones* pet, bool esCola,
                                                   std::function<void(const Peticion&)> buscar,
                                                   const ModelosFila& modelos, QWidget* parent)
    : ListaFilasPeticion(pet, esCola, std::move(buscar), modelos, kAnchoMinimo, parent)
{
}

// Builds the row anew on each call from the request at that index, so it shows what the list's
// model holds at that moment.
FilaPeticionCompacta ListaPeticionesCompactas::fila(int fila) const
{
    const QList<Peticion>& lista = modelo()->peticiones();
    // An index outside the list, such as -1 or 3 in a list of three, gives a row for an empty
    // request with no model and no search instead of reading past the end.
    if (fila < 0 || fila >= lista.size())
        return FilaPeticionCompacta(Peticion{}, false, nullptr, {});
    // Row 0 counts as the next to play only in the queue; in the list of new requests the flag is
    // false for every row. The request and its file are read with the same index, so they belong
    // together.
    return FilaPeticionCompacta(lista.at(fila), m_esCola && fila == 0, m_pet, m_buscar, m_modelos,
                                modelo()->archivo(fila));
}

// --- PeticionesCompactas ---------------------------------------------------------------------------

PeticionesCompactas::Modelos PeticionesCompactas::Modelos::delPrograma()
{
    // The venue store may be null here, which is why the constructor and the header test `ven`
    // before using it.
    return {Programa::de<Peticiones>(), Programa::buscar<Venues>(), ModelosFila::delPrograma()};
}

std::function<void(const Peticion&)> PeticionesCompactas::buscarCon(Peticiones& pet,
                                                                    std::function<void(const PeticionBuscada&)> buscar)
{
    // The function holds `pet` by reference, so the requests model has to outlive every copy of
    // it, including those kept by the lists.
    return [&pet, buscar = std::move(buscar)](const Peticion& p) {
        // Noted before the embedder is called, so the request is already known when its search
        // starts. With an empty `buscar` the note is all that happens.
        pet.setBuscandoPara(p);
        if (buscar)
            buscar(PeticionBuscada{p.esKaraoke(), p.titulo, p.artista, p.cancion});
    };
}

// Lays out the widgets, connects the signals and fills everything at the end. No text is set while
// building, so a language change can go through the same refresh as any other. `m_m` keeps a
// reference to the requests, which must outlive the pane.
PeticionesCompactas::PeticionesCompactas(const Modelos& m, std::function<void(const Peticion&)> buscar, QWidget* parent)
    : QWidget(parent), m_m(m)
{
    auto* capa = new QVBoxLayout(this);
    capa->setContentsMargins(0, 0, 0, 0);
    capa->setSpacing(0);

    auto* cabecera = new QHBoxLayout();
    cabecera->setContentsMargins(10, 5, 10, 5);
    cabecera->setSpacing(6);
    m_qr = new QLabel(this);
    m_qr->setPixmap(iconos::pixmap("qrcode", letras::pixeles(13), colores::pool(), devicePixelRatioF()));
    cabecera->addWidget(m_qr);
    m_titulo = new QLabel(this);
    m_titulo->setFont(letras::conPuntos(font(), 12.5, QFont::Bold));
    cabecera->addWidget(m_titulo);
    m_nuevas = new QLabel(this);
    m_nuevas->setFont(letras::conPuntos(font(), 10.5, QFont::Bold));
    // Half the badge's height, so its ends are round: the font's height plus the 1px padding above
    // and below. A font 14 px high gives (14 + 2) / 2 = 8.
    const int radio = (QFontMetrics(m_nuevas->font()).height() + 2) / 2;
    m_nuevas->setStyleSheet(QStringLiteral("QLabel { background: %1; color: black; border-radius: %2px; padding: 1px 6px; }")
                                .arg(colores::pool().name())
                                .arg(radio));
    cabecera->addWidget(m_nuevas);
    m_llena = new QLabel(this);
    m_llena->setFont(letras::conPuntos(font(), 10.5, QFont::DemiBold));
    colorTexto(m_llena, colores::karaoke());
    cabecera->addWidget(m_llena);
    m_conectados = new QLabel(this);
    m_conectados->setFont(letras::conPuntos(font(), 10.5, QFont::DemiBold));
    cabecera->addWidget(m_conectados);
    cabecera->addStretch(1);
    m_llamar = botonPlano(this);
    m_llamar->setIcon(iconos::icono("megaphone.fill"));
    // Karaoke mode is fetched at each press because it can be absent; then, or when nobody waits,
    // the press does nothing.
    connect(m_llamar, &QToolButton::clicked, this, [this] {
        // Whoever waits at the moment of the press.
        if (KaraokePeticiones* k = m_m.pet.karaoke.get())
            if (const std::optional<Peticion> p = k->proximoALlamar())
                k->anunciar(*p, {});
    });
    cabecera->addWidget(m_llamar);
    m_callar = botonPlano(this);
    m_callar->setFont(letras::conPuntos(font(), 11));
    m_callar->setToolButtonStyle(Qt::ToolButtonTextOnly);
    connect(m_callar, &QToolButton::clicked, this, [this] {
        if (KaraokePeticiones* k = m_m.pet.karaoke.get())
            k->callar();
    });
    cabecera->addWidget(m_callar);
    capa->addLayout(cabecera);

    m_scroll = new QScrollArea(this);
    m_scroll->setFrameShape(QFrame::NoFrame);
    m_scroll->setWidgetResizable(true);
    m_scroll->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    auto* contenido = new QWidget(m_scroll);
    m_scroll->viewport()->setAutoFillBackground(false);
    auto* lista = new QVBoxLayout(contenido);
    lista->setContentsMargins(0, 0, 0, 6);
    lista->setSpacing(0);
    const auto seccion = [this, contenido] {
        auto* l = new QLabel(contenido);
        l->setFont(letras::conPuntos(font(), 11, QFont::Bold));
        l->setContentsMargins(10, 6, 10, 3);
        return l;
    };
    m_tituloCola = seccion();
    lista->addWidget(m_tituloCola);
    // Each list takes its own copy of the search, so `buscar` must not be moved into the first:
    // the second would get it in an unspecified state.
    m_cola = new ListaPeticionesCompactas(&m_m.pet, true, buscar, m_m.filas, contenido);
    lista->addWidget(m_cola);
    m_tituloNuevas = seccion();
    lista->addWidget(m_tituloNuevas);
    m_listaNuevas = new ListaPeticionesCompactas(&m_m.pet, false, buscar, m_m.filas, contenido);
    lista->addWidget(m_listaNuevas);
    m_vacio = new QLabel(contenido);
    m_vacio->setFont(letras::conPuntos(font(), 11.5));
    m_vacio->setContentsMargins(10, 6, 10, 6);
    colorTexto(m_vacio, colores::secundario(this));
    lista->addWidget(m_vacio);
    // Takes the spare height, so short lists stay at the top instead of spreading over the pane.
    lista->addStretch(1);
    // `setWidget` switches the background fill on, so it has to be switched off after this call
    // and not before.
    m_scroll->setWidget(contenido);
    // The scroll area fills what it holds: the pane keeps its embedder's background.
    contenido->setAutoFillBackground(false);
    capa->addWidget(m_scroll, 1);

    Peticiones& pet = m_m.pet;
    connect(&pet, &Peticiones::listaChanged, this, &PeticionesCompactas::actualizar);
    connect(&pet, &Peticiones::configChanged, this, &PeticionesCompactas::actualizar);
    connect(&pet, &Peticiones::horarioChanged, this, &PeticionesCompactas::actualizarCabecera);
    connect(&pet, &Peticiones::karaokeChanged, this, &PeticionesCompactas::actualizarCabecera);
    // The requests themselves stay the same on these signals, so the rows are only repainted. They
    // are drawn on the viewport, which is therefore what gets updated. `karaokeChanged` also
    // refreshes the header through its own connection above.
    for (auto senal : {&Peticiones::monedaChanged, &Peticiones::buscandoPistaChanged, &Peticiones::karaokeChanged}) {
        connect(&pet, senal, this, [this] {
            m_cola->viewport()->update();
            m_listaNuevas->viewport()->update();
        });
    }
    if (m_m.ven)
        connect(m_m.ven, &Venues::conectadosChanged, this, &PeticionesCompactas::actualizarCabecera);
    actualizar();
}

// The queue's title hides with its list, but the title of the new requests stays and can read
// "Nuevas · 0". With two in the queue and none new, both titles show and the empty note does not;
// it needs both lists empty.
void PeticionesCompactas::actualizar()
{
    const QList<Peticion> cola = m_m.pet.cola();
    // The order of this sum is the order on screen: karaoke first, then songs.
    const QList<Peticion> nuevas = m_m.pet.nuevasKaraoke() + m_m.pet.nuevasMusica();
    m_cola->setPeticiones(cola);
    m_listaNuevas->setPeticiones(nuevas);
    m_tituloCola->setVisible(!cola.isEmpty());
    m_cola->setVisible(!cola.isEmpty());
    m_tituloCola->setText(L("En cola · %lld", static_cast<qint64>(cola.size())));
    m_tituloNuevas->setText(L("Nuevas · %lld", static_cast<qint64>(nuevas.size())));
    m_listaNuevas->setVisible(!nuevas.isEmpty());
    m_vacio->setText(L("Todavía no hay peticiones."));
    m_vacio->setVisible(cola.isEmpty() && nuevas.isEmpty());
    actualizarCabecera();
}

void PeticionesCompactas::actualizarCabecera()
{
    m_titulo->setText(L("Peticiones"));
    // The badge takes the model's own count, while the section title counts the rows of the joined
    // list.
    const qint64 nuevas = m_m.pet.nuevas();
    m_nuevas->setText(L("%lld nuevas", nuevas));
    m_nuevas->setVisible(nuevas > 0);
    m_llena->setText(L("llena"));
    m_llena->setVisible(m_m.pet.horario().llena);
    // Without the venue store the count is 0, which hides the label just as an empty page does.
    const qint64 conectados = m_m.ven ? m_m.ven->conectados() : 0;
    m_conectados->setText(L("🟢 %lld conectados", conectados));
    m_conectados->setToolTip(L("Personas con la página de peticiones abierta ahora"));
    m_conectados->setVisible(conectados >= 1);

    const KaraokePeticiones* k = m_m.pet.karaoke.get();
    // `activo` also means that `k` is not null. `proximo` can only have a value when it is true,
    // so `k->texto` and `k->hablando` below are never reached through a null pointer; keep that
    // link when changing these conditions.
    const bool activo = k && k->activo();
    m_llamar->setVisible(activo);
    const std::optional<Peticion> proximo = activo ? k->proximoALlamar() : std::nullopt;
    m_llamar->setEnabled(proximo.has_value());
    m_llamar->setToolTip(proximo ? textoPlano::ayuda(L("Llamar al próximo: %@", k->texto(*proximo)))
                                 : L("No hay nadie esperando"));
    m_callar->setText(L("Callar"));
    m_callar->setVisible(activo && k->hablando());
}

// `actualizar` sets every text of the pane's own labels and buttons, so running it again is enough
// to translate them.
void PeticionesCompactas::changeEvent(QEvent* evento)
{
    QWidget::changeEvent(evento);
    if (evento->type() == QEvent::LanguageChange)
        actualizar();
}
