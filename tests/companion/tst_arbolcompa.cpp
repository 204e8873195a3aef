/*
 * Checks how the tree loads the children of each kind of folder, with a fake HTTP service for the
 * catalogue and a fake community object for the DJs. A test scripts the answers, opens a folder
 * through abrir(), which runs the load to its end, and compares the stored children as short
 * strings. Rows returned by one opening are often opened in turn, so nodes are followed level by
 * level. The tests also count requests, to tell children kept from an earlier load from children
 * asked again. Symbols without a drawing are gathered along the way and judged in cleanup.
 */
#include "base/turnos.h"
#include "app/servicio.h"
#include "companion/navegador/arbolcompa.h"
#include "home/favoritosexplorar.h"
#include "home/lonuevo.h"
#include "home/playlistsvireluna.h"
#include "support/banco_catalogo.h"
#include "support/direcciones.h"
#include "support/entorno.h"
#include "support/esperar.h"
#include "support/servicio_falso.h"
#include "support/textos.h"
#include "ui/iconos.h"

#include <QSignalSpy>
#include <QTest>

#include <memory>

namespace {

using prueba::J;

// Common prefix of the routes; the same text must be used to script an answer and to count its
// requests.
const QString kBase = QStringLiteral("/wp-json/vrln/v1");

// The community area as the tree asks it: canned answers, counted calls, a failure on demand.
class ComunidadFalsa final : public ComunidadCompa
{
public:
    QList<PlaylistDJCompa> lasSeguidas;
    QList<DJCompa> directorio;
    QHash<QString, QList<PlaylistDJCompa>> perfiles;
    // While set, the followed list reports failure and the directory and profiles give nullopt.
    // The lists themselves stay filled, so clearing the flag is enough to make the next call
    // succeed.
    bool falla = false;
    int llamadasDirectorio = 0;
    QStringList perfilesPedidos;

    // None of these coroutines awaits anything, so they add no waiting of their own to a load.
    QCoro::Task<bool> cargarSeguidas() override { co_return !falla; }
    QList<PlaylistDJCompa> seguidas() const override { return lasSeguidas; }
    QCoro::Task<std::optional<QList<DJCompa>>> todosLosDJs() override
    {
        ++llamadasDirectorio;
        if (falla)
            co_return std::nullopt;
        // A copy: GCC 12 moves from a member named in co_return.
        std::optional<QList<DJCompa>> r = directorio;
        co_return r;
    }
    QCoro::Task<std::optional<QList<PlaylistDJCompa>>> playlistsDe(QString slug) override
    {
        // Noted before the failure check, so failed asks are recorded too; the directory's counter
        // works the same way.
        perfilesPedidos << slug;
        if (falla)
            co_return std::nullopt;
        // An unknown slug gives an empty list, which counts as an answer; only nullopt stands for
        // a failure.
        co_return perfiles.value(slug);
    }
    QCoro::Task<std::pair<std::optional<PlaylistDJCompa>, std::optional<QString>>> playlist(qint64) override
    {
        co_return std::pair<std::optional<PlaylistDJCompa>, std::optional<QString>>{};
    }
    bool temaDisponible(const Tema&) const override { return true; }
};

QStringList ids(const QList<ItemCarpeta>& items)
{
    QStringList r;
    for (const ItemCarpeta& i : items)
        r << i.id;
    return r;
}

// "id|title|count|expandible" of each row.
QStringList filas(const QList<ItemCarpeta>& items)
{
    // A favourite without count or children reads "fav:genero=salsa&idioma=es|Salsa nueva|0|-", so
    // one comparison covers id, title, count and whether the row opens.
    QStringList r;
    for (const ItemCarpeta& i : items)
        r << i.id + u'|' + i.nombre + u'|' + QString::number(i.cuantos) + u'|' + (i.expandible ? u'+' : u'-');
    return r;
}

ItemCarpeta raiz(const QString& id)
{
    // Takes the tree's own root rows instead of building them by hand. An id that is not among
    // them gives an empty item, whose empty id matches no root.
    for (const ItemCarpeta& i : ArbolCompa::raices(false)) {
        if (i.id == id)
            return i;
    }
    return {};
}

} // namespace

