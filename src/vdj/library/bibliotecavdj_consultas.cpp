#include "bibliotecavdj.h"

#include "vdj/library/esquemavdj.h"

#include <QFileInfo>
#include <QMutexLocker>
#include <QRegularExpression>

#include <algorithm>
#include <cmath>
#include <limits>

namespace {

const QString kColumnas = QLatin1String(EsquemaVDJ::columnas);
const QString kVisible = QStringLiteral("(p.existe IS NULL OR p.existe=1)");

const QString& nivel()
{
    static const QString n = Energia::sqlNivel(QStringLiteral("e.z"), QStringLiteral("p.bpm"));
    return n;
}

// What the full-text table keeps of a word: letters and digits (its marks it drops or cuts at).
bool letraODigito(char32_t c)
{
    switch (QChar::category(c)) {
    case QChar::Letter_Uppercase:
    case QChar::Letter_Lowercase:
    case QChar::Letter_Titlecase:
    case QChar::Letter_Modifier:
    case QChar::Letter_Other:
    case QChar::Number_DecimalDigit:
    case QChar::Number_Letter:
    case QChar::Number_Other:
        return true;
    default:
        return false;
    }
}

bool alfanumerico(char32_t c)
{
    switch (QChar::category(c)) {
    case QChar::Mark_NonSpacing:
    case QChar::Mark_SpacingCombining:
    case QChar::Mark_Enclosing:
        return true;
    default:
        return letraODigito(c);
    }
}

// The pieces of a text between characters that are not letters, marks or digits.
QStringList palabras(const QString& texto)
{
    QStringList r;
    QString actual;
    for (const char32_t c : texto.toUcs4()) {
        if (alfanumerico(c)) {
            actual += QStringView(QChar::fromUcs4(c));
        } else if (!actual.isEmpty()) {
            r << actual;
            actual.clear();
        }
    }
    if (!actual.isEmpty())
        r << actual;
    return r;
}

QString condicionFiltro(FiltroVDJ f)
{
    switch (f) {
    case FiltroVDJ::audio:
        return QStringLiteral("p.video=0 AND p.karaoke=0");
    case FiltroVDJ::video:
        return QStringLiteral("p.video=1 AND p.karaoke=0");
    case FiltroVDJ::karaoke:
        return QStringLiteral("p.karaoke=1");
    case FiltroVDJ::todo:
        break;
    }
    return {};
}

// The user's words are looked for in the words' column only: "a" typed must not find every audio
// track by its kind.
QString enTexto(const QString& m)
{
    return QStringLiteral("texto : (") + m + u')';
}

// The tracks with the user's words, for a search that picks the tipos itself. The tipos' column holds
// one-letter words only ("a", "v x"), which no word of two letters or more starts: such words need no
// column filter, and without it the full-text table need not read where each word stands. A word
// with marks, which the table drops or cuts a word at, keeps the filter.
QString soloPalabras(const QString& m)
{
    for (const QStringView pieza : QStringView(m).split(u' ')) {
        // Each piece is "xyz"*, of letters, marks and digits only (see consulta()).
        const QList<uint> letras = pieza.mid(1, pieza.size() - 3).toUcs4();
        if (letras.size() < 2 || !std::all_of(letras.begin(), letras.end(), letraODigito))
            return enTexto(m);
    }
    return m;
}

// Tracks of these tipos whose file is not known to be missing, without words.
QString deClases(const QStringList& clases)
{
    return QStringLiteral("clase : (") + clases.join(QStringLiteral(" OR ")) + QStringLiteral(") NOT clase : x");
}

// The order of each list; the id last, so equal keys always come in the same order.
QString ordenSQL(OrdenVDJ o, bool conEnergia)
{
    switch (o) {
    case OrdenVDJ::artista:
        return QStringLiteral("p.artista='' , p.artista COLLATE NOCASE, p.titulo COLLATE NOCASE, p.id");
    case OrdenVDJ::titulo:
        return QStringLiteral("p.titulo COLLATE NOCASE, p.artista COLLATE NOCASE, p.id");
    case OrdenVDJ::bpm:
        return QStringLiteral("p.bpm=0, p.bpm, p.artista COLLATE NOCASE, p.id");
    case OrdenVDJ::recientes:
        return QStringLiteral("p.agregada DESC, p.id");
    case OrdenVDJ::energia:
        break;
    }
    return conEnergia ? nivel() + QStringLiteral(" DESC, p.bpm DESC, p.artista COLLATE NOCASE, p.id")
                      : QStringLiteral("p.artista COLLATE NOCASE, p.id");
}

// The value of a summary's `clase` in Clases::de; 0 for a text it never holds.
int valorClase(QStringView clase)
{
    const QStringView tipo = clase.left(1);
    const int v = tipo == u"a" ? 1 : tipo == u"v" ? 2 : tipo == u"k" ? 4 : 0;
    if (v == 0 || (clase.size() != 1 && clase.mid(1) != u" x"))
        return 0;
    return clase.size() == 1 ? v : v | 8;
}

// The tipos of track of a list as bits of Clases::de.
quint8 mascara(const QStringList& clases)
{
    quint8 r = 0;
    for (const QString& c : clases)
        r |= quint8(valorClase(c));
    return r;
}

// How many characters the one word of a full-text match has, as the first letters typed; 0 for
// more than one word.
qsizetype largoPalabra(const QString& m)
{
    // A quoted piece and its star: "xyz"*
    if (m.size() < 4 || !m.startsWith(u'"') || !m.endsWith(QStringLiteral("\"*")) || m.count(u'"') != 2)
        return 0;
    return QStringView(m).mid(1, m.size() - 3).toUcs4().size();
}

// The first letters typed whose tracks are kept: a word start that finds a large part of the library
// costs the full-text table more than a kept set is read, and is typed again and again. At a million
// songs the full-text table took 4 to 5 ms for the tracks of a start of four or five letters found in
// one track of seventy, a whole list 11 ms at the 99th percentile; 7 ms with them kept.
constexpr qsizetype kLargoInicial = 5;
// Fewer tracks than this, the full-text table finds them about as quickly as a kept set is read.
constexpr qint64 kInicialMinima = 4096;
// The most the kept sets take together; past it, starts are looked for each time. A set takes a bit
// per track or 4 bytes per track found, the smaller: at a million songs, the starts of one to five
// letters found in 4096 tracks or more took 41 MB.
constexpr qint64 kMemoriaIniciales = 96 << 20;

// A bit per track id, set for the ids given.
std::vector<quint64> bits(const std::vector<qint64>& ids)
{
    std::vector<quint64> r;
    if (ids.empty())
        return r;
    r.assign(size_t(std::max<qint64>(*std::max_element(ids.begin(), ids.end()), 0) / 64 + 1), 0);
    for (const qint64 id : ids) {
        if (id >= 0)
            r[size_t(id / 64)] |= quint64(1) << (id % 64);
    }
    return r;
}

// About how many entries of an order are walked in the time the place of one match is looked up and
// compared: the walk reads the order in sequence, a sort reaches each match's place at random.
constexpr size_t kPasosPorPuesto = 16;

const QString kVentanas = QStringLiteral("p.bpm BETWEEN ? AND ? OR p.bpm BETWEEN ? AND ? OR p.bpm BETWEEN ? AND ?");

// Same tempo, double and half, in that order.
QList<ValorSQL> ventanas(double b, double t)
{
    return {b * (1 - t), b * (1 + t), 2 * b * (1 - t), 2 * b * (1 + t), 0.5 * b * (1 - t), 0.5 * b * (1 + t)};
}

} // namespace

