/*
 * Asks whether a long track should be loaded and gives the answer to the awaiting coroutine.
 * preguntarConIdioma receives three functions: one builds the alert, one reads the answer from it,
 * and one records which alert is open. The alert can be made again when the language changes, so
 * what must survive that is kept outside it.
 */
#include "vdj/bridge/vistas/preguntalargo.h"

#include "app/idioma.h"
#include "app/producto.h"
#include "player/tiempo.h"
#include "ui/preguntaconidioma.h"

#include <QApplication>
#include <QGridLayout>
#include <QMainWindow>
#include <QMessageBox>
#include <QPointer>
#include <QPushButton>
#include <QSpacerItem>

#include <memory>

namespace {

constexpr int kAncho = 440;

// The window the DJ works in: the active one, else the program's main window.
QWidget* ventana()
{
    // Null when none of the program's windows is active, hence the search below; with no visible
    // main window either, the question gets no parent.
    if (QWidget* activa = QApplication::activeWindow())
        return activa;
    for (QWidget* w : QApplication::topLevelWidgets()) {
        if (qobject_cast<QMainWindow*>(w) && w->isVisible())
            return w;
    }
    return nullptr;
}

} // namespace

QCoro::Task<bool> PreguntaLargo::confirmar(Tema tema)
{
    // Shared between the member and the callback below: each alert written by the callback shows
    // through abierta(), and the QPointer turns null once the alert is destroyed. A later question
    // gets a new holder, so an earlier one cannot overwrite it.
    const auto abierta = std::make_shared<QPointer<QObject>>();
    m_abierta = abierta;
    // Awaited apart: GCC 12 destroys the temporaries of a co_await expression twice.
    QCoro::Task<bool> pregunta = preguntarConIdioma(
        ventana(),
        [tema](QWidget* padre) -> QDialog* {
            auto* caja = new QMessageBox(padre);
            caja->setObjectName(QStringLiteral("preguntaLargo"));
            caja->setWindowTitle(Producto::nombre());
            caja->setIcon(QMessageBox::Warning);
            // The title is foreign text, so markup in it must show as written.
            caja->setTextFormat(Qt::PlainText);
            caja->setText(L("«%@» dura %@", tema.titulo, duracionTexto(tema.duracion)));
            caja->setInformativeText(
                L("Es un mix largo. VirtualDJ puede tardar un rato en bajarlo y analizarlo, y mientras tanto parece "
                  "congelado: no le des otra vez ni lo cierres. Si lo vas a tocar en un evento, bájalo antes con tiempo."));
            QPushButton* igual = caja->addButton(L("Cargar igual"), QMessageBox::AcceptRole);
            igual->setObjectName(QStringLiteral("cargarIgual"));
            QPushButton* cancelar = caja->addButton(L("Cancelar"), QMessageBox::RejectRole);
            caja->setDefaultButton(igual);
            caja->setEscapeButton(cancelar);
            // Wide enough that the warning reads as a paragraph, not a column.
            if (auto* rejilla = qobject_cast<QGridLayout*>(caja->layout()))
                rejilla->addItem(new QSpacerItem(kAncho, 0, QSizePolicy::Minimum, QSizePolicy::Expanding),
                                 rejilla->rowCount(), 0, 1, rejilla->columnCount());
            return caja;
        },
        [](QDialog* hoja) {
            auto* caja = static_cast<QMessageBox*>(hoja);
            // No clicked button counts as a refusal. The button is known by its object name
            // because its label changes with the language.
            return caja->clickedButton() && caja->clickedButton()->objectName() == QStringLiteral("cargarIgual");
        },
        [abierta](QDialog* hoja) { *abierta = hoja; });
    const bool si = co_await pregunta;
    co_return si;
}
