/*
 * Builds a one-line strip of labels and movement buttons and keeps it in step with a reference
 * track, the list's energy and a stored preference. References come in through mostrar(), which
 * keeps a copy, while energy and preference changes arrive as signals; these paths all end in
 * actualizar(), which rewrites the strip from the current state. A button click writes the
 * preference and nothing else, and the highlight moves when the preference's change signal comes
 * back.
 */
#include "companion/navegador/vistas/franjacompat.h"

#include "app/claves.h"
#include "app/idioma.h"
#include "app/preferencias.h"
#include "companion/navegador/listacompa.h"
#include "companion/navegador/vistas/delegadocentro.h"
#include "console/estilovdj.h"
#include "console/vistas/pastillakey.h"
#include "sets/mezcla.h"
#include "ui/colores.h"
#include "ui/letras.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QPainter>
#include <QPainterPath>
#include <QPushButton>

#include <cmath>

namespace {

QLabel* texto(QWidget* padre, bool grueso, bool secundario)
{
    auto* l = new QLabel(padre);
    l->setTextFormat(Qt::PlainText);
    l->setFont(letras::conPuntos(l->font(), 12, grueso ? QFont::Black : QFont::Normal));
    if (secundario) {
        QPalette pal = l->palette();
        pal.setColor(QPalette::WindowText, DelegadoCentro::secundario(pal));
        l->setPalette(pal);
    }
    return l;
}

} // namespace

FranjaCompat::FranjaCompat(ListaCompa& lc, Preferencias& pref, bool ostrial, QWidget* parent)
    : QFrame(parent), m_lc(lc), m_pref(pref), m_ostrial(ostrial)
{
    setObjectName(QStringLiteral("franjaCompat"));
    auto* fuera = new QHBoxLayout(this);
    // The strip's margins outside its rounded background, then inside it.
    fuera->setContentsMargins(4 + 10, 4 + 7, 4 + 10, 6 + 7);
    fuera->setSpacing(6);
    m_pegan = texto(this, false, false);
    m_pegan->setText(L("Pegan con"));
    m_titulo = texto(this, true, false);
    m_deck = texto(this, false, true);
    m_key = new PastillaKey(QString(), false, this);
    m_bpm = texto(this, true, false);
    {
        QFont f = m_bpm->font();
        f.setStyleHint(QFont::Monospace);
        f.setFamilies({QStringLiteral("monospace")});
        m_bpm->setFont(f);
    }
    m_cola = texto(this, false, true);
    for (QWidget* w : {static_cast<QWidget*>(m_pegan), static_cast<QWidget*>(m_titulo), static_cast<QWidget*>(m_deck),
                       static_cast<QWidget*>(m_key), static_cast<QWidget*>(m_bpm), static_cast<QWidget*>(m_cola)})
        fuera->addWidget(w);
    fuera->addStretch(1);
    const QStringList etiquetas{L("▼ Bajar"), L("= Mantener"), L("▲ Subir")};
    const QList<Movimiento> todos = todosLosMovimientos();
    for (qsizetype k = 0; k < todos.size(); ++k) {
        auto* b = new QPushButton(etiquetas.at(k), this);
        b->setFlat(true);
        b->setCursor(Qt::PointingHandCursor);
        const qint64 valor = static_cast<qint64>(todos.at(k));
        // The number kept on the button is what elegido() later compares with the stored
        // preference.
        b->setProperty("valor", valor);
        connect(b, &QPushButton::clicked, this, [this, valor] { m_pref.fijar(claves::sigmixMovimiento, valor); });
        fuera->addWidget(b);
        m_botones << b;
    }
    connect(&m_pref.cambios(claves::sigmixMovimiento), &CambioPreferencia::cambio, this, &FranjaCompat::actualizar);
    connect(&m_lc, &ListaCompa::compatEnergiaChanged, this, &FranjaCompat::actualizar);
    // Runs once here with a default reference, so the labels, fonts and button visibility are set
    // before the first mostrar().
    actualizar();
}

