/*
 * Builds a deck's pitch column and keeps its widgets in step with one copy of the deck, m_d. The
 * bridge's cambiado signal leads to fijar(), which replaces m_d, and aplicar() then hands deck
 * numbers, texts and enabled states to the children. The key lock button and the range menu send
 * their commands to the bridge without touching m_d, so what they show changes with a later
 * report.
 */
#include "console/vistas/pitchvdj.h"

#include "app/idioma.h"
#include "console/estilovdj.h"
#include "console/vistas/botonvdj.h"
#include "console/vistas/empujon.h"
#include "console/vistas/fader.h"
#include "console/vistas/pitchcapas.h"
#include "ui/gestos.h"
#include "ui/letras.h"
#include "vdj/bridge/puentevdj.h"
#include "vdj/bridge/vivovdj.h"

#include <QHBoxLayout>
#include <QMenu>
#include <QPainter>
#include <QPainterPath>
#include <QVBoxLayout>

#include <algorithm>
#include <cmath>

namespace {
constexpr int kAnchoPitch = 70;

std::optional<int> porciento(std::optional<double> rango)
{
    if (!rango)
        return std::nullopt;
    // Rounds instead of truncating, since a fraction times 100 can fall just short of the whole
    // number, and the result is compared with the entries of rangos.
    return static_cast<int>(std::lround(*rango * 100));
}
} // namespace

void BotonRango::paintEvent(QPaintEvent*)
{
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    QPainterPath forma;
    forma.addRoundedRect(QRectF(rect()), 5, 5);
    p.fillPath(forma, EstiloVDJ::pad());
    QFont letra = letras::conPuntos(font(), 10.5, QFont::Bold);
    letra.setStyleHint(QFont::Monospace);
    p.setFont(letra);
    QColor tinta = palette().color(QPalette::WindowText);
    // The text colour is the only sign of a disabled button; the pad is drawn the same either way.
    if (!isEnabled())
        tinta = palette().color(QPalette::PlaceholderText);
    p.setPen(tinta);
    p.drawText(rect(), Qt::AlignCenter, text());
}

PitchVDJ::PitchVDJ(int deck, PuenteVDJ& puente, VivoVDJ& vivo, Latido& latido, QWidget* parent)
    : QWidget(parent), m_puente(puente), m_vivo(vivo), m_color(EstiloVDJ::color(deck)),
      m_lectura(new PitchCapas(vivo, latido, this)),
      m_fader(new Fader([this] { return m_vivo.mixer(m_d.deck, QStringLiteral("pitch")); },
                        VivoVDJ::clave(deck, QStringLiteral("pitch")), QStringLiteral("pitch_slider"), deck, vivo, puente,
                        latido, this)),
      m_rango(new BotonRango(this)), m_keyLock(new BotonVDJ(QStringLiteral("KEY LOCK"), this)),
      m_menos(new Empujon(deck, -1, puente, this)), m_mas(new Empujon(deck, 1, puente, this))
{
    m_d.deck = deck;
    setFixedWidth(kAnchoPitch);
    auto* columna = new QVBoxLayout(this);
    columna->setContentsMargins(0, 0, 0, 0);
    columna->setSpacing(3);

    m_lectura->setFixedSize(kAnchoPitch, 30);
    m_lectura->setDeck(deck);
    m_lectura->setConBpm(true);
    columna->addWidget(m_lectura, 0, Qt::AlignHCenter);

    m_fader->setLargo(118);
    m_fader->setInvertido(true);
    m_fader->setDesdeCentro(true);
    m_fader->setReinicio(0.5);
    // The step is worked out from the live range at each call, so it follows a range change
    // without the fader being set up again.
    m_fader->setPaso([this] { return pasoRueda(m_vivo.mixer(m_d.deck, QStringLiteral("pitchRango"))); });
    columna->addWidget(m_fader, 0, Qt::AlignHCenter);

    m_rango->setFixedSize(66, 18);
    m_rango->setCursor(Qt::PointingHandCursor);
    connect(m_rango, &QAbstractButton::clicked, this, &PitchVDJ::abrirRango);
    columna->addWidget(m_rango, 0, Qt::AlignHCenter);

    m_keyLock->setAncho(66);
    m_keyLock->setAlto(18);
    m_keyLock->setLetra(9.5);
    m_keyLock->setToolTip(L("Key lock on/off: el tono no cambia con el tempo"));
    connect(m_keyLock, &QAbstractButton::clicked, this, [this] {
        // An unknown key lock counts as off here, though aplicar() disables the button in that
        // case.
        m_puente.control(QStringLiteral("key_lock"), m_d.deck, 0, m_d.keylock.value_or(false) ? 0 : 1, QString());
    });
    columna->addWidget(m_keyLock, 0, Qt::AlignHCenter);

    auto* empujones = new QHBoxLayout;
    empujones->setSpacing(4);
    empujones->addWidget(m_menos);
    empujones->addWidget(m_mas);
    columna->addLayout(empujones);
    columna->setAlignment(empujones, Qt::AlignHCenter);

    connect(&m_puente, &PuenteVDJ::cambiado, this, [this] {
        // When the bridge has no report for the deck, an empty DeckVDJ with the same number stands
        // in, so old values don't linger and the children stay on their deck.
        fijar(m_puente.deck(m_d.deck).value_or([n = m_d.deck] {
            DeckVDJ vacio;
            vacio.deck = n;
            return vacio;
        }()));
    });
    // The signal tells only of later changes, so the present report is read once here. setColor()
    // and aplicar() come last because they use the child widgets built above.
    if (const auto d = m_puente.deck(deck))
        m_d = *d;
    setColor(m_color);
    aplicar();
}