// The tree's children against the fake service: what each folder asks and lists, one request per
// row, failures not remembered, and nothing kept past a sign-out.
class TstArbolCompa : public QObject
{
    Q_OBJECT
    ServicioFalso m_servicio;
    // Built from top to bottom and released from bottom to top, since each object refers to ones
    // above it.
    std::unique_ptr<HogarTemporal> m_hogar;
    std::unique_ptr<BancoCatalogo> m_b;
    std::unique_ptr<FavoritosExplorar> m_favs;
    std::unique_ptr<LoNuevo> m_nuevo;
    std::unique_ptr<ArbolCompa> m_arbol;
    // A plain member, because the tree is handed its address by conectar(). cleanup destroys the
    // tree first, so the address stays valid for as long as the tree lives.
    ComunidadFalsa m_comunidad;
    // Rows opened whose symbol has no drawing: "id → symbol".
    QStringList m_sinIcono;

    void post(const QString& ruta, const QByteArray& cuerpo, int estado = 200)
    {
        m_servicio.ruta(QStringLiteral("POST"), kBase + ruta, RespuestaFalsa::crudo(cuerpo, estado));
    }
    QList<ItemCarpeta> abrir(const ItemCarpeta& item)
    {
        // A load that does not end is only warned about here; the caller then sees the children
        // stored so far, and its own comparison decides.
        const bool hecho = prueba::terminar(m_arbol->cargarHijos(item));
        if (!hecho)
            qWarning("the load did not end");
        // value() gives an empty list both for a folder stored as empty and for one not stored at
        // all. Tests that need the difference also ask hijos().contains().
        const QList<ItemCarpeta> hijos = m_arbol->hijos().value(item.id);
        // Missing drawings are collected instead of failing here, so a test runs through and
        // cleanup names all the affected rows at once.
        for (const ItemCarpeta& h : hijos)
            if (!iconos::existe(h.icono))
                m_sinIcono << h.id + QStringLiteral(" → ") + h.icono;
        return hijos;
    }

private Q_SLOTS:
    void initTestCase() { QVERIFY(prueba::arrancarServicio(m_servicio)); }

    void init()
    {
        prueba::apuntar(m_servicio.url());
        m_hogar = std::make_unique<HogarTemporal>();
        m_b = std::make_unique<BancoCatalogo>();
        m_favs = std::make_unique<FavoritosExplorar>(m_b->cuenta, m_b->nucleo.avisos);
        m_nuevo = std::make_unique<LoNuevo>(m_b->cuenta, m_b->cat);
        m_arbol = std::make_unique<ArbolCompa>(m_b->cat, *m_favs, *m_nuevo, m_b->cuenta);
        // A fresh community, so lists, counters and the failure flag of the previous test do not
        // carry over. The tree that pointed to it is already gone.
        m_comunidad = {};
        m_sinIcono.clear();
        m_servicio.olvidarRecibidas();
        // Shared by the whole process, so what a failing answer left in it must not slow or stop
        // the next test's requests.
        FrenoServidor::shared().reiniciar();
    }

    void cleanup()
    {
        // Waits until no request holds a turn before the objects behind it are destroyed. Nothing
        // is released here, so a test that holds an answer has to let it go itself.
        QTRY_COMPARE(TurnosServidor::shared().libres(), 4);
        m_arbol.reset();
        m_nuevo.reset();
        m_favs.reset();
        m_b.reset();
        m_hogar.reset();
        // Every row the test opened draws its symbol.
        QVERIFY2(m_sinIcono.isEmpty(), qPrintable(m_sinIcono.join(QStringLiteral(", "))));
    }

    void favoritos()
    {
        post(QStringLiteral("/app/favoritos"),
             J("{'favoritos':[{'id':'9','nombre':'Salsa nueva','filtro':{'genero':'salsa','idioma':'es'}}]}"));
        const QList<ItemCarpeta> h = abrir(raiz(QStringLiteral("fav")));
        QCOMPARE(filas(h), prueba::textos({"fav:genero=salsa&idioma=es|Salsa nueva|0|-"}));
        QCOMPARE(h.constFirst().nodo.caso, NodoCompa::Caso::favorito);
        // The node keeps the filter's fields apart, so a later query can use them without parsing
        // the row id.
        QCOMPARE(h.constFirst().nodo.filtroDe().campos.value(QStringLiteral("genero")), QStringLiteral("salsa"));
        QCOMPARE(m_servicio.recibidasEn(kBase + QStringLiteral("/app/favoritos")).size(), 1);
    }