QString BibliotecaVDJ::columnas() const
{
    return m_conEnergia ? kColumnas + QStringLiteral(", ") + nivel() : kColumnas;
}

QString BibliotecaVDJ::unionEnergia() const
{
    return m_conEnergia ? QStringLiteral(" LEFT JOIN energia e ON e.ruta=p.ruta") : QString();
}

PistaVDJ BibliotecaVDJ::pista(const Sentencia& s) const
{
    PistaVDJ p = EsquemaVDJ::pista(s);
    p.energia = m_conEnergia ? s.entero(11) : 0;
    return p;
}

QList<PistaVDJ> BibliotecaVDJ::pistasDe(const QString& sql, const QList<ValorSQL>& valores)
{
    QList<PistaVDJ> r;
    Uso u(*this);
    if (!u)
        return r;
    Sentencia s(u.db(), sql.toUtf8());
    s.enlazarTodos(valores);
    while (s.paso())
        r.append(pista(s));
    return r;
}

std::optional<QString> BibliotecaVDJ::consulta(const QString& texto)
{
    const QStringList piezas = palabras(texto.toLower());
    if (piezas.isEmpty())
        return std::nullopt;
    // Only letters, marks and digits are left, so a quoted piece is always one plain FTS5 string:
    // quotes, operators and column filters typed by the user never reach the query syntax.
    QStringList r;
    for (const QString& p : piezas)
        r << u'"' + p + QStringLiteral("\"*");
    return r.join(u' ');
}

