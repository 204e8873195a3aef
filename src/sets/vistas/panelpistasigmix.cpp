/*
 * Shows one chosen track as a rounded strip and lets the user play it or open its menu. The
 * constructor builds the widgets once, without a track; poner then stores the track with its list
 * and refreshes the texts. The play button and the menu read those stored copies at the moment
 * they are used, so they act on the latest track without being reconnected. Call poner before
 * showing the strip, since until then the labels are blank and the buttons would act on a
 * default-built track.
 */
#include "sets/vistas/panelpistasigmix.h"

#include "app/idioma.h"
#include "player/tiempo.h"
#include "sets/mezcla.h"
#include "sets/vistas/filapistasigmix.h"
#include "tracks/lineatexto.h"
#include "ui/colores.h"
#include "ui/iconos.h"
#include "ui/letras.h"

#include <QAbstractButton>
#include <QHBoxLayout>
#include <QLabel>
#include <QMenu>
#include <QPainter>
#include <QToolButton>
#include <QVBoxLayout>

namespace {

// Side of the square button in pixels; the circle fills that square, so it is also the diameter.
constexpr int kLadoTocar = 38;

// The round green play button.
class BotonTocar : public QAbstractButton
{
public:
    explicit BotonTocar(QWidget* padre) : QAbstractButton(padre)
    {
        setObjectName(QStringLiteral("tocar"));
        setCursor(Qt::PointingHandCursor);
        setFixedSize(kLadoTocar, kLadoTocar);
    }

protected:
    void paintEvent(QPaintEvent*) override
    {
        QPainter p(this);
        p.setRenderHint(QPainter::Antialiasing);
        // Set before both drawings, so a press dims the circle and the icon together.
        p.setOpacity(isDown() ? 0.75 : 1.0);
        p.setPen(Qt::NoPen);
        p.setBrush(Sigmix::verde());
        p.drawEllipse(QRectF(rect()));
        const int lado = letras::pixeles(14);
        // The + 1 puts the icon one pixel right of true centre. If lado comes out as 14, x is (38
        // - 14) / 2 + 1 = 13 and y is 12.
        p.drawPixmap(QPoint((width() - lado) / 2 + 1, (height() - lado) / 2),
                     iconos::pixmap("play.fill", lado, Sigmix::tinta(), devicePixelRatioF()));
    }
};

} // namespace

