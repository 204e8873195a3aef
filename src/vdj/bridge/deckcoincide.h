#pragma once

#include "records/tema.h"
#include "vdj/bridge/estadovdj.h"

#include <QString>

#include <concepts>
#include <optional>

class Descargas;

// Whether a VirtualDJ deck holds the song a song request asked for: the same file as the request's
// track, or the request's folded title (3 characters or more) and its first artist, both found in
// the deck's folded title, artist and file name. Plain substring tests, so "Amor" matches "Amores".
//
// `tema` is the request's track when it has one, `tituloVisible` its title (or its free text when
// the title is empty) and `artista` its artist. Runs on the main thread: it asks the download
// manager where the track's file is.
bool deckCoincide(const DeckVDJ& deck, const std::optional<Tema>& tema, const QString& tituloVisible,
                  const QString& artista, const Descargas& descargas);
bool deckCoincide(const DeckVDJ& deck, const std::optional<Tema>& tema, const QString& tituloVisible,
                  const QString& artista);

// The same for any request record that offers its track, its visible title and its artist (the song
// requests' `Peticion`).
template <typename P>
    requires requires(const P& p) {
        { p.tema() } -> std::convertible_to<std::optional<Tema>>;
        { p.tituloVisible() } -> std::convertible_to<QString>;
        { p.artista } -> std::convertible_to<QString>;
    }
bool deckCoincide(const DeckVDJ& deck, const P& peticion)
{
    return deckCoincide(deck, peticion.tema(), peticion.tituloVisible(), peticion.artista);
}
