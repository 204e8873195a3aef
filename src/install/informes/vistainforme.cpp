/*
 * Sends the diagnostic report with whatever the member typed. Informe does the long work of
 * building and posting; the sheet blocks its button meanwhile, then closes on success or stays
 * open on failure. The constructor needs no seguir of its own, because retraducir ends in it and
 * so sets the button and the error line.
 */
#include "install/informes/vistainforme.h"
#include "install/informes/piezashoja.h"

#include "app/avisos.h"
#include "app/idioma.h"
#include "install/informe.h"
#include "ui/colores.h"

#include <QBoxLayout>
#include <QLabel>
#include <QPlainTextEdit>
#include <QPointer>
#include <QPushButton>

VistaInforme::VistaInforme(QWidget* parent) : VistaInforme(Informe::shared(), Avisos::shared(), parent) {}

VistaInforme::VistaInforme(Informe& informe, Avisos& avisos, QWidget* parent)
    : HojaEnvio(QStringLiteral("vistaInforme"), 12, parent), m_informe(informe), m_avisos(avisos)
{
    m_texto = piezasHoja::campo(QStringLiteral("texto"), 90, this);
    capa()->addWidget(m_texto);
    m_ayuda = etiqueta(10, true, this);
    capa()->addWidget(m_ayuda);

    ponerLineaError();

    ponerPie(QStringLiteral("enviar"));
    colores::destacar(*botonEnviar(), colores::pool());
    connect(botonEnviar(), &QPushButton::clicked, this, [this] { enviar(); });

    retraducir();
}

void VistaInforme::retraducir()
{
    titulo()->setText(L("Enviar informe a Vireluna"));
    intro()->setText(L("El programa revisa el motor de la Fonarium y la Cinarium, hace una búsqueda de prueba y mira tus "
                       "plugins de VirtualDJ. Nos llega con tu usuario para poder ayudarte. No incluye tu música ni tus "
                       "contraseñas."));
    m_ayuda->setText(L("Opcional: cuéntanos qué estabas haciendo cuando falló."));
    seguir();
}

void VistaInforme::seguir()
{
    botonEnviar()->setText(enviando() ? L("Revisando… (hasta un minuto)") : L("Enviar informe"));
    // The comment is optional, so an empty text does not block the button.
    botonEnviar()->setEnabled(!enviando());
    mostrarError();
}

QCoro::Task<> VistaInforme::enviar()
{
    if (enviando())
        co_return;
    // A previous error stays in view until this attempt's outcome replaces it.
    setEnviando(true);
    seguir();
    QPointer<VistaInforme> yo(this);
    // This reference lives in the coroutine, so the note can still be set after the sheet is
    // deleted.
    Avisos& avisos = m_avisos;
    // The false marks a report the member asked for, not an automatic one.
    const Informe::Envio envio = co_await m_informe.enviar(m_texto->toPlainText(), false);
    if (envio.ok)
        avisos.setNota(L("Informe enviado. Te escribimos pronto."));
    if (!yo)
        co_return;
    setEnviando(false);
    if (envio.ok) {
        accept();
        co_return;
    }
    // When the outcome carries no message, this clears the error and the red line is hidden.
    setError(envio.mensaje);
    seguir();
}