QStringList BibliotecaVDJ::clases(FiltroVDJ filtro, bool sinKaraoke)
{
    QStringList r;
    switch (filtro) {
    case FiltroVDJ::todo:
        r = QStringList{QStringLiteral("a"), QStringLiteral("v"), QStringLiteral("k")};
        break;
    case FiltroVDJ::audio:
        r = QStringList{QStringLiteral("a")};
        break;
    case FiltroVDJ::video:
        r = QStringList{QStringLiteral("v")};
        break;
    case FiltroVDJ::karaoke:
        r = QStringList{QStringLiteral("k")};
        break;
    }
    if (sinKaraoke)
        r.removeAll(QStringLiteral("k"));
    return r;
}

std::optional<QString> BibliotecaVDJ::coincidencia(const QString& texto, FiltroVDJ filtro, bool sinKaraoke)
{
    const auto m = consulta(texto);
    const QStringList clases = BibliotecaVDJ::clases(filtro, sinKaraoke);
    if (clases.isEmpty())
        return std::nullopt;
    if (!m)
        return deClases(clases);
    // Audio is most of a library: a list with it excludes the other tipos rather than naming it.
    if (clases.contains(QStringLiteral("a"))) {
        QStringList fuera{QStringLiteral("x")};
        for (const QString& c : {QStringLiteral("v"), QStringLiteral("k")}) {
            if (!clases.contains(c))
                fuera << c;
        }
        return enTexto(*m) + QStringLiteral(" NOT clase : (") + fuera.join(QStringLiteral(" OR ")) + u')';
    }
    return enTexto(*m) + QStringLiteral(" AND ") + deClases(clases);
}

QByteArray BibliotecaVDJ::sqlCoincidencias()
{
    return "SELECT rowid FROM buscar WHERE buscar MATCH ?";
}

QByteArray BibliotecaVDJ::sqlPistas() const
{
    // One statement for all the tracks shown reads them in half the time of one lookup each; the
    // list drives the join, so no index of its ids is built first. The file's presence, the id and
    // the place in the list last: a list without words checks the one, and places by the others.
    return (QStringLiteral("SELECT ") + columnas()
            + QStringLiteral(", p.existe, p.id, j.key FROM json_each(?) j CROSS JOIN pistas p ON p.id=j.value")
            + unionEnergia())
        .toUtf8();
}

QByteArray BibliotecaVDJ::listaJson(const std::vector<qint64>& ids, size_t desde, size_t hasta)
{
    QByteArray r = "[";
    for (size_t i = desde; i < hasta; ++i) {
        if (i > desde)
            r += ',';
        r += QByteArray::number(ids[i]);
    }
    return r + ']';
}

std::shared_ptr<const BibliotecaVDJ::Orden> BibliotecaVDJ::orden(BaseSQL& db, OrdenVDJ o)
{
    // The energy order without the energy table is by artist alone.
    const size_t i = static_cast<size_t>(o);
    const quint64 generacion = m_generacion;
    QMutexLocker l(&m_cerrojoOrdenes);
    std::shared_ptr<const Orden>& hecho = m_ordenes.at(i);
    if (hecho && hecho->generacion == generacion)
        return hecho;
    auto nuevo = std::make_shared<Orden>();
    nuevo->generacion = generacion;
    const auto mayor = db.valor("SELECT coalesce(max(id), 0) FROM pistas");
    if (!mayor)
        return nullptr;
    nuevo->puesto.assign(size_t(mayor->toLongLong()) + 1, std::numeric_limits<quint32>::max());
    Sentencia s(db, (QStringLiteral("SELECT p.id FROM pistas p ORDER BY ") + ordenSQL(o, false)).toUtf8());
    while (s.paso()) {
        const qint64 id = s.entero(0);
        if (id < 0 || size_t(id) >= nuevo->puesto.size())
            continue;
        nuevo->puesto[size_t(id)] = quint32(nuevo->ids.size());
        nuevo->ids.push_back(id);
    }
    if (s.fallo())
        return nullptr;
    hecho = std::move(nuevo);
    return hecho;
}