    // Languages, then genres within one, then subgenres within a genre, then nothing.
    void poolPorIdiomaGeneroYSubgenero()
    {
        // One handler serves the three levels and tells them apart by the "tipo" field; anything
        // but languages and genres gets the subgenre list.
        m_servicio.ruta(QStringLiteral("POST"), kBase + QStringLiteral("/app/explorar"), [](const PeticionRecibida& p) {
            const QString tipo = p.campo(QStringLiteral("tipo"));
            if (tipo == QStringLiteral("idiomas"))
                return RespuestaFalsa::crudo(J("{'lista':[{'id':'es','nombre':'Español','cuantos':40},{'id':'en','nombre':'Inglés'}]}"));
            if (tipo == QStringLiteral("generos"))
                return RespuestaFalsa::crudo(J("{'lista':[{'id':'salsa','nombre':'Salsa','cuantos':12}]}"));
            return RespuestaFalsa::crudo(J("{'lista':[{'id':'dura','nombre':'Salsa dura','cuantos':3}]}"));
        });
        const QList<ItemCarpeta> idiomas = abrir(raiz(QStringLiteral("pool")));
        // The second language comes without 'cuantos' and is listed with 0.
        QCOMPARE(filas(idiomas), prueba::textos({"f:idioma=es|Español|40|+", "f:idioma=en|Inglés|0|+"}));
        // Compares the whole form: at the top level the kind is sent alone, with no filter field
        // beside it.
        QCOMPARE(m_servicio.ultima().formulario,
                 (QList<QPair<QString, QString>>{{QStringLiteral("tipo"), QStringLiteral("idiomas")}}));

        const QList<ItemCarpeta> generos = abrir(idiomas.constFirst());
        // The fields stand in alphabetical order, genero before idioma, although the language was
        // chosen first. The id therefore does not depend on the path taken.
        QCOMPARE(filas(generos), prueba::textos({"f:genero=salsa&idioma=es|Salsa|12|+"}));
        QCOMPARE(m_servicio.ultima().campo(QStringLiteral("tipo")), QStringLiteral("generos"));
        QCOMPARE(m_servicio.ultima().campo(QStringLiteral("idioma")), QStringLiteral("es"));
        // The filter's name grows with each level, "Español" and then "Español · Salsa", while the
        // row shows just "Salsa".
        QCOMPARE(generos.constFirst().nodo.filtroDe().nombre, QStringLiteral("Español · Salsa"));

        const QList<ItemCarpeta> sub = abrir(generos.constFirst());
        QCOMPARE(filas(sub), prueba::textos({"f:genero=salsa&idioma=es&subgenero=dura|Salsa dura|3|-"}));
        QCOMPARE(m_servicio.ultima().campo(QStringLiteral("tipo")), QStringLiteral("subgeneros"));
        QCOMPARE(m_servicio.ultima().campo(QStringLiteral("genero")), QStringLiteral("salsa"));

        const int antes = m_servicio.recibidas().size();
        QCOMPARE(abrir(sub.constFirst()), QList<ItemCarpeta>());
        // A subgenre has nothing below it, and that is stored as a finished, empty load without
        // asking the service.
        QVERIFY(m_arbol->hijos().contains(sub.constFirst().id));
        QCOMPARE(m_servicio.recibidas().size(), antes);
    }

    void playlistsFijasYDeLaCasa()
    {
        const QList<ItemCarpeta> grupos = abrir(raiz(QStringLiteral("pls")));
        QCOMPARE(filas(grupos), prueba::textos({"pl:vireluna|Vireluna|0|+", "pl:apple|Apple Music|0|+", "pl:spotify|Spotify|0|+",
                                                "pl:top50|Top 50|0|-"}));
        // The first group is the house's own. Its children come from the fixed list that
        // playlistsVireluna() returns, and this is why the test ends with no request made.
        const QList<ItemCarpeta> casa = abrir(grupos.constFirst());
        QCOMPARE(casa.size(), playlistsVireluna().size());
        QCOMPARE(casa.constFirst().id, QStringLiteral("pl:") + playlistsVireluna().constFirst().id);
        QCOMPARE(casa.constFirst().cuantos, playlistsVireluna().constFirst().temas.size());
        QVERIFY(m_servicio.recibidas().isEmpty());
    }

