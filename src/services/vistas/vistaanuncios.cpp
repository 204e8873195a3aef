/*
 * Shows the announcements as a scrolled column of cards under a heading, with a line of text in
 * their place when the feed is empty. The model holds the announcements and what has been read;
 * each change it signals makes poner() throw the cards away and build new ones. Showing the screen
 * starts a load that runs on its own, and once it ends everything is marked read.
 */
#include "services/vistas/vistaanuncios.h"

#include "app/idioma.h"
#include "platform/escritorio.h"
#include "services/anuncios.h"
#include "tracks/etiqueta.h"
#include "ui/colores.h"
#include "ui/letras.h"
#include "ui/soltar.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QPainter>
#include <QPainterPath>
#include <QPointer>
#include <QPushButton>
#include <QScrollArea>
#include <QShowEvent>
#include <QVBoxLayout>

namespace {

// The unread mark of a card.
class PuntoNoLeido : public QWidget
{
public:
    explicit PuntoNoLeido(QWidget* parent) : QWidget(parent)
    {
        setObjectName(QStringLiteral("noLeido"));
        setFixedSize(7, 7);
    }

protected:
    // The ellipse fills the fixed 7 by 7 square, which makes it a round dot.
    void paintEvent(QPaintEvent*) override
    {
        QPainter p(this);
        p.setRenderHint(QPainter::Antialiasing);
        p.setPen(Qt::NoPen);
        p.setBrush(colores::zenobra());
        p.drawEllipse(rect());
    }
};

// One announcement on a faint rounded card.
class TarjetaAnuncio : public QWidget
{
public:
    // Builds the card once from `a` and `leido` and keeps neither. A later change of the read
    // state shows only because poner() replaces the whole card.
    TarjetaAnuncio(const Anuncio& a, bool leido, QWidget* parent) : QWidget(parent)
    {
        setObjectName(QStringLiteral("tarjetaAnuncio"));
        setMaximumWidth(720);
        auto* columna = new QVBoxLayout(this);
        columna->setContentsMargins(18, 18, 18, 18);
        columna->setSpacing(8);

        auto* cabeza = new QHBoxLayout();
        cabeza->setSpacing(8);
        cabeza->addWidget(new Etiqueta(a.tipo, colorDe(a.tipo, this), true, this));
        auto* fecha = new QLabel(fechaBonita(a.fecha), this);
        fecha->setObjectName(QStringLiteral("fecha"));
        fecha->setFont(letras::conPuntos(font(), 11.5));
        fecha->setForegroundRole(QPalette::PlaceholderText);
        cabeza->addWidget(fecha);
        if (!leido)
            cabeza->addWidget(new PuntoNoLeido(this));
        cabeza->addStretch(1);
        columna->addLayout(cabeza);

        auto* titulo = new QLabel(a.titulo, this);
        titulo->setObjectName(QStringLiteral("titulo"));
        // A QLabel guesses the format by default, so a title holding tags would be drawn as markup
        // without this.
        titulo->setTextFormat(Qt::PlainText);
        titulo->setWordWrap(true);
        titulo->setFont(letras::conPuntos(font(), 18, QFont::Bold));
        columna->addWidget(titulo);

        // Plain text, never cut: it wraps over as many lines as it takes.
        auto* texto = new QLabel(this);
        texto->setObjectName(QStringLiteral("texto"));
        texto->setTextFormat(Qt::RichText);
        // Rich text serves only for the line height and the breaks. Escaping comes first: "a<b", a
        // newline and "c" become "a&lt;b<br>c", while the other order would show the <br> as text.
        texto->setText(QStringLiteral("<div style=\"line-height: 120%;\">")
                       + a.texto.toHtmlEscaped().replace(u'\n', QStringLiteral("<br>")) + QStringLiteral("</div>"));
        texto->setWordWrap(true);
        texto->setForegroundRole(QPalette::PlaceholderText);
        texto->setTextInteractionFlags(Qt::NoTextInteraction);
        columna->addWidget(texto);

        // Only an address the browser may open gets the link.
        const QUrl enlace(a.enlace.value_or(QString()));
        // Without a link the URL is empty, and `a.enlace` is tested first, so only an address the
        // feed gave reaches the check.
        if (a.enlace && plataforma::esDireccionDeAfuera(enlace)) {
            auto* mas = new QPushButton(L("Ver más"), this);
            mas->setObjectName(QStringLiteral("verMas"));
            mas->setFlat(true);
            mas->setCursor(Qt::PointingHandCursor);
            mas->setStyleSheet(QStringLiteral("QPushButton { color: %1; border: none; padding: 0; text-align: left; }")
                                   .arg(colores::pool().name()));
            // The lambda holds its own copy of the URL, as the announcement may be gone from the
            // model by the time of the click.
            connect(mas, &QPushButton::clicked, this, [enlace] { plataforma::abrirDireccion(enlace); });
            columna->addWidget(mas, 0, Qt::AlignLeft);
        }
    }

protected:
    void paintEvent(QPaintEvent*) override
    {
        QPainter p(this);
        p.setRenderHint(QPainter::Antialiasing);
        QPainterPath forma;
        forma.addRoundedRect(QRectF(rect()), 14, 14);
        QColor fondo(Qt::white);
        // White at 5% lets the ground beneath show through, so the card is only slightly lighter
        // than it.
        fondo.setAlphaF(0.05f);
        p.fillPath(forma, fondo);
    }
};

} // namespace

