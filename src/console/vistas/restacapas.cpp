/*
 * Draws one deck's remaining time as a single line of text. actualizar reads the live deck, builds
 * the text and picks its colour, and asks for a repaint only when one of them changed or a colour
 * fade is running; pintar then draws with the fade's colour of that moment.
 */
#include "console/vistas/restacapas.h"

#include "console/estilovdj.h"
#include "player/tiempo.h"

#include <QPainter>

void RestaCapas::setDeck(int deck)
{
    if (deck == m_deck)
        return;
    m_deck = deck;
    refrescar();
}

void RestaCapas::setTam(qreal tam)
{
    if (tam == m_tam)
        return;
    m_tam = tam;
    const CapaTexto nueva = capaTexto(tam, QFont::DemiBold);
    // Only the font is taken from the new layer, so the text on show stays.
    m_texto.letra = nueva.letra;
    colocar();
    update();
}

void RestaCapas::armar()
{
    m_texto = capaTexto(m_tam, QFont::DemiBold);
    colores();
}

void RestaCapas::colores()
{
    // An empty key matches no text, so the next actualizar sets the colour again from the current
    // palette.
    m_ultimo.clear();
    update();
}

void RestaCapas::colocar()
{
    m_texto.marco = QRectF(0, (height() - m_tam * 1.25) * 0.5, width(), m_tam * 1.3);
}

void RestaCapas::actualizar()
{
    const double ahora = vivo().ahoraMedia();
    const double falta = vivo().falta(m_deck);
    const QString texto = u'-' + mmss(falta);
    // No condition on the length here: a deck that plays with under 30 s left is red.
    const bool rojo = falta < 30 && vivo().deck(m_deck).sonando;
    // The colour is part of the key because it can change alone: a deck paused at "-0:20" keeps
    // its text but stops being red.
    const QString clave = texto + (rojo ? QStringLiteral("r") : QString());
    if (clave != m_ultimo) {
        m_ultimo = clave;
        m_texto.texto = texto;
        m_rojo = rojo;
        m_color.poner(rojo ? EstiloVDJ::rojo() : palette().color(QPalette::WindowText), ahora);
        update();
    } else if (m_color.corre(ahora)) {
        update();
    }
    setAnimando(m_color.corre(ahora));
}

void RestaCapas::pintar(QPainter& p)
{
    m_texto.color = m_color.en(vivo().ahoraMedia());
    m_texto.pintar(p);
}
