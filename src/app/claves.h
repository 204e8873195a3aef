#pragma once

#include "app/preferencias.h"

// Every key of the settings store, with the type of its value and its default. The names are the
// ones already stored on members' machines: never rename one.
namespace claves {

// --- Language and size -------------------------------------------------------------------------

// "es" or "en"; stored only once the member chooses.
inline const Clave<QString> idiomaElegido{"idioma", QStringLiteral("es")};
// The system menus' language list, as the Mac keeps it. While missing, the system's own list
// stands for it (computed at run time, so read with guardado()).
inline const Clave<QStringList> idiomasSistema{"AppleLanguages", {}};
// The whole-interface zoom factor.
inline constexpr Clave<double> tamanoPantalla{"pantalla.tamano", 1.0};

// --- Session -----------------------------------------------------------------------------------

// Whether the secret store held a session when it last answered (no secret: only that one is
// there). While missing, nobody knows yet.
inline constexpr Clave<bool> sesionEnLlavero{"llavero.sesion", false};

// --- Main window and sidebar -------------------------------------------------------------------

inline constexpr Clave<bool> avisoBeta{"avisoBeta", false};
// The sidebar's foldable groups: Mis DJs and El Pool start folded, every other group open.
inline constexpr Clave<bool> barraAdmin{"barra.admin", true};
inline constexpr Clave<bool> barraMiMusica{"barra.mimusica", true};
inline constexpr Clave<bool> barraMisPlaylists{"barra.misPlaylists", true};
inline constexpr Clave<bool> barraAreaDJs{"barra.areaDJs", true};
inline constexpr Clave<bool> barraDJs{"barra.djs", false};
inline constexpr Clave<bool> barraPool{"barra.pool", false};
// The unfolded DJs, as a comma-separated list of their folder ids.
inline const Clave<QString> djsAbiertos{"djs.abiertos", QString()};
// The likes screen's order: "fecha", "artista" or "titulo".
inline const Clave<QString> meGustaOrden{"meGusta.orden", QStringLiteral("fecha")};

// --- Search ------------------------------------------------------------------------------------

// The chosen sources as comma-separated words; empty is every source.
inline const Clave<QString> fuentesBusqueda{"buscar.fuentes", QString()};
inline constexpr Clave<bool> soloBajado{"buscar.soloBajado", false};

// --- Downloads ---------------------------------------------------------------------------------

// Folder texts may begin with "~".
inline const Clave<QString> carpetaAudio{"carpetaAudio", QStringLiteral("~/Music/Vireluna/Audio")};
inline const Clave<QString> carpetaVideo{"carpetaVideo", QStringLiteral("~/Movies/Vireluna/Video")};
// While missing, an earlier scheme's audio folder stands for it (read with guardado()).
inline const Clave<QString> carpetaBase{"carpetaBase", QStringLiteral("~/Music/Vireluna")};
inline constexpr Clave<bool> porGenero{"porGenero", true};
inline constexpr Clave<bool> porOrigen{"porOrigen", true};
// Empty: "Karaoke" inside the base folder.
inline const Clave<QString> carpetaKaraoke{"carpetaKaraoke", QString()};
// 720 or 1080; any other stored value counts as 720.
inline constexpr Clave<int> calidadVideo{"calidadVideo", 720};
// The listening cache's limit; a value whose bytes do not fit a 64-bit count is the default.
inline constexpr Clave<double> topeCacheGB{"cacheTopeGB", 5.0};
// Artist name → genre group, as learnt from the music site.
inline const Clave<QVariantMap> generosArtista{"generosArtista", {}};
// The downloads screen's kind filter and order.
inline const Clave<QString> tipoDescargas{"misDescargas.tipo", QStringLiteral("todo")};
inline const Clave<QString> ordenDescargas{"misDescargas.orden", QStringLiteral("fecha")};

// --- Player ------------------------------------------------------------------------------------

inline constexpr Clave<double> volumen{"volumen", 0.8};
// The crossfade, in seconds.
inline constexpr Clave<double> fundido{"fundido", 6.0};
// The pre-listening output's identifier; empty is the system output.
inline const Clave<QString> salidaPreescucha{"preescuchaSalida", QString()};
inline constexpr Clave<bool> avisoDobleClic{"avisoDobleClicPreescucha", false};

// --- VirtualDJ ---------------------------------------------------------------------------------

inline constexpr Clave<bool> vdjActivo{"vdj.activo", true};
inline constexpr Clave<bool> vdjPeticiones{"vdj.peticiones", true};
// The extra VirtualDJ folder, or a database file, the DJ chose; empty when none.
inline const Clave<QString> vdjCarpeta{"vdj.carpeta", QString()};
// The library screen's kind filter and order (raw values of FiltroVDJ and OrdenVDJ).
inline const Clave<QString> vdjFiltro{"vdj.filtro", QStringLiteral("todo")};
inline const Clave<QString> vdjOrden{"vdj.orden", QStringLiteral("artista")};
// The member (the session's "uid") whose choice of browser folders "Vireluna.config" holds, and the
// choices of other members who signed in here, set aside as one JSON object by member.
inline const Clave<QString> vdjCarpetasDe{"vdj.carpetasDe", QString()};
inline const Clave<QString> vdjCarpetasApartadas{"vdj.carpetasApartadas", QString()};
// Whether the companion window opens by itself beside VirtualDJ.
inline constexpr Clave<bool> compaConVDJ{"compaConVDJ", true};
// The deck queue's automatic Mix now, and how many seconds before the end of the master deck's
// track it fires.
inline constexpr Clave<bool> colaVDJSola{"colaVDJSola", false};
inline constexpr Clave<double> colaVDJSegundos{"colaVDJSegundos", 20.0};
// The external screen's "Suena ahora" caption of what VirtualDJ plays.
inline constexpr Clave<bool> pantallaSuenaVDJ{"pantallaSuenaVDJ", true};

// --- Companion ---------------------------------------------------------------------------------

// The companion stays over other windows.
inline constexpr Clave<bool> companeroEncima{"companeroEncima", true};
// What the wide companion covers: "navegador" (VirtualDJ's browser band), "todo" or "libre".
inline const Clave<QString> companeroTapar{"companeroTapar", QStringLiteral("navegador")};
// The frame the member gave the wide companion ("libre"), as "{{x, y}, {width, height}}".
inline const Clave<QString> companeroVDJMarco{"companeroVDJMarco", QString()};
// The wide companion's side tab: "Cola", "Peticiones", "Karaoke" or "Info".
inline const Clave<QString> compaSide{"compa.side", QStringLiteral("Cola")};
// The wide companion's library filter: "todo", "audio", "video" or "karaoke".
inline const Clave<QString> compaMiVDJFiltro{"compa.mivdj.filtro", QStringLiteral("todo")};
// The companion tree's open rows: their ids in ascending order, one per line.
inline const Clave<QString> compaAbiertas{"compa.abiertas", QString()};
// The height in points of the requests pane in the compact column.
inline constexpr Clave<double> companeroPeticionesAlto{"companeroPeticionesAlto", 260.0};
// The wide companion's panes shown (folder tree, central list, side panel, decks) and the widths in
// points of the tree and the side panel.
inline constexpr Clave<bool> compaVerCarpetas{"compa.verCarpetas", true};
inline constexpr Clave<bool> compaVerLista{"compa.verLista", true};
inline constexpr Clave<bool> compaVerSide{"compa.verSide", true};
inline constexpr Clave<bool> compaVerDecks{"compa.verDecks", true};
inline constexpr Clave<double> compaAnchoCarpetas{"compa.anchoCarpetas", 250.0};
inline constexpr Clave<double> compaAnchoSide{"compa.anchoSide", 400.0};

// The tempo coupling during a crossfade, and the largest tempo difference (percent) it takes on.
inline constexpr Clave<bool> acopleTempo{"acopleTempo", false};
inline constexpr Clave<double> acopleMaxDif{"acopleMaxDif", 8.0};

// The tab the explore screen opens on ("generos", "tiendas"…); the home page's stores link sets it.
inline const Clave<QString> explorarTab{"explorarTab", QStringLiteral("generos")};
// The medium of every filter screen, "audio" or "video"; the companion's browser reads it too.
inline const Clave<QString> explorarMedio{"explorarMedio", QStringLiteral("audio")};
// Every filter screen asks only for songs with a Clean version.
inline constexpr Clave<bool> explorarSoloClean{"explorarSoloClean", false};
// Every filter screen lists only what is on disk.
inline constexpr Clave<bool> explorarSoloBajado{"explorar.soloBajado", false};

// The energy movement the set builder's mix panel ranks for: -1 down, 0 keep, 1 up. The companion's
// lists of compatible tracks read the same value.
inline constexpr Clave<qint64> sigmixMovimiento{"sigmix.movimiento", 0};
// The set builder's library browser: its order ("artista", "titulo", "bpm", "recientes", "energia")
// and its media ("todo", "audio", "video"). A value it does not know is read as the default, and kept.
inline const Clave<QString> sigmixOrden{"sigmix.orden", QStringLiteral("artista")};
inline const Clave<QString> sigmixTipo{"sigmix.tipo", QStringLiteral("todo")};

// --- The service's announcements -------------------------------------------------------------

// The ids of the announcements already read, and the one last closed on the home page. They belong
// to this computer's user, not to the member signed in.
inline const Clave<QStringList> anunciosLeidos{"anunciosLeidos", {}};
inline const Clave<QString> anuncioCerrado{"anuncioCerrado", QString()};

// --- Web panes ---------------------------------------------------------------------------------

// Developer overrides for a test server, read and never written: a whole address shown in the business
// pane instead of asking the service for a pass; a base address that stands for Orvalia's in the pass
// (its host also counts as Orvalia's); an address shown in the flyers pane instead of the service's page.
inline const Clave<QString> crmUrl{"crm.url", QString()};
inline const Clave<QString> crmBase{"crm.base", QString()};
inline const Clave<QString> flyersUrl{"flyers.url", QString()};

// --- Settings window, external screen and help ---------------------------------------------

// The settings window's tab: "cuenta", "descargas", "sonido", "vdj", "pantalla" or "ayuda".
inline const Clave<QString> ajustesTab{"ajustesTab", QStringLiteral("cuenta")};
// The logo the external screen shows while no video plays; empty is a black screen.
inline const Clave<QString> pantallaLogo{"pantallaLogo", QString()};
// The song-requests QR on the external screen: shown at all, where ("abajoDerecha",
// "abajoIzquierda", "arribaDerecha", "arribaIzquierda", "abajoCentro"), its size factor, and every
// how many minutes it shows for 30 s (0: always).
inline constexpr Clave<bool> pantallaQR{"pantallaQR", true};
inline const Clave<QString> pantallaQRLugar{"pantallaQRLugar", QStringLiteral("abajoDerecha")};
inline constexpr Clave<double> pantallaQRTam{"pantallaQRTam", 0.12};
inline constexpr Clave<int> pantallaQRRatos{"pantallaQRRatos", 0};
// Karaoke mode (stored by the karaoke mode itself, which hooks the player), the spoken call of the
// next singer and its sentence (empty: the built-in one).
inline constexpr Clave<bool> pantallaKaraoke{"pantallaKaraoke", false};
inline constexpr Clave<bool> karaokeVoz{"karaokeVoz", false};
inline const Clave<QString> karaokeVozTexto{"karaokeVozTexto", QString()};
// The karaoke banner ("Ahora canta / Próximo") over the external screen.
inline constexpr Clave<bool> pantallaKaraokeFranja{"pantallaKaraokeFranja", true};
// Automatic problem reports; only a stored false stops them.
inline constexpr Clave<bool> informesAuto{"informesAuto", true};

// --- VirtualDJ plugins -----------------------------------------------------------------------------

// The plugin notice is put off until this time, in seconds since 1970 (one key per plugin).
inline constexpr Clave<double> pluginVDJAhoraNo{"pluginVDJAhoraNo", 0.0};
inline constexpr Clave<double> pluginZenobraAhoraNo{"pluginZenobraAhoraNo", 0.0};
// The companion-mode hint was shown once: never again.
inline constexpr Clave<bool> globoCompaVisto{"globoCompaVisto", false};
// Developer switches: a plugin state forced by hand ("falta", "viejo", "aldia", "sinvdj"), and a
// folder that stands for VirtualDJ's home folder when the plugin manager looks for plugin files.
inline const Clave<QString> pluginVDJForzar{"pluginVDJForzar", QString()};
inline const Clave<QString> pluginZenobraForzar{"pluginZenobraForzar", QString()};
inline const Clave<QString> pluginVDJCarpetaPrueba{"pluginVDJCarpetaPrueba", QString()};

} // namespace claves
