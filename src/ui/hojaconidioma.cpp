#include "ui/hojaconidioma.h"

#include <QCoreApplication>
#include <QDialog>

QDialog* HojaConIdioma::abrir(QWidget* padre, Fabrica fabrica, QObject* dueno, std::function<void(QDialog*)> alHacer,
                              std::function<void()> alCerrar, Idioma& idioma)
{
    // A child of the parent: it goes with the window the sheet stands over (with the application
    // when there is none).
    auto* seguidor = new HojaConIdioma(padre, std::move(fabrica), dueno, std::move(alHacer), std::move(alCerrar), idioma);
    QDialog* hoja = seguidor->hacer();
    if (!hoja)
        delete seguidor;
    return hoja;
}

HojaConIdioma::HojaConIdioma(QWidget* padre, Fabrica fabrica, QObject* dueno, std::function<void(QDialog*)> alHacer,
                             std::function<void()> alCerrar, Idioma& idioma)
    : QObject(padre ? static_cast<QObject*>(padre) : QCoreApplication::instance()),
      m_padre(padre),
      m_fabrica(std::move(fabrica)),
      m_dueno(dueno),
      m_conDueno(dueno != nullptr),
      m_alHacer(std::move(alHacer)),
      m_alCerrar(std::move(alCerrar))
{
    connect(&idioma, &Idioma::codigoChanged, this, &HojaConIdioma::rehacer);
}

QDialog* HojaConIdioma::hacer()
{
    QDialog* hoja = m_fabrica ? m_fabrica(m_padre) : nullptr;
    if (!hoja)
        return nullptr;
    hoja->setAttribute(Qt::WA_DeleteOnClose);
    hoja->setWindowModality(Qt::WindowModal);
    m_hoja = hoja;
    connect(hoja, &QDialog::finished, this, [this, hoja] {
        if (hoja != m_hoja)
            return;
        m_hoja = nullptr;
        if (avisar() && m_alCerrar)
            m_alCerrar();
        deleteLater();
    });
    // A sheet deleted without closing (its window going) takes its follower with it. A sheet made
    // again is cut off from this first, so only the one standing gets here.
    connect(hoja, &QObject::destroyed, this, &QObject::deleteLater);
    hoja->open();
    if (avisar() && m_alHacer)
        m_alHacer(hoja);
    return hoja;
}

void HojaConIdioma::rehacer()
{
    QPointer<QDialog> vieja = m_hoja;
    if (!vieja)
        return;
    vieja->disconnect(this);
    // The new one opens before the old one goes, so the window is never left without its sheet.
    if (!hacer()) {
        // The recipe has nothing to show any more: the sheet closes as the member would close it.
        m_hoja = vieja;
        connect(vieja, &QDialog::finished, this, [this] {
            m_hoja = nullptr;
            if (avisar() && m_alCerrar)
                m_alCerrar();
            deleteLater();
        });
        vieja->reject();
        return;
    }
    vieja->hide();
    vieja->deleteLater();
}
