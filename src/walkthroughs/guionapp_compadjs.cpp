/*
 * Walks the DJs folder two levels deep, logging a line for each node and collecting the same nodes
 * for one picture at the end. The free functions build text and widgets from their arguments
 * alone, while FaseCompaDJs::correr sets the order: follow, load the folders, then go DJ by DJ and
 * playlist by playlist. One list model serves every step, so its rows, hint and DJ title are read
 * right after each load and before the next. Every wait may outlive the phase object, which is why
 * a QPointer is checked after each one.
 */
#include "walkthroughs/guionapp_compadjs.h"

#include "catalogue/catalogo.h"
#include "community/areadjs.h"
#include "companion/navegador/arbolcompa.h"
#include "companion/navegador/filadato.h"
#include "companion/navegador/listacompa.h"
#include "ui/colores.h"
#include "ui/iconos.h"
#include "walkthroughs/describir.h"
#include "walkthroughs/guion.h"
#include "walkthroughs/guionapp.h"
#include "walkthroughs/textoswift.h"

#include <QFont>
#include <QHBoxLayout>
#include <QLabel>
#include <QPointer>
#include <QVBoxLayout>

#include <algorithm>

namespace {

const QString kPuntoCompa = QStringLiteral(" \u00B7 ");
// Both the picture's width and the base for cutting long names, so the two change together.
constexpr int kAnchoArbol = 360;

} // namespace

namespace compaDJs {

QStringList aSeguir(const QString& valor)
{
    // An unset variable arrives as an empty string and gives an empty list: nobody is followed.
    // "Ana,,Luis" gives two names.
    return valor.split(u',', Qt::SkipEmptyParts);
}

QString textoDJ(const ItemCarpeta& dj)
{
    return dj.cuantos >= 1 ? dj.nombre + QStringLiteral("  ") + QString::number(dj.cuantos) : dj.nombre;
}

QString textoPlaylist(const ItemCarpeta& playlist)
{
    return playlist.nombre + QStringLiteral("  ") + QString::number(playlist.cuantos);
}

QString muestra(const QList<FilaDato>& filas, const QString& pista)
{
    if (filas.isEmpty())
        return pista;
    QStringList titulos;
    // Stops at the last row when there are fewer than three.
    for (qsizetype i = 0; i < std::min<qsizetype>(3, filas.size()); ++i)
        titulos << filas.at(i).titulo;
    return titulos.join(QStringLiteral(" | "));
}

QString origenes(const QList<FilaDato>& filas)
{
    // A list searched from the start, not a map, because the order first met has to survive:
    // origins a, b, a end as a 2, b 1.
    QList<std::pair<QString, qint64>> cuentas;
    for (const FilaDato& f : filas) {
        // Rows without a track are left out, so these counts can add up to less than the row total
        // printed on the same line.
        if (!f.tema)
            continue;
        const QString origen = textoOrigen(f.tema->origen);
        auto it = std::find_if(cuentas.begin(), cuentas.end(), [&origen](const auto& p) { return p.first == origen; });
        if (it == cuentas.end())
            cuentas.append({origen, 1});
        else
            ++it->second;
    }
    QList<std::pair<QString, QString>> pares;
    for (const auto& [origen, n] : cuentas)
        pares.append({textoSwift::citado(origen), QString::number(n)});
    return textoSwift::diccionario(pares);
}

QString lineaDJ(const ItemCarpeta& dj, const QList<FilaDato>& filas, const QString& pista)
{
    // The number counts every row while the sample stops at three: twelve rows read "  Ana: 12
    // temas · a | b | c".
    return QStringLiteral("  ") + dj.nombre + QStringLiteral(": ") + QString::number(filas.size())
           + QStringLiteral(" temas") + kPuntoCompa + muestra(filas, pista);
}

QString lineaPlaylist(const ItemCarpeta& playlist, const QList<FilaDato>& filas, const QString& pista,
                      const std::optional<QString>& tituloDJ)
{
    return QStringLiteral("    ") + playlist.nombre + QStringLiteral(": ") + QString::number(filas.size())
           + QStringLiteral(" temas ") + origenes(filas) + kPuntoCompa + QStringLiteral("\u00ABTodo a la cola\u00BB con \u00AB")
           + tituloDJ.value_or(QStringLiteral("-")) + QStringLiteral("\u00BB") + kPuntoCompa + muestra(filas, pista);
}

std::unique_ptr<QWidget> vistaArbol(const QList<FilaArbol>& filas)
{
    // Every row, icon and label below hangs from this widget, so whoever holds the returned
    // pointer owns the whole tree.
    auto vista = std::make_unique<QWidget>();
    auto* capa = new QVBoxLayout(vista.get());
    capa->setContentsMargins(10, 10, 10, 10);
    capa->setSpacing(0);
    QFont letra = vista->font();
    // The same font is set on the labels and used to measure the cut; if they differed, names
    // would be cut at the wrong place.
    letra.setPixelSize(14);
    for (const auto& [texto, profundidad] : filas) {
        auto* fila = new QWidget(vista.get());
        fila->setFixedHeight(24);
        auto* h = new QHBoxLayout(fila);
        // Each level moves 16 px to the right: 4, 20 and 36 for depths 0, 1 and 2.
        h->setContentsMargins(16 * profundidad + 4, 0, 0, 0);
        h->setSpacing(5);
        const char* simbolo = profundidad == 0 ? "person.2.fill" : profundidad == 1 ? "person.crop.circle" : "music.note.list";
        QLabel* icono = iconos::etiqueta(simbolo, 12, colores::pool(), fila);
        icono->setFixedWidth(18);
        icono->setAlignment(Qt::AlignCenter);
        h->addWidget(icono);
        auto* etiqueta = new QLabel(fila);
        etiqueta->setFont(letra);
        // Names are shown literally, even when they contain something that looks like markup.
        etiqueta->setTextFormat(Qt::PlainText);
        // One line: a long name is cut at the row's end.
        etiqueta->setText(QFontMetrics(letra).elidedText(texto, Qt::ElideRight, kAnchoArbol - 16 * profundidad - 47));
        h->addWidget(etiqueta, 1);
        capa->addWidget(fila);
    }
    capa->addStretch(1);
    return vista;
}

} // namespace compaDJs

