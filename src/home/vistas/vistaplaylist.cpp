#include "home/vistas/vistaplaylist.h"

#include "app/idioma.h"
#include "app/seleccion.h"
#include "base/programa.h"
#include "home/cola.h"
#include "home/lonuevo.h"
#include "home/portadas.h"
#include "home/vistas/mosaico.h"
#include "player/reproductor.h"
#include "tracks/portada.h"
#include "ui/colores.h"
#include "ui/iconos.h"
#include "ui/letras.h"
#include "vdj/bridge/puentevdj.h"
#include "vdj/bridge/vistas/botontodocola.h"

#include <QAbstractListModel>
#include <QFontMetricsF>
#include <QHBoxLayout>
#include <QLabel>
#include <QListView>
#include <QPainter>
#include <QPushButton>
#include <QRandomGenerator>
#include <QScrollArea>
#include <QStyledItemDelegate>
#include <QVBoxLayout>

namespace {

constexpr int kAltoFila = 52;
constexpr qreal kPortada = 42;

// One row per item of the playlist; the rows repaint as the queue resolves them, the covers arrive
// and the player changes track.
class ModeloItems final : public QAbstractListModel
{
public:
    ModeloItems(const PlaylistVireluna& pl, Cola& cola, Portadas& por, Reproductor& rep, QObject* parent)
        : QAbstractListModel(parent), m_pl(pl), m_cola(cola), m_por(por), m_rep(rep)
    {
        const auto todo = [this] {
            if (!m_pl.temas.isEmpty())
                Q_EMIT dataChanged(index(0), index(rowCount() - 1));
        };
        connect(&cola, &Cola::resueltosChanged, this, todo);
        connect(&cola, &Cola::plChanged, this, todo);
        connect(&cola, &Cola::posChanged, this, todo);
        connect(&cola, &Cola::ordenChanged, this, todo);
        connect(&por, &Portadas::urlsChanged, this, todo);
        connect(&rep, &Reproductor::actualChanged, this, todo);
        connect(&rep, &Reproductor::sonandoChanged, this, todo);
    }
    int rowCount(const QModelIndex& padre = {}) const override
    {
        return padre.isValid() ? 0 : static_cast<int>(m_pl.temas.size());
    }
    QVariant data(const QModelIndex& i, int rol) const override
    {
        if (!i.isValid() || i.row() >= rowCount())
            return {};
        if (rol == Qt::DisplayRole)
            return m_pl.temas.at(i.row()).titulo;
        if (rol == Qt::ToolTipRole && !m_cola.resuelto(m_pl, i.row()) && !sinEncontrar(i.row()))
            return L("Buscándolo en la Fonarium…");
        return {};
    }
    const PlaylistVireluna& pl() const { return m_pl; }
    Cola& cola() const { return m_cola; }
    Portadas& por() const { return m_por; }
    Reproductor& rep() const { return m_rep; }
    bool sinEncontrar(int i) const { return m_cola.sinEncontrar().contains(Cola::clave(m_pl, i)); }
    // Only the playlist that the queue plays has a current row.
    bool actual(int i) const
    {
        const auto& pl = m_cola.pl();
        const int pos = m_cola.pos();
        return pl && pl->id == m_pl.id && pos >= 0 && pos < m_cola.orden().size() && m_cola.orden().at(pos) == i;
    }

private:
    PlaylistVireluna m_pl;
    Cola& m_cola;
    Portadas& m_por;
    Reproductor& m_rep;
};

class DelegadoItem final : public QStyledItemDelegate
{
public:
    using QStyledItemDelegate::QStyledItemDelegate;
    QSize sizeHint(const QStyleOptionViewItem&, const QModelIndex&) const override { return {400, kAltoFila}; }
    void paint(QPainter* p, const QStyleOptionViewItem& opcion, const QModelIndex& indice) const override
    {
        const auto* m = static_cast<const ModeloItems*>(indice.model());
        const int i = indice.row();
        const PlaylistVireluna& pl = m->pl();
        const TopItem& t = pl.temas.at(i);
        const bool actual = m->actual(i);
        const std::optional<Tema> resuelto = m->cola().resuelto(pl, i);
        const QColor secundario = opcion.palette.color(QPalette::PlaceholderText);
        p->save();
        p->setRenderHint(QPainter::Antialiasing);
        QRectF fila = QRectF(opcion.rect).adjusted(10, 5, -10, -5);
        if (opcion.state & QStyle::State_MouseOver) {
            p->setPen(Qt::NoPen);
            p->setBrush(QColor::fromRgbF(1, 1, 1, 0.035f));
            p->drawRoundedRect(QRectF(opcion.rect), 8, 8);
        }
        qreal x = fila.left() + 18 + 12;
        if (const std::optional<qint64> numero = pl.numero(i)) {
            const bool grande = pl.ranking;
            const qreal ancho = grande ? 32 : 24;
            p->setFont(letras::conPuntos(opcion.font, grande ? 20 : 13, grande ? QFont::Black : QFont::Bold));
            p->setPen(actual || (grande && *numero < 4) ? colores::pool() : secundario);
            p->drawText(QRectF(x, fila.top(), ancho, fila.height()), Qt::AlignRight | Qt::AlignVCenter,
                        L("%lld", *numero));
            x += ancho + 12;
        }
        Tema cubierta;
        cubierta.portada = m->por().de(t);
        Portada::pintar(*p, QRectF(x, fila.center().y() - kPortada / 2, kPortada, kPortada), cubierta,
                        Portada::cargador());
        x += kPortada + 12;

        const QString estado = resuelto ? QString() : (m->sinEncontrar(i) ? L("No está") : QStringLiteral("…"));
        const QFont letraEstado = letras::conPuntos(opcion.font, 11);
        const qreal anchoEstado = estado.isEmpty() ? 0 : QFontMetricsF(letraEstado).horizontalAdvance(estado) + 12;
        const qreal ancho = std::max<qreal>(0, fila.right() - anchoEstado - 28 - x);
        const QFont letraTitulo = letras::conPuntos(opcion.font, 13, QFont::DemiBold);
        const QFont letraArtista = letras::conPuntos(opcion.font, 11.5);
        const QFontMetricsF mt(letraTitulo);
        const QFontMetricsF ma(letraArtista);
        const qreal y = fila.center().y() - (mt.height() + 2 + ma.height()) / 2;
        p->setFont(letraTitulo);
        p->setPen(actual ? colores::pool() : opcion.palette.color(QPalette::WindowText));
        p->drawText(QRectF(x, y, ancho, mt.height()), Qt::AlignLeft | Qt::AlignVCenter,
                    mt.elidedText(t.titulo, Qt::ElideRight, ancho));
        p->setFont(letraArtista);
        p->setPen(secundario);
        p->drawText(QRectF(x, y + mt.height() + 2, ancho, ma.height()), Qt::AlignLeft | Qt::AlignVCenter,
                    ma.elidedText(t.artista, Qt::ElideRight, ancho));
        if (!estado.isEmpty()) {
            p->setFont(letraEstado);
            p->drawText(QRectF(fila.right() - anchoEstado, fila.top(), anchoEstado, fila.height()),
                        Qt::AlignRight | Qt::AlignVCenter, estado);
        }
        if (actual && m->rep().sonando()) {
            const int lado = letras::pixeles(13);
            p->drawPixmap(QPointF(fila.right() - anchoEstado - lado - 8, fila.center().y() - lado / 2.0),
                          iconos::pixmap("speaker.wave.2.fill", lado, colores::pool(), p->device()->devicePixelRatioF()));
        }
        p->restore();
    }
};

QPushButton* boton(const QString& texto, const char* icono, bool principal)
{
    auto* b = new QPushButton(iconos::icono(icono, principal ? QColor(Qt::white) : QColor()), texto);
    b->setCursor(Qt::PointingHandCursor);
    if (principal) {
        QPalette paleta = b->palette();
        paleta.setColor(QPalette::Button, colores::pool());
        paleta.setColor(QPalette::ButtonText, Qt::white);
        b->setPalette(paleta);
    }
    return b;
}

QLabel* texto(const QString& t, const QFont& letra, const QColor& color = {})
{
    auto* l = new QLabel(t);
    l->setTextFormat(Qt::PlainText);
    l->setFont(letra);
    if (color.isValid()) {
        QPalette paleta = l->palette();
        paleta.setColor(QPalette::WindowText, color);
        l->setPalette(paleta);
    } else {
        l->setForegroundRole(QPalette::PlaceholderText);
    }
    return l;
}

} // namespace