    // The service's playlists by their source, in any letter case; one without either is in neither.
    void appleYSpotifyPorFuente()
    {
        // "APPLE Music" and "apple" both land in the Apple group and "de Spotify" in the other, so
        // the source is searched for a word without regard to case. "Deezer" falls in neither.
        // Counts are the number of tracks: two for 'a1'.
        post(QStringLiteral("/app/playlists"),
             J("{'playlists':[{'id':'a1','titulo':'Uno','fuente':'APPLE Music','temas':[['A','x'],['B','y']]},"
               "{'id':'s1','titulo':'Dos','fuente':'de Spotify','temas':[['A','x']]},"
               "{'id':'n1','titulo':'Tres','fuente':'Deezer','temas':[['A','x']]},"
               "{'id':'a2','titulo':'Cuatro','fuente':'apple','temas':[['A','x']]}]}"));
        QCOMPARE(filas(abrir(ItemCarpeta{QStringLiteral("pl:apple"), {}, {}, {}, {}, NodoCompa::grupoPl(QStringLiteral("apple")), true, 0})),
                 prueba::textos({"pl:a1|Uno|2|-", "pl:a2|Cuatro|1|-"}));
        QCOMPARE(filas(abrir(ItemCarpeta{QStringLiteral("pl:spotify"), {}, {}, {}, {}, NodoCompa::grupoPl(QStringLiteral("spotify")), true, 0})),
                 prueba::textos({"pl:s1|Dos|1|-"}));
    }

    // The catalogue's DJ folders first (bad and repeated numbers skipped), then the directory by name.
    void mezclaDeDJs()
    {
        // '@dj:' has no number and '@dj:x7' an unreadable one, so both are skipped, and the second
        // '@dj:5' loses to the first. That leaves 5 and 8, in the order received.
        m_servicio.ruta(QStringLiteral("GET"), kBase + QStringLiteral("/vdj/folders"),
                        RespuestaFalsa::crudo(J("{'folders':[{'id':'@dj:','name':'Vacío'},{'id':'@dj:x7','name':'Letras'},"
                                                "{'id':'@dj:5','name':'Zeta Crates'},{'id':'@dj:5','name':'Otra vez'},"
                                                "{'id':'@crate:1','name':'Mix','dj':'Zeta','dj_id':5,'count':4},"
                                                "{'id':'@dj:8','name':'Ocho'}]}")));
        // Number 5 is already in the catalogue and 3 appears twice, so the directory adds 3, 4, 6
        // and 9, with "beatriz" kept over "Repetida".
        m_comunidad.directorio = {{3, QStringLiteral("bea"), QStringLiteral("beatriz"), 2}, {5, QStringLiteral("zeta"), QStringLiteral("Z"), 1},
                                  {4, QStringLiteral("alba"), QStringLiteral("Álvaro"), 0}, {9, QStringLiteral("a2"), QStringLiteral("alba"), 1},
                                  {3, QStringLiteral("otra"), QStringLiteral("Repetida"), 0}, {6, QStringLiteral("b2"), QStringLiteral("Beatriz"), 0}};
        m_comunidad.lasSeguidas = {{70, QStringLiteral("Boda"), 12, QStringLiteral("Ana"), {}}};
        m_arbol->comunidad.conectar(&m_comunidad);
        const QList<ItemCarpeta> h = abrir(raiz(QStringLiteral("djs")));
        // The directory's part is ordered by name regardless of case and accents: alba, Álvaro,
        // then the two Beatriz. A comparison by character code would put "Beatriz" first and
        // "Álvaro" last.
        QCOMPARE(filas(h), prueba::textos({"djs:seguidas|Playlists que sigo|1|+", "dj:5|Zeta Crates|1|+", "dj:8|Ocho|0|-",
                                           "dj:9|alba|1|+", "dj:4|Álvaro|0|-", "dj:3|beatriz|2|+", "dj:6|Beatriz|0|-"}));
        // DJ 5 is merged from both sources: the title stays the catalogue's "Zeta Crates" and the
        // slug comes from the directory. DJ 8 is missing there, so its slug is empty.
        QCOMPARE(h.at(1).nodo, NodoCompa::dj(5, QStringLiteral("zeta")));
        QCOMPARE(h.at(2).nodo, NodoCompa::dj(8, QString()));
        QCOMPARE(filas(abrir(h.constFirst())), prueba::textos({"djsig:70|Boda · Ana|12|-"}));
    }

