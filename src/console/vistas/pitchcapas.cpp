/*
 * Turns a deck's live pitch and tempo into two lines of text and paints them. actualizar() builds
 * both strings and compares them, joined, with m_ultimo, so it asks for a repaint only when the
 * text changes. colocar() and colores() clear m_ultimo; since the joined key always holds a line
 * break, it can't match the cleared one, and the next pass writes the text again.
 */
#include "console/vistas/pitchcapas.h"

#include <QPainter>

#include <cmath>
#include <cstdio>

namespace {

// Printf's rounding, as the read-outs were designed with (Qt's rounds 3.125 up, printf to even).
QString formato(const char* patron, double valor)
{
    char texto[32];
    std::snprintf(texto, sizeof texto, patron, valor);
    return QString::fromLatin1(texto);
}

} // namespace

void PitchCapas::setDeck(int deck)
{
    if (deck == m_deck)
        return;
    m_deck = deck;
    refrescar();
}

void PitchCapas::setConBpm(bool conBpm)
{
    if (conBpm == m_conBpm)
        return;
    m_conBpm = conBpm;
    colocar();
    m_ultimo.clear();
    refrescar();
}

void PitchCapas::setColor(const QColor& color)
{
    if (color == m_color)
        return;
    m_color = color;
    m_colorPuesto = true;
    m_bpm.color = color;
    update();
}

std::optional<double> PitchCapas::porcentaje(const VivoVDJ& vivo, int deck)
{
    const std::optional<double> p = vivo.mixer(deck, QStringLiteral("pitch"));
    if (!p)
        return std::nullopt;
    // A slider at 0.5 is 0 %; at 0.75 with a range of 0.08 it is 0.25 × 2 × 8 = +4 %. A range not
    // reported counts as 8 %.
    const double rango = vivo.mixer(deck, QStringLiteral("pitchRango")).value_or(0.08);
    return (*p - 0.5) * 2 * rango * 100;
}

void PitchCapas::armar()
{
    m_texto = capaTexto(13, QFont::DemiBold);
    m_bpm = capaTexto(11, QFont::Bold);
    m_texto.centrado = true;
    m_bpm.centrado = true;
    // capaTexto() has just replaced the layer, so a colour set earlier has to be put back.
    if (m_colorPuesto)
        m_bpm.color = m_color;
    colores();
}

void PitchCapas::colores()
{
    m_texto.color = palette().color(QPalette::WindowText);
    m_ultimo.clear();
    update();
}

void PitchCapas::colocar()
{
    const double w = width();
    const double h = height();
    if (m_conBpm) {
        m_texto.centrado = true;
        m_texto.marco = QRectF(0, 0, w, 16);
        m_bpm.marco = QRectF(0, 16, w, 14);
    } else {
        m_texto.centrado = false;
        m_texto.marco = QRectF(0, (h - 16) * 0.5, w, 17);
        m_bpm.marco = QRectF();
    }
    m_ultimo.clear();
}

void PitchCapas::actualizar()
{
    const std::optional<double> pc = porcentaje(vivo(), m_deck);
    // A pitch near zero always shows as +0.0.
    const QString texto = pc ? formato("%+.1f %%", std::abs(*pc) < 0.05 ? 0.0 : *pc) : QStringLiteral("—");
    QString bpm;
    const std::optional<double> b = vivo().mixer(m_deck, QStringLiteral("bpm"));
    if (pc && m_conBpm && b && *b > 0) {
        // b ÷ f is the track's own tempo; times 1 + pc the tempo at the pitch shown, the user's own
        // fader included before VirtualDJ answers.
        const double f = vivo().mixer(m_deck, QStringLiteral("pitchValor")).value_or(100) / 100;
        // With 126 BPM, a pitchValor of 105 and +2.5 % shown, 126 ÷ 1.05 = 120 and the line reads
        // 123.0 BPM. The floor of 0.1 keeps a pitchValor of zero from dividing by zero.
        bpm = formato("%.1f BPM", (*pc / 100 + 1) * (*b / std::max(f, 0.1)));
    }
    const QString clave = texto + u'\n' + bpm;
    if (clave == m_ultimo)
        return;
    m_ultimo = clave;
    m_texto.texto = texto;
    m_bpm.texto = bpm;
    update();
}

void PitchCapas::pintar(QPainter& p)
{
    m_texto.pintar(p);
    m_bpm.pintar(p);
}
