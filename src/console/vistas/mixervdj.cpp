/*
 * Builds the mixer strip for two decks and keeps it in step with the bridge's reports. The
 * constructor lays out stems, knobs, volumes and meters as mirror images around the master meter,
 * and the builders file the controls in hashes by deck, or by deck and name. The bridge's cambiado
 * signal runs aplicar, which finds them by the same keys and sets what is enabled, lit or muted.
 * Mute and headphone clicks go the other way: they send a command and leave the button alone until
 * a report changes it.
 */
#include "console/vistas/mixervdj.h"

#include "app/idioma.h"
#include "console/estilovdj.h"
#include "console/vistas/botonvdj.h"
#include "console/vistas/fader.h"
#include "console/vistas/perilla.h"
#include "console/vistas/vucapas.h"
#include "ui/colores.h"
#include "ui/letras.h"
#include "vdj/bridge/puentevdj.h"
#include "vdj/bridge/vivovdj.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QPainter>
#include <QPainterPath>
#include <QVBoxLayout>

namespace {

// Shared by the meters and the volume faders, so both get the same length side by side.
constexpr int kAltoVu = 214;

// Deck 1 and "vocal" give "1|vocal". The hashes are filled and read through this one function, so
// a change of format here keeps them matching, but it also changes the object names built from it.
QString llave(int deck, const QString& nombre)
{
    return QString::number(deck) + u'|' + nombre;
}

// The knobs of a deck's column: caption, the reported field and the verb.
struct PerillaMixer
{
    const char* nombre;
    const char* campo;
    const char* verbo;
    // A pointer to an optional member of DeckVDJ, which lets aplicar ask any row whether the deck
    // reported that value without a case for each knob.
    std::optional<double> DeckVDJ::*valor;
};

// Rows run from top to bottom of the column, and each makes one knob on either deck. The field
// name is also the lookup key, and columnaPerillas compares it with "filtro" to choose the colour.
constexpr PerillaMixer kPerillas[] = {
    {"GAIN", "gain", "gain", &DeckVDJ::gain},
    {"HIGH", "agudos", "eq_high", &DeckVDJ::agudos},
    {"MID", "medios", "eq_mid", &DeckVDJ::medios},
    {"LOW", "bajos", "eq_low", &DeckVDJ::bajos},
    {"FILTER", "filtro", "filter", &DeckVDJ::filtro},
};

// The spacing is an absolute amount added between letters, not a percentage of their width.
QFont redondeada(const QFont& base, qreal puntos, QFont::Weight peso, qreal espacio)
{
    QFont f = letras::conPuntos(base, puntos, peso);
    f.setLetterSpacing(QFont::AbsoluteSpacing, espacio);
    return f;
}

} // namespace

BotonStem::BotonStem(const QString& etiqueta, QWidget* parent) : QAbstractButton(parent)
{
    setText(etiqueta);
    setFixedSize(sizeHint());
    setCursor(Qt::PointingHandCursor);
    // A click leaves the keyboard focus with whatever had it.
    setFocusPolicy(Qt::NoFocus);
}

void BotonStem::setMuteado(bool muteado)
{
    if (muteado == m_muteado)
        return;
    m_muteado = muteado;
    update();
}

void BotonStem::setColor(const QColor& color)
{
    m_color = color;
    update();
}

void BotonStem::paintEvent(QPaintEvent*)
{
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    p.setFont(redondeada(font(), 8.5, QFont::Black, 0.3));
    QColor gris = palette().color(QPalette::PlaceholderText);
    QColor tinta = m_muteado ? gris : m_color;
    // The two fades multiply: a label both muted and disabled, over an opaque grey, ends at 0.5 ×
    // 0.45 = 0.225.
    if (m_muteado)
        tinta.setAlphaF(tinta.alphaF() * 0.5f);
    if (!isEnabled())
        tinta.setAlphaF(tinta.alphaF() * 0.45f);
    p.setPen(tinta);
    QRectF caja;
    // caja receives the box the text really took, so the strike below is as wide as the word, not
    // as the button.
    p.drawText(QRectF(rect()), Qt::AlignCenter, text(), &caja);
    if (m_muteado) {
        p.setPen(QPen(gris, 1));
        const double y = caja.center().y();
        p.drawLine(QPointF(caja.left(), y), QPointF(caja.right(), y));
    }
}

