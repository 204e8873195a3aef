#include "ui/preguntaconidioma.h"

#include "base/esperas.h"

#include <QDialog>
#include <QPointer>

#include <memory>

namespace {

// One answer, shared with the sheets' connections, which may outlive the awaiting coroutine.
struct Respuesta
{
    bool dada = false;
    bool si = false;
    std::coroutine_handle<> mango;
    // The sheet standing now.
    QPointer<QObject> actual;

    void dar(bool valor)
    {
        if (dada)
            return;
        dada = true;
        si = valor;
        if (mango)
            reanudarLuego(mango);
    }
};

} // namespace

QCoro::Task<bool> preguntarConIdioma(QWidget* padre, HojaConIdioma::Fabrica fabrica, std::function<bool(QDialog*)> esSi,
                                     std::function<void(QDialog*)> alHacer)
{
    const auto respuesta = std::make_shared<Respuesta>();
    HojaConIdioma::abrir(
        padre,
        [fabrica = std::move(fabrica), esSi = std::move(esSi), respuesta](QWidget* ventana) -> QDialog* {
            QDialog* hoja = fabrica ? fabrica(ventana) : nullptr;
            if (!hoja)
                return nullptr;
            respuesta->actual = hoja;
            QObject::connect(hoja, &QDialog::finished, hoja, [hoja, esSi, respuesta] { respuesta->dar(esSi(hoja)); });
            // Compared as the object it was made: while it is destroyed it is no longer a whole dialog.
            const QObject* esta = hoja;
            QObject::connect(hoja, &QObject::destroyed, [respuesta, esta] {
                if (respuesta->actual.isNull() || respuesta->actual.data() == esta)
                    respuesta->dar(false);
            });
            return hoja;
        },
        nullptr, std::move(alHacer));
    // The awaiter holds a plain pointer (it must be trivially destructible); the frame keeps the answer.
    Respuesta* r = respuesta.get();
    co_await aparcarSalvo([r] { return r->dada; }, [r](std::coroutine_handle<> mango) { r->mango = mango; });
    co_return respuesta->si;
}
