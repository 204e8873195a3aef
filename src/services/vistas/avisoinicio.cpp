/*
 * A banner for the one announcement the store puts forward. The constructor builds the widgets
 * once and ties the store's change signal to poner(), which asks destacado() again and copies its
 * kind, title and text into them. The close button only tells the store; what the banner shows
 * changes in poner() alone. The box is not a styled widget: paintEvent() draws it around the
 * geometry of m_caja, in the colour poner() left in m_color.
 */
#include "services/vistas/avisoinicio.h"

#include "app/idioma.h"
#include "services/anuncios.h"
#include "services/vistas/vistaanuncios.h"
#include "tracks/etiqueta.h"
#include "ui/colores.h"
#include "ui/iconos.h"
#include "ui/letras.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QBrush>
#include <QPainter>
#include <QPainterPath>
#include <QPushButton>
#include <QTextLayout>
#include <QToolButton>
#include <QVBoxLayout>

namespace avisoinicio {

// A text of at most two lines: what does not fit ends the second line with an ellipsis.
class TextoDosLineas : public QWidget
{
public:
    explicit TextoDosLineas(QWidget* parent) : QWidget(parent)
    {
        setObjectName(QStringLiteral("texto"));
        setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
        setFont(letras::conPuntos(font(), 12.5));
    }
    // A new text may need another number of lines, so the layout has to ask for the height again;
    // a repaint alone would draw it in the old room.
    void setTexto(const QString& texto)
    {
        m_texto = texto;
        updateGeometry();
        update();
    }
    QSize sizeHint() const override
    {
        // With no width yet, the lines are counted as if 400 wide. An empty text still takes the
        // height of one line.
        const int lineas = lineasPara(width() > 0 ? width() : 400).size();
        return {200, std::max(1, static_cast<int>(lineas)) * fontMetrics().lineSpacing()};
    }
    bool hasHeightForWidth() const override { return true; }
    int heightForWidth(int ancho) const override
    {
        return std::max<qsizetype>(1, lineasPara(ancho).size()) * fontMetrics().lineSpacing();
    }
    // The lines drawn at `ancho` (for tests).
    QStringList lineasPara(int ancho) const
    {
        QStringList lineas;
        QString texto = m_texto;
        // One character for one, so the positions the layout gives below are also positions in
        // `texto`.
        texto.replace(u'\n', u' ');
        QTextLayout disposicion(texto, font());
        disposicion.beginLayout();
        for (int i = 0; i < 2; ++i) {
            QTextLine linea = disposicion.createLine();
            if (!linea.isValid())
                break;
            linea.setLineWidth(ancho);
            const QString parte = texto.mid(linea.textStart(), linea.textLength());
            // True only for a second line that leaves text behind. If the first line takes 50
            // characters of 120 and the second 45, then 95 < 120, and everything from position 50
            // on is elided to the width, instead of ending at the word where the layout broke.
            const bool ultima = i == 1 && linea.textStart() + linea.textLength() < texto.size();
            lineas << (ultima ? fontMetrics().elidedText(texto.mid(linea.textStart()), Qt::ElideRight, ancho) : parte);
        }
        disposicion.endLayout();
        return lineas;
    }

protected:
    // Breaks the text with the same function as heightForWidth(), so the lines drawn match the
    // height asked for. Trimming drops the space a wrapped line keeps at its end.
    void paintEvent(QPaintEvent*) override
    {
        QPainter p(this);
        p.setPen(colores::secundario(this));
        const QStringList lineas = lineasPara(width());
        const int alto = fontMetrics().lineSpacing();
        for (int i = 0; i < lineas.size(); ++i)
            p.drawText(QRect(0, i * alto, width(), alto), Qt::AlignLeft | Qt::AlignVCenter, lineas.at(i).trimmed());
    }

private:
    QString m_texto;
};

} // namespace avisoinicio

using avisoinicio::TextoDosLineas;