    // Until the community exists the DJs are the catalogue's "@dj:" folders alone.
    void djsSinComunidad()
    {
        m_servicio.ruta(QStringLiteral("GET"), kBase + QStringLiteral("/vdj/folders"),
                        RespuestaFalsa::crudo(J("{'folders':[{'id':'@dj:2','name':'Dos'},{'id':'@crate:4','name':'C','dj_id':2}]}")));
        // No community is connected, so the row for followed playlists is absent. The DJ can be
        // opened, yet its count stays 0 although the catalogue holds a crate of his.
        QCOMPARE(filas(abrir(raiz(QStringLiteral("djs")))), prueba::textos({"dj:2|Dos|0|+"}));
    }

    void cratesDeUnDJ_data()
    {
        QTest::addColumn<QString>("slug");
        QTest::addColumn<QStringList>("esperado");
        // "boda noña" and "Boda Ñoña!" are taken as one name despite case and punctuation, so the
        // crate gives way to the playlist with its count of 5. The two reggaeton crates both stay:
        // crates are not merged with each other.
        QTest::newRow("con perfil: el crate como su playlist sale una vez")
            << QStringLiteral("ana") << prueba::textos({"djpl:1|Boda Ñoña!|5|-", "djcrate:@crate:2|Reggaetón|7|-", "djcrate:@crate:3|reggaeton|1|-"});
        QTest::newRow("sin slug: todos los crates")
            << QString() << prueba::textos({"djcrate:@crate:1|boda noña|3|-", "djcrate:@crate:2|Reggaetón|7|-", "djcrate:@crate:3|reggaeton|1|-"});
    }
    void cratesDeUnDJ()
    {
        QFETCH(QString, slug);
        QFETCH(QStringList, esperado);
        // Crate 9 belongs to DJ 8 and must not show under DJ 7 in either case.
        m_servicio.ruta(QStringLiteral("GET"), kBase + QStringLiteral("/vdj/folders"),
                        RespuestaFalsa::crudo(J("{'folders':[{'id':'@crate:1','name':'boda noña','dj_id':7,'count':3},"
                                                "{'id':'@crate:2','name':'Reggaetón','dj_id':7,'count':7},"
                                                "{'id':'@crate:9','name':'Ajeno','dj_id':8,'count':7},"
                                                "{'id':'@crate:3','name':'reggaeton','dj_id':7,'count':1}]}")));
        // The DJ row below is built by hand, without opening "djs" first, so the crates have to be
        // loaded beforehand.
        QVERIFY(prueba::terminar(m_b->cat.cargarCarpetas()));
        m_comunidad.perfiles.insert(QStringLiteral("ana"), {{1, QStringLiteral("Boda Ñoña!"), 5, QStringLiteral("Ana"), {}}});
        m_arbol->comunidad.conectar(&m_comunidad);
        const ItemCarpeta dj{QStringLiteral("dj:7"), {}, {}, {}, {}, NodoCompa::dj(7, slug), true, 0};
        QCOMPARE(filas(abrir(dj)), esperado);
        // An empty slug leaves no profile to look up, so none may be asked for; with a slug it is
        // asked exactly once.
        QCOMPARE(m_comunidad.perfilesPedidos, slug.isEmpty() ? QStringList() : QStringList{slug});
    }

