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
#include <QMouseEvent>
#include <QPainter>
#include <QPushButton>
#include <QRandomGenerator>
#include <QScrollArea>
#include <QSet>
#include <QStyledItemDelegate>
#include <QVBoxLayout>

namespace {

constexpr int kAltoFila = VistaPlaylist::kAltoFila;
constexpr int kAltoVersion = VistaPlaylist::kAltoVersion;
constexpr int kAltoAviso = 30;
constexpr qreal kPortada = 42;
constexpr qreal kFlecha = 18;
// The versions block starts under the item's text.
constexpr qreal kSangriaVersiones = 118;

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
        connect(&cola, &Cola::variacionesChanged, this, [this, todo] {
            todo();
            Q_EMIT layoutChanged();
        });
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
    bool abierto(int i) const { return m_abiertos.contains(i); }
    // Opens or closes the row's versions; opening loads them once.
    void alternar(int i)
    {
        if (!m_abiertos.remove(i)) {
            m_abiertos.insert(i);
            m_cola.cargarVariaciones(m_pl, i);
        }
        Q_EMIT layoutChanged();
    }
    // The row's versions once loaded; nothing while they are being looked for.
    std::optional<QList<Tema>> versiones(int i) const
    {
        const auto it = m_cola.variaciones().constFind(Cola::clave(m_pl, i));
        if (it == m_cola.variaciones().cend())
            return std::nullopt;
        return *it;
    }
    int alto(int i) const
    {
        if (!abierto(i))
            return kAltoFila;
        const std::optional<QList<Tema>> v = versiones(i);
        return kAltoFila + 6 + (v && !v->isEmpty() ? static_cast<int>(v->size()) * kAltoVersion : kAltoAviso);
    }
    int altoTotal() const
    {
        int total = 0;
        for (int i = 0; i < rowCount(); ++i)
            total += alto(i);
        return total;
    }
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
    QSet<int> m_abiertos;
};

// The label of one version: its version text, else "Video oficial" for a video, else its title.
QString etiquetaVersion(const Tema& v)
{
    if (!v.version.isEmpty())
        return v.version;
    return v.esVideo ? L("Video oficial") : v.titulo;
}

class DelegadoItem final : public QStyledItemDelegate
{
public:
    using QStyledItemDelegate::QStyledItemDelegate;
    QSize sizeHint(const QStyleOptionViewItem&, const QModelIndex& i) const override
    {
        return {400, static_cast<const ModeloItems*>(i.model())->alto(i.row())};
    }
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
        const bool abierto = m->abierto(i);
        const QRectF linea(opcion.rect.left(), opcion.rect.top(), opcion.rect.width(), kAltoFila);
        QRectF fila = linea.adjusted(10, 5, -10, -5);
        if (abierto || (opcion.state & QStyle::State_MouseOver)) {
            p->setPen(Qt::NoPen);
            p->setBrush(QColor::fromRgbF(1, 1, 1, 0.035f));
            p->drawRoundedRect(QRectF(opcion.rect), 8, 8);
        }
        {
            const int lado = letras::pixeles(10);
            const QPointF centro(fila.left() + kFlecha / 2, fila.center().y());
            p->save();
            p->translate(centro);
            if (abierto)
                p->rotate(90);
            p->drawPixmap(QPointF(-lado / 2.0, -lado / 2.0),
                          iconos::pixmap("chevron.right", lado, secundario, p->device()->devicePixelRatioF()));
            p->restore();
        }
        qreal x = fila.left() + kFlecha + 12;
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
        if (abierto)
            pintarVersiones(*p, opcion, *m, i, QRectF(opcion.rect).adjusted(kSangriaVersiones, kAltoFila, -10, -6));
        if (actual && m->rep().sonando()) {
            const int lado = letras::pixeles(13);
            p->drawPixmap(QPointF(fila.right() - anchoEstado - lado - 8, fila.center().y() - lado / 2.0),
                          iconos::pixmap("speaker.wave.2.fill", lado, colores::pool(), p->device()->devicePixelRatioF()));
        }
        p->restore();
    }

