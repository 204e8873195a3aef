/*
 * Shows one deck's moving waveform with its letter, a notice and the drag tape laid over it.
 * setDeck() hands the deck's number and length to the children, and asks the cache for a waveform
 * only when the track's path changes. The cache's datosChanged signal for that same path is the
 * second way into mostrarOnda(), which picks both the data and the notice.
 */
#include "console/vistas/ondagrande.h"

#include "app/idioma.h"
#include "console/ondas.h"
#include "console/vistas/adelantar.h"
#include "console/vistas/latido.h"
#include "console/vistas/ondacapas.h"
#include "ui/letras.h"
#include "vdj/bridge/puentevdj.h"
#include "vdj/bridge/vivovdj.h"

#include <QLabel>

OndaGrande::OndaGrande(QWidget* parent)
    : OndaGrande(Ondas::shared(), VivoVDJ::shared(), PuenteVDJ::shared(), Latido::shared(), parent)
{
}

// Sibling widgets stack in order of creation, so the waveform, made first, lies under both labels.
OndaGrande::OndaGrande(Ondas& ondas, VivoVDJ& vivo, PuenteVDJ& puente, Latido& latido, QWidget* parent)
    : QWidget(parent), m_ondas(ondas), m_capas(new OndaCapas(vivo, latido, this)), m_letra(new QLabel(this)),
      m_aviso(new QLabel(this)), m_adelantar(new Adelantar(this, Adelantar::Forma::cinta, vivo, puente))
{
    m_letra->setFont(letras::conPuntos(font(), 10, QFont::Black));
    m_aviso->setFont(letras::conPuntos(font(), 11));
    m_aviso->setForegroundRole(QPalette::PlaceholderText);
    for (QLabel* l : {m_letra, m_aviso})
        l->setAttribute(Qt::WA_TransparentForMouseEvents);
    m_aviso->hide();
    m_adelantar->raise();
    setColor(m_color);
    connect(&m_ondas, &Ondas::datosChanged, this, [this](const QString& ruta) {
        if (ruta == m_d.ruta)
            mostrarOnda();
    });
    mostrarOnda();
}

void OndaGrande::setDeck(const DeckVDJ& d)
{
    // Compared before m_d is overwritten; a repeated report of the same file never reaches the
    // cache.
    const bool otraOnda = d.ruta != m_d.ruta;
    m_d = d;
    m_capas->setDeck(d.deck);
    m_adelantar->setDeck(d.deck);
    m_adelantar->setLargo(d.largo);
    m_letra->setText(d.letra());
    m_letra->adjustSize();
    if (otraOnda)
        mostrarOnda();
}

void OndaGrande::setColor(const QColor& color)
{
    m_color = color;
    m_capas->setColor(color);
    QPalette paleta = m_letra->palette();
    paleta.setColor(QPalette::WindowText, color);
    m_letra->setPalette(paleta);
}

QString OndaGrande::aviso() const
{
    // isVisibleTo() also answers while the window itself is not on screen.
    return m_aviso->isVisibleTo(this) ? m_aviso->text() : QString();
}

void OndaGrande::mostrarOnda()
{
    // Asking the cache starts the computation the first time.
    const std::optional<OndaBandas> onda = m_d.ruta.isEmpty() ? std::nullopt : m_ondas.de(m_d.ruta);
    // With no waveform yet, empty data replaces the previous track's at once.
    m_capas->setDatos(onda.value_or(OndaBandas{}));
    // No result means still computing; an empty result is reported only if the cache recorded a
    // failure.
    QString aviso;
    if (!m_d.ruta.isEmpty() && !onda)
        aviso = L("calculando la onda…");
    else if (!m_d.ruta.isEmpty() && onda->vacia() && m_ondas.fallo(m_d.ruta))
        aviso = L("no se pudo leer la onda");
    m_aviso->setText(aviso);
    m_aviso->setVisible(!aviso.isEmpty());
    colocarTextos();
}

void OndaGrande::colocarTextos()
{
    m_letra->move(6, 3);
    m_aviso->adjustSize();
    m_aviso->move(22, (height() - m_aviso->height()) / 2);
}

void OndaGrande::resizeEvent(QResizeEvent* evento)
{
    QWidget::resizeEvent(evento);
    m_capas->setGeometry(rect());
    colocarTextos();
}
