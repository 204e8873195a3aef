/*
 * Shows a deck's elapsed and remaining time side by side, each under its caption. actualizar
 * compares the two texts and the red state with the last ones shown, and repaints everything when
 * they differ, or just the remaining time while its colour fades. pintar takes the colour of that
 * moment, so the fade needs no new text.
 */
#include "console/vistas/tiemposcapas.h"

#include "console/estilovdj.h"
#include "player/tiempo.h"

#include <QPainter>

#include <algorithm>

void TiemposCapas::setDeck(int deck)
{
    if (deck == m_deck)
        return;
    m_deck = deck;
    refrescar();
}

void TiemposCapas::setLargo(double largo)
{
    if (largo == m_largo)
        return;
    m_largo = largo;
    refrescar();
}

void TiemposCapas::armar()
{
    m_tPasado = capaTexto(9, QFont::Bold);
    m_tFalta = capaTexto(9, QFont::Bold);
    m_pasado = capaTexto(17, QFont::DemiBold);
    m_falta = capaTexto(17, QFont::DemiBold);
    // VirtualDJ's own captions, as DJs know them.
    m_tPasado.texto = QStringLiteral("ELAPSED");
    m_tFalta.texto = QStringLiteral("REMAIN");
    colores();
}

void TiemposCapas::colores()
{
    m_tPasado.color = palette().color(QPalette::PlaceholderText);
    m_tFalta.color = m_tPasado.color;
    m_pasado.color = palette().color(QPalette::WindowText);
    // Forces the next actualizar to take its changed branch, which gives the remaining time its
    // colour from the current palette.
    m_ultimo.clear();
    update();
}

void TiemposCapas::colocar()
{
    const double mitad = width() * 0.5;
    // The left column stops 6 points short of the middle to keep the times apart: at a width of
    // 120 it spans 0 to 54 and the right one 60 to 120.
    m_tPasado.marco = QRectF(0, 0, mitad - 6, 12);
    m_tFalta.marco = QRectF(mitad, 0, mitad, 12);
    m_pasado.marco = QRectF(0, 11, mitad - 6, 22);
    m_falta.marco = QRectF(mitad, 11, mitad, 22);
}

void TiemposCapas::actualizar()
{
    const double ahora = vivo().ahoraMedia();
    const double falta = vivo().falta(m_deck);
    const double pos = vivo().posicion(m_deck);
    // A position below zero shows as the start of the track.
    const QString a = mmss(std::max(pos, 0.0));
    const QString b = u'-' + mmss(falta);
    // Red needs the deck to play, and strictly less than 30 s left (the ring turns red at 30 s).
    const bool rojo = vivo().deck(m_deck).sonando && m_largo > 0 && falta < 30;
    // The mark lets a change of colour alone count as a change, as when the deck stops with 20 s
    // left.
    const QString clave = a + b + (rojo ? QStringLiteral("r") : QString());
    if (clave != m_ultimo) {
        m_ultimo = clave;
        m_pasado.texto = a;
        m_falta.texto = b;
        m_rojo = rojo;
        m_color.poner(rojo ? EstiloVDJ::rojo() : palette().color(QPalette::WindowText), ahora);
        update();
    } else if (m_color.corre(ahora)) {
        // Only the remaining time fades, so the rest need not be drawn again.
        update(m_falta.marco.toAlignedRect());
    }
    // Set on every pass, so the animation stops once the fade is over.
    setAnimando(m_color.corre(ahora));
}

void TiemposCapas::pintar(QPainter& p)
{
    m_falta.color = m_color.en(vivo().ahoraMedia());
    m_tPasado.pintar(p);
    m_tFalta.pintar(p);
    m_pasado.pintar(p);
    m_falta.pintar(p);
}