PanelPistaSigmix::PanelPistaSigmix(const ModelosSets& m, QWidget* parent) : QWidget(parent), m_m(m)
{
    setObjectName(QStringLiteral("panelPista"));
    // The fixed vertical policy holds the strip at its hinted height, so spare height goes to its
    // neighbours.
    setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Fixed);
    auto* fila = new QHBoxLayout(this);
    fila->setContentsMargins(16, 12, 16, 12);
    fila->setSpacing(20);
    m_tocar = new BotonTocar(this);
    m_tocar->setToolTip(L("Escuchar"));
    connect(m_tocar, &QAbstractButton::clicked, this, [this] { MenuPistaSigmix::tocar(m_p, m_lista, m_m); });
    fila->addWidget(m_tocar);

    auto* textos = new QVBoxLayout;
    textos->setSpacing(2);
    m_titulo = new LineaTexto(15, QFont::Bold, this);
    m_titulo->setObjectName(QStringLiteral("titulo"));
    textos->addWidget(m_titulo);
    m_subtitulo = new LineaTexto(12, QFont::Normal, this);
    m_subtitulo->setObjectName(QStringLiteral("subtitulo"));
    m_subtitulo->setColor(Sigmix::gris());
    textos->addWidget(m_subtitulo);
    // Stretch 1 gives the texts the spare width and pushes the figures and the menu button to the
    // right.
    fila->addLayout(textos, 1);

    // Same order as datos(): poner pairs values and labels by position, so a change here needs the
    // same change there.
    const QStringList etiquetas{QStringLiteral("BPM"), QStringLiteral("Key"), L("Tiempo"), L("Energía")};
    for (int i = 0; i < 4; ++i) {
        auto* dato = new QVBoxLayout;
        dato->setSpacing(1);
        auto* valor = new QLabel(this);
        valor->setObjectName(QStringLiteral("valor"));
        valor->setTextFormat(Qt::PlainText);
        QFont cifras = letras::conPuntos(font(), 17, QFont::Bold);
        cifras.setStyleHint(QFont::Monospace);
        valor->setFont(cifras);
        // Short values such as a dash still take 44 pixels, which keeps the columns from shifting
        // much between tracks.
        valor->setMinimumWidth(44);
        valor->setAlignment(Qt::AlignCenter);
        // Index 3 is the energy, whose figure alone is painted green.
        if (i == 3) {
            QPalette verde = valor->palette();
            verde.setColor(QPalette::WindowText, Sigmix::verde());
            valor->setPalette(verde);
        }
        auto* etiqueta = new QLabel(etiquetas[i].toUpper(), this);
        QFont chica = letras::conPuntos(font(), 9.5, QFont::DemiBold);
        chica.setLetterSpacing(QFont::AbsoluteSpacing, 0.6);
        etiqueta->setFont(chica);
        etiqueta->setAlignment(Qt::AlignCenter);
        QPalette gris = etiqueta->palette();
        gris.setColor(QPalette::WindowText, Sigmix::gris());
        etiqueta->setPalette(gris);
        dato->addWidget(valor);
        dato->addWidget(etiqueta);
        fila->addLayout(dato);
        m_valores << valor;
    }

    m_menu = new QToolButton(this);
    m_menu->setObjectName(QStringLiteral("menuPista"));
    m_menu->setText(L("Añadir a un set"));
    m_menu->setIcon(iconos::icono("plus", palette().color(QPalette::ButtonText)));
    m_menu->setToolButtonStyle(Qt::ToolButtonTextBesideIcon);
    m_menu->setAutoRaise(true);
    m_menu->setPopupMode(QToolButton::InstantPopup);
    m_menu->setCursor(Qt::PointingHandCursor);
    auto* menu = new QMenu(m_menu);
    // Built as it opens, so it lists the sets as they are then.
    connect(menu, &QMenu::aboutToShow, this, [this, menu] {
        // The same QMenu serves each opening; without the clear, the entries would pile up.
        menu->clear();
        MenuPistaSigmix::llenar(*menu, m_p, m_lista, m_m, this);
    });
    m_menu->setMenu(menu);
    fila->addWidget(m_menu);
}

QString PanelPistaSigmix::subtitulo(const PistaVDJ& p)
{
    QStringList partes;
    for (const QString& s : {p.artista, p.genero})
        if (!s.isEmpty())
            partes << s;
    // Joining after the empty parts are dropped means a track with only a genre shows no stray
    // separator.
    return partes.join(QStringLiteral(" · "));
}

QStringList PanelPistaSigmix::datos(const PistaVDJ& p)
{
    const QString nada = QStringLiteral("–");
    // Tempo and length count as missing at zero or below, energy below 1 and the key when empty.
    // The list has four entries either way, so positions stay matched to the labels.
    return {p.bpm > 0 ? QString::number(Mezcla::redondear(p.bpm)) : nada,
            p.tono.isEmpty() ? nada : Mezcla::camelot(p.tono), p.duracion > 0 ? mmss(p.duracion) : nada,
            p.energia >= 1 ? QString::number(p.energia) : nada};
}

void PanelPistaSigmix::poner(const PistaVDJ& p, const QList<PistaVDJ>& lista)
{
    // Copies are kept because the buttons use them later, when the caller's objects may have
    // changed or gone.
    m_p = p;
    m_lista = lista;
    // The library's texts are shown as plain text.
    m_titulo->setTexto(Mezcla::limpio(p.titulo));
    m_subtitulo->setTexto(subtitulo(p));
    const QStringList valores = datos(p);
    // value(i) gives an empty text for an index past the end, so a shorter list would blank a
    // label rather than fail.
    for (qsizetype i = 0; i < m_valores.size(); ++i)
        m_valores[i]->setText(valores.value(i));
}

QString PanelPistaSigmix::titulo() const
{
    return m_titulo->texto();
}

QStringList PanelPistaSigmix::datosVistos() const
{
    QStringList r;
    for (const QLabel* l : m_valores)
        r << l->text();
    return r;
}

void PanelPistaSigmix::paintEvent(QPaintEvent*)
{
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    p.setPen(Qt::NoPen);
    p.setBrush(Sigmix::panel());
    // The corners outside the 12-pixel radius stay unpainted, so whatever lies behind the strip
    // shows there.
    p.drawRoundedRect(QRectF(rect()), 12, 12);
}