std::shared_ptr<const BibliotecaVDJ::Clases> BibliotecaVDJ::clasesVigentes(BaseSQL& db)
{
    const quint64 generacion = m_generacion;
    const quint64 revision = m_revision;
    QMutexLocker l(&m_cerrojoClases);
    if (m_clases && m_clases->generacion == generacion && m_clases->revision == revision) {
        // Another program's check of the files changes the tipos too: the summary counts them.
        std::array<qint64, 16> resumen{};
        Sentencia s(db, "SELECT clase, n FROM resumen");
        while (s.paso()) {
            const int v = valorClase(s.texto(0));
            if (v == 0 && s.entero(1) != 0)
                return nullptr;
            resumen[size_t(v)] += s.entero(1);
        }
        resumen[0] = m_clases->cuentas[0];
        if (!s.fallo() && resumen == m_clases->cuentas)
            return m_clases;
    }
    // While files are checked the tipos change batch after batch: gathering them after each would
    // cost more than the searches save.
    if (m_revisando > 0)
        return nullptr;
    const auto mayor = db.valor("SELECT coalesce(max(id), 0) FROM pistas");
    if (!mayor)
        return nullptr;
    auto nuevas = std::make_shared<Clases>();
    nuevas->generacion = generacion;
    nuevas->revision = revision;
    nuevas->de.assign(size_t(mayor->toLongLong()) + 1, 0);
    // The same tipos the triggers give the full-text table.
    Sentencia s(db, "SELECT id, CASE WHEN karaoke=1 THEN 4 WHEN video=1 THEN 2 ELSE 1 END + "
                    "CASE WHEN existe=0 THEN 8 ELSE 0 END FROM pistas");
    while (s.paso()) {
        const qint64 id = s.entero(0);
        const auto v = quint8(s.entero(1));
        if (id < 0 || size_t(id) >= nuevas->de.size())
            return nullptr;
        nuevas->de[size_t(id)] = v;
        ++nuevas->cuentas[v & 15];
    }
    if (s.fallo())
        return nullptr;
    for (size_t tipos = 1; tipos < nuevas->presentes.size(); ++tipos) {
        std::vector<quint64>& bits = nuevas->presentes[tipos];
        bits.assign(nuevas->de.size() / 64 + 1, 0);
        for (size_t id = 0; id < nuevas->de.size(); ++id) {
            const quint8 v = nuevas->de[id];
            if ((v & 8) == 0 && (v & tipos) != 0)
                bits[id / 64] |= quint64(1) << (id % 64);
        }
    }
    m_clases = std::move(nuevas);
    return m_clases;
}

BibliotecaVDJ::Coincidencias BibliotecaVDJ::coincidenciasTexto(BaseSQL& db, const QString& m)
{
    const qsizetype largo = largoPalabra(m);
    const bool inicial = largo >= 1 && largo <= kLargoInicial;
    const quint64 generacion = m_generacion;
    std::optional<QMutexLocker<QMutex>> l;
    if (inicial) {
        l.emplace(&m_cerrojoIniciales);
        if (m_generacionIniciales != generacion) {
            m_iniciales.clear();
            m_memoriaIniciales = 0;
            m_generacionIniciales = generacion;
        }
        if (const auto it = m_iniciales.constFind(m); it != m_iniciales.cend()) {
            if (!(*it)->bits.empty())
                return Coincidencias{*it, {}};
            return Coincidencias{nullptr, std::vector<qint64>((*it)->ids.begin(), (*it)->ids.end())};
        }
    }
    Coincidencias r;
    Sentencia s(db, sqlCoincidencias());
    s.con(soloPalabras(m));
    while (s.paso())
        r.ids.push_back(s.entero(0));
    if (!inicial || s.fallo() || qint64(r.ids.size()) < kInicialMinima)
        return r;
    const qint64 mayor = *std::max_element(r.ids.begin(), r.ids.end());
    auto guardada = std::make_shared<Inicial>();
    const bool densa = qint64(r.ids.size()) * 32 >= mayor;
    if (!densa && mayor > std::numeric_limits<quint32>::max())
        return r;
    const qint64 bytes = densa ? mayor / 8 : qint64(r.ids.size()) * 4;
    if (m_memoriaIniciales + bytes > kMemoriaIniciales)
        return r;
    m_memoriaIniciales += bytes;
    if (!densa) {
        guardada->ids.assign(r.ids.begin(), r.ids.end());
        m_iniciales.insert(m, guardada);
        return r;
    }
    guardada->bits = ::bits(r.ids);
    m_iniciales.insert(m, guardada);
    return Coincidencias{std::move(guardada), {}};
}

