/*
 * Lays out the sign-in screen once and afterwards changes only its button and error line. A click
 * goes straight to the account; the screen does not react to it by itself. The account's signals
 * lead to actualizar(), which reads the whole state afresh, so the order in which they arrive does
 * not matter.
 */
#include "app/vistas/vistaentrada.h"

#include "app/idioma.h"
#include "app/producto.h"
#include "ui/colores.h"
#include "ui/textoplano.h"
#include "ui/letras.h"

#include <QLabel>
#include <QPainter>
#include <QPushButton>
#include <QVBoxLayout>

namespace {

// Makes a centred, wrapping label; a size of 0 keeps the default font size, as the subtitle does.
QLabel* etiqueta(const QString& texto, qreal puntos, QFont::Weight peso, QWidget* padre)
{
    auto* l = new QLabel(texto, padre);
    QFont f = l->font();
    if (puntos > 0)
        f.setPixelSize(letras::tamano(puntos));
    f.setWeight(peso);
    l->setFont(f);
    l->setAlignment(Qt::AlignCenter);
    l->setWordWrap(true);
    return l;
}

} // namespace

VistaEntrada::VistaEntrada(Cuenta& cuenta, QWidget* parent) : QWidget(parent), m_cuenta(cuenta)
{
    setObjectName(QStringLiteral("vistaEntrada"));
    auto* exterior = new QVBoxLayout(this);
    // This stretch and the one after the column share the spare height, which keeps the column
    // vertically centred.
    exterior->addStretch();
    auto* columna = new QVBoxLayout();
    columna->setSpacing(18);
    exterior->addLayout(columna);
    exterior->addStretch();

    auto* logo = new QLabel(this);
    logo->setObjectName(QStringLiteral("logo"));
    logo->setPixmap(logoRedondeado(150, 28, devicePixelRatioF()));
    logo->setAlignment(Qt::AlignCenter);
    columna->addWidget(logo);

    auto* nombre = etiqueta(Producto::nombre(), 30, QFont::Black, this);
    nombre->setObjectName(QStringLiteral("nombre"));
    columna->addWidget(nombre);

    auto* sub = etiqueta(L("Entra con la misma cuenta de la web."), 0, QFont::Normal, this);
    sub->setForegroundRole(QPalette::PlaceholderText);
    columna->addWidget(sub);

    m_boton = new QPushButton(this);
    m_boton->setObjectName(QStringLiteral("entrar"));
    m_boton->setMinimumWidth(220);
    m_boton->setMinimumHeight(40);
    // The disabled shade is the same colour with its brightness divided by 1.5: a value of 240
    // becomes 160.
    m_boton->setStyleSheet(QStringLiteral("QPushButton { background: %1; color: black; border-radius: 9px;"
                                          " font-weight: 600; padding: 4px 14px; }"
                                          "QPushButton:disabled { background: %2; color: rgba(0,0,0,150); }")
                               .arg(colores::pool().name(), colores::pool().darker(150).name()));
    connect(m_boton, &QPushButton::clicked, &m_cuenta, &Cuenta::entrar);
    columna->addWidget(m_boton, 0, Qt::AlignHCenter);

    m_error = etiqueta(QString(), 12, QFont::Normal, this);
    m_error->setObjectName(QStringLiteral("error"));
    // The sign-in's failure may be the service's own words.
    textoPlano::etiqueta(m_error);
    // It may hold the sign-in page's address, to be copied into a browser.
    m_error->setTextInteractionFlags(Qt::TextSelectableByMouse | Qt::TextSelectableByKeyboard);
    // Reserves one line of text, so an error that is present but empty still takes up its height.
    m_error->setMinimumHeight(m_error->fontMetrics().height());
    QPalette rojo = m_error->palette();
    rojo.setColor(QPalette::WindowText, colores::zenobra());
    m_error->setPalette(rojo);
    columna->addWidget(m_error);

    // Only the host name of the web root goes into the sentence, not the full address.
    auto* nota = etiqueta(L("Se abre %@ en tu navegador; entras allí y vuelves aquí solo.", raizWeb().host()), 11.5,
                          QFont::Normal, this);
    nota->setObjectName(QStringLiteral("nota"));
    nota->setForegroundRole(QPalette::PlaceholderText);
    columna->addWidget(nota);

    connect(&m_cuenta, &Cuenta::entrandoChanged, this, &VistaEntrada::actualizar);
    connect(&m_cuenta, &Cuenta::errorChanged, this, &VistaEntrada::actualizar);
    // The signals report later changes only, so the state at opening is read here, once the button
    // and the error label both exist.
    actualizar();
}

void VistaEntrada::actualizar()
{
    const bool entrando = m_cuenta.entrando();
    m_boton->setText(entrando ? L("Esperando al navegador…") : L("Entrar con mi cuenta"));
    // Disabled while a sign-in is under way, so a second click cannot start another.
    m_boton->setEnabled(!entrando);
    // Absent: no line at all. An empty text still takes its place.
    m_error->setVisible(m_cuenta.error().has_value());
    m_error->setText(m_cuenta.error().value_or(QString()));
}

void VistaEntrada::paintEvent(QPaintEvent*)
{
    QPainter p(this);
    // A plain QWidget subclass does not paint a background of its own accord; this one goes
    // beneath the children, which Qt draws afterwards.
    p.fillRect(rect(), colores::fondo());
}
