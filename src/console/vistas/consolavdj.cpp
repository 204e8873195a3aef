/*
 * Builds the two-deck console and decides which of its parts show and how tall it is. Waveforms,
 * the row of decks and mixer, the plugin notice and the placeholder for no connection share one
 * vertical layout. The bridge's signals lead to aplicar(), which refreshes the waveforms and shows
 * or hides parts; setForma() and resizeEvent() decide on the mixer through conMixer(). altoPara()
 * works out the height for a width and form without applying them, so it has to follow the same
 * rules as the real layout.
 */
#include "console/vistas/consolavdj.h"

#include "app/idioma.h"
#include "base/programa.h"
#include "console/estilovdj.h"
#include "console/vistas/mixervdj.h"
#include "console/vistas/ondagrande.h"
#include "ui/letras.h"
#include "vdj/bridge/puentevdj.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QPainter>
#include <QPainterPath>
#include <QRegion>
#include <QVBoxLayout>

#include <algorithm>

namespace {
// The two waveform lanes, clipped together to one rounded rectangle.
class Carriles : public QWidget
{
public:
    using QWidget::QWidget;

protected:
    void resizeEvent(QResizeEvent*) override
    {
        QPainterPath forma;
        forma.addRoundedRect(QRectF(rect()), 10, 10);
        // A mask does not follow the widget's size, so it is made again at each resize. It cuts
        // the child waveforms too, which a rounded background would not.
        setMask(QRegion(forma.toFillPolygon().toPolygon()));
    }
};
} // namespace

ConsolaVDJ::ConsolaVDJ(QWidget* parent)
    : ConsolaVDJ(ModelosConsola::delPrograma(), Programa::de<VecinosConsola>(), parent)
{
}

ConsolaVDJ::ConsolaVDJ(const ModelosConsola& m, VecinosConsola& vecinos, QWidget* parent)
    : QWidget(parent), m_m(m), m_vecinos(vecinos)
{
    auto* pila = new QVBoxLayout(this);
    pila->setContentsMargins(8, 8, 8, 8);
    pila->setSpacing(8);

    auto* carriles = new Carriles(this);
    auto* ondas = new QVBoxLayout(carriles);
    ondas->setContentsMargins(0, 0, 0, 0);
    ondas->setSpacing(2);
    for (int i = 0; i < 2; ++i) {
        auto* onda = new OndaGrande(m.ondas, m.plato.vivo, m.plato.puente, m.plato.latido, carriles);
        onda->setColor(EstiloVDJ::color(i + 1));
        onda->setFixedHeight(66);
        ondas->addWidget(onda);
        m_ondas[i] = onda;
    }
    // Two lanes of 66 and the 2 points between them, 134 in all; altoPara() reads this height
    // back.
    carriles->setFixedHeight(2 * 66 + 2);
    pila->addWidget(carriles);
    m_carriles = carriles;

    armarFila();
    pila->addWidget(m_fila, 1);
    m_aviso = new QLabel(L("Con el plugin 1.2.7 se ven los decks y funcionan Play, SYNC y soltar en el plato; el resto de "
                           "los controles llega con el 1.2.8."),
                         this);
    m_aviso->setWordWrap(true);
    m_aviso->setFont(letras::conPuntos(font(), 11.5));
    QPalette paleta = m_aviso->palette();
    paleta.setColor(QPalette::WindowText, QColor::fromRgbF(1.0F, 0.58F, 0.0F));
    m_aviso->setPalette(paleta);
    pila->addWidget(m_aviso);

    // The placeholder is optional: without its maker m_sinPuente is left unset, and later uses
    // check it first.
    if (EstadosSinPuente* sin = m_vecinos.sinPuente.get()) {
        m_sinPuente = sin->crearEstadoSinPuente(true, this);
        // The platform's default margin around the large placeholder.
        pila->addWidget(m_sinPuente, 1);
        pila->setAlignment(m_sinPuente, Qt::AlignCenter);
        m_sinPuente->setContentsMargins(16, 16, 16, 16);
    }
    // Without the deck row the waveforms keep to the top.
    pila->addStretch(0);

    connect(&m.plato.puente, &PuenteVDJ::cambiado, this, &ConsolaVDJ::aplicar);
    connect(&m.plato.puente, &PuenteVDJ::conectadoChanged, this, &ConsolaVDJ::aplicar);
    // Comes last because it touches the waveforms, the row, the notice and the placeholder, which
    // must exist by now.
    aplicar();
}

void ConsolaVDJ::armarFila()
{
    m_fila = new QWidget(this);
    auto* fila = new QHBoxLayout(m_fila);
    fila->setContentsMargins(0, 0, 0, 0);
    fila->setSpacing(8);
    m_decks[0] = new DeckCompleto(1, m_m, m_fila);
    m_mixer = new MixerVDJ(m_m.plato.puente, m_m.plato.vivo, m_m.plato.latido, m_vecinos.acople.get(), m_fila);
    m_mixer->setFixedWidth(MixerVDJ::ancho);
    m_decks[1] = new DeckCompleto(2, m_m, m_fila);
    fila->addWidget(m_decks[0], 1);
    // The mixer keeps its own height at the top while the decks stretch with the row.
    fila->addWidget(m_mixer, 0, Qt::AlignTop);
    fila->addWidget(m_decks[1], 1);
}