void BibliotecaVDJ::prepararIniciales(BaseSQL& db)
{
    // The first characters of the words of a good part of the library; the rest are found quickly
    // as they are typed.
    if (!db.ejecutar("CREATE VIRTUAL TABLE IF NOT EXISTS temp.vocabulario USING fts5vocab(main, buscar, row)"))
        return;
    // The words come in order, so the words of one start are together: one pass sums each start's
    // tracks at every length. A track counts once per word, so this overestimates: the sets too
    // small are not kept.
    std::array<QStringList, kLargoInicial + 1> comienzos;
    std::array<QString, kLargoInicial + 1> actual;
    std::array<qint64, kLargoInicial + 1> suma{};
    const auto cerrar = [&](qsizetype largo) {
        if (suma[size_t(largo)] >= kInicialMinima)
            comienzos[size_t(largo)] << actual[size_t(largo)];
        suma[size_t(largo)] = 0;
    };
    Sentencia s(db, "SELECT term, doc FROM temp.vocabulario");
    while (s.paso()) {
        const QString termino = s.texto(0);
        const qint64 doc = s.entero(1);
        qsizetype fin = 0;
        for (qsizetype largo = 1; largo <= kLargoInicial && fin < termino.size(); ++largo) {
            fin += termino.at(fin).isHighSurrogate() && fin + 1 < termino.size() ? 2 : 1;
            const QStringView comienzo = QStringView(termino).left(fin);
            if (comienzo != actual[size_t(largo)]) {
                cerrar(largo);
                actual[size_t(largo)] = comienzo.toString();
            }
            suma[size_t(largo)] += doc;
        }
    }
    if (s.fallo())
        return;
    for (qsizetype largo = 1; largo <= kLargoInicial; ++largo) {
        cerrar(largo);
        // The shortest first: they cost the full-text table the most.
        for (const QString& comienzo : std::as_const(comienzos[size_t(largo)])) {
            if (const auto m = consulta(comienzo); m && largoPalabra(*m) == largo)
                coincidenciasTexto(db, *m);
        }
    }
}

void BibliotecaVDJ::prepararOrden(OrdenVDJ o)
{
    Uso u(*this);
    if (!u)
        return;
    orden(u.db(), o);
    clasesVigentes(u.db());
    prepararIniciales(u.db());
}

