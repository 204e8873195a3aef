/*
 * Keeps the state of the companion's central list and answers the clicks and drags on its rows.
 * State is written through private setters whose signals drive the view. Clicks combine one
 * selected row with a set of marked ids, and highlighting and dragging read both. Loads share a
 * counter and a cut object: superar() raises the first and fires the second, and a running load
 * compares its own number with the counter before it publishes. Signing out cancels the running
 * load before anything is cleared.
 */
#include "companion/navegador/listacompa.h"

#include "app/cuenta.h"
#include "app/idioma.h"
#include "app/producto.h"
#include "base/programa.h"
#include "catalogue/normalizartitulo.h"
#include "catalogue/zenobra.h"
#include "console/arrastrecompa.h"

#include <QHashFunctions>
#include <QMimeData>

#include <algorithm>

size_t qHash(const FilaDato& fila, size_t semilla)
{
    // Whether there is a track goes into the hash as well as its contents, and the number of
    // versions goes in ahead of the versions.
    size_t h = qHashMulti(semilla, fila.id, fila.tema.has_value());
    if (fila.tema)
        h = qHash(*fila.tema, h);
    h = qHashMulti(h, fila.titulo, fila.artista, fila.versiones.size());
    for (const Tema& v : fila.versiones)
        h = qHash(v, h);
    return h;
}

ListaCompa& ListaCompa::shared()
{
    return Programa::de<ListaCompa>();
}

ListaCompa::ListaCompa(Catalogo& catalogo, ArrastreCompa& arrastre, Preferencias& preferencias, Vecinos& vecinos,
                       Cuenta& cuenta, QObject* parent)
    : QObject(parent), m_catalogo(catalogo), m_arrastre(arrastre), m_pref(preferencias),
      m_vecinos(vecinos), m_ostrial(Producto::esOstrial()), m_pista(L("Usa la barra de búsqueda para buscar"))
{
    // The signal also comes at sign-in, which must leave the list alone. With `this` as context
    // the connection ends with the list.
    connect(&cuenta, &Cuenta::dentroChanged, this, [this, &cuenta] {
        if (!cuenta.dentro())
            olvidar();
    });
}

ListaCompa::~ListaCompa()
{
    // A running search holds its own share of the cut, so the call reaches it although the list is
    // going away.
    if (m_corte)
        m_corte->cortar();
}

std::optional<RefCompat> ListaCompa::refCompat() const
{
    // The leading :: picks the free function; the plain name would find this member, which takes
    // no argument.
    return ::refCompat(m_vecinos.estadoVDJ());
}

// --- Setters: each tells only a change --------------------------------------------------------------

#define VRLN_PONER(nombre, tipo, campo, senal) \
    void ListaCompa::nombre(const tipo& v)      \
    {                                           \
        if (campo == v)                         \
            return;                             \
        campo = v;                              \
        Q_EMIT senal();                         \
    }
// The field is stored before the signal goes out, so a handler that reads the getter sees the new
// value.
VRLN_PONER(setFilas, QList<FilaDato>, m_filas, filasChanged)
VRLN_PONER(setPista, QString, m_pista, pistaChanged)
VRLN_PONER(setSeleccion, std::optional<FilaDato>, m_seleccion, seleccionChanged)
VRLN_PONER(setMarcadas, QSet<QString>, m_marcadas, marcadasChanged)
VRLN_PONER(setTotal, std::optional<qint64>, m_total, totalChanged)
VRLN_PONER(setTituloDJ, std::optional<QString>, m_tituloDJ, tituloDJChanged)
VRLN_PONER(setCompat, std::optional<RefCompat>, m_compat, compatChanged)
VRLN_PONER(setSugerido, std::optional<QString>, m_sugerido, sugeridoChanged)
#undef VRLN_PONER

void ListaCompa::setCargando(bool v)
{
    if (m_cargando == v)
        return;
    m_cargando = v;
    Q_EMIT cargandoChanged();
}