// The first of each pair is the key sent in commands and used in the hashes, the second the
// caption. The list is a static local, so the returned reference stays valid and loops can bind to
// its elements.
const QList<std::pair<QString, QString>>& MixerVDJ::stems()
{
    static const QList<std::pair<QString, QString>> lista = {
        {QStringLiteral("vocal"), QStringLiteral("VOCAL")}, {QStringLiteral("instru"), QStringLiteral("INSTRU")},
        {QStringLiteral("bass"), QStringLiteral("BASS")},   {QStringLiteral("kick"), QStringLiteral("KICK")},
        {QStringLiteral("hihat"), QStringLiteral("HIHAT")},
    };
    return lista;
}

MixerVDJ::MixerVDJ(PuenteVDJ& puente, VivoVDJ& vivo, Latido& latido, InterruptoresAcople* acople, QWidget* parent)
    : QWidget(parent), m_puente(puente), m_vivo(vivo), m_latido(latido)
{
    setFixedWidth(ancho);
    setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Expanding);
    auto* pila = new QVBoxLayout(this);
    pila->setContentsMargins(10, 10, 10, 10);
    pila->setSpacing(8);

    auto* titulo = new QLabel(QStringLiteral("MIXER"), this);
    titulo->setFont(redondeada(font(), 10, QFont::Black, 1.2));
    titulo->setForegroundRole(QPalette::PlaceholderText);
    pila->addWidget(titulo, 0, Qt::AlignHCenter);

    auto* fila = new QHBoxLayout;
    fila->setSpacing(8);
    // Deck 2 is added in the reverse order of deck 1, which puts the stems at the outer edges and
    // the volumes next to the meters.
    fila->addWidget(tiraStems(1), 0, Qt::AlignTop);
    fila->addWidget(columnaPerillas(1), 0, Qt::AlignTop);
    fila->addWidget(faderVolumen(1), 0, Qt::AlignTop);
    fila->addWidget(vumetros(), 0, Qt::AlignTop);
    fila->addWidget(faderVolumen(2), 0, Qt::AlignTop);
    fila->addWidget(columnaPerillas(2), 0, Qt::AlignTop);
    fila->addWidget(tiraStems(2), 0, Qt::AlignTop);
    pila->addLayout(fila);
    pila->setAlignment(fila, Qt::AlignHCenter);

    // The stretch takes the spare height, so the crossfader stays at the bottom however tall the
    // mixer grows.
    pila->addStretch(1);
    pila->addWidget(crearCrossfader(), 0, Qt::AlignHCenter);
    // acople may be null; the mixer is then built without this switch.
    if (acople) {
        m_acople = acople->crearInterruptor(this);
        pila->addWidget(m_acople);
    }

    connect(&m_puente, &PuenteVDJ::cambiado, this, &MixerVDJ::aplicar);
    // The signal only tells of later changes, so the present state is applied once here. It has to
    // come after the controls are built, because aplicar dereferences them without a check.
    aplicar();
}