BibliotecaVDJ::Resultado BibliotecaVDJ::buscar(const QString& texto, FiltroVDJ filtro, OrdenVDJ orden, int limite,
                                               bool sinKaraoke, std::optional<std::pair<int, int>> energia,
                                               std::optional<std::pair<double, double>> bpm, const QStringList& keys)
{
    const auto m = consulta(texto);
    const bool conEnergia = m_conEnergia;
    Uso u(*this);
    if (!u)
        return {};
    // Ranges and keys of the set builder, and the energy level, are worked out by SQL per track.
    if ((energia && conEnergia) || bpm || !keys.isEmpty() || (orden == OrdenVDJ::energia && conEnergia))
        return buscarSQL(u.db(), m, filtro, orden, limite, sinKaraoke, energia, bpm, keys);
    const QStringList clases = BibliotecaVDJ::clases(filtro, sinKaraoke);
    if (clases.isEmpty())
        return {};
    const auto lista = this->orden(u.db(), orden);
    if (!lista)
        return buscarSQL(u.db(), m, filtro, orden, limite, sinKaraoke, energia, bpm, keys);
    // Kinds kept for the same tracks as the order, or none.
    auto tipos = clasesVigentes(u.db());
    if (tipos && tipos->generacion != lista->generacion)
        tipos.reset();
    const quint8 mascara = ::mascara(clases);
    const std::vector<quint64>* presentes = tipos ? &tipos->presentes.at(mascara & 7) : nullptr;
    const auto cabe = [presentes](qint64 id) {
        return id >= 0 && size_t(id / 64) < presentes->size() && ((*presentes)[size_t(id / 64)] >> (id % 64) & 1) != 0;
    };

    Resultado r;
    Sentencia filas(u.db(), sqlPistas());
    const int existe = conEnergia ? 12 : 11;
    // The tracks of ids[desde, hasta) that fit the list, in that order.
    const auto leer = [&](const std::vector<qint64>& ids, size_t desde, size_t hasta) {
        std::vector<std::optional<PistaVDJ>> leidas(hasta - desde);
        filas.reiniciar();
        filas.con(QString::fromLatin1(listaJson(ids, desde, hasta)));
        while (filas.paso()) {
            const bool visible = filas.nulo(existe) || filas.entero(existe) == 1;
            const int clase = filas.entero(9) == 1 ? 4 : filas.entero(8) == 1 ? 2 : 1;
            const qint64 i = filas.entero(existe + 2);
            if (visible && (mascara & clase) != 0 && i >= 0 && size_t(i) < leidas.size())
                leidas[size_t(i)] = pista(filas);
        }
        r.pistas.reserve(r.pistas.size() + qsizetype(leidas.size()));
        for (std::optional<PistaVDJ>& p : leidas) {
            if (p)
                r.pistas.append(std::move(*p));
        }
    };
    const auto puesto = [&lista](qint64 id) {
        return id >= 0 && size_t(id) < lista->puesto.size() ? lista->puesto[size_t(id)]
                                                           : std::numeric_limits<quint32>::max();
    };
    const auto quiere = [limite](size_t total) { return limite < 0 ? total : std::min(total, size_t(limite)); };
    // The first `cuantas` tracks in order that `elegida` keeps: walking the order finds them without
    // sorting every match. Tracks the order does not know (none while it is current) go last, by id.
    const auto enOrden = [&](size_t cuantas, size_t hastaId, const auto& elegida) {
        std::vector<qint64> ids;
        for (size_t i = 0; i < lista->ids.size() && ids.size() < cuantas; ++i) {
            if (elegida(lista->ids[i]))
                ids.push_back(lista->ids[i]);
        }
        qint64 conocidas = 0;
        for (size_t v = 1; v < tipos->cuentas.size(); ++v)
            conocidas += tipos->cuentas[v];
        // Every track is in the order: none is left to look for.
        if (qint64(lista->ids.size()) >= conocidas)
            hastaId = 0;
        for (size_t id = 0; id < hastaId && ids.size() < cuantas; ++id) {
            if (puesto(qint64(id)) == std::numeric_limits<quint32>::max() && elegida(qint64(id)))
                ids.push_back(qint64(id));
        }
        if (!ids.empty())
            leer(ids, 0, ids.size());
    };
    std::vector<qint64> ids;
    const auto coincidencias = [&](const QString& expresion) {
        Sentencia s(u.db(), sqlCoincidencias());
        s.con(expresion);
        while (s.paso())
            ids.push_back(s.entero(0));
    };
    if (m && tipos) {
        // The words alone in the full-text table; the tipos from memory.
        Coincidencias c = coincidenciasTexto(u.db(), *m);
        // Many matches come in order sooner by walking the order to the last one shown than by
        // sorting them all.
        std::vector<quint64> propios;
        const size_t muchas = c.ids.size();
        if (!c.inicial && muchas > 0 && quiere(muchas) * lista->ids.size() / muchas < muchas * kPasosPorPuesto)
            propios = ::bits(c.ids);
        if (c.inicial || !propios.empty()) {
            const std::vector<quint64>& bits = c.inicial ? c.inicial->bits : propios;
            const size_t hasta = std::min(bits.size() * 64, tipos->de.size());
            for (size_t w = 0; w < std::min(bits.size(), presentes->size()); ++w)
                r.total += __builtin_popcountll(bits[w] & (*presentes)[w]);
            const auto elegida = [&bits, &cabe](qint64 id) {
                return size_t(id / 64) < bits.size() && (bits[size_t(id / 64)] >> (id % 64) & 1) != 0 && cabe(id);
            };
            enOrden(quiere(size_t(r.total)), hasta, elegida);
            return r;
        }
        ids = std::move(c.ids);
        ids.erase(std::remove_if(ids.begin(), ids.end(), [&cabe](qint64 id) { return !cabe(id); }), ids.end());
        r.total = qint64(ids.size());
    } else if (m) {
        coincidencias(*coincidencia(texto, filtro, sinKaraoke));
        r.total = qint64(ids.size());
    } else {
        // The count comes from the summary; only the tracks shown are looked for.
        Sentencia cuenta(u.db(), "SELECT coalesce(sum(n), 0) FROM resumen WHERE clase IN (?, ?, ?)");
        cuenta.enlazarTodos({clases.value(0), clases.value(1), clases.value(2)});
        if (cuenta.paso())
            r.total = cuenta.entero(0);
        // Most of the library fits: the first tracks in order are nearly all shown, so they are read
        // in order, as many at a time as should hold the ones still wanted, and checked.
        if (r.total * 3 >= qint64(lista->ids.size())) {
            const qsizetype quiere = limite < 0 ? r.total : std::min<qint64>(limite, r.total);
            const double cabe = double(r.total) / double(std::max<size_t>(lista->ids.size(), 1));
            size_t desde = 0;
            while (r.pistas.size() < quiere && desde < lista->ids.size()) {
                const qsizetype faltan = quiere - r.pistas.size();
                const size_t hasta = std::min(lista->ids.size(), desde + size_t(double(faltan) / cabe) + 16);
                leer(lista->ids, desde, hasta);
                desde = hasta;
            }
            if (r.pistas.size() > quiere)
                r.pistas.resize(quiere);
            return r;
        }
        if (tipos) {
            enOrden(quiere(size_t(r.total)), tipos->de.size(), cabe);
            return r;
        }
        coincidencias(*coincidencia(texto, filtro, sinKaraoke));
    }
    // Only the tracks shown are put in order and read.
    const size_t mostradas = quiere(ids.size());
    std::partial_sort(ids.begin(), ids.begin() + qsizetype(mostradas), ids.end(),
                      [&puesto](qint64 a, qint64 b) { return std::pair(puesto(a), a) < std::pair(puesto(b), b); });
    if (mostradas > 0)
        leer(ids, 0, mostradas);
    return r;
}