    // A load of the service's playlists already running (the home page's) answers for the group.
    void gruposEsperanLaCargaEnCurso()
    {
        RespuestaFalsa r = RespuestaFalsa::crudo(J("{'playlists':[{'id':'a1','fuente':'Apple','temas':[['A','x']]}]}"));
        r.retener = true;
        m_servicio.ruta(QStringLiteral("POST"), kBase + QStringLiteral("/app/playlists"), r);
        QCoro::Task<bool> deInicio = m_nuevo->cargar();
        // The home page's request has to be in flight before the group is opened, or the test
        // would not cover a load already running.
        QTRY_COMPARE(m_servicio.retenidas(), 1);
        const ItemCarpeta apple{QStringLiteral("pl:apple"), {}, {}, {}, {}, NodoCompa::grupoPl(QStringLiteral("apple")), true, 0};
        QCoro::Task<> grupo = m_arbol->cargarHijos(apple);
        // The group is marked as loading as soon as its load starts, even though the request it
        // waits for was sent by someone else.
        QVERIFY(m_arbol->cargando().contains(apple.id));
        m_servicio.soltarRetenidas();
        // Tasks can be moved but not copied, so each one is handed over to be run to its end.
        QVERIFY(prueba::terminar(std::move(grupo)));
        QVERIFY(prueba::terminar(std::move(deInicio)));
        QCOMPARE(ids(m_arbol->hijos().value(apple.id)), prueba::textos({"pl:a1"}));
        QCOMPARE(m_servicio.recibidasEn(kBase + QStringLiteral("/app/playlists")).size(), 1);
    }

    // Two opens at once make one request; an open after the answer makes none.
    void unaPeticionPorFila()
    {
        RespuestaFalsa r = RespuestaFalsa::crudo(J("{'favoritos':[]}"));
        r.retener = true;
        m_servicio.ruta(QStringLiteral("POST"), kBase + QStringLiteral("/app/favoritos"), r);
        const ItemCarpeta fav = raiz(QStringLiteral("fav"));
        QCoro::Task<> primera = m_arbol->cargarHijos(fav);
        QCoro::Task<> segunda = m_arbol->cargarHijos(fav);
        QTRY_COMPARE(m_servicio.retenidas(), 1);
        QVERIFY(m_arbol->cargando().contains(QStringLiteral("fav")));
        // The second open ends while the answer is still held: it sees the row already loading and
        // returns instead of waiting for the first.
        QVERIFY(prueba::terminar(std::move(segunda)));
        m_servicio.soltarRetenidas();
        QVERIFY(prueba::terminar(std::move(primera)));
        // An empty list is a valid answer and is stored, so the opening below finds the row
        // present and sends nothing.
        QVERIFY(m_arbol->hijos().contains(QStringLiteral("fav")));
        QVERIFY(m_arbol->cargando().isEmpty());
        abrir(fav);
        QCOMPARE(m_servicio.recibidasEn(kBase + QStringLiteral("/app/favoritos")).size(), 1);
    }

    // A failed answer stores nothing: the folder shows empty and the next opening asks again.
    void unFalloNoSeRecuerda_data()
    {
        QTest::addColumn<QString>("fila");
        QTest::addColumn<QString>("ruta");
        QTest::newRow("favoritos") << QStringLiteral("fav") << QStringLiteral("/app/favoritos");
        QTest::newRow("pool") << QStringLiteral("pool") << QStringLiteral("/app/explorar");
        QTest::newRow("djs") << QStringLiteral("djs") << QStringLiteral("/vdj/folders");
        QTest::newRow("playlists de Apple") << QStringLiteral("pl:apple") << QStringLiteral("/app/playlists");
    }
    void unFalloNoSeRecuerda()
    {
        QFETCH(QString, fila);
        QFETCH(QString, ruta);
        // The folders route is the one asked with GET; scripted under the wrong method, the answer
        // would not be matched.
        const QString metodo = ruta.startsWith(QStringLiteral("/vdj")) ? QStringLiteral("GET") : QStringLiteral("POST");
        m_servicio.ruta(metodo, kBase + ruta, RespuestaFalsa::crudo("{}", 500));
        const ItemCarpeta item = fila == QStringLiteral("pl:apple")
                                     ? ItemCarpeta{fila, {}, {}, {}, {}, NodoCompa::grupoPl(QStringLiteral("apple")), true, 0}
                                     : raiz(fila);
        QCOMPARE(abrir(item), QList<ItemCarpeta>());
        // abrir() gives an empty list for a stored empty folder as well, so the absence of the key
        // is what proves that the failure was not kept.
        QVERIFY(!m_arbol->hijos().contains(fila));
        QVERIFY(m_arbol->cargando().isEmpty());
        // Each body holds exactly one valid entry for its route, which lets one size check serve
        // all four cases.
        const QByteArray bueno = ruta == QStringLiteral("/app/favoritos") ? J("{'favoritos':[{'id':'1','nombre':'F','filtro':{'a':'b'}}]}")
                                 : ruta == QStringLiteral("/app/explorar") ? J("{'lista':[{'id':'es','nombre':'Español'}]}")
                                 : ruta == QStringLiteral("/app/playlists") ? J("{'playlists':[{'id':'a1','fuente':'Apple','temas':[['A','x']]}]}")
                                                                          : J("{'folders':[{'id':'@dj:1','name':'Uno'}]}");
        m_servicio.ruta(metodo, kBase + ruta, RespuestaFalsa::crudo(bueno));
        // Clears what the 500 left behind, so that the second opening goes out to the service
        // straight away.
        FrenoServidor::shared().reiniciar();
        QCOMPARE(abrir(item).size(), 1);
        QCOMPARE(m_servicio.recibidasEn(kBase + ruta).size(), 2);
    }