// Gives each stem a mute button with its volume knob right below. Both are filed under the deck,
// the button by the stem's key and the knob by its field.
QWidget* MixerVDJ::tiraStems(int deck)
{
    auto* tira = new QWidget(this);
    auto* pila = new QVBoxLayout(tira);
    pila->setContentsMargins(0, 0, 0, 0);
    pila->setSpacing(4);
    for (const auto& [clave, etiqueta] : stems()) {
        auto* entrada = new QVBoxLayout;
        entrada->setSpacing(1);
        auto* boton = new BotonStem(etiqueta, tira);
        boton->setObjectName(QStringLiteral("mute.") + llave(deck, clave));
        boton->setColor(EstiloVDJ::color(deck));
        // The key is copied into the lambda by an init-capture, since a C++17 lambda cannot
        // capture a structured binding directly. The deck is read again at each click, so the
        // toggle starts from the latest report.
        connect(boton, &QAbstractButton::clicked, this, [this, deck, clave = clave] {
            const auto d = m_puente.deck(deck);
            // With no deck, no mute report or no entry for this stem the result is false, so the
            // click asks for mute with 1; a stem reported as muted sends 0.
            const bool muteado = d && d->stemsMudos && d->stemsMudos->value(clave, false);
            m_puente.control(QStringLiteral("mute_stem"), deck, 0, muteado ? 0 : 1, clave);
        });
        entrada->addWidget(boton, 0, Qt::AlignHCenter);
        // The "stem_" prefix gives keys such as "1|stem_bass", apart from those of kPerillas in
        // the same hash. The verb is the same for all stems, and setStem below says which one is
        // meant.
        auto* perilla = new Perilla(etiqueta, deck, QStringLiteral("stem_") + clave, QStringLiteral("stem_volume"),
                                    m_vivo, m_puente, m_latido, tira);
        perilla->setObjectName(QStringLiteral("perilla.") + llave(deck, perilla->campo()));
        perilla->setColor(EstiloVDJ::color(deck));
        perilla->setCentro(0);
        perilla->setStem(clave);
        perilla->setReinicio(1.0);
        perilla->setConNombre(false);
        entrada->addWidget(perilla, 0, Qt::AlignHCenter);
        pila->addLayout(entrada);
        m_mutes.insert(llave(deck, clave), boton);
        m_perillas.insert(llave(deck, perilla->campo()), perilla);
    }
    return tira;
}

// Makes one knob per row of kPerillas and puts the headphone button under them. The knobs go in
// m_perillas together with the stem knobs; the button is filed by deck number alone.
QWidget* MixerVDJ::columnaPerillas(int deck)
{
    auto* columna = new QWidget(this);
    auto* pila = new QVBoxLayout(columna);
    pila->setContentsMargins(0, 0, 0, 0);
    pila->setSpacing(5);
    for (const PerillaMixer& k : kPerillas) {
        auto* perilla = new Perilla(QLatin1String(k.nombre), deck, QLatin1String(k.campo), QLatin1String(k.verbo),
                                    m_vivo, m_puente, m_latido, columna);
        perilla->setObjectName(QStringLiteral("perilla.") + llave(deck, perilla->campo()));
        // The filter wears the own library's colour whatever the deck.
        perilla->setColor(perilla->campo() == u"filtro" ? colores::miVDJ() : EstiloVDJ::color(deck));
        pila->addWidget(perilla, 0, Qt::AlignHCenter);
        m_perillas.insert(llave(deck, perilla->campo()), perilla);
    }
    auto* cue = new BotonVDJ(QString(), columna);
    cue->setObjectName(QStringLiteral("pfl.") + QString::number(deck));
    cue->setIcono("headphones");
    cue->setAncho(36);
    cue->setAlto(24);
    cue->setLetra(11);
    cue->setColor(EstiloVDJ::color(deck));
    cue->setToolTip(L("Cue de audífonos (pfl on/off)"));
    connect(cue, &QAbstractButton::clicked, this, [this, deck] {
        const auto d = m_puente.deck(deck);
        // The conditional binds more loosely than &&, so this sends 0 only when pfl is reported
        // on; an absent deck or an unreported pfl sends 1.
        m_puente.control(QStringLiteral("pfl"), deck, 0, d && d->pfl.value_or(false) ? 0 : 1, QString());
    });
    pila->addWidget(cue, 0, Qt::AlignHCenter);
    m_auriculares.insert(deck, cue);
    return columna;
}