BibliotecaVDJ::Resultado BibliotecaVDJ::buscarSQL(BaseSQL& db, const std::optional<QString>& m, FiltroVDJ filtro,
                                                  OrdenVDJ orden, int limite, bool sinKaraoke,
                                                  std::optional<std::pair<int, int>> energia,
                                                  std::optional<std::pair<double, double>> bpm,
                                                  const QStringList& keys)
{
    const bool conEnergia = m_conEnergia;
    QStringList condiciones;
    QList<ValorSQL> valores;
    if (m) {
        condiciones << QStringLiteral("buscar MATCH ?");
        valores << enTexto(*m);
    }
    condiciones << kVisible;
    const bool rangoEnergia = energia && conEnergia;
    if (rangoEnergia) {
        condiciones << nivel() + QStringLiteral(" BETWEEN ? AND ?");
        valores << qint64(energia->first) << qint64(energia->second);
    }
    if (bpm) {
        condiciones << QStringLiteral("p.bpm BETWEEN ? AND ?");
        valores << bpm->first << bpm->second;
    }
    if (!keys.isEmpty()) {
        QStringList marcas;
        for (const QString& k : keys) {
            marcas << QStringLiteral("?");
            valores << k;
        }
        condiciones << QStringLiteral("p.tono IN (") + marcas.join(u',') + u')';
    }
    if (const QString f = condicionFiltro(filtro); !f.isEmpty())
        condiciones << f;
    if (sinKaraoke)
        condiciones << QStringLiteral("p.karaoke=0");

    const QString fuente = m ? QStringLiteral("buscar JOIN pistas p ON p.id=buscar.rowid") : QStringLiteral("pistas p");
    const QString donde = QStringLiteral(" WHERE ") + condiciones.join(QStringLiteral(" AND "));
    const QString lista = QStringLiteral("SELECT ") + columnas() + QStringLiteral(" FROM ") + fuente + unionEnergia()
        + donde + QStringLiteral(" ORDER BY ") + ordenSQL(orden, conEnergia) + QStringLiteral(" LIMIT ?");
    const QString cuenta = QStringLiteral("SELECT count(*) FROM ") + fuente
        + (rangoEnergia ? QStringLiteral(" LEFT JOIN energia e ON e.ruta=p.ruta") : QString()) + donde;

    Resultado r;
    {
        Sentencia s(db, lista.toUtf8());
        s.enlazarTodos(valores);
        s.enlazar(static_cast<int>(valores.size()) + 1, qint64(limite));
        while (s.paso())
            r.pistas.append(pista(s));
    }
    Sentencia c(db, cuenta.toUtf8());
    c.enlazarTodos(valores);
    if (c.paso())
        r.total = c.entero(0);
    return r;
}

QList<PistaVDJ> BibliotecaVDJ::compatibles(double bpm, double tol, int limite)
{
    if (!(bpm > 0))
        return {};
    if (!(tol >= 0.01))
        tol = 0.01;
    tol = std::min(tol, 0.2);
    const QString sql = QStringLiteral("SELECT ") + columnas() + QStringLiteral(" FROM pistas p") + unionEnergia()
        + QStringLiteral(" WHERE (p.existe IS NULL OR p.existe=1) AND p.karaoke=0 AND p.tono<>'' AND p.bpm>0 AND "
                         "(p.duracion IS NULL OR p.duracion=0 OR p.duracion>=60) AND (")
        + kVentanas + QStringLiteral(") LIMIT ?");
    return pistasDe(sql, ventanas(bpm, tol) << qint64(std::clamp(limite, 1, 5000)));
}

QList<PistaVDJ> BibliotecaVDJ::mezclables(double bpm, double tol, int limite)
{
    QString sql = QStringLiteral("SELECT ") + columnas() + QStringLiteral(" FROM pistas p") + unionEnergia()
        + QStringLiteral(" WHERE (p.existe IS NULL OR p.existe=1) AND p.karaoke=0 AND p.bpm>0 AND "
                         "(p.duracion IS NULL OR p.duracion=0 OR p.duracion>=60)");
    QList<ValorSQL> valores;
    if (bpm > 0) {
        sql += QStringLiteral(" AND (") + kVentanas + u')';
        valores = ventanas(bpm, tol);
    }
    sql += QStringLiteral(" ORDER BY p.agregada DESC LIMIT ?");
    return pistasDe(sql, valores << qint64(std::clamp(limite, 1, 8000)));
}

std::optional<QList<QStringList>> BibliotecaVDJ::karaokesPublico(int limite)
{
    QList<QStringList> r;
    Uso u(*this);
    if (!u)
        return std::nullopt;
    Sentencia s(u.db(), "SELECT DISTINCT titulo, artista FROM pistas WHERE karaoke=1 AND (existe IS NULL OR existe=1) "
                       "AND titulo<>'' ORDER BY artista COLLATE NOCASE, titulo COLLATE NOCASE LIMIT ?");
    s.con(qint64(limite));
    while (s.paso())
        r.append(QStringList{s.texto(0), s.texto(1)});
    if (s.fallo())
        return std::nullopt;
    return r;
}

