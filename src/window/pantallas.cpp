#include "pantallas.h"

#include "app/idioma.h"
#include "app/producto.h"
#include "app/red.h"
#include "ui/avisosinred.h"
#include "ui/soltar.h"
#include "vecinosventana.h"

#include <QEvent>
#include <QLabel>
#include <QVBoxLayout>


namespace {

// The page of a section whose screen comes with a later part: only the section's name.
QWidget* paginaVacia(const QString& titulo)
{
    auto* pagina = new QWidget();
    pagina->setObjectName(QStringLiteral("paginaVacia"));
    auto* columna = new QVBoxLayout(pagina);
    columna->setContentsMargins(24, 20, 24, 20);
    auto* etiqueta = new QLabel(titulo, pagina);
    etiqueta->setObjectName(QStringLiteral("tituloSeccion"));
    QFont f = etiqueta->font();
    f.setPointSizeF(f.pointSizeF() * 1.6);
    f.setWeight(QFont::Bold);
    etiqueta->setFont(f);
    etiqueta->setTextFormat(Qt::PlainText);
    columna->addWidget(etiqueta);
    columna->addStretch();
    return pagina;
}

// Shows the frame only while what it frames is shown: a hidden notice leaves no margins behind.
class MarcoSigue final : public QObject
{
public:
    MarcoSigue(QWidget* marco, QWidget* dentro) : QObject(marco), m_marco(marco)
    {
        dentro->installEventFilter(this);
        m_marco->setVisible(!dentro->isHidden());
    }

protected:
    bool eventFilter(QObject* objeto, QEvent* evento) override
    {
        if (evento->type() == QEvent::ShowToParent)
            m_marco->setVisible(true);
        else if (evento->type() == QEvent::HideToParent)
            m_marco->setVisible(false);
        return QObject::eventFilter(objeto, evento);
    }

private:
    QWidget* m_marco;
};

} // namespace

ColumnaDetalle::ColumnaDetalle(TextoBusqueda& q, Navegacion& nav, Red& red, VecinosVentana& vecinos, QWidget* parent)
    : QWidget(parent), m_q(q), m_nav(nav), m_contexto{q, nav, {}}
{
    setObjectName(QStringLiteral("columnaDetalle"));
    m_contexto.verAnuncios = [&nav] { nav.setSeccion(Seccion::de(Seccion::Caso::anuncios)); };

    m_pila = new QVBoxLayout(this);
    m_pila->setContentsMargins(0, 0, 0, 0);
    m_pila->setSpacing(0);
    m_pila->addWidget(new AvisoSinRed(red, this));
    if (QWidget* w = crearPieza(vecinos.barraPreEscucha))
        m_pila->addWidget(w);
    if (QWidget* w = crearPieza(vecinos.avisoPlugin)) {
        auto* marco = new QWidget(this);
        marco->setObjectName(QStringLiteral("marcoAvisoPlugin"));
        auto* l = new QVBoxLayout(marco);
        l->setContentsMargins(12, 8, 12, 2);
        l->addWidget(w);
        m_pila->addWidget(marco);
        new MarcoSigue(marco, w);
    }
    if (QWidget* w = crearPieza(vecinos.panelVideo))
        m_pila->addWidget(w);
    m_mini = crearPieza(vecinos.videoMini);
    if (m_mini) {
        m_mini->setParent(this);
        m_mini->installEventFilter(this);
    }

    m_mostrada = m_nav.seccion().value_or(Producto::inicio());
    m_pantalla = crear(m_mostrada);
    m_pila->addWidget(m_pantalla, 1);
    connect(&m_nav, &Navegacion::seccionChanged, this, &ColumnaDetalle::elegir);
    colocarMini();
}

QString ColumnaDetalle::tituloVacio(const Seccion& seccion, const Navegacion& nav)
{
    return nav.nombreDe(seccion);
}

QWidget* ColumnaDetalle::crear(const Seccion& s)
{
    if (s.caso == Seccion::Caso::set) {
        // Sets are shown by the set builder's body, never in this column.
        auto* vacio = new QWidget();
        vacio->setObjectName(QStringLiteral("sinPantalla"));
        return vacio;
    }
    if (QWidget* w = pantallas::crear(s, m_contexto))
        return w;
    return paginaVacia(tituloVacio(s, m_nav));
}

void ColumnaDetalle::elegir()
{
    const Seccion nueva = m_nav.seccion().value_or(Producto::inicio());
    if (m_pantalla && pantallas::mismaPantalla(m_mostrada, nueva)) {
        if (nueva == m_mostrada)
            return;
        if (m_pantalla->objectName() != QLatin1String("paginaVacia") && pantallas::cambiar(m_pantalla, nueva)) {
            m_mostrada = nueva;
            return;
        }
    }
    // Another case: the old screen goes with everything it was doing.
    m_mostrada = nueva;
    QWidget* vieja = m_pantalla;
    m_pantalla = crear(nueva);
    if (vieja) {
        // The layout hands back the item that held the old screen: it is ours to delete. The old
        // screen itself may be where the click, key or menu that changed the section came from:
        // it leaves the window now and ends once that event is over.
        delete m_pila->replaceWidget(vieja, m_pantalla);
        soltarWidget(vieja, {&m_nav, &m_q});
    } else {
        m_pila->addWidget(m_pantalla, 1);
    }
    m_pila->setStretchFactor(m_pantalla, 1);
    if (m_mini)
        m_mini->raise();
}

bool ColumnaDetalle::eventFilter(QObject* objeto, QEvent* evento)
{
    if (objeto == m_mini && (evento->type() == QEvent::Resize || evento->type() == QEvent::Show))
        colocarMini();
    return QWidget::eventFilter(objeto, evento);
}

void ColumnaDetalle::resizeEvent(QResizeEvent* evento)
{
    QWidget::resizeEvent(evento);
    colocarMini();
}

void ColumnaDetalle::colocarMini()
{
    if (!m_mini)
        return;
    const QSize s = m_mini->sizeHint().expandedTo(m_mini->size());
    m_mini->setGeometry(width() - s.width(), height() - s.height(), s.width(), s.height());
    m_mini->raise();
}