Fader* MixerVDJ::faderVolumen(int deck)
{
    const QString campo = QStringLiteral("volumen");
    // The fader is given a function that reads the live state at each call, not a value taken now.
    // deck and campo are captured by copy because they are gone by the time it runs.
    auto* fader = new Fader([this, deck, campo] { return m_vivo.mixer(deck, campo); }, VivoVDJ::clave(deck, campo),
                            QStringLiteral("volume"), deck, m_vivo, m_puente, m_latido, this);
    fader->setObjectName(QStringLiteral("volumen.") + QString::number(deck));
    fader->setLargo(kAltoVu);
    fader->setColor(EstiloVDJ::color(deck));
    // The verb's notation as VirtualDJ writes it: N is part of the text.
    fader->setToolTip(deck == 1 ? L("Volumen del deck A (volume N%)") : L("Volumen del deck B (volume N%)"));
    m_volumenes.insert(deck, fader);
    return fader;
}

// The meters stand in the order deck 1, deck 0, deck 2, where 0 is the master output.
QWidget* MixerVDJ::vumetros()
{
    m_filaVu = new QWidget(this);
    auto* fila = new QHBoxLayout(m_filaVu);
    fila->setContentsMargins(0, 0, 0, 0);
    fila->setSpacing(3);
    // Each pair is a deck and its width; with two gaps of 3 the row takes 10 + 12 + 10 + 6 = 38
    // points.
    for (const auto& [deck, anchoVu] : {std::pair{1, 10}, std::pair{0, 12}, std::pair{2, 10}}) {
        auto* vu = new VuCapas(m_vivo, m_latido, m_filaVu);
        vu->setDeck(deck);
        vu->setFixedSize(anchoVu, kAltoVu);
        fila->addWidget(vu);
        m_vus.insert(deck, vu);
    }
    m_filaVu->setToolTip(L("Vúmetros: deck A, salida master (al centro) y deck B"));
    return m_filaVu;
}

// The crossfader belongs to neither deck, so its key and its commands carry deck 0. The letters at
// its ends take the colours of the decks they stand for.
QWidget* MixerVDJ::crearCrossfader()
{
    m_filaCrossfader = new QWidget(this);
    auto* fila = new QHBoxLayout(m_filaCrossfader);
    fila->setContentsMargins(0, 0, 0, 0);
    fila->setSpacing(6);
    const auto letra = [this](const QString& texto, int deck) {
        auto* l = new QLabel(texto, m_filaCrossfader);
        l->setFont(redondeada(font(), 10, QFont::Black, 0));
        // The palette is copied, changed and set back, which recolours this label and leaves the
        // mixer's own palette as it was.
        QPalette paleta = l->palette();
        paleta.setColor(QPalette::WindowText, EstiloVDJ::color(deck));
        l->setPalette(paleta);
        return l;
    };
    fila->addWidget(letra(QStringLiteral("A"), 1));
    // The value is wrapped in an optional that is always filled, unlike a deck's volume, so
    // whether the fader can be used is decided in aplicar alone.
    m_crossfader = new Fader([this] { return std::optional<double>(m_vivo.crossfaderVisto()); },
                             VivoVDJ::clave(0, QStringLiteral("crossfader")), QStringLiteral("crossfader"), 0, m_vivo,
                             m_puente, m_latido, m_filaCrossfader);
    m_crossfader->setObjectName(QStringLiteral("crossfader"));
    m_crossfader->setVertical(false);
    m_crossfader->setLargo(170);
    fila->addWidget(m_crossfader);
    fila->addWidget(letra(QStringLiteral("B"), 2));
    return m_filaCrossfader;
}

