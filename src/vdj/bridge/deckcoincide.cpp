#include "deckcoincide.h"

#include "catalogue/descargas.h"
#include "catalogue/normalizartitulo.h"

namespace {

bool coincide(const DeckVDJ& deck, const std::optional<Tema>& tema, const QString& tituloVisible,
              const QString& artista, const Descargas* descargas)
{
    if (tema && descargas) {
        if (const auto archivo = descargas->ruta(*tema); archivo && *archivo == deck.ruta)
            return true;
    }
    const QString titulo = normalizarTitulo(tituloVisible);
    // Two letters would match almost any deck.
    if (titulo.toUcs4().size() < 3)
        return false;
    const QString archivo = deck.ruta.mid(deck.ruta.lastIndexOf(u'/') + 1);
    const QString texto = normalizarTitulo(deck.titulo + u' ' + deck.artista + u' ' + archivo);
    if (!texto.contains(titulo))
        return false;
    // Only the first of several artists ("A, B & C") has to be there.
    qsizetype corte = 0;
    while (corte < artista.size() && artista.at(corte) != u',' && artista.at(corte) != u'&')
        ++corte;
    const QString primero = normalizarTitulo(artista.left(corte));
    return primero.isEmpty() || texto.contains(primero);
}

} // namespace

bool deckCoincide(const DeckVDJ& deck, const std::optional<Tema>& tema, const QString& tituloVisible,
                  const QString& artista, const Descargas& descargas)
{
    return coincide(deck, tema, tituloVisible, artista, &descargas);
}

bool deckCoincide(const DeckVDJ& deck, const std::optional<Tema>& tema, const QString& tituloVisible,
                  const QString& artista)
{
    // The download manager is asked only when there is a track to look for.
    return coincide(deck, tema, tituloVisible, artista, tema ? &Descargas::shared() : nullptr);
}