void FranjaCompat::mostrar(const RefCompat& r)
{
    m_r = r;
    actualizar();
}

QPushButton* FranjaCompat::elegido() const
{
    // A stored number that matches no button gives null, and actualizar() then highlights none of
    // them.
    const qint64 guardado = m_pref.valor(claves::sigmixMovimiento);
    for (QPushButton* b : m_botones) {
        if (b->property("valor").toLongLong() == guardado)
            return b;
    }
    return nullptr;
}

void FranjaCompat::actualizar()
{
    m_titulo->setText(QStringLiteral("«") + m_r.titulo + QStringLiteral("»"));
    m_titulo->setToolTip(m_r.titulo);
    m_deck->setText(L("Deck %@", m_r.letra()));
    m_key->setKey(m_r.key);
    m_bpm->setText(QString::asprintf("%.1f", m_r.bpm) + QStringLiteral(" BPM"));
    const qint64 energia = m_lc.compatEnergia();
    // Both conditions are needed: with the flag off the energy is ignored, and an energy of 0
    // counts as not measured and hides the buttons.
    const bool conMovimiento = m_ostrial && energia >= 1;
    QPalette pal = m_cola->palette();
    if (!m_ostrial) {
        // The tolerance is a fraction shown as a whole percentage. It is rounded, not truncated,
        // because a value such as 0.29 times 100 can come out just under 29 and would otherwise
        // read 28.
        m_cola->setText(L("· misma key primero, después las vecinas · BPM ±%lld %", qint64(std::lround(EstiloVDJ::tolBpm * 100))));
        m_cola->setFont(letras::conPuntos(font(), 12));
        pal.setColor(QPalette::WindowText, DelegadoCentro::secundario(palette()));
    } else if (!conMovimiento) {
        m_cola->setText(L("· energía sin medir"));
        m_cola->setFont(letras::conPuntos(font(), 12));
        pal.setColor(QPalette::WindowText, DelegadoCentro::secundario(palette()));
    } else {
        m_cola->setText(L("energía %lld", energia));
        m_cola->setFont(letras::conPuntos(font(), 12, QFont::Black));
        pal.setColor(QPalette::WindowText, Sigmix::verde());
    }
    m_cola->setPalette(pal);
    // Looked up once before the loop; the button is compared by pointer, so a null result leaves
    // each one in the plain look.
    const QPushButton* elegido = this->elegido();
    for (QPushButton* b : m_botones) {
        b->setVisible(conMovimiento);
        const bool este = b == elegido;
        b->setFont(letras::conPuntos(font(), 11.5, este ? QFont::Bold : QFont::Normal));
        QColor fondo = este ? Sigmix::verde() : QColor(255, 255, 255, 20);
        QColor tinta = este ? Sigmix::tinta() : palette().color(QPalette::WindowText);
        if (!este)
            tinta.setAlphaF(0.8f);
        b->setStyleSheet(QStringLiteral("QPushButton { background: %1; color: %2; border: none; border-radius: 9px;"
                                        " padding: 3px 9px; }")
                             .arg(fondo.name(QColor::HexArgb), tinta.name(QColor::HexArgb)));
    }
}

QStringList FranjaCompat::textos() const
{
    QStringList r{m_pegan->text(), m_titulo->text(), m_deck->text(), m_key->texto(), m_bpm->text(), m_cola->text()};
    for (const QPushButton* b : m_botones) {
        // Asks isHidden() and not isVisible(), so the buttons still count while the strip itself
        // or its window is not on screen.
        if (!b->isHidden())
            r << b->text();
    }
    return r;
}

void FranjaCompat::paintEvent(QPaintEvent*)
{
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    QPainterPath fondo;
    fondo.addRoundedRect(QRectF(rect()).adjusted(4, 4, -4, -6), 7, 7);
    p.fillPath(fondo, QColor(255, 255, 255, 15));
}
