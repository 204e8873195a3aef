/*
 * Decides which folders of a tree are shown for the user's choice. aplicar walks the tree once,
 * asking mostrada about each folder by the group that grupo gives its id, and splices in the extra
 * folders built by agregadas. Two further passes then drop separators left without content. Some
 * group names are looked up directly in the choice, while others steer the genre, video and
 * separator rules.
 */
#include "vdj/library/arbolvdj.h"

#include "app/idioma.h"

#include <array>
#include <utility>

namespace ArbolVDJ {

QString grupo(const QString& id)
{
    using Par = std::pair<const char*, const char*>;
    // Exact major ids are tried first because they also begin with "@sep", which the prefix table
    // would turn into minor separators.
    static constexpr std::array<Par, 3> mayores{Par{"@seppool", "sep+"}, Par{"@sepv", "sep+"}, Par{"@sepkar", "sep+"}};
    static constexpr std::array<Par, 7> exactos{Par{"@requests", "peticiones"}, Par{"@locker", "disco"},
                                                Par{"@fav", "megusta"},         Par{"@recent", "recientes"},
                                                Par{"@hot", "hot"},             Par{"@nuevos", "nuevos"},
                                                Par{"@karall", "karaoke"}};
    // In this order: "@sepfold:" before the general "@sep".
    static constexpr std::array<Par, 11> prefijos{
        Par{"@crate:", "playlists"}, Par{"@sepfold:", "sep-"}, Par{"@dj:", "djs"},     Par{"@share:", "comunidad"},
        Par{"@mes:", "meses"},       Par{"@pl:", "curadas"},   Par{"@vid:", "videos"}, Par{"@kar:", "karaoke"},
        Par{"@kargen:", "karaoke"},  Par{"@gtramo:", "tramo"}, Par{"@sep", "sep-"}};
    for (const auto& [clave, g] : mayores)
        if (id == QLatin1String(clave))
            return QString::fromLatin1(g);
    for (const auto& [clave, g] : exactos)
        if (id == QLatin1String(clave))
            return QString::fromLatin1(g);
    for (const auto& [prefijo, g] : prefijos)
        if (id.startsWith(QLatin1String(prefijo)))
            return QString::fromLatin1(g);
    // An unknown "@" id, such as the "@secnew:" and "@seced:" folders added below, gets the empty
    // group, which the pruning in aplicar treats as content.
    if (id.isEmpty() || id.startsWith(u'@'))
        return {};
    return QStringLiteral("gen");
}

namespace {

bool esSeparador(const QString& g)
{
    return g == QStringLiteral("sep+") || g == QStringLiteral("sep-");
}

// The new-music sections and the chosen stores, in the order the plugin puts them.
QList<CarpetaArbol> agregadas(const SeleccionVDJ& sel)
{
    QList<CarpetaArbol> e;
    if (sel.ve(QStringLiteral("lonuevo_latino")))
        e << CarpetaArbol{QStringLiteral("@secnew:latino"), L("🆕 Lo más nuevo · Latino"), 0, true};
    if (sel.ve(QStringLiteral("lonuevo_mundial")))
        e << CarpetaArbol{QStringLiteral("@secnew:mundial"), L("🆕 Lo más nuevo · Mundial"), 0, true};
    QList<CarpetaArbol> tiendas;
    for (const TiendaVDJ& t : sel.tiendas) {
        if (t.id.isEmpty())
            continue;
        if (t.sec == QStringLiteral("latino"))
            tiendas << CarpetaArbol{QStringLiteral("@seced:latino:") + t.id, L("🏷️ %@", t.nombre), 0, true};
        else if (t.sec == QStringLiteral("mundial"))
            tiendas << CarpetaArbol{QStringLiteral("@seced:mundial:") + t.id, L("🏷️ %@ · Mundial", t.nombre), 0, true};
    }
    // The heading goes in only when a store passed the checks above. Its id begins with "@sep", so
    // the pruning sees a minor separator.
    if (!tiendas.isEmpty())
        e << CarpetaArbol{QStringLiteral("@septiendas"), L("─────  🏷️ TIENDAS  ─────"), 0, true} << tiendas;
    return e;
}

// generoVisto carries the verdict on the last genre from call to call, so folders must come in
// tree order: a "tramo" follows the genre before it.
bool mostrada(const CarpetaArbol& f, const QString& g, const SeleccionVDJ& sel, bool& generoVisto)
{
    if (g.isEmpty() || esSeparador(g))
        return true;
    if (g == QStringLiteral("gen")) {
        generoVisto = sel.ve(QStringLiteral("generos")) && sel.generos.tiene(f.id);
        return generoVisto;
    }
    if (g == QStringLiteral("tramo"))
        return generoVisto;
    // The five characters cut off are the "@vid:" prefix.
    if (g == QStringLiteral("videos"))
        return sel.ve(QStringLiteral("videos")) && sel.generos_video.tiene(f.id.mid(5));
    return sel.ve(g);
}

} // namespace

QList<CarpetaArbol> aplicar(const QList<CarpetaArbol>& arbol, const SeleccionVDJ& sel)
{
    const QList<CarpetaArbol> e = agregadas(sel);
    QList<CarpetaArbol> lista;
    bool trasPool = false;
    bool puestas = false;
    bool generoVisto = true;
    const QString pool = QStringLiteral("@seppool");
    const QString hot = QStringLiteral("@hot");
    const QString nuevos = QStringLiteral("@nuevos");
    for (const CarpetaArbol& f : arbol) {
        const bool marca = trasPool || f.id == pool;
        // The extras go in once, whether or not the current folder is shown. With @seppool, @hot,
        // X they land before X; with @seppool, @hot, @nuevos they land right after @nuevos.
        // Without @seppool they are left out.
        if (trasPool && !puestas && f.id != hot && f.id != nuevos) {
            lista << e;
            puestas = true;
        }
        if (mostrada(f, grupo(f.id), sel, generoVisto))
            lista << f;
        if (marca && f.id == nuevos && !puestas) {
            lista << e;
            puestas = true;
        }
        trasPool = marca;
    }
    if (trasPool && !puestas)
        lista << e;

    // Each pruning looks ahead in its own input.
    QList<CarpetaArbol> sinMenores;
    for (qsizetype i = 0; i < lista.size(); ++i) {
        // Of two minor separators in a row followed by a folder, the first goes and the second
        // stays.
        if (grupo(lista.at(i).id) == QStringLiteral("sep-")
            && (i + 1 == lista.size() || esSeparador(grupo(lista.at(i + 1).id))))
            continue;
        sinMenores << lista.at(i);
    }
    QList<CarpetaArbol> resultado;
    for (qsizetype i = 0; i < sinMenores.size(); ++i) {
        // For @seppool, @sepv, @crate:1 the first is dropped, as another major separator follows
        // it, and @sepv stays.
        if (grupo(sinMenores.at(i).id) == QStringLiteral("sep+")) {
            qsizetype j = i + 1;
            while (j < sinMenores.size() && grupo(sinMenores.at(j).id) == QStringLiteral("sep-"))
                ++j;
            if (j == sinMenores.size() || grupo(sinMenores.at(j).id) == QStringLiteral("sep+"))
                continue;
        }
        resultado << sinMenores.at(i);
    }
    return resultado;
}

} // namespace ArbolVDJ
