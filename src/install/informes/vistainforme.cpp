#include "install/informes/vistainforme.h"
#include "install/informes/piezashoja.h"

#include "app/avisos.h"
#include "app/idioma.h"
#include "install/informe.h"
#include "ui/colores.h"
#include "ui/letras.h"
#include "ui/textoplano.h"

#include <QBoxLayout>
#include <QEvent>
#include <QLabel>
#include <QPlainTextEdit>
#include <QPointer>
#include <QPushButton>

VistaInforme::VistaInforme(QWidget* parent) : VistaInforme(Informe::shared(), Avisos::shared(), parent) {}

VistaInforme::VistaInforme(Informe& informe, Avisos& avisos, QWidget* parent)
    : QDialog(parent), m_informe(informe), m_avisos(avisos)
{
    setObjectName(QStringLiteral("vistaInforme"));
    setWindowFlag(Qt::Sheet);
    setFixedWidth(520);

    auto* capa = new QVBoxLayout(this);
    capa->setContentsMargins(22, 22, 22, 22);
    capa->setSpacing(12);

    m_titulo = piezasHoja::etiqueta(20, false, this);
    m_titulo->setFont(letras::conPuntos(font(), 20, QFont::Bold));
    capa->addWidget(m_titulo);
    m_intro = piezasHoja::etiqueta(12, true, this);
    capa->addWidget(m_intro);

    m_texto = piezasHoja::campo(QStringLiteral("texto"), 90, this);
    capa->addWidget(m_texto);
    m_ayuda = piezasHoja::etiqueta(10, true, this);
    capa->addWidget(m_ayuda);

    m_errorEtiqueta = piezasHoja::error(this);
    capa->addWidget(m_errorEtiqueta);

    auto* pie = new QHBoxLayout();
    pie->setSpacing(8);
    pie->addStretch();
    m_cancelar = new QPushButton(this);
    m_cancelar->setObjectName(QStringLiteral("cancelar"));
    m_cancelar->setAutoDefault(false);
    pie->addWidget(m_cancelar);
    m_enviar = new QPushButton(this);
    m_enviar->setObjectName(QStringLiteral("enviar"));
    m_enviar->setAutoDefault(false);
    colores::destacar(*m_enviar, colores::pool());
    pie->addWidget(m_enviar);
    capa->addLayout(pie);

    connect(m_cancelar, &QPushButton::clicked, this, &QDialog::reject);
    connect(m_enviar, &QPushButton::clicked, this, [this] { enviar(); });

    retraducir();
}

void VistaInforme::retraducir()
{
    m_titulo->setText(L("Enviar informe a Vireluna"));
    m_intro->setText(L("El programa revisa el motor de la Fonarium y la Cinarium, hace una búsqueda de prueba y mira tus "
                       "plugins de VirtualDJ. Nos llega con tu usuario para poder ayudarte. No incluye tu música ni tus "
                       "contraseñas."));
    m_ayuda->setText(L("Opcional: cuéntanos qué estabas haciendo cuando falló."));
    m_cancelar->setText(L("Cancelar"));
    seguir();
}

void VistaInforme::seguir()
{
    m_enviar->setText(m_enviando ? L("Revisando… (hasta un minuto)") : L("Enviar informe"));
    m_enviar->setEnabled(!m_enviando);
    m_errorEtiqueta->setVisible(m_error.has_value());
    m_errorEtiqueta->setText(m_error.value_or(QString()));
}

QCoro::Task<> VistaInforme::enviar()
{
    if (m_enviando)
        co_return;
    // A previous error stays in view until this attempt's outcome replaces it.
    m_enviando = true;
    seguir();
    QPointer<VistaInforme> yo(this);
    Avisos& avisos = m_avisos;
    const Informe::Envio envio = co_await m_informe.enviar(m_texto->toPlainText(), false);
    if (envio.ok)
        avisos.setNota(L("Informe enviado. Te escribimos pronto."));
    if (!yo)
        co_return;
    m_enviando = false;
    if (envio.ok) {
        accept();
        co_return;
    }
    m_error = envio.mensaje;
    seguir();
}

void VistaInforme::changeEvent(QEvent* evento)
{
    QDialog::changeEvent(evento);
    if (evento->type() == QEvent::LanguageChange)
        retraducir();
}