// Sets the state of the controls from the bridge's current report. It sends no commands and keeps
// nothing between runs, so it can be called at any time once the controls exist.
void MixerVDJ::aplicar()
{
    const bool controles = m_puente.conControles();
    for (const int deck : {1, 2}) {
        const std::optional<DeckVDJ> d = m_puente.deck(deck);
        // A control is enabled only when its own field was reported, so a deck with no report has
        // all its controls disabled.
        m_volumenes.value(deck)->setHabilitado(d && d->volumen.has_value());
        for (const PerillaMixer& k : kPerillas)
            perilla(deck, QLatin1String(k.campo)).setHabilitada(d && ((*d).*k.valor).has_value());
        BotonVDJ* cue = m_auriculares.value(deck);
        cue->setEnabled(d && d->pfl.has_value());
        // An unreported pfl shows as off, and the line above disables the button as well.
        cue->setActivo(d && d->pfl.value_or(false));
        for (const auto& [clave, etiqueta] : stems()) {
            // contains tells a stem that was not reported, whose button is disabled, from one
            // reported as not muted, whose button stays enabled.
            const bool conMute = d && d->stemsMudos && d->stemsMudos->contains(clave);
            // conMute is tested first because it proves that both the deck and its mute table
            // exist before they are dereferenced.
            const bool muteado = conMute && d->stemsMudos->value(clave);
            BotonStem& boton = mute(deck, clave);
            boton.setEnabled(conMute);
            boton.setMuteado(muteado);
            boton.setToolTip(muteado ? etiqueta + L(" en mute: toca para oírlo") : L("Toca para mute de ") + etiqueta);
            Perilla& knob = perilla(deck, QStringLiteral("stem_") + clave);
            // The knob depends on stems and the button on stemsMudos, so a report with only one of
            // them enables only that half of the pair.
            knob.setHabilitada(d && d->stems.has_value());
            // A muted stem's knob is dimmed, not disabled.
            knob.setOpacidad(muteado ? 0.35 : 1);
        }
    }
    // This depends on the plugin taking controls and not on either deck, so it stays outside the
    // loop.
    m_crossfader->setHabilitado(controles);
    m_filaCrossfader->setToolTip(controles ? L("Crossfader (crossfader N%)")
                                           : L("Crossfader: se ve; moverlo necesita el plugin 1.2.8"));
}

// deck must be 1 or 2 and campo a field from kPerillas or "stem_" with a stem's key: another pair
// yields a null pointer, which is dereferenced here.
Perilla& MixerVDJ::perilla(int deck, const QString& campo) const
{
    return *m_perillas.value(llave(deck, campo));
}

Fader& MixerVDJ::volumen(int deck) const
{
    return *m_volumenes.value(deck);
}

BotonVDJ& MixerVDJ::auriculares(int deck) const
{
    return *m_auriculares.value(deck);
}

// stem is the key, such as "hihat", not the caption on the button.
BotonStem& MixerVDJ::mute(int deck, const QString& stem) const
{
    return *m_mutes.value(llave(deck, stem));
}

// Takes 0 for the master meter as well as 1 and 2 for the decks.
VuCapas& MixerVDJ::vu(int deck) const
{
    return *m_vus.value(deck);
}

void MixerVDJ::paintEvent(QPaintEvent*)
{
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    QPainterPath forma;
    forma.addRoundedRect(QRectF(rect()), 12, 12);
    p.fillPath(forma, EstiloVDJ::fondoMixer());
    p.setPen(QPen(QColor::fromRgbF(1, 1, 1, 0.05f), 1));
    // A 1-point line centred on 0.5 covers 0 to 1, so the inset keeps the border wholly inside the
    // widget. The radius shrinks by the same half point, from 12 to 11.5, to follow the filled
    // shape's corners.
    QPainterPath borde;
    borde.addRoundedRect(QRectF(rect()).adjusted(0.5, 0.5, -0.5, -0.5), 11.5, 11.5);
    p.drawPath(borde);
}

// Makes a horizontal meter outside the mixer, 4 points tall and as wide as its layout allows. It
// is in none of the mixer's hashes, so aplicar does not touch it.
VuCapas* vuBarraVDJ(int deck, VivoVDJ& vivo, Latido& latido, QWidget* parent)
{
    auto* vu = new VuCapas(vivo, latido, parent);
    vu->setDeck(deck);
    vu->setHorizontal(true);
    vu->setFixedHeight(4);
    vu->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
    return vu;
}
