/*
 * Holds the four built-in playlists as tables of artist and title and turns them into playlist
 * records. playlistsVireluna() runs each table once through items() and itemsDe(), which convert
 * the text and number the songs, and keeps the result in a static; later calls only rebuild the
 * records around it with freshly translated descriptions. The rows of `fijas`, the song lists made
 * from them and the entries of `subs` are matched by index, so their order must agree.
 */
#include "home/playlistsvireluna.h"

#include "app/idioma.h"

#include <initializer_list>

namespace {

// (artist, title) of each built-in playlist, in playing order.
const std::initializer_list<std::pair<const char*, const char*>> k_merengue = {
    {"Juan Luis Guerra", "La Bilirrubina"},
    {"Elvis Crespo", "Suavemente"},
    {"Los Hermanos Rosario", "La Dueña del Swing"},
    {"Wilfrido Vargas", "El Jardinero"},
    {"Johnny Ventura", "Patacón Pisao"},
    {"Fernando Villalona", "Dominicano Soy"},
    {"Sergio Vargas", "La Quiero a Morir"},
    {"Eddy Herrera", "Pegando Fuego"},
    {"Olga Tañón", "Es Mentiroso"},
    {"Toño Rosario", "Kulikitaka"},
    {"Proyecto Uno", "El Tiburón"},
    {"Juan Luis Guerra", "Visa para un Sueño"},
    {"Wilfrido Vargas", "El Baile del Perrito"},
    {"Grupo Manía", "Linda Eh"},
    {"Kinito Méndez", "El Suero"},
    {"Milly Quezada", "Volvió Juanita"},
    {"Los Hermanos Rosario", "Morena Ven"},
    {"Elvis Crespo", "Tu Sonrisa"},
    {"Juan Luis Guerra", "El Niágara en Bicicleta"},
    {"Rubby Pérez", "Volveré"},
};

// The order here becomes the songs' numbers: "Gasolina" is 1 and the last of these twenty is 20.
const std::initializer_list<std::pair<const char*, const char*>> k_perreo = {
    {"Daddy Yankee", "Gasolina"},
    {"Don Omar", "Dale Don Dale"},
    {"Tego Calderón", "Pa' Que Retozen"},
    {"Ivy Queen", "Quiero Bailar"},
    {"Wisin & Yandel", "Rakata"},
    {"Héctor & Tito", "Baila Morena"},
    {"Daddy Yankee", "Rompe"},
    {"Don Omar", "Salió el Sol"},
    {"Zion & Lennox", "Yo Voy"},
    {"Tito El Bambino", "Siente el Boom"},
    {"Calle 13", "Atrévete-te-te"},
    {"Wisin & Yandel", "Pam Pam"},
    {"Tito El Bambino", "Caile"},
    {"Daddy Yankee", "Lo Que Pasó, Pasó"},
    {"Luny Tunes", "Mayor Que Yo"},
    {"Nicky Jam", "En la Cama"},
    {"Rakim & Ken-Y", "Down"},
    {"Don Omar", "Pobre Diabla"},
    {"Tego Calderón", "Métele Sazón"},
    {"Julio Voltio", "Chulin Culin Chunfly"},
};

// An artist and title pair is also what Portadas makes its cover key and search term from, so
// changing a spelling changes both.
const std::initializer_list<std::pair<const char*, const char*>> k_salsa = {
    {"Héctor Lavoe", "El Cantante"},
    {"Marc Anthony", "Vivir Mi Vida"},
    {"Celia Cruz", "La Vida Es un Carnaval"},
    {"Willie Colón", "Idilio"},
    {"Rubén Blades", "Pedro Navaja"},
    {"Gilberto Santa Rosa", "Conciencia"},
    {"Grupo Niche", "Cali Pachanguero"},
    {"Joe Arroyo", "La Rebelión"},
    {"Oscar D'León", "Llorarás"},
    {"El Gran Combo de Puerto Rico", "Un Verano en Nueva York"},
    {"Frankie Ruiz", "Tú Con Él"},
    {"Eddie Santiago", "Tú Me Quemas"},
    {"Victor Manuelle", "Pero Dile"},
    {"Jerry Rivera", "Cuenta Conmigo"},
    {"Ismael Rivera", "El Nazareno"},
    {"Tito Nieves", "I Like It Like That"},
    {"La India", "Ese Hombre"},
    {"Fruko y Sus Tesos", "El Preso"},
    {"Ray Barretto", "Indestructible"},
    {"Guayacán Orquesta", "Oiga, Mire, Vea"},
};

// Lists need not be equally long; this one has fifteen songs, numbered 1 to 15.
const std::initializer_list<std::pair<const char*, const char*>> k_horaloca = {
    {"Los del Río", "Macarena"},
    {"Wilfrido Vargas", "El Africano"},
    {"Proyecto Uno", "Está Pegao"},
    {"Daddy Yankee", "Limbo"},
    {"Fito Olivares", "Juana la Cubana"},
    {"Las Ketchup", "Aserejé"},
    {"Gente de Zona", "La Gozadera"},
    {"Pitbull", "Echa Pa'lla (Manos Pa'rriba)"},
    {"Carlos Vives", "La Bicicleta"},
    {"Celia Cruz", "La Negra Tiene Tumbao"},
    {"Don Omar", "Danza Kuduro"},
    {"Daddy Yankee", "Con Calma"},
    {"Proyecto Uno", "Brinca"},
    {"Fulanito", "Guallando"},
    {"La Sonora Dinamita", "Mi Cucu"},
};
// The literals hold accents, so they are read as UTF-8; Latin-1 would split "ñ" into two wrong
// characters.
QList<TopItem> items(std::initializer_list<std::pair<const char*, const char*>> pares)
{
    QList<std::pair<QString, QString>> lista;
    lista.reserve(static_cast<qsizetype>(pares.size()));
    for (const auto& [artista, titulo] : pares)
        lista.append({QString::fromUtf8(artista), QString::fromUtf8(titulo)});
    return itemsDe(lista);
}

// One row per playlist. The struct holds pointers and an initializer_list, which does not own its
// elements: it views the array behind the constants above, and those live as long as the program.
struct Fija
{
    const char* id;
    const char* titulo;
    // Colour channels from 0 to 1, as QColor::fromRgbF expects.
    float rojo, verde, azul;
    std::initializer_list<std::pair<const char*, const char*>> pares;
};

} // namespace

