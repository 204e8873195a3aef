#include "vdj/bridge/vistas/preguntalargo.h"

#include "app/idioma.h"
#include "app/producto.h"
#include "base/esperas.h"
#include "player/tiempo.h"
#include "ui/hojaconidioma.h"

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
    if (QWidget* activa = QApplication::activeWindow())
        return activa;
    for (QWidget* w : QApplication::topLevelWidgets()) {
        if (qobject_cast<QMainWindow*>(w) && w->isVisible())
            return w;
    }
    return nullptr;
}

// One answer of the alert; the coroutine waiting for it is resumed from the event loop.
struct Respuesta
{
    bool dada = false;
    bool si = false;
    std::coroutine_handle<> mango;
};

void responder(Respuesta* r, bool si)
{
    if (r->dada)
        return;
    r->dada = true;
    r->si = si;
    if (r->mango)
        reanudarLuego(r->mango);
}

auto hastaResponder(Respuesta* r)
{
    return aparcarSalvo([r] { return r->dada; }, [r](std::coroutine_handle<> mango) { r->mango = mango; });
}

} // namespace

QCoro::Task<bool> PreguntaLargo::confirmar(Tema tema)
{
    // Shared with the connections, which may outlive this coroutine when the alert is closed late.
    const auto respuesta = std::make_shared<Respuesta>();
    // The alert standing now: one made again in a new language takes the old one's place, and the
    // question stays open.
    const auto actual = std::make_shared<QPointer<QObject>>();
    HojaConIdioma::abrir(
        ventana(),
        [tema, respuesta, actual](QWidget* padre) -> QDialog* {
            auto* caja = new QMessageBox(padre);
            caja->setObjectName(QStringLiteral("preguntaLargo"));
            caja->setWindowTitle(Producto::nombre());
            caja->setIcon(QMessageBox::Warning);
            caja->setTextFormat(Qt::PlainText);
            caja->setText(L("«%@» dura %@", tema.titulo, duracionTexto(tema.duracion)));
            caja->setInformativeText(
                L("Es un mix largo. VirtualDJ puede tardar un rato en bajarlo y analizarlo, y mientras tanto parece "
                  "congelado: no le des otra vez ni lo cierres. Si lo vas a tocar en un evento, bájalo antes con tiempo."));
            QPushButton* igual = caja->addButton(L("Cargar igual"), QMessageBox::AcceptRole);
            QPushButton* cancelar = caja->addButton(L("Cancelar"), QMessageBox::RejectRole);
            caja->setDefaultButton(igual);
            caja->setEscapeButton(cancelar);
            // Wide enough that the warning reads as a paragraph, not a column.
            if (auto* rejilla = qobject_cast<QGridLayout*>(caja->layout()))
                rejilla->addItem(new QSpacerItem(kAncho, 0, QSizePolicy::Minimum, QSizePolicy::Expanding),
                                 rejilla->rowCount(), 0, 1, rejilla->columnCount());
            QObject::connect(caja, &QMessageBox::buttonClicked, caja,
                             [respuesta, igual](QAbstractButton* boton) { responder(respuesta.get(), boton == igual); });
            *actual = caja;
            // Closed any other way (the window went away): not confirmed. Compared as the object it
            // was made: while it is destroyed it is no longer a whole alert.
            const QObject* esta = caja;
            QObject::connect(caja, &QObject::destroyed, [respuesta, actual, esta] {
                if (actual->isNull() || actual->data() == esta)
                    responder(respuesta.get(), false);
            });
            return caja;
        },
        nullptr);
    m_abierta = actual;
    co_await hastaResponder(respuesta.get());
    co_return respuesta->si;
}