QColor colorDe(const QString& tipo, const QWidget* w)
{
    if (tipo == QStringLiteral("Importante"))
        return colores::pool();
    if (tipo == QStringLiteral("Nuevo"))
        return colores::verde();
    if (tipo == QStringLiteral("Promo"))
        return colores::zenobra();
    return colores::secundario(w);
}

VistaAnuncios::VistaAnuncios(QWidget* parent) : VistaAnuncios(Anuncios::shared(), parent) {}

VistaAnuncios::VistaAnuncios(Anuncios& an, QWidget* parent) : QWidget(parent), m_an(an)
{
    setObjectName(QStringLiteral("vistaAnuncios"));
    auto* exterior = new QVBoxLayout(this);
    exterior->setContentsMargins(0, 0, 0, 0);
    auto* desplazar = new QScrollArea(this);
    // The sheet follows the width of the scroll area, which lets the labels inside wrap instead of
    // scrolling sideways.
    desplazar->setWidgetResizable(true);
    desplazar->setFrameShape(QFrame::NoFrame);
    exterior->addWidget(desplazar);
    auto* hoja = new QWidget;
    // The sheet is made without a parent; the scroll area takes ownership of it here.
    desplazar->setWidget(hoja);
    auto* columna = new QVBoxLayout(hoja);
    columna->setContentsMargins(28, 28, 28, 28);
    columna->setSpacing(16);

    auto* titulo = new QLabel(L("Anuncios"), hoja);
    titulo->setFont(letras::conPuntos(font(), 26, QFont::Black));
    columna->addWidget(titulo);
    auto* subtitulo = new QLabel(L("Lo que Vireluna tiene que decirte."), hoja);
    subtitulo->setForegroundRole(QPalette::PlaceholderText);
    columna->addWidget(subtitulo);

    // Holds cards and nothing else: tarjetas() counts its items and poner() empties it whole. The
    // heading and the empty text therefore sit in the outer column.
    m_lista = new QVBoxLayout();
    m_lista->setSpacing(16);
    columna->addLayout(m_lista);
    m_vacio = new QLabel(L("No hay anuncios por ahora."), hoja);
    m_vacio->setObjectName(QStringLiteral("vacio"));
    m_vacio->setForegroundRole(QPalette::PlaceholderText);
    columna->addWidget(m_vacio);
    columna->addStretch(1);

    connect(&m_an, &Anuncios::cambiado, this, &VistaAnuncios::poner);
    // Shows what the model already holds, before any load has run.
    poner();
}

int VistaAnuncios::tarjetas() const
{
    return m_lista->count();
}

void VistaAnuncios::poner()
{
    // takeAt() hands over the layout item but leaves its widget alive, so both have to be disposed
    // of. It returns null once the layout is empty, which ends the loop.
    while (QLayoutItem* item = m_lista->takeAt(0)) {
        soltarWidget(item->widget());
        delete item;
    }
    for (const Anuncio& a : m_an.lista())
        m_lista->addWidget(new TarjetaAnuncio(a, m_an.leidos().contains(a.id), this));
    m_vacio->setVisible(m_an.lista().isEmpty());
}

void VistaAnuncios::showEvent(QShowEvent* evento)
{
    QWidget::showEvent(evento);
    // Spontaneous show events come from the window system, as when a minimised window is restored;
    // those do not load the feed again.
    if (!evento->spontaneous())
        recargar();
}

// The screen may be destroyed while the load is awaited, so the code after the wait uses only the
// local pointer and no member.
QCoro::Task<> VistaAnuncios::recargar()
{
    // The model belongs to the program: it outlives this screen.
    Anuncios* an = &m_an;
    co_await an->cargar();
    // Opening the screen is what reads them: the dots, the badge and the banner go at once.
    an->marcarTodos();
}