// `an` is kept by reference and must outlive the banner. `abrir` may be empty: the button then
// does nothing.
AvisoInicio::AvisoInicio(Anuncios& an, std::function<void()> abrir, QWidget* parent)
    : QWidget(parent), m_an(an), m_abrir(std::move(abrir))
{
    setObjectName(QStringLiteral("avisoInicio"));
    // As tall as its text, never stretched by the page around it.
    setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Fixed);
    auto* exterior = new QVBoxLayout(this);
    // The outer margins; the box inside is what is painted.
    exterior->setContentsMargins(20, 14, 20, 0);
    m_caja = new QWidget(this);
    exterior->addWidget(m_caja);
    auto* fila = new QHBoxLayout(m_caja);
    fila->setContentsMargins(14, 14, 14, 14);
    fila->setSpacing(14);
    fila->setAlignment(Qt::AlignTop);

    m_icono = new QLabel(m_caja);
    fila->addWidget(m_icono, 0, Qt::AlignTop);

    auto* columna = new QVBoxLayout();
    columna->setSpacing(4);
    auto* cabeza = new QHBoxLayout();
    cabeza->setSpacing(8);
    m_cabeza = cabeza;
    // A placeholder without text or colour: it gives poner() an item in the layout to replace.
    m_etiqueta = new Etiqueta(QString(), QColor(), true, m_caja);
    cabeza->addWidget(m_etiqueta);
    m_titulo = new QLabel(m_caja);
    m_titulo->setObjectName(QStringLiteral("titulo"));
    m_titulo->setTextFormat(Qt::PlainText);
    m_titulo->setFont(letras::conPuntos(font(), 14, QFont::Bold));
    // A long title takes a second line rather than pushing the buttons out of a narrow window.
    m_titulo->setWordWrap(true);
    cabeza->addWidget(m_titulo, 1);
    columna->addLayout(cabeza);
    m_texto = new TextoDosLineas(m_caja);
    columna->addWidget(m_texto);
    fila->addLayout(columna, 1);

    auto* ver = new QPushButton(L("Ver anuncios"), m_caja);
    ver->setObjectName(QStringLiteral("verAnuncios"));
    ver->setFont(letras::conPuntos(font(), 11));
    connect(ver, &QPushButton::clicked, this, [this] {
        if (m_abrir)
            m_abrir();
    });
    fila->addWidget(ver, 0, Qt::AlignTop);
    auto* cerrar = new QToolButton(m_caja);
    cerrar->setObjectName(QStringLiteral("cerrar"));
    cerrar->setAutoRaise(true);
    cerrar->setIcon(iconos::icono("xmark", colores::secundario(this)));
    cerrar->setToolTip(L("Cerrar"));
    // The store is asked at the click, so the announcement closed is the one it puts forward then;
    // with none, nothing happens.
    connect(cerrar, &QToolButton::clicked, this, [this] {
        if (const auto a = m_an.destacado())
            m_an.cerrar(*a);
    });
    fila->addWidget(cerrar, 0, Qt::AlignTop);

    connect(&m_an, &Anuncios::cambiado, this, &AvisoInicio::poner);
    poner();
}

void AvisoInicio::poner()
{
    const std::optional<Anuncio> a = m_an.destacado();
    m_id = a ? a->id : QString();
    // Hidden, it takes no room above the home page.
    setVisible(a.has_value());
    // With nothing to show, the labels and m_color keep their last contents, unseen while hidden;
    // only m_id is emptied.
    if (!a)
        return;
    m_color = colorDe(a->tipo, this);
    m_icono->setPixmap(iconos::pixmap("megaphone.fill", letras::pixeles(20), m_color, devicePixelRatioF()));
    // The tag's colour is fixed when it is made.
    auto* etiqueta = new Etiqueta(a->tipo, m_color, true, m_caja);
    // replaceWidget() hands back the old layout item, which the layout no longer owns, and leaves
    // the old tag alive as a child of m_caja. Both are deleted here, before m_etiqueta moves to
    // the new tag.
    delete m_cabeza->replaceWidget(m_etiqueta, etiqueta);
    delete m_etiqueta;
    m_etiqueta = etiqueta;
    m_titulo->setText(a->titulo);
    m_texto->setTexto(a->texto);
    // The box takes its colour in paintEvent(), so a new m_color needs a repaint of the banner
    // itself.
    update();
}

void AvisoInicio::paintEvent(QPaintEvent*)
{
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    // Half a unit inwards on each side, because the border is stroked centred on its path: a box
    // from 20 to 420 gets a path from 20.5 to 419.5, and its line of width 1 stays inside the box.
    const QRectF caja = QRectF(m_caja->geometry()).adjusted(0.5, 0.5, -0.5, -0.5);
    QPainterPath forma;
    forma.addRoundedRect(caja, 14, 14);
    QLinearGradient degradado(caja.topLeft(), caja.topRight());
    QColor desde = m_color, hasta = m_color;
    desde.setAlphaF(0.22f);
    hasta.setAlphaF(0.06f);
    degradado.setColorAt(0, desde);
    degradado.setColorAt(1, hasta);
    p.fillPath(forma, degradado);
    QColor borde = m_color;
    borde.setAlphaF(0.4f);
    p.setPen(QPen(borde, 1));
    p.drawPath(forma);
}