void ListaCompa::setBuscandoMas(bool v)
{
    if (m_buscandoMas == v)
        return;
    m_buscandoMas = v;
    Q_EMIT buscandoMasChanged();
}

void ListaCompa::setCompatEnergia(qint64 v)
{
    if (m_compatEnergia == v)
        return;
    m_compatEnergia = v;
    Q_EMIT compatEnergiaChanged();
}

void ListaCompa::setPlaylist(const std::optional<PlaylistVireluna>& v)
{
    // Playlists compare by id: a new version of the same one is still news.
    const bool igual = m_playlist.has_value() == v.has_value()
                       && (!v || (m_playlist->id == v->id && m_playlist->titulo == v->titulo && m_playlist->temas == v->temas
                                  && m_playlist->color == v->color && m_playlist->fuente == v->fuente));
    // Stored even when the compared fields match, so the rest of the record is the newest too. The
    // comparison has to come first, while the old value is still there.
    m_playlist = v;
    if (!igual)
        Q_EMIT playlistChanged();
}

// --- Rows ----------------------------------------------------------------------------------------

QList<FilaDato> ListaCompa::de(const QList<Tema>& temas)
{
    QList<FilaDato> r;
    r.reserve(temas.size());
    for (const Tema& t : temas)
        r << FilaDato::de(t);
    return r;
}

QList<FilaDato> ListaCompa::filtrar(const QList<FilaDato>& filas, const QString& q)
{
    if (q.isEmpty())
        return filas;
    const QString buscado = normalizarTitulo(q);
    QList<FilaDato> r;
    // A query that folds to nothing matches no row. Without this exit contains() would be true for
    // every row, since any text contains the empty string.
    if (buscado.isEmpty())
        return r;
    for (const FilaDato& f : filas) {
        // The fields are joined with spaces so that one query can run from title into artist:
        // title "Uno" by "Dos" gives "Uno Dos ". The order is fixed, so "Dos Uno" does not match
        // it.
        const QString texto = f.titulo + u' ' + f.artista + u' ' + (f.tema ? f.tema->version : QString());
        if (normalizarTitulo(texto).contains(buscado))
            r << f;
    }
    return r;
}

void ListaCompa::tocarFila(const FilaDato& f, Qt::KeyboardModifiers modificadores)
{
    if (modificadores.testFlag(Qt::ShiftModifier) && m_seleccion) {
        const auto indice = [this](const QString& id) -> qsizetype {
            const auto it = std::find_if(m_filas.cbegin(), m_filas.cend(), [&id](const FilaDato& x) { return x.id == id; });
            return it == m_filas.cend() ? -1 : it - m_filas.cbegin();
        };
        const qsizetype i = indice(m_seleccion->id);
        const qsizetype j = indice(f.id);
        // The range runs from the selected row to the clicked one in either direction: selection
        // at 5 and click at 2 mark rows 2 to 5. The selection stays put as the anchor for the next
        // Shift click. If either row is no longer listed, the click goes on as if Shift were not
        // held.
        if (i >= 0 && j >= 0) {
            QSet<QString> rango;
            for (qsizetype k = std::min(i, j); k <= std::max(i, j); ++k)
                rango.insert(m_filas.at(k).id);
            setMarcadas(rango);
            return;
        }
    }
    if (modificadores.testFlag(Qt::ControlModifier)) {
        QSet<QString> m = m_marcadas;
        // The first Ctrl click brings the selected row into the marks: with A selected, a click on
        // B marks A and B. A click on A itself adds and removes it, leaving no marks and A
        // selected.
        if (m.isEmpty() && m_seleccion)
            m.insert(m_seleccion->id);
        if (m.contains(f.id))
            m.remove(f.id);
        else
            m.insert(f.id);
        setMarcadas(m);
        setSeleccion(f);
        return;
    }
    setMarcadas({});
    setSeleccion(f);
}

void ListaCompa::elegirVersion(const Tema& t)
{
    setSeleccion(FilaDato::de(t));
}