QList<TopItem> itemsDe(const QList<std::pair<QString, QString>>& artistaTitulo)
{
    QList<TopItem> r;
    r.reserve(artistaTitulo.size());
    // Incremented before use, so the first song gets 1.
    qint64 k = 0;
    for (const auto& [artista, titulo] : artistaTitulo)
        r.append(TopItem{++k, titulo, artista, std::nullopt});
    return r;
}

QList<PlaylistVireluna> playlistsVireluna()
{
    // The items are made once; the descriptions are looked up on each call, so a change of language
    // shows at once.
    static const Fija fijas[] = {
        {"merengue", "Merengue de Siempre", 0.95f, 0.55f, 0.2f,
         k_merengue},
        {"perreo", "Perreo Vieja Escuela", 0.85f, 0.2f, 0.35f,
         k_perreo},
        {"salsa", "Salsa de Siempre", 0.2f, 0.7f,
         0.55f, k_salsa},
        {"horaloca", "Hora Loca", 0.55f, 0.35f, 0.95f, k_horaloca},
    };
    // Built on the first call from `fijas`, which must therefore be declared before it.
    static const QList<QList<TopItem>> temas = [] {
        QList<QList<TopItem>> t;
        for (const Fija& f : fijas)
            t.append(items(f.pares));
        return t;
    }();
    // One description per row of `fijas`, in the same order. The loop below runs over the rows and
    // reads this array without a check, so a new playlist needs its line here too.
    const QString subs[] = {
        L("Los hits que no pueden faltar en ninguna fiesta"),
        L("Del 2000 al 2009, cuando el reggaetón era calle"),
        L("Salsa y nada más: la brava, la romántica y la de la esquina"),
        L("Pa' prender la boda cuando salen los globos"),
    };
    QList<PlaylistVireluna> r;
    for (qsizetype i = 0; i < temas.size(); ++i) {
        const Fija& f = fijas[i];
        PlaylistVireluna pl;
        pl.id = QString::fromLatin1(f.id);
        pl.titulo = QString::fromUtf8(f.titulo);
        pl.sub = subs[i];
        pl.color = QColor::fromRgbF(f.rojo, f.verde, f.azul);
        // Copies of a QList share their data until one is changed, so handing out the songs on
        // each call is cheap.
        pl.temas = temas.at(i);
        r.append(pl);
    }
    return r;
}