QHash<QString, PistaVDJ> BibliotecaVDJ::pistas(const QStringList& rutas)
{
    QHash<QString, PistaVDJ> r;
    const QString sql = QStringLiteral("SELECT ") + columnas() + QStringLiteral(" FROM pistas p") + unionEnergia()
        + QStringLiteral(" WHERE p.ruta=?");
    Uso u(*this);
    if (!u)
        return r;
    Sentencia s(u.db(), sql.toUtf8());
    for (const QString& ruta : rutas) {
        s.reiniciar();
        s.con(ruta);
        if (s.paso())
            r.insert(ruta, pista(s));
    }
    return r;
}

// --- Best match for a requested song -------------------------------------------------------------

QString BibliotecaVDJ::limpio(const QString& texto)
{
    static const QRegularExpression partes(QStringLiteral("\\([^)]*\\)|\\[[^\\]]*\\]"));
    static const QRegularExpression feat(QStringLiteral("\\b(feat|ft|featuring)\\b\\.?.*$"),
                                         QRegularExpression::UseUnicodePropertiesOption);
    // Case and diacritics folded: decomposed, marks dropped, lower case.
    QString plegado;
    for (const char32_t c : texto.normalized(QString::NormalizationForm_D).toUcs4()) {
        const auto cat = QChar::category(c);
        if (cat == QChar::Mark_NonSpacing || cat == QChar::Mark_Enclosing)
            continue;
        plegado += QStringView(QChar::fromUcs4(c));
    }
    QString t = plegado.toCaseFolded().toLower();
    t.replace(partes, QStringLiteral(" "));
    const auto m = feat.match(t);
    if (m.hasMatch())
        t.truncate(m.capturedStart());
    return palabras(t).join(u' ');
}

std::optional<PistaVDJ> BibliotecaVDJ::mejorPara(const QString& titulo, const QString& artista, bool karaoke,
                                                 bool video)
{
    const QString t = limpio(titulo);
    if (t.isEmpty())
        return std::nullopt;
    static const QRegularExpression separadores(QStringLiteral("[,&/]"));
    const QString a = limpio(artista.split(separadores).value(0));
    const auto m = consulta(a.isEmpty() ? t : t + u' ' + a);
    if (!m)
        return std::nullopt;
    const QString sql = QStringLiteral("SELECT ") + columnas()
        + QStringLiteral(" FROM buscar JOIN pistas p ON p.id=buscar.rowid") + unionEnergia()
        + QStringLiteral(" WHERE buscar MATCH ? AND (p.existe IS NULL OR p.existe=1) AND p.karaoke=? LIMIT 60");
    const QList<PistaVDJ> candidatos = pistasDe(sql, {enTexto(*m), qint64(karaoke ? 1 : 0)});

    static const QRegularExpression edicion(
        QStringLiteral("intro|acapel|a capel|percapel|transition|mashup|segway|outro|dj tool|redrum"),
        QRegularExpression::CaseInsensitiveOption);
    static const QRegularExpression pideEdicion(QStringLiteral("intro|acapel|mashup|transition"),
                                                QRegularExpression::CaseInsensitiveOption);
    const bool pide = pideEdicion.match(titulo).hasMatch();
    const qsizetype largoT = t.toUcs4().size();
    std::optional<PistaVDJ> mejor;
    qint64 mejorPuntos = 0;
    for (const PistaVDJ& c : candidatos) {
        if (!QFileInfo::exists(c.ruta))
            continue;
        const QString p = limpio(c.titulo);
        qint64 puntos = 0;
        if (p == t)
            puntos = 60;
        else if (p.startsWith(t) || t.startsWith(p))
            puntos = 30;
        else if (p.contains(t))
            puntos = 15;
        else
            // Found through another field alone (the genre, the path): not the song asked for,
            // with or without an artist.
            continue;
        if (!a.isEmpty() && limpio(c.artista).contains(a))
            puntos += 25;
        if (c.video == video)
            puntos += 8;
        puntos -= std::min<qint64>(20, std::abs(p.toUcs4().size() - largoT) / 3);
        const qint64 extra = c.titulo.toUcs4().size() - titulo.toUcs4().size();
        if (extra > 0)
            puntos -= std::min<qint64>(15, extra / 4);
        if (edicion.match(c.titulo).hasMatch() && !pide)
            puntos -= 25;
        if (!mejor || puntos > mejorPuntos) {
            mejor = c;
            mejorPuntos = puntos;
        }
    }
    return mejor;
}