OndaGrande& ConsolaVDJ::onda(int deck) const
{
    return *m_ondas[deck == 1 ? 0 : 1];
}

DeckCompleto* ConsolaVDJ::deck(int n) const
{
    // isHidden() tells whether the row itself was hidden, whatever its parents do, so the answer
    // also holds before the window is shown. A hidden row or a number other than 1 or 2 gives
    // null.
    if (m_fila->isHidden() || n < 1 || n > 2)
        return nullptr;
    return m_decks[n - 1];
}

MixerVDJ* ConsolaVDJ::mixer() const
{
    return m_fila->isHidden() || m_mixer->isHidden() ? nullptr : m_mixer;
}

QString ConsolaVDJ::aviso() const
{
    return m_aviso->isHidden() ? QString() : m_aviso->text();
}

void ConsolaVDJ::aplicar()
{
    PuenteVDJ& p = m_m.plato.puente;
    for (int n = 1; n <= 2; ++n) {
        // A deck the plugin does not report is drawn as an empty deck under its number.
        DeckVDJ d = p.deck(n).value_or(DeckVDJ());
        // An empty deck has no number of its own from the bridge, and the waveform needs it.
        d.deck = n;
        m_ondas[n - 1]->setDeck(d);
    }
    const bool conectado = p.conectado();
    const bool aviso = conectado && !p.conControles();
    // Compared before the visibility is set: a row hidden while connected, or shown while not, is
    // about to change. The notice is tested the same way.
    const bool cambia = m_fila->isHidden() == conectado || m_aviso->isHidden() == aviso;
    m_fila->setVisible(conectado);
    m_aviso->setVisible(aviso);
    if (m_sinPuente)
        m_sinPuente->setVisible(!conectado);
    // Sent after the parts are shown or hidden, so a listener that calls altoPara() gets the new
    // height, and not sent for updates that leave them as they were.
    if (cambia)
        Q_EMIT altoCambiado();
}

void ConsolaVDJ::setForma(Forma forma)
{
    m_forma = forma;
    m_carriles->setVisible(forma == Forma::entera);
    for (DeckCompleto* d : m_decks)
        d->setMiniOnda(forma != Forma::soloDecks);
    // The form can change without a resize, so the mixer is decided here as well.
    ajustarMixer();
}

// Takes the width and form as arguments, not from the widget, so that altoPara() can ask about a
// size not yet in use. The two gaps are those on either side of the mixer.
bool ConsolaVDJ::conMixer(int interior, Forma forma) const
{
    // Too narrow for two decks beside the mixer, the mixer gives way: the decks keep their pads.
    // Short of height, it goes with the overviews: the mixer is taller than the decks without them.
    const int decks = interior - MixerVDJ::ancho - 2 * m_fila->layout()->spacing();
    return forma != Forma::soloDecks && decks >= 2 * DeckCompleto::kAnchoMinimo;
}

void ConsolaVDJ::ajustarMixer()
{
    const QMargins m = layout()->contentsMargins();
    m_mixer->setVisible(conMixer(width() - m.left() - m.right(), m_forma));
}

int ConsolaVDJ::altoPara(int ancho, Forma forma) const
{
    const QMargins m = layout()->contentsMargins();
    const int interior = ancho - m.left() - m.right();
    QList<int> altos;
    if (forma == Forma::entera)
        altos << m_carriles->height();
    if (!m_fila->isHidden()) {
        // The mixer and the decks as resizeEvent places them, each deck as tall as its width needs.
        const int entre = m_fila->layout()->spacing();
        const bool mixer = conMixer(interior, forma);
        // Without the mixer one gap is left between the decks instead of two.
        const int decks = mixer ? interior - MixerVDJ::ancho - 2 * entre : interior - entre;
        int fila = mixer ? m_mixer->sizeHint().height() : 0;
        // An odd width does not halve evenly: 801 gives 400 and 401. Both are measured for each
        // deck and the tallest result, mixer included, sets the row.
        for (DeckCompleto* d : m_decks)
            fila = std::max({fila, d->altoPara(decks / 2, forma != Forma::soloDecks),
                             d->altoPara(decks - decks / 2, forma != Forma::soloDecks)});
        altos << fila;
    }
    // The notice wraps, so its height depends on the width inside the margins.
    if (!m_aviso->isHidden())
        altos << m_aviso->heightForWidth(interior);
    if (m_sinPuente && !m_sinPuente->isHidden())
        altos << m_sinPuente->sizeHint().height();
    int alto = m.top() + m.bottom();
    for (const int a : altos)
        alto += a;
    // There is one gap fewer than there are parts: waveforms and row take one. With no parts the
    // count is held at zero, not minus one.
    return alto + std::max(0, int(altos.size()) - 1) * layout()->spacing();
}

void ConsolaVDJ::resizeEvent(QResizeEvent* evento)
{
    QWidget::resizeEvent(evento);
    // The width decides whether the mixer fits, so it is checked again at each new size.
    ajustarMixer();
}

void ConsolaVDJ::paintEvent(QPaintEvent*)
{
    QPainter p(this);
    p.fillRect(rect(), QColor::fromRgbF(0.035F, 0.036F, 0.042F));
}