    void unFalloDelDirectorioNoSeRecuerda()
    {
        m_servicio.ruta(QStringLiteral("GET"), kBase + QStringLiteral("/vdj/folders"),
                        RespuestaFalsa::crudo(J("{'folders':[{'id':'@dj:1','name':'Uno'}]}")));
        m_comunidad.falla = true;
        m_arbol->comunidad.conectar(&m_comunidad);
        abrir(raiz(QStringLiteral("djs")));
        // The catalogue's folders did arrive, but half a list is not stored: it would hide the
        // directory's DJs on later openings.
        QVERIFY(!m_arbol->hijos().contains(QStringLiteral("djs")));
        m_comunidad.falla = false;
        QCOMPARE(ids(abrir(raiz(QStringLiteral("djs")))), prueba::textos({"dj:1"}));
        // One failed call and one good one: the failed opening was followed by a new ask of the
        // directory.
        QCOMPARE(m_comunidad.llamadasDirectorio, 2);
    }

    // Another member never sees the previous one's folders, nor a load begun before the sign-out.
    void laSalidaOlvidaLosHijos()
    {
        // The session has to be in place first, because the test is about leaving it.
        QTRY_VERIFY(m_b->cuenta.dentro());
        post(QStringLiteral("/app/favoritos"), J("{'favoritos':[{'id':'1','nombre':'Mío','filtro':{'a':'b'}}]}"));
        const ItemCarpeta fav = raiz(QStringLiteral("fav"));
        QCOMPARE(abrir(fav).size(), 1);

        RespuestaFalsa r = RespuestaFalsa::crudo(J("{'lista':[{'id':'es','nombre':'Español'}]}"));
        r.retener = true;
        m_servicio.ruta(QStringLiteral("POST"), kBase + QStringLiteral("/app/explorar"), r);
        // Left unfinished on purpose, so the sign-out meets one folder already stored, "fav", and
        // one still loading, "pool".
        QCoro::Task<> enCurso = m_arbol->cargarHijos(raiz(QStringLiteral("pool")));
        QTRY_COMPARE(m_servicio.retenidas(), 1);
        // Attached after both loads have begun, so it counts the changes that the sign-out causes
        // and not those of the earlier opening.
        QSignalSpy cambios(m_arbol.get(), &ArbolCompa::hijosChanged);
        m_b->cuenta.salir();
        QVERIFY(m_arbol->hijos().isEmpty());
        QVERIFY(m_arbol->cargando().isEmpty());
        // Emptying the children and the loading set is announced once, not once per folder.
        QCOMPARE(cambios.size(), 1);
        // The old answer arrives after the sign-out. The load still runs to its end, but its
        // result must be dropped, as the last check confirms.
        m_servicio.soltarRetenidas();
        QVERIFY(prueba::terminar(std::move(enCurso)));
        QVERIFY(m_arbol->hijos().isEmpty());
    }
};

VRLN_TEST_MAIN(TstArbolCompa)
#include "tst_arbolcompa.moc"