private:
    static void pintarVersiones(QPainter& p, const QStyleOptionViewItem& opcion, const ModeloItems& m, int i,
                                const QRectF& bloque)
    {
        const QColor secundario = opcion.palette.color(QPalette::PlaceholderText);
        const std::optional<QList<Tema>> versiones = m.versiones(i);
        const QFont letraAviso = letras::conPuntos(opcion.font, 11.5);
        if (!versiones || versiones->isEmpty()) {
            p.setFont(letraAviso);
            p.setPen(secundario);
            p.drawText(QRectF(bloque.left(), bloque.top(), bloque.width(), kAltoAviso), Qt::AlignLeft | Qt::AlignVCenter,
                       versiones ? L("No hay otras versiones de este tema.") : L("Buscando versiones…"));
            return;
        }
        const std::optional<Tema>& actual = m.rep().actual();
        qreal y = bloque.top();
        for (const Tema& v : *versiones) {
            const QRectF fila(bloque.left(), y, bloque.width(), kAltoVersion);
            const bool suena = actual && *actual == v;
            const int lado = letras::pixeles(11);
            p.drawPixmap(QPointF(fila.left() + (22 - lado) / 2.0, fila.center().y() - lado / 2.0),
                         iconos::pixmap(suena ? "speaker.wave.2.fill" : "play.fill", lado, colores::pool(),
                                        p.device()->devicePixelRatioF()));
            qreal x = fila.left() + 22 + 10;
            const QFont letraTag = letras::conPuntos(opcion.font, 10, QFont::DemiBold);
            p.setFont(letraTag);
            p.setPen(secundario);
            const QString origen = textoOrigen(v.origen).toUpper();
            p.drawText(QRectF(x, fila.top(), 80, fila.height()), Qt::AlignLeft | Qt::AlignVCenter, origen);
            x += QFontMetricsF(letraTag).horizontalAdvance(origen) + 10;
            if (v.origen == Origen::pool) {
                p.drawText(QRectF(x, fila.top(), 60, fila.height()), Qt::AlignLeft | Qt::AlignVCenter, v.tipo());
                x += QFontMetricsF(letraTag).horizontalAdvance(v.tipo()) + 10;
            }
            p.setFont(letras::conPuntos(opcion.font, 12, suena ? QFont::DemiBold : QFont::Normal));
            p.setPen(suena ? colores::pool() : opcion.palette.color(QPalette::WindowText));
            const qreal ancho = std::max<qreal>(0, fila.right() - 80 - x);
            p.drawText(QRectF(x, fila.top(), ancho, fila.height()), Qt::AlignLeft | Qt::AlignVCenter,
                       QFontMetricsF(p.font()).elidedText(etiquetaVersion(v), Qt::ElideRight, ancho));
            if (v.bpm >= 1) {
                p.setFont(letras::conPuntos(opcion.font, 11));
                p.setPen(secundario);
                p.drawText(QRectF(fila.right() - 80, fila.top(), 80, fila.height()), Qt::AlignRight | Qt::AlignVCenter,
                           L("%lld BPM", v.bpm));
            }
            y += kAltoVersion;
        }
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
    m_lista->setUniformItemSizes(false);
    m_lista->setMouseTracking(true);
    m_lista->setFrameShape(QFrame::NoFrame);
    m_lista->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    m_lista->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    m_lista->viewport()->setAutoFillBackground(false);
    m_lista->setSelectionMode(QAbstractItemView::NoSelection);
    // The page scrolls as a whole: the list is as tall as its rows.
    const auto ajustar = [this, modelo] { m_lista->setFixedHeight(modelo->altoTotal() + 2); };
    ajustar();
    connect(modelo, &QAbstractItemModel::layoutChanged, this, ajustar);
    m_modelo = modelo;
    m_lista->viewport()->installEventFilter(this);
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

bool VistaPlaylist::eventFilter(QObject* objeto, QEvent* evento)
{
    const bool doble = evento->type() == QEvent::MouseButtonDblClick;
    if (objeto != m_lista->viewport() || !(doble || evento->type() == QEvent::MouseButtonRelease))
        return QWidget::eventFilter(objeto, evento);
    auto* raton = static_cast<QMouseEvent*>(evento);
    const QPoint donde = raton->position().toPoint();
    const QModelIndex indice = m_lista->indexAt(donde);
    if (raton->button() != Qt::LeftButton || !indice.isValid())
        return QWidget::eventFilter(objeto, evento);
    auto* modelo = static_cast<ModeloItems*>(m_modelo);
    const int i = indice.row();
    const QPoint local = donde - m_lista->visualRect(indice).topLeft();
    if (local.y() < kAltoFila) {
        if (doble)
            m_cola.tocar(m_pl, i, false);
        else if (local.x() >= 6 && local.x() <= 10 + kFlecha + 6)
            modelo->alternar(i);
        else if (const std::optional<Tema> t = m_cola.resuelto(m_pl, i))
            Seleccion::shared().setTema(t);
        return true;
    }
    // A version row: double click plays it, a click selects it.
    const std::optional<QList<Tema>> versiones = modelo->versiones(i);
    const int k = (local.y() - kAltoFila) / kAltoVersion;
    if (versiones && k >= 0 && k < versiones->size()) {
        if (doble)
            m_cola.tocarVariacion(m_pl, i, versiones->at(k));
        else
            Seleccion::shared().setTema(versiones->at(k));
    }
    return true;
}

void VistaPlaylist::showEvent(QShowEvent* evento)
{
    QWidget::showEvent(evento);
    m_por.buscar(m_pl.temas);
    m_cola.resolverTodos(m_pl);
}