VistaPlaylist::VistaPlaylist(const PlaylistVireluna& pl, std::function<void()> volver, QWidget* parent)
    : VistaPlaylist(pl, std::move(volver), Cola::shared(), Portadas::shared(), Reproductor::shared(), parent)
{
}

VistaPlaylist::VistaPlaylist(const PlaylistVireluna& pl, std::function<void()> volver, Cola& cola, Portadas& por,
                             Reproductor& rep, QWidget* parent)
    : QWidget(parent), m_pl(pl), m_volver(std::move(volver)), m_cola(cola), m_por(por), m_rep(rep),
      m_lista(new QListView)
{
    auto* exterior = new QVBoxLayout(this);
    exterior->setContentsMargins(0, 0, 0, 0);
    auto* desplazar = new QScrollArea;
    desplazar->setWidgetResizable(true);
    desplazar->setFrameShape(QFrame::NoFrame);
    exterior->addWidget(desplazar);
    auto* hoja = new QWidget;
    desplazar->setWidget(hoja);
    auto* columna = new QVBoxLayout(hoja);
    columna->setContentsMargins(28, 14, 28, 30);
    columna->setSpacing(18);

    auto* atras = new QPushButton(iconos::icono("chevron.left"), L("Inicio"));
    atras->setFlat(true);
    atras->setCursor(Qt::PointingHandCursor);
    connect(atras, &QPushButton::clicked, this, [this] {
        if (m_volver)
            m_volver();
    });
    columna->addWidget(atras, 0, Qt::AlignLeft);

    auto* cabecera = new QHBoxLayout;
    cabecera->setSpacing(24);
    cabecera->addWidget(new Mosaico(pl, 210, &por), 0, Qt::AlignBottom);
    auto* lineas = new QVBoxLayout;
    lineas->setSpacing(8);
    lineas->addStretch(1);
    QFont letraTipo = letras::conPuntos(font(), 11, QFont::Black);
    letraTipo.setLetterSpacing(QFont::AbsoluteSpacing, 1.5);
    lineas->addWidget(texto(lineaTipo(pl), letraTipo, Mosaico::color(pl)));
    lineas->addWidget(texto(pl.titulo, letras::conPuntos(font(), 42, QFont::Black), palette().color(QPalette::WindowText)));
    if (!pl.sub.isEmpty())
        lineas->addWidget(texto(pl.sub, font()));
    lineas->addWidget(texto(lineaTamano(pl), letras::conPuntos(font(), 12)));
    auto* acciones = new QHBoxLayout;
    acciones->setSpacing(10);
    acciones->setContentsMargins(0, 6, 0, 0);
    auto* tocar = boton(L("Tocar"), "play.fill", true);
    connect(tocar, &QPushButton::clicked, this, [this] { m_cola.tocar(m_pl, 0, false); });
    auto* aleatorio = boton(L("Aleatorio"), "shuffle", false);
    connect(aleatorio, &QPushButton::clicked, this, [this] {
        // Nothing to draw from an empty playlist.
        if (m_pl.temas.isEmpty())
            return;
        m_cola.tocar(m_pl, QRandomGenerator::global()->bounded(static_cast<int>(m_pl.temas.size())), true);
    });
    auto* bajar = boton(L("Bajar todo"), "arrow.down", false);
    bajar->setToolTip(L("Baja el original de cada tema a una carpeta con el nombre de la playlist"));
    connect(bajar, &QPushButton::clicked, this, [this] { m_cola.bajarTodo(m_pl); });
    acciones->addWidget(tocar);
    acciones->addWidget(aleatorio);
    acciones->addWidget(bajar);
    // Without the bridge part VirtualDJ is never connected: the button would never show.
    if (auto* puente = Programa::buscar<PuenteVDJ>())
        acciones->addWidget(new BotonTodoCola(static_cast<int>(pl.temas.size()), true,
                                              [this] { m_cola.todoALaColaVDJ(m_pl); }, *puente));
    acciones->addStretch(1);
    lineas->addLayout(acciones);
    cabecera->addLayout(lineas, 1);
    columna->addLayout(cabecera);

    // Built lazily by the view: only the rows on screen are painted.
    auto* modelo = new ModeloItems(pl, cola, por, rep, m_lista);
    m_lista->setModel(modelo);
    m_lista->setItemDelegate(new DelegadoItem(m_lista));
    m_lista->setUniformItemSizes(true);
    m_lista->setMouseTracking(true);
    m_lista->setFrameShape(QFrame::NoFrame);
    m_lista->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    m_lista->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    m_lista->viewport()->setAutoFillBackground(false);
    m_lista->setSelectionMode(QAbstractItemView::NoSelection);
    // The page scrolls as a whole: the list is as tall as its rows.
    m_lista->setFixedHeight(static_cast<int>(pl.temas.size()) * kAltoFila + 2);
    connect(m_lista, &QListView::doubleClicked, this, [this](const QModelIndex& i) { m_cola.tocar(m_pl, i.row(), false); });
    connect(m_lista, &QListView::clicked, this, [this](const QModelIndex& i) {
        if (const std::optional<Tema> t = m_cola.resuelto(m_pl, i.row()))
            Seleccion::shared().setTema(t);
    });
    columna->addWidget(m_lista);
    columna->addStretch(1);
}

QString VistaPlaylist::lineaTipo(const PlaylistVireluna& pl)
{
    if (!pl.nueva)
        return L("PLAYLIST DE VIRELUNA");
    QStringList partes{L("LO NUEVO"), pl.fuente.toUpper(), fechaCorta(pl.actualizada).toUpper()};
    partes.removeAll(QString());
    return partes.join(QStringLiteral(" · "));
}

QString VistaPlaylist::lineaTamano(const PlaylistVireluna& pl)
{
    return L("%lld temas · suena la Fonarium · abre cada tema (›) para sus versiones del Pool y el video",
             static_cast<qint64>(pl.temas.size()));
}

void VistaPlaylist::showEvent(QShowEvent* evento)
{
    QWidget::showEvent(evento);
    m_por.buscar(m_pl.temas);
    m_cola.resolverTodos(m_pl);
}
