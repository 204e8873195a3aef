#pragma once

#include "records/karaokebuscar.h"
#include "records/tema.h"

#include <QByteArray>
#include <QDateTime>
#include <QStringList>

// The small karaoke items every screen shares: whether the pool offers its karaoke folder yet, how a
// track shows as a karaoke, and the suggestions of the karaoke page.

// The pool's karaoke folder opens at 00:00 of 7 October 2026 in Puerto Rico. When the zone cannot
// be formed the folder counts as open.
bool karaokePoolListo(const QDateTime& momento, const QByteArray& zona = QByteArrayLiteral("America/Puerto_Rico"));
// Read once from the program's clock, the first time it is asked, and then fixed for the run.
bool karaokePoolListo();

// The track as a karaoke: the "🎤" taken out of its title (unless nothing else is left), the genre
// "Karaoke" (so it is a karaoke and downloads to the karaoke folder) and no counts, key or energy.
Tema comoKaraoke(const Tema& tema);

// Eight well-known songs offered on the karaoke page while nothing is typed, always in this order.
const QStringList& sugerenciasKaraoke();

// The searches' view of karaoke (the search screen, the companion's list), one for the program.
class BuscarKaraoke final : public KaraokeBuscar
{
public:
    bool poolListo() const override { return karaokePoolListo(); }
    Tema comoKaraoke(const Tema& tema) const override { return ::comoKaraoke(tema); }
};