void PitchVDJ::fijar(const DeckVDJ& d)
{
    m_d = d;
    aplicar();
}

void PitchVDJ::setColor(const QColor& color)
{
    m_color = color;
    m_lectura->setColor(color);
    m_fader->setColor(color);
    m_keyLock->setColor(color);
}

double PitchVDJ::pasoRueda(std::optional<double> rango)
{
    if (!rango)
        return 0.00625;
    // The slider's 0 to 1 spans twice the range. At ±8 % that is 16 % of tempo, so a step of 0.1 %
    // is 0.001 ÷ 0.16 = 0.00625, the same as the fallback above. The floor of 0.01 caps the step
    // at 0.05.
    return 0.001 / (2 * std::max(*rango, 0.01));
}

QString PitchVDJ::textoRango(std::optional<double> rango)
{
    const auto n = porciento(rango);
    return n ? QStringLiteral("±%1 %").arg(*n) : QStringLiteral("±—");
}

QStringList PitchVDJ::opcionesRango(std::optional<double> rango)
{
    const auto actual = porciento(rango);
    QStringList r;
    // An unknown range, or one outside the list such as 10, equals no entry, so nothing is ticked.
    // The order must stay that of rangos, because abrirRango() pairs texts and values by index.
    for (const int n : rangos)
        r << (actual == n ? QStringLiteral("✓ ±%1 %") : QStringLiteral("±%1 %")).arg(n);
    return r;
}

void PitchVDJ::aplicar()
{
    const int deck = m_d.deck;
    m_lectura->setDeck(deck);
    m_menos->setDeck(deck);
    m_mas->setDeck(deck);

    const bool controles = m_puente.conControles();
    const bool conPitch = m_d.pitch.has_value() && controles;
    m_fader->setHabilitado(conPitch);
    m_fader->setToolTip(conPitch ? L("Pitch: abajo = más tempo (como VirtualDJ) · doble clic = 0 % · rueda = 0,1 %")
                                 : L("Pitch: necesita el plugin 1.2.8"));

    m_rango->setText(textoRango(m_d.pitchRango));
    m_rango->setEnabled(m_d.pitchRango.has_value());
    m_rango->setToolTip(m_d.pitchRango ? L("Rango del pitch (pitch_range)") : L("Rango del pitch: necesita el plugin 1.3.1"));

    m_keyLock->setActivo(m_d.keylock.value_or(false));
    m_keyLock->setEnabled(controles && m_d.keylock.has_value());

    // Nudging also needs a loaded track, and unlike the fader and key lock it doesn't depend on
    // conControles().
    const bool empuja = m_d.cargado && m_d.pitchRango.has_value();
    m_menos->setHabilitado(empuja);
    m_mas->setHabilitado(empuja);
}

void PitchVDJ::abrirRango()
{
    QMenu menu(this);
    const QStringList textos = opcionesRango(m_d.pitchRango);
    for (int i = 0; i < textos.size(); ++i) {
        const int n = rangos[i];
        // Copied while the menu is built, so the choice goes to this deck even if m_d is replaced
        // while the menu is open. The value sent is a whole percent, not the fraction held in
        // pitchRango.
        const int deck = m_d.deck;
        menu.addAction(textos.at(i), this, [this, n, deck] {
            m_puente.control(QStringLiteral("pitch_range"), deck, 0, n, QString());
        });
    }
    Gestos::actual().mostrarMenu(menu, m_rango->mapToGlobal(QPoint(0, m_rango->height())));
}