bool ListaCompa::marcada(const FilaDato& f) const
{
    // Once there are marks they alone decide; the selected row counts only while the set is empty.
    if (!m_marcadas.isEmpty())
        return m_marcadas.contains(f.id);
    return m_seleccion && m_seleccion->id == f.id;
}

QMimeData* ListaCompa::arrastrar(const FilaDato& f)
{
    if (!f.tema)
        return new QMimeData;
    QList<Tema> varios;
    if (m_marcadas.size() > 1 && m_marcadas.contains(f.id)) {
        // Walks the rows, not the set, so the tracks travel in list order and marks whose row is
        // gone are left out.
        for (const FilaDato& x : std::as_const(m_filas)) {
            if (x.tema && m_marcadas.contains(x.id))
                varios << *x.tema;
        }
    }
    return m_arrastre.proveedor(*f.tema, varios);
}

int ListaCompa::cuantasArrastra(const FilaDato& f) const
{
    if (m_marcadas.size() <= 1 || !m_marcadas.contains(f.id))
        return 1;
    return static_cast<int>(std::count_if(m_filas.cbegin(), m_filas.cend(),
                                          [this](const FilaDato& x) { return x.tema && m_marcadas.contains(x.id); }));
}

void ListaCompa::ponerPlaylist(const PlaylistVireluna& pl, const QString& q)
{
    setPlaylist(pl);
    m_filtroPl = q;
    // The search for tracks is only started here; the rows built next carry what is already found,
    // and refrescarPlaylist() fills in later finds.
    m_vecinos.resolverTodos(pl);
    refrescarPlaylist();
}

void ListaCompa::refrescarPlaylist()
{
    if (!m_playlist)
        return;
    const PlaylistVireluna pl = *m_playlist;
    const QString buscado = normalizarTitulo(m_filtroPl);
    QList<FilaDato> filas;
    for (qsizetype p = 0; p < pl.temas.size(); ++p) {
        const TopItem& item = pl.temas.at(p);
        if (!buscado.isEmpty() && !normalizarTitulo(item.titulo + u' ' + item.artista).contains(buscado))
            continue;
        // The id holds the position in the whole playlist, not among the filtered rows: the fourth
        // item of "top50" is "top50|3" under any filter. Repeated songs stay distinct, and marks
        // survive a rebuild.
        filas << FilaDato{pl.id + u'|' + QString::number(p), m_vecinos.resuelto(pl, static_cast<int>(p)), item.titulo,
                          item.artista, {}};
    }
    setFilas(filas);
}

void ListaCompa::olvidar()
{
    // Must come first: a load still running could otherwise publish its rows again after they are
    // cleared.
    cancelar();
    setSeleccion(std::nullopt);
    setMarcadas({});
    setFilas({});
    setPlaylist(std::nullopt);
    m_filtroPl.clear();
    setTituloDJ(std::nullopt);
    setTotal(std::nullopt);
    setCompat(std::nullopt);
    setSugerido(std::nullopt);
    setCompatEnergia(0);
    m_firmaCompat.clear();
    setPista(L("Usa la barra de búsqueda para buscar"));
}

quint64 ListaCompa::superar()
{
    // The number rises before the cut, so a load woken by the cut already finds itself superseded:
    // load 4 sees 5.
    ++m_carga;
    if (m_corte) {
        m_corte->cortar();
        m_corte.reset();
    }
    return m_carga;
}

void ListaCompa::cancelar()
{
    superar();
    // The superseded load no longer touches these flags, because cerrar() ignores an old number,
    // so they are lowered here.
    setBuscandoMas(false);
    setCargando(false);
}

std::shared_ptr<CorteMotor> ListaCompa::corteNuevo()
{
    m_corte = std::make_shared<CorteMotor>();
    return m_corte;
}

bool ListaCompa::karaokePoolListo() const
{
    return karaoke && karaoke->poolListo();
}

Tema ListaCompa::comoKaraoke(const Tema& t) const
{
    return karaoke ? karaoke->comoKaraoke(t) : t;
}
