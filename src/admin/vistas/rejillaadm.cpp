/*
 * Lays cards out in a grid whose column count follows the width. One routine, colocar(), both
 * measures and places, so the height promised by heightForWidth() matches what setGeometry() does
 * at that width. RejillaAdm is the widget that carries this layout and fills it with cards.
 */
#include "admin/vistas/rejillaadm.h"

#include "admin/ayudasadm.h"
#include "admin/vistas/tarjetaadm.h"

#include <algorithm>

DisposicionTarjetas::DisposicionTarjetas(QWidget* padre) : QLayout(padre)
{
    setContentsMargins(0, 0, 0, 0);
}

DisposicionTarjetas::~DisposicionTarjetas()
{
    // Deletes the layout items; the widgets they wrap belong to their parent widget.
    qDeleteAll(m_items);
}

int DisposicionTarjetas::columnasPara(int ancho)
{
    const auto c = adm::columnasTarjetas;
    // n columns have n - 1 gaps, so one gap is added to the width before dividing. With a minimum
    // of 200 and a gap of 10, 620 pixels give 630 / 210 = 3 columns and 619 give 2. A narrower
    // width still gets one, which also keeps colocar() from dividing by zero.
    return std::max(1, (ancho + c.espacio) / (c.minimo + c.espacio));
}

void DisposicionTarjetas::addItem(QLayoutItem* item)
{
    m_items.append(item);
}

QLayoutItem* DisposicionTarjetas::takeAt(int i)
{
    return i >= 0 && i < m_items.size() ? m_items.takeAt(i) : nullptr;
}

QSize DisposicionTarjetas::sizeHint() const
{
    const int ancho = adm::columnasTarjetas.minimo * 3 + adm::columnasTarjetas.espacio * 2;
    return {ancho, heightForWidth(ancho)};
}

QSize DisposicionTarjetas::minimumSize() const
{
    return {adm::columnasTarjetas.minimo, heightForWidth(adm::columnasTarjetas.minimo)};
}

int DisposicionTarjetas::heightForWidth(int ancho) const
{
    return colocar(QRect(0, 0, ancho, 0), false);
}

void DisposicionTarjetas::setGeometry(const QRect& r)
{
    QLayout::setGeometry(r);
    colocar(r, true);
}

// Returns the height used; with `mover` false no item is touched.
int DisposicionTarjetas::colocar(const QRect& r, bool mover) const
{
    const auto c = adm::columnasTarjetas;
    const int columnas = columnasPara(r.width());
    // Integer division may leave a few pixels free at the right: 640 wide with 3 columns and gaps
    // of 10 gives 206 each and 2 left over.
    const int ancho = std::max(1, (r.width() - (columnas - 1) * c.espacio) / columnas);
    int y = r.y();
    int alto = 0;
    for (qsizetype i = 0; i < m_items.size(); i += columnas) {
        int fila = 0;
        for (qsizetype j = i; j < std::min(m_items.size(), i + columnas); ++j)
            fila = std::max(fila, m_items[j]->sizeHint().height());
        for (qsizetype j = i; j < std::min(m_items.size(), i + columnas); ++j) {
            if (mover)
                m_items[j]->setGeometry(QRect(r.x() + int(j - i) * (ancho + c.espacio), y, ancho, fila));
        }
        y += fila + c.espacio;
        // No gap counts after the last row: rows of 50 and 40 with a gap of 10 make 100.
        alto += fila + (i + columnas < m_items.size() ? c.espacio : 0);
    }
    return alto;
}

RejillaAdm::RejillaAdm(QWidget* parent) : QWidget(parent)
{
    setObjectName(QStringLiteral("rejillaAdm"));
    // Passing the widget as parent installs the layout, which layout() returns in agregar().
    new DisposicionTarjetas(this);
    QSizePolicy p(QSizePolicy::Expanding, QSizePolicy::Preferred);
    p.setHeightForWidth(true);
    setSizePolicy(p);
}

void RejillaAdm::agregar(QWidget* tarjeta)
{
    layout()->addWidget(tarjeta);
}

QList<TarjetaAdm*> RejillaAdm::agregarTarjetas(std::initializer_list<std::pair<const char*, const char*>> tarjetas)
{
    QList<TarjetaAdm*> r;
    for (const auto& [titulo, sub] : tarjetas) {
        auto* tarjeta = new TarjetaAdm(QString::fromUtf8(titulo), QString(), QString::fromUtf8(sub), {}, this);
        agregar(tarjeta);
        r << tarjeta;
    }
    return r;
}