FaseCompaDJs::FaseCompaDJs(Guion& guion, AreaDJs& area, Catalogo& catalogo, ArbolCompa& arbol, ListaCompa& lista,
                           QObject* parent)
    : QObject(parent), m_guion(guion), m_area(area), m_catalogo(catalogo), m_arbol(arbol), m_lista(lista)
{
}

FaseCompaDJs::~FaseCompaDJs() = default;

void FaseCompaDJs::poner(GuionApp& app)
{
    // The stored function holds `this`, so the phase must still exist when the walkthrough calls
    // it.
    app.ponerFase(QStringLiteral("compa-djs"), [this] { return correr(); });
}

QCoro::Task<bool> FaseCompaDJs::correr()
{
    QPointer<FaseCompaDJs> yo(this);
    const QStringList djs = compaDJs::aSeguir(qEnvironmentVariable("VRLN_SEGUIR"));
    for (const QString& dj : djs) {
        QCoro::Task<std::optional<bool>> seguir = m_area.seguirDJ(dj, true);
        const std::optional<bool> r = co_await std::move(seguir);
        // The phase may have been destroyed during the wait, so this test comes before any member
        // is used.
        if (!yo)
            co_return false;
        // Whatever the answer, it is only logged and the next DJ is tried.
        m_guion.log(QStringLiteral("seguir ") + dj + QStringLiteral(": ") + textoSwift::opcional(r));
    }
    QCoro::Task<bool> carpetas = m_catalogo.cargarCarpetas();
    // The result is not looked at: the walk goes on with whatever the tree then holds.
    co_await std::move(carpetas);
    if (!yo)
        co_return false;

    std::optional<ItemCarpeta> carpeta;
    for (const ItemCarpeta& raiz : ArbolCompa::raices()) {
        // Found by its node, not by its name, so the folder's label can change freely.
        if (raiz.nodo == NodoCompa::de(NodoCompa::Caso::djs)) {
            carpeta = raiz;
            break;
        }
    }
    if (!carpeta) {
        m_guion.log(QStringLiteral("no hay carpeta DJs"));
        // True although nothing was walked: the phase did run to its end, so the walkthrough still
        // writes its end line. No picture is drawn.
        co_return true;
    }
    QCoro::Task<> hijosDJs = m_arbol.cargarHijos(*carpeta);
    co_await std::move(hijosDJs);
    if (!yo)
        co_return false;
    // A copy of its own, because the loop below loads more children into the same tree while it
    // goes through this list. A folder without an entry gives an empty list.
    const QList<ItemCarpeta> dj = m_arbol.hijos().value(carpeta->id);
    m_guion.log(QStringLiteral("DJs: ") + describir::carpetas(dj).join(kPuntoCompa));

    // Filled in walking order, each parent just before its children, which is the order the
    // picture needs to read as a tree.
    QList<compaDJs::FilaArbol> arbol{{carpeta->nombre, 0}};
    for (const ItemCarpeta& d : dj) {
        arbol.append({compaDJs::textoDJ(d), 1});
        QCoro::Task<> lista = m_lista.cargar(d.nodo, QString());
        co_await std::move(lista);
        if (!yo)
            co_return false;
        m_guion.log(compaDJs::lineaDJ(d, m_lista.filas(), m_lista.pista()));
        // A DJ that does not open already has its line and its tree row; only the playlists are
        // skipped.
        if (!d.expandible)
            continue;
        QCoro::Task<> hijos = m_arbol.cargarHijos(d);
        co_await std::move(hijos);
        if (!yo)
            co_return false;
        const QList<ItemCarpeta> playlists = m_arbol.hijos().value(d.id);
        for (const ItemCarpeta& p : playlists) {
            arbol.append({compaDJs::textoPlaylist(p), 2});
            QCoro::Task<> suya = m_lista.cargar(p.nodo, QString());
            co_await std::move(suya);
            if (!yo)
                co_return false;
            m_guion.log(compaDJs::lineaPlaylist(p, m_lista.filas(), m_lista.pista(), m_lista.tituloDJ()));
        }
    }
    // Drawn last, so a walk cut short leaves no partial picture.
    m_guion.foto(QStringLiteral("compa-djs"), compaDJs::vistaArbol(arbol), kAnchoArbol);
    co_return true;
}
